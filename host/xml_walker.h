#pragma once
// Walks the elements of a parsed part in document order with an explicit stack, resolving
// namespaces on the way and refusing nesting beyond the depth cap.
//
// Markup compatibility is resolved as a reader of the base schema does: an
// mc:AlternateContent is replaced by the children of its mc:Fallback (nothing when it has
// none), and its mc:Choice branches are never entered. The wrappers themselves are not visited
// and do not count in depth().
//
// Names are resolved lazily: most elements a reader meets are skipped after a look at their
// local name, so their namespace declarations are read only when something needs them.

#include <cstddef>
#include <cstdint>
#include <string_view>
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
    // Enters the current element only when it is the wanted one and no element met before was:
    // a reader takes the first of an element that should appear once, and skips repeats.
    void enterFirstOnly(bool wanted, bool& seen) {
        if (!wanted || seen) {
            skipChildren();
            return;
        }
        seen = true;
    }

    pugi::xml_node element() const { return frames_.back().node; }
    // The current element's name, namespace resolved.
    const XmlName& name() const;
    // Whether the current element has this name; cheaper than name() when it has not. Inline,
    // as it runs several times for every element visited.
    bool is(XmlNamespace ns, std::string_view local) const {
        for (std::size_t i = 0; i < local.size(); ++i) {
            if (local_[i] != local[i]) {  // a shorter name stops at its terminating NUL
                return false;
            }
        }
        return local_[local.size()] == '\0' && currentNamespace() == ns;
    }
    // 1 for the root element, 2 for its children, and so on.
    std::uint32_t depth() const { return frames_.back().depth; }
    // The bindings in scope at the current element, its own declarations included.
    const NamespaceScope& scope() const;

  private:
    enum class Role : std::uint8_t { Element, AlternateContent, Fallback };
    struct Frame {
        pugi::xml_node node;
        std::size_t scopeMark;
        std::uint32_t depth;       // the depth this element reports
        std::uint32_t childDepth;  // the depth its visible children report
        Role role;
        bool fallbackTaken;
        bool declared;  // its namespace declarations are in the scope
    };

    void enter(pugi::xml_node node);
    pugi::xml_node leave();
    void declareCurrent() const;
    XmlNamespace currentNamespace() const {
        return namespaceResolved_ ? namespace_ : resolveNamespace();
    }
    XmlNamespace resolveNamespace() const;

    pugi::xml_node document_;
    std::uint32_t maxDepth_;
    mutable std::vector<Frame> frames_;
    mutable NamespaceScope scope_;
    // The current element's qualified name split at its colon; the prefix is empty without one.
    std::string_view prefix_;
    const char* local_ = "";
    mutable XmlNamespace namespace_ = XmlNamespace::None;
    mutable bool namespaceResolved_ = false;
    mutable XmlName name_;
    bool started_ = false;
    bool descend_ = true;
};

}  // namespace quorvane::host
