#pragma once
// Walks the elements of a parsed part in document order with an explicit stack, resolving
// namespaces on the way and refusing nesting beyond the depth cap.
//
// Markup compatibility is resolved as a reader of the base schema does: an
// mc:AlternateContent is replaced by the children of its mc:Fallback (nothing when it has
// none), and its mc:Choice branches are never entered. The wrappers themselves are not visited
// and do not count in depth().

#include <cstddef>
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "host/xml_names.h"

namespace quorvane::host {

class ElementWalker {
  public:
    ElementWalker(const pugi::xml_document& document, std::uint32_t maxDepth);

    // Moves to the next element: the first child of the current one unless skipChildren() was
    // called, otherwise the next sibling of it or of its nearest ancestor. False at the end.
    // Throws ReadError (TooLarge) when the elements nest deeper than the cap.
    bool next();
    // Keeps next() from entering the current element.
    void skipChildren() { descend_ = false; }

    pugi::xml_node element() const { return frames_.back().node; }
    const XmlName& name() const { return name_; }
    // 1 for the root element, 2 for its children, and so on.
    std::uint32_t depth() const { return frames_.back().depth; }
    const NamespaceScope& scope() const { return scope_; }

  private:
    enum class Role : std::uint8_t { Element, AlternateContent, Fallback };
    struct Frame {
        pugi::xml_node node;
        std::size_t scopeMark;
        std::uint32_t depth;       // the depth this element reports
        std::uint32_t childDepth;  // the depth its visible children report
        Role role;
        bool fallbackTaken;
    };

    void enter(pugi::xml_node node);
    pugi::xml_node leave();

    pugi::xml_node document_;
    std::uint32_t maxDepth_;
    std::vector<Frame> frames_;
    NamespaceScope scope_;
    XmlName name_;
    bool started_ = false;
    bool descend_ = true;
};

}  // namespace quorvane::host
