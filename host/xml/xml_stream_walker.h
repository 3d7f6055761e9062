#pragma once
// Walks the elements of a part in document order as the pull reader hands them out, resolving
// namespaces on the way. Only the open elements are kept, so a part of millions of elements
// costs no more memory than a small one.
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
#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_error.h"
#include "host/model/read_limits.h"
#include "host/xml/xml_names.h"
#include "host/xml/xml_pull_reader.h"

namespace quorvane::host {

// What the mixed content of an element holds next (see nextContent()).
enum class XmlContent : std::uint8_t { Text, Element, End };

class XmlStreamWalker {
  public:
    XmlStreamWalker(PartBytes bytes, std::string_view partName, const ReadLimits& limits,
                    XmlWhitespace whitespace = XmlWhitespace::DropBetweenElements);

    const std::string& partName() const { return reader_.partName(); }

    // Moves to the next element: the first child of the current one unless skipChildren() was
    // called, otherwise the next sibling of it or of its nearest ancestor. False at the end,
    // once the whole part has been checked. Throws ReadError: Corrupt when the part is not
    // well-formed, TooLarge beyond the bounds.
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
    // Whether the current element has this name; cheaper than name() when it has not.
    bool is(XmlNamespace ns, std::string_view local) const {
        return local_ == local && currentNamespace() == ns;
    }
    // 1 for the root element, 2 for its children, and so on.
    std::uint32_t depth() const { return frames_.back().depth; }
    // The bindings in scope at the current element, its own declarations included.
    const NamespaceScope& scope() const;
    // The value of the current element's attribute with this name; null when absent.
    const char* attribute(XmlNamespace ns, std::string_view local) const;
    // The same, by the name as written ("type" matches no "x:type").
    const char* rawAttribute(std::string_view qualifiedName) const;
    // All of the current element's attributes as written, for XmlAttributeCursor.
    const char* attributeRecords() const { return frames_.back().attributes; }

    // Appends the character data of the current element (not of the elements inside it) and
    // moves past the element: next() goes on with what follows it.
    void appendText(std::string& text);

    // Reads the content of the current element in document order, at any depth: call it until
    // it says End. Text: contentText() holds the characters. Element: the walker stands on an
    // element inside, which name(), is(), attribute() and depth() describe; skipChildren()
    // keeps the next call from entering it. End: the element whose content was read is closed,
    // and next() goes on with what follows it. Markup compatibility is not resolved here.
    XmlContent nextContent();
    std::string_view contentText() { return reader_.text(); }

    // Reads the rest of the part, so that a part that is not well-formed is refused as such
    // even when its reader gave up on it earlier, as a parser that reads the whole part first
    // does. Throws ReadError for the first fault it meets.
    void checkRest();

  private:
    enum class Role : std::uint8_t { Element, AlternateContent, Branch };
    struct Frame {
        const char* attributes;
        std::size_t scopeMark;
        std::uint32_t depth;       // the depth this element reports
        std::uint32_t childDepth;  // the depth its visible children report
        Role role;
        bool branchTaken;
        bool declared;  // its namespace declarations are in the scope
    };

    void enter();
    void leave();
    // Reads on to the end of the current element and leaves it, appending its own character
    // data (not its descendants') to `text` when one is given.
    void skipRest(std::string* text = nullptr);
    void declareCurrent() const;
    XmlNamespace currentNamespace() const {
        return namespaceResolved_ ? namespace_ : resolveNamespace();
    }
    XmlNamespace resolveNamespace() const;

    XmlPullReader reader_;
    mutable std::vector<Frame> frames_;
    mutable NamespaceScope scope_;
    // The current element's qualified name split at its colon; the prefix is empty without one.
    std::string_view prefix_;
    std::string_view local_;
    mutable XmlNamespace namespace_ = XmlNamespace::None;
    mutable bool namespaceResolved_ = false;
    mutable XmlName name_;
    bool descend_ = true;
    bool currentOpen_ = false;  // the current element is frames_.back()
    // nextContent(): the frame count with the element whose content is read, 0 when idle.
    std::size_t contentBase_ = 0;
    bool contentAtElement_ = false;
};

// Runs `read` over the walker's part; when it throws a ReadError, a part that is not
// well-formed is reported as such instead (see checkRest()).
template <class Read>
auto readWholePart(XmlStreamWalker& walker, Read&& read) {
    try {
        return read();
    } catch (const ReadError&) {
        walker.checkRest();
        throw;
    }
}

}  // namespace quorvane::host
