/*
 * Walks the elements of a parsed document in document order, keeping one Frame per open element on
 * frames_ in place of recursion. next() picks a candidate (the current element's first child
 * element, or the next sibling element of it or of an ancestor), pops frames as siblings run out,
 * then pushes the candidate with enter(). Markup-compatibility wrappers get their own frames but
 * are never returned: next() loops past them and enters only the first Fallback's children. Each
 * frame records a scope mark that leave() restores. Namespace declarations join the scope only
 * when declareCurrent() runs, and the namespace is resolved only on the first query after enter().
 */
#include "host/xml_walker.h"

#include "host/read_failures.h"

namespace quorvane::host {
namespace {

// pugixml's accessors are calls into the library, so the walk asks as few questions as it can:
// one type() call tells both whether a node exists and whether it is an element.
pugi::xml_node elementFrom(pugi::xml_node node, bool& found) {
    // Skips text, comments and other non-element nodes; a null node (past the last sibling) ends
    // the search with found false.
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

ElementWalker::ElementWalker(const pugi::xml_document& document, std::uint32_t maxDepth)
    : document_(document), maxDepth_(maxDepth) {
    frames_.reserve(32);
}

void ElementWalker::enter(pugi::xml_node node) {
    // frames_.size() counts every open frame, wrapper frames included, so the cap also applies to
    // levels that depth() does not report.
    if (frames_.size() >= maxDepth_) {
        throw tooLargeError("its XML is nested too deeply");
    }
    // The parent's childDepth, not depth + 1, so wrappers stay invisible. For example, a root at
    // depth 1 has childDepth 2, and an AlternateContent at 2 gets childDepth 2. Its Fallback is
    // then at 2 with childDepth 2, so the Fallback's children report 2.
    const std::uint32_t depth = frames_.empty() ? 1 : frames_.back().childDepth;
    frames_.push_back({node, scope_.mark(), depth, depth + 1, Role::Element, false, false});
    const char* qualified = node.name();
    const char* colon = qualified;
    // Splits at the first colon: "p:sp" gives prefix "p" and local "sp", while "sp" gives an empty
    // prefix and local "sp".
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
    // Clears the namespace cached for the previous element.
    namespaceResolved_ = false;
}

pugi::xml_node ElementWalker::leave() {
    pugi::xml_node node = frames_.back().node;
    // Drops the declarations of the element being left, whether or not they were ever added.
    scope_.restore(frames_.back().scopeMark);
    frames_.pop_back();
    return node;
}

void ElementWalker::declareCurrent() const {
    Frame& frame = frames_.back();
    // The flag keeps an element's declarations from being added twice.
    if (!frame.declared) {
        scope_.declare(frame.node);
        frame.declared = true;
    }
}

XmlNamespace ElementWalker::resolveNamespace() const {
    declareCurrent();
    // Runs after declareCurrent(), so a prefix the element declares on itself is found.
    namespace_ = scope_.prefixNamespace(prefix_);
    namespaceResolved_ = true;
    return namespace_;
}

const XmlName& ElementWalker::name() const {
    // name_ is a member so the returned reference stays valid until the next call.
    name_ = {currentNamespace(), std::string_view(local_)};
    return name_;
}

const NamespaceScope& ElementWalker::scope() const {
    declareCurrent();
    return scope_;
}

bool ElementWalker::next() {
    pugi::xml_node candidate;
    // With found false and no candidate (after skipChildren()), the loop below leaves the current
    // element and moves to its sibling.
    bool found = false;
    if (!started_) {
        started_ = true;
        candidate = elementFrom(document_.first_child(), found);
    } else if (descend_ && !frames_.empty()) {
        // The children see the declarations of every ancestor.
        declareCurrent();
        candidate = elementFrom(frames_.back().node.first_child(), found);
    }
    // skipChildren() holds for one step only.
    descend_ = true;

    for (;;) {
        while (!found) {
            if (frames_.empty()) {
                return false;
            }
            // Leaves the innermost frame and tries its next sibling, climbing until a sibling
            // element turns up or the stack empties.
            candidate = elementFrom(leave().next_sibling(), found);
        }
        // Read before enter() pushes the candidate's frame.
        const bool insideAlternateContent =
            !frames_.empty() && frames_.back().role == Role::AlternateContent;
        enter(candidate);

        if (insideAlternateContent) {
            Frame& wrapper = frames_[frames_.size() - 2];
            // Only the first Fallback is entered; Choice elements and later Fallbacks take the
            // else branch.
            if (is(XmlNamespace::MarkupCompatibility, "Fallback") && !wrapper.fallbackTaken) {
                wrapper.fallbackTaken = true;
                Frame& frame = frames_.back();
                frame.role = Role::Fallback;
                frame.childDepth = frame.depth;
                declareCurrent();
                // An empty Fallback leaves found false, so the loop leaves it and skips the
                // wrapper's remaining children.
                candidate = elementFrom(candidate.first_child(), found);
            } else {
                // A Choice, a second Fallback, or anything else inside the wrapper.
                candidate = elementFrom(leave().next_sibling(), found);
            }
            // Never returns with a wrapper as the current element.
            continue;
        }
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

}  // namespace quorvane::host
