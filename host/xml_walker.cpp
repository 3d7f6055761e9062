#include "host/xml_walker.h"

#include "host/read_failures.h"

namespace quorvane::host {
namespace {

pugi::xml_node firstElementChild(pugi::xml_node node) {
    pugi::xml_node child = node.first_child();
    while (child && child.type() != pugi::node_element) {
        child = child.next_sibling();
    }
    return child;
}

pugi::xml_node nextElementSibling(pugi::xml_node node) {
    pugi::xml_node sibling = node.next_sibling();
    while (sibling && sibling.type() != pugi::node_element) {
        sibling = sibling.next_sibling();
    }
    return sibling;
}

}  // namespace

ElementWalker::ElementWalker(const pugi::xml_document& document, std::uint32_t maxDepth)
    : document_(document), maxDepth_(maxDepth) {
    frames_.reserve(32);
}

void ElementWalker::enter(pugi::xml_node node) {
    if (frames_.size() >= maxDepth_) {
        throw tooLargeError("its XML is nested too deeply");
    }
    const std::uint32_t depth = frames_.empty() ? 1 : frames_.back().childDepth;
    frames_.push_back({node, scope_.mark(), depth, depth + 1, Role::Element, false});
    scope_.declare(node);
    name_ = scope_.elementName(node.name());
}

pugi::xml_node ElementWalker::leave() {
    pugi::xml_node node = frames_.back().node;
    scope_.restore(frames_.back().scopeMark);
    frames_.pop_back();
    return node;
}

bool ElementWalker::next() {
    pugi::xml_node candidate;
    if (!started_) {
        started_ = true;
        candidate = firstElementChild(document_);
    } else if (descend_ && !frames_.empty()) {
        candidate = firstElementChild(frames_.back().node);
    }
    descend_ = true;

    for (;;) {
        while (!candidate) {
            if (frames_.empty()) {
                return false;
            }
            candidate = nextElementSibling(leave());
        }
        const bool insideAlternateContent =
            !frames_.empty() && frames_.back().role == Role::AlternateContent;
        enter(candidate);
        Frame& frame = frames_.back();

        if (insideAlternateContent) {
            Frame& wrapper = frames_[frames_.size() - 2];
            if (name_.is(XmlNamespace::MarkupCompatibility, "Fallback") && !wrapper.fallbackTaken) {
                wrapper.fallbackTaken = true;
                frame.role = Role::Fallback;
                frame.childDepth = frame.depth;
                candidate = firstElementChild(candidate);
            } else {
                // A Choice, a second Fallback, or anything else inside the wrapper.
                candidate = nextElementSibling(leave());
            }
            continue;
        }
        if (name_.is(XmlNamespace::MarkupCompatibility, "AlternateContent")) {
            frame.role = Role::AlternateContent;
            frame.childDepth = frame.depth;
            candidate = firstElementChild(candidate);
            continue;
        }
        return true;
    }
}

}  // namespace quorvane::host
