#pragma once
// A pull tokenizer for the XML of presentation parts: it hands out start tags, end tags and
// character data one at a time, so that memory stays what the caller keeps, whatever the part
// holds. It works over the part's inflated bytes, decoding text and attribute values in place,
// and keeps only the stack of open elements.
//
// It reads what the tree parser we used before (pugixml with our options) read, byte for byte,
// and refuses what it refused: line ends become LF, whitespace in attribute values becomes
// spaces, the predefined and numeric character references are replaced and any other "&" is
// kept as written, whitespace-only text is kept as the XmlWhitespace choice says, comments and
// processing instructions are passed over, and a DOCTYPE is skipped, never processed. A NUL byte
// ends the input, and text or a value holding a NUL (from "&#0;") ends there too.
//
// Bounds: nesting (ReadLimits::maxXmlDepth), elements, attributes per element and name length.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_limits.h"
#include "host/xml/xml_encoding.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// Whitespace-only text between elements: dropped (unless it is an element's only content), or
// kept for vocabularies where it separates words, as in OpenDocument paragraphs.
enum class XmlWhitespace { DropBetweenElements, Keep };

enum class XmlToken : std::uint8_t { StartElement, EndElement, Text, EndOfDocument };

// The attributes of an open element as the tokenizer leaves them in the part's buffer: one
// "name\0value\0" record each, then an empty name.
class XmlAttributeCursor {
  public:
    explicit XmlAttributeCursor(const char* records) : at_(records) {}

    bool next(std::string_view& name, const char*& value) {
        if (at_ == nullptr || *at_ == '\0') {
            return false;
        }
        name = std::string_view(at_);
        value = at_ + name.size() + 1;
        at_ = value + std::string_view(value).size() + 1;
        return true;
    }

  private:
    const char* at_;
};

class XmlPullReader {
  public:
    // Throws ReadError (Corrupt) for an empty part.
    XmlPullReader(PartBytes bytes, std::string_view partName, const ReadLimits& limits,
                  XmlWhitespace whitespace);
    XmlPullReader(const XmlPullReader&) = delete;
    XmlPullReader& operator=(const XmlPullReader&) = delete;

    // The next token. A start tag with `decodeAttributes` false leaves its attributes unread,
    // for an element the caller skips. Throws ReadError: Corrupt when the part is not
    // well-formed, TooLarge beyond the bounds. EndOfDocument comes once the input is checked.
    XmlToken next(bool decodeAttributes = true);

    // After a StartElement: reads on to the end of that element and closes it, as the next()
    // calls up to its EndElement would, checking and bounding all they check and refusing all
    // they refuse, with the same error, but handing nothing out: its attributes, children and
    // text are passed over without being decoded.
    void skipElement();

    // StartElement and EndElement: the element's qualified name.
    std::string_view name() const { return name_; }
    // StartElement read with its attributes: their records, valid while the element is open.
    const char* attributes() const { return records_; }
    // Text: the character data, decoded on the first call.
    std::string_view text();
    // Elements open, the current start tag's included.
    std::size_t depth() const { return open_.size(); }
    const std::string& partName() const { return partName_; }
    // Whether next() has thrown: the reader cannot go on.
    bool failed() const { return failed_; }

  private:
    struct Open {
        const char* name;
        std::size_t length;
    };

    template <bool kDecode>
    XmlToken startElement();
    bool endEmptyElementTag(char*& at);
    XmlToken endElement();
    bool exclamation();  // true for a CDATA section inside an element
    void processingInstruction();
    void doctype();
    void doctypePrimitive();
    void doctypeIgnoredSection();
    XmlToken finish();
    char* decodeAttributeValue(char* at, char quote, char*& end);
    bool endsWith(char c, char wanted) const {
        return c == wanted || (c == '\0' && last_ == wanted);
    }
    [[noreturn]] void malformed(const char* what, const char* at);
    [[noreturn]] void tooLarge(const std::string& detail);
    [[noreturn, gnu::cold, gnu::noinline]] void nameTooLong();
    [[noreturn, gnu::cold, gnu::noinline]] void tooManyElements();
    [[noreturn, gnu::cold, gnu::noinline]] void tooManyAttributes();
    [[noreturn, gnu::cold, gnu::noinline]] void tooDeep();

    Utf8Part bytes_;
    std::string partName_;
    ReadLimits limits_;
    XmlWhitespace whitespace_;
    char* begin_ = nullptr;
    char* at_ = nullptr;
    char* nul_ = nullptr;  // the first NUL: the input ends there
    char last_ = '\0';     // the part's last byte, which was replaced by the NUL at the end
    std::vector<Open> open_;
    std::uint64_t elements_ = 0;
    bool hasChild_ = false;  // the innermost open element has an element or text child already
    bool pendingEnd_ = false;
    bool done_ = false;
    bool failed_ = false;
    // The current token.
    std::string_view name_;
    char* records_ = nullptr;
    char* textBegin_ = nullptr;
    char* textEnd_ = nullptr;
    bool textIsCdata_ = false;
    bool textDecoded_ = false;
};

}  // namespace quorvane::host
