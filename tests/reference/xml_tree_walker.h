#pragma once
// Walks the elements of a part parsed into a pugixml tree in document order with an explicit
// stack, resolving namespaces on the way and refusing nesting beyond the depth cap. The program
// reads with the streaming walker (host/xml/xml_stream_walker.h); this one has the same face and
// is the reference the event-level differential (tests/reference/xml_walker_events.h) holds it
// to. The program never links it, nor pugixml.
//
// Markup compatibility is resolved as an application that knows some extensions does: an
// mc:AlternateContent is replaced by the children of its first mc:Choice whose Requires names
// only namespaces this reader understands (see understandsChoice()), otherwise by those of its
// mc:Fallback (nothing when it has none). The wrappers themselves are not visited and do not
// count in depth().
//
// Names are resolved lazily: most elements a reader meets are skipped after a look at their
// local name, so their namespace declarations are read only when something needs them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "host/xml/xml_names.h"
#include "host/xml/xml_stream_walker.h"
#include "tests/reference/xml_tree_part.h"

namespace quorvane::host::reference {

class XmlTreeWalker {
  public:
    // Parses the whole part first. Throws ReadError as XmlTreePart does.
    XmlTreeWalker(PartBytes bytes, std::string_view partName, const ReadLimits& limits,
                  XmlWhitespace whitespace = XmlWhitespace::DropBetweenElements);

    const std::string& partName() const { return part_->partName(); }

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
    const char* attribute(XmlNamespace ns, std::string_view local) const;
    const char* rawAttribute(std::string_view qualifiedName) const;
    // The current element's attributes as written, in the pull reader's record layout (see
    // XmlAttributeCursor), so that both walkers' attributes are listed the same way.
    const char* attributeRecords() const;

    // As XmlStreamWalker's.
    void appendText(std::string& text);
    XmlContent nextContent();
    std::string_view contentText() const { return contentText_; }
    // Nothing to do: the whole part was parsed first.
    void checkRest() {}

  private:
    enum class Role : std::uint8_t { Element, AlternateContent, Branch };
    struct Frame {
        pugi::xml_node node;
        std::size_t scopeMark;
        std::uint32_t depth;       // the depth this element reports
        std::uint32_t childDepth;  // the depth its visible children report
        Role role;
        bool branchTaken;
        bool declared;  // its namespace declarations are in the scope
    };

    void enter(pugi::xml_node node);
    pugi::xml_node leave();
    void declareCurrent() const;
    XmlNamespace currentNamespace() const {
        return namespaceResolved_ ? namespace_ : resolveNamespace();
    }
    XmlNamespace resolveNamespace() const;
    const char* recordsOf(pugi::xml_node node) const;

    std::unique_ptr<XmlTreePart> part_;
    // Each element's attributes in record layout, made on first use; the scope and the values
    // handed out point into them, and a node-based map never moves its values.
    mutable std::unordered_map<const void*, std::string> records_;
    pugi::xml_node document_;
    std::uint32_t maxDepth_;
    // nextContent(): the frame count with the element whose content is read (0 when idle), and
    // the node to look at next.
    std::size_t contentBase_ = 0;
    pugi::xml_node contentNext_;
    bool contentAtElement_ = false;
    std::string_view contentText_;
    bool currentClosed_ = false;  // appendText() or nextContent() went past the current element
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

}  // namespace quorvane::host::reference
