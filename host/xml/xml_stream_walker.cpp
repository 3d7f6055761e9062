/*
 * Drives the pull reader and keeps one Frame per open element, holding its attribute records, the
 * scope mark its namespace declarations are undone to and the depth it reports. Start tags push a
 * frame in enter() and end tags pop it in leave(). next() resolves markup compatibility: wrappers
 * and the branch taken get a childDepth equal to their own depth, so the branch's children report
 * the wrapper's place, and other branches are skipped whole. Declarations reach the scope only
 * when a name, an attribute or a descent needs them. nextContent() shares the same frames and
 * counts from its own base.
 */
#include "host/xml/xml_stream_walker.h"

#include <cstring>

namespace quorvane::host {

XmlStreamWalker::XmlStreamWalker(PartBytes bytes, std::string_view partName,
                                 const ReadLimits& limits, XmlWhitespace whitespace)
    : reader_(std::move(bytes), partName, limits, whitespace) {
    frames_.reserve(32);
}

void XmlStreamWalker::checkRest() {
    if (reader_.failed()) {
        return;
    }
    // Attributes are left undecoded, since only well-formedness and the bounds are being checked.
    while (reader_.next(false) != XmlToken::EndOfDocument) {
    }
}

void XmlStreamWalker::enter() {
    // The root reports 1; any other element reports its parent's childDepth. Example: an
    // mc:AlternateContent under the root gets 2 and childDepth 2, its Choice gets 2, and the
    // Choice's child also gets 2, as a direct child of the root would.
    const std::uint32_t depth = frames_.empty() ? 1 : frames_.back().childDepth;
    frames_.push_back(
        {reader_.attributes(), scope_.mark(), depth, depth + 1, Role::Element, false, false});
    const std::string_view qualified = reader_.name();
    const std::size_t colon = qualified.find(':');
    if (colon == std::string_view::npos) {
        prefix_ = std::string_view();
        local_ = qualified;
    } else {
        prefix_ = qualified.substr(0, colon);
        local_ = qualified.substr(colon + 1);
    }
    namespaceResolved_ = false;
}

void XmlStreamWalker::leave() {
    // Undoes the element's own declarations, if declareCurrent() added any, so its siblings do not
    // see them.
    scope_.restore(frames_.back().scopeMark);
    frames_.pop_back();
}

void XmlStreamWalker::skipRest(std::string* text) {
    if (text == nullptr) {
        // The reader closes the element itself, so only the frame is left to pop.
        reader_.skipElement();
        leave();
        return;
    }
    for (;;) {
        switch (reader_.next(false)) {
            case XmlToken::StartElement:
                reader_.skipElement();  // only the element's own text is wanted
                break;
            case XmlToken::EndElement:
                leave();
                return;
            case XmlToken::Text:
                *text += reader_.text();
                break;
            case XmlToken::EndOfDocument:
                return;  // not reached: the reader refuses an element left open
        }
    }
}

void XmlStreamWalker::declareCurrent() const {
    Frame& frame = frames_.back();
    // The flag keeps an element's declarations from being pushed twice when name(), attribute()
    // and a descent each ask for them.
    if (!frame.declared) {
        scope_.declare(frame.attributes);
        frame.declared = true;
    }
}

XmlNamespace XmlStreamWalker::resolveNamespace() const {
    declareCurrent();
    // Cached until enter() clears namespaceResolved_ for the next element.
    namespace_ = scope_.prefixNamespace(prefix_);
    namespaceResolved_ = true;
    return namespace_;
}

const XmlName& XmlStreamWalker::name() const {
    name_ = {currentNamespace(), local_};
    return name_;
}

const NamespaceScope& XmlStreamWalker::scope() const {
    declareCurrent();
    return scope_;
}

const char* XmlStreamWalker::attribute(XmlNamespace ns, std::string_view local) const {
    declareCurrent();
    return scope_.attribute(frames_.back().attributes, ns, local);
}

const char* XmlStreamWalker::rawAttribute(std::string_view qualifiedName) const {
    XmlAttributeCursor cursor(frames_.back().attributes);
    std::string_view name;
    const char* value = nullptr;
    while (cursor.next(name, value)) {
        if (name == qualifiedName) {
            return value;
        }
    }
    return nullptr;
}

bool XmlStreamWalker::next() {
    // The caller has not moved past the current element: it is either entered, which needs its
    // declarations in scope first, or read to its end and dropped.
    if (currentOpen_) {
        if (descend_) {
            declareCurrent();  // the children see the declarations of every ancestor
        } else {
            skipRest();
        }
    }
    descend_ = true;
    currentOpen_ = false;

    for (;;) {
        switch (reader_.next()) {
            case XmlToken::EndOfDocument:
                return false;
            case XmlToken::Text:
                // Character data between elements is not handed out by next().
                continue;
            case XmlToken::EndElement:
                leave();
                continue;
            case XmlToken::StartElement:
                break;
        }
        // Read before enter() pushes the new frame, which would hide the wrapper.
        const bool insideAlternateContent =
            !frames_.empty() && frames_.back().role == Role::AlternateContent;
        enter();

        if (insideAlternateContent) {
            Frame& wrapper = frames_[frames_.size() - 2];
            // branchTaken on the wrapper lets through only the first Choice or Fallback accepted;
            // any later branch falls to skipRest().
            if (!wrapper.branchTaken &&
                (is(XmlNamespace::MarkupCompatibility, "Fallback") ||
                 (is(XmlNamespace::MarkupCompatibility, "Choice") &&
                  understandsChoice(scope(), attribute(XmlNamespace::None, "Requires"))))) {
                wrapper.branchTaken = true;
                Frame& frame = frames_.back();
                frame.role = Role::Branch;
                frame.childDepth = frame.depth;
                declareCurrent();
            } else {
                // A Choice not understood, a branch after the one taken, or anything else.
                skipRest();
            }
            // Wrappers and branches are never returned; their end tags pop them in the EndElement
            // case.
            continue;
        }
        if (is(XmlNamespace::MarkupCompatibility, "AlternateContent")) {
            Frame& frame = frames_.back();
            frame.role = Role::AlternateContent;
            frame.childDepth = frame.depth;
            declareCurrent();
            continue;
        }
        currentOpen_ = true;
        return true;
    }
}

void XmlStreamWalker::appendText(std::string& text) {
    if (!currentOpen_) {
        return;
    }
    currentOpen_ = false;
    skipRest(&text);
}

XmlContent XmlStreamWalker::nextContent() {
    // An idle walker starts here, and only on an element still open. The base is the frame count
    // including that element.
    if (contentBase_ == 0) {
        if (!currentOpen_) {
            return XmlContent::End;
        }
        declareCurrent();
        contentBase_ = frames_.size();
    } else if (contentAtElement_) {
        if (descend_) {
            declareCurrent();
        } else {
            skipRest();
        }
    }
    descend_ = true;
    contentAtElement_ = false;
    for (;;) {
        switch (reader_.next()) {
            case XmlToken::Text:
                return XmlContent::Text;
            case XmlToken::StartElement:
                enter();
                contentAtElement_ = true;
                return XmlContent::Element;
            case XmlToken::EndElement:
                leave();
                // Example: with base 3, an inner element closing leaves 3 frames and reading goes
                // on; the element itself closing leaves 2, so its content is over.
                if (frames_.size() < contentBase_) {
                    contentBase_ = 0;
                    currentOpen_ = false;
                    return XmlContent::End;
                }
                continue;
            case XmlToken::EndOfDocument:
                contentBase_ = 0;
                currentOpen_ = false;
                return XmlContent::End;
        }
    }
}

}  // namespace quorvane::host
