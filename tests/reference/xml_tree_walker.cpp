/*
 * Implements the walker over a pugixml tree: next() moves in document order over an explicit stack
 * of frames, one per open element, pushing with enter() and popping with leave(), which rolls the
 * namespace scope back to the mark taken on entry. An mc:AlternateContent and the branch chosen
 * inside it keep frames whose childDepth equals their own depth, so the branch's children report
 * the wrapper's depth; a branch not chosen is left at once. Namespace declarations reach scope_
 * lazily through declareCurrent(), from attribute records built once per node by recordsOf().
 * nextContent() walks mixed content on the same stack, remembering in contentBase_ where it began,
 * while currentClosed_ and descend_ record that the current element's content has been consumed.
 */
#include "tests/reference/xml_tree_walker.h"

#include "host/model/read_failures.h"

namespace quorvane::host::reference {
namespace {

// pugixml's accessors are calls into the library, so the walk asks as few questions as it can:
// one type() call tells both whether a node exists and whether it is an element.
pugi::xml_node elementFrom(pugi::xml_node node, bool& found) {
    // The search starts at `node` itself, so callers pass a first_child() or a next_sibling().
    // Text, comments and other non-element nodes are stepped over, and found ends false when the
    // siblings run out before an element.
    for (;; node = node.next_sibling()) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element) {
            found = true;
            return node;
        }
        if (type == pugi::node_null) {
            found = false;
            return node;
        }
    }
}

}  // namespace

// The part sits behind a pointer and owns the tree; document_ is only a handle into it, and
// maxDepth_ caps frames_.size() in enter().
XmlTreeWalker::XmlTreeWalker(PartBytes bytes, std::string_view partName, const ReadLimits& limits,
                             XmlWhitespace whitespace)
    : part_(std::make_unique<XmlTreePart>(std::move(bytes), partName, limits, whitespace)),
      document_(part_->document()),
      maxDepth_(limits.maxXmlDepth) {
    // This reserve only saves early reallocations; frames_ grows past it when the nesting is
    // deeper.
    frames_.reserve(32);
}

// The cache is keyed by the node's internal object, which is stable for the tree's life. Each
// attribute is written as name, NUL, value, NUL, and an extra NUL ends the list. For example,
// a="1" b="" gives "a", NUL, "1", NUL, "b", NUL, NUL, NUL. The string is built only once and never
// appended to afterwards, so the pointer returned here stays valid.
const char* XmlTreeWalker::recordsOf(pugi::xml_node node) const {
    auto [at, made] = records_.try_emplace(node.internal_object());
    if (made) {
        for (pugi::xml_attribute attribute : node.attributes()) {
            at->second += attribute.name();
            at->second += '\0';
            at->second += attribute.value();
            at->second += '\0';
        }
        at->second += '\0';
    }
    return at->second.c_str();
}

const char* XmlTreeWalker::attributeRecords() const {
    return recordsOf(frames_.back().node);
}

// The attribute is resolved through scope(), which first declares the current element's own
// bindings, so a prefix declared on this same element resolves.
const char* XmlTreeWalker::attribute(XmlNamespace ns, std::string_view local) const {
    return scope().attribute(recordsOf(frames_.back().node), ns, local);
}

// The name is matched as written, prefix included, with no namespace resolution. The first match
// wins, and the value points into the tree.
const char* XmlTreeWalker::rawAttribute(std::string_view qualifiedName) const {
    for (pugi::xml_attribute attribute = frames_.back().node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (qualifiedName == attribute.name()) {
            return attribute.value();
        }
    }
    return nullptr;
}

// Only the direct text and CDATA children are concatenated; text inside child elements is left
// out. Clearing descend_ makes next() skip the children.
void XmlTreeWalker::appendText(std::string& text) {
    // The element's content was already consumed by an earlier appendText() or nextContent(), so
    // nothing is appended.
    if (currentClosed_) {
        return;
    }
    for (pugi::xml_node child = frames_.back().node.first_child(); child;
         child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    descend_ = false;
    currentClosed_ = true;
}

// The first call (contentBase_ 0) declares the current element's namespaces and records the frame
// count. On later calls, if the last result was an element, it is either entered, or left for its
// next sibling when skipChildren() was called on it. Text and CDATA are returned, elements get a
// frame, and any other node is stepped over. No markup-compatibility wrapper is resolved here.
XmlContent XmlTreeWalker::nextContent() {
    // appendText() already consumed this element's content.
    if (contentBase_ == 0) {
        if (currentClosed_) {
            return XmlContent::End;
        }
        declareCurrent();
        contentBase_ = frames_.size();
        contentNext_ = frames_.back().node.first_child();
    } else if (contentAtElement_) {
        if (descend_) {
            declareCurrent();
            contentNext_ = frames_.back().node.first_child();
        } else {
            contentNext_ = leave().next_sibling();
        }
    }
    descend_ = true;
    contentAtElement_ = false;
    for (;;) {
        // When a child list runs out, the walk climbs back up and resumes at the parent's next
        // sibling.
        while (!contentNext_) {
            // The element whose content was read is current again. It stays on the stack with
            // descend_ false, so the next call to next() moves to its sibling.
            if (frames_.size() == contentBase_) {
                contentBase_ = 0;
                descend_ = false;
                currentClosed_ = true;
                return XmlContent::End;
            }
            contentNext_ = leave().next_sibling();
        }
        pugi::xml_node node = contentNext_;
        switch (node.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                // contentText_ points into the tree and stays valid as long as the walker does.
                contentText_ = node.value();
                contentNext_ = node.next_sibling();
                return XmlContent::Text;
            case pugi::node_element:
                enter(node);
                contentAtElement_ = true;
                return XmlContent::Element;
            default:
                contentNext_ = node.next_sibling();
                break;
        }
    }
}

// The cap counts frames, wrapper frames included, even though wrappers do not count in depth().
// With maxDepth_ 3, a fourth nested frame throws.
void XmlTreeWalker::enter(pugi::xml_node node) {
    if (frames_.size() >= maxDepth_) {
        throw tooLargeError("its XML is nested too deeply");
    }
    // The root reports 1, and every other element reports its parent's childDepth. Take a root (1,
    // 2) holding an AlternateContent: the wrapper gets depth 2 with childDepth reset to 2, its
    // Choice gets 2, and the Choice's child gets 2.
    const std::uint32_t depth = frames_.empty() ? 1 : frames_.back().childDepth;
    frames_.push_back({node, scope_.mark(), depth, depth + 1, Role::Element, false, false});
    const char* qualified = node.name();
    const char* colon = qualified;
    // The name is split at its first colon only: "a:b:c" gives prefix "a" and local "b:c".
    while (*colon != ':' && *colon != '\0') {
        ++colon;
    }
    if (*colon == ':') {
        prefix_ = std::string_view(qualified, static_cast<std::size_t>(colon - qualified));
        local_ = colon + 1;
    } else {
        prefix_ = std::string_view();
        local_ = qualified;
    }
    // The new element's namespace is resolved only when something asks for it.
    namespaceResolved_ = false;
}

// Restoring the mark drops every binding this element declared. The node is returned so that the
// caller can go on to its next sibling.
pugi::xml_node XmlTreeWalker::leave() {
    pugi::xml_node node = frames_.back().node;
    scope_.restore(frames_.back().scopeMark);
    frames_.pop_back();
    return node;
}

// This method is const but updates the mutable frames_ and scope_. The declared flag makes each
// frame push its declarations at most once.
void XmlTreeWalker::declareCurrent() const {
    Frame& frame = frames_.back();
    if (!frame.declared) {
        scope_.declare(recordsOf(frame.node));
        frame.declared = true;
    }
}

// The cached result stands until enter() clears namespaceResolved_ for the next element.
XmlNamespace XmlTreeWalker::resolveNamespace() const {
    declareCurrent();
    namespace_ = scope_.prefixNamespace(prefix_);
    namespaceResolved_ = true;
    return namespace_;
}

// name_ is rebuilt on every call, so a reference returned earlier sees the new element's name.
const XmlName& XmlTreeWalker::name() const {
    name_ = {currentNamespace(), std::string_view(local_)};
    return name_;
}

const NamespaceScope& XmlTreeWalker::scope() const {
    declareCurrent();
    return scope_;
}

// There are three starting points: the document's first element on the first call, the current
// element's first child when descending, and no candidate otherwise. Having no candidate makes the
// loop climb to a sibling.
bool XmlTreeWalker::next() {
    pugi::xml_node candidate;
    bool found = false;
    if (!started_) {
        started_ = true;
        candidate = elementFrom(document_.first_child(), found);
    } else if (descend_ && !frames_.empty()) {
        // The children see the declarations of every ancestor.
        declareCurrent();
        candidate = elementFrom(frames_.back().node.first_child(), found);
    }
    // Resetting descend_ here means a skipChildren() call applies to one element only.
    descend_ = true;
    currentClosed_ = false;

    for (;;) {
        // Without a candidate, the current frame is left and its next sibling is tried. An empty
        // stack means the whole part has been walked.
        while (!found) {
            if (frames_.empty()) {
                return false;
            }
            candidate = elementFrom(leave().next_sibling(), found);
        }
        // This is decided before enter(), because enter() pushes the candidate on top of the
        // wrapper.
        const bool insideAlternateContent =
            !frames_.empty() && frames_.back().role == Role::AlternateContent;
        enter(candidate);

        if (insideAlternateContent) {
            // The candidate was just pushed, so the frame below it is the AlternateContent
            // wrapper.
            Frame& wrapper = frames_[frames_.size() - 2];
            // Only the first acceptable branch is taken: a Fallback is taken when no earlier
            // branch was, and a Choice only when its Requires is understood.
            if (!wrapper.branchTaken &&
                (is(XmlNamespace::MarkupCompatibility, "Fallback") ||
                 (is(XmlNamespace::MarkupCompatibility, "Choice") &&
                  understandsChoice(scope(), attribute(XmlNamespace::None, "Requires"))))) {
                wrapper.branchTaken = true;
                Frame& frame = frames_.back();
                frame.role = Role::Branch;
                // The branch reports the wrapper's depth to its children, and neither the branch
                // nor the wrapper is returned to the caller.
                frame.childDepth = frame.depth;
                declareCurrent();
                candidate = elementFrom(candidate.first_child(), found);
            } else {
                // A Choice not understood, a branch after the one taken, or anything else.
                candidate = elementFrom(leave().next_sibling(), found);
            }
            continue;
        }
        // This is reached only outside a wrapper's direct children, so an AlternateContent inside
        // a chosen branch is unwrapped here too.
        if (is(XmlNamespace::MarkupCompatibility, "AlternateContent")) {
            Frame& frame = frames_.back();
            frame.role = Role::AlternateContent;
            frame.childDepth = frame.depth;
            declareCurrent();
            candidate = elementFrom(candidate.first_child(), found);
            continue;
        }
        return true;
    }
}

}  // namespace quorvane::host::reference
