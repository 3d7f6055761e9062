#pragma once
// The text of one OpenDocument paragraph (text:p or text:h) as a presentation application shows
// it. Whitespace in the XML collapses the way OpenDocument consumers collapse it:
//   - space, tab, CR and LF in character data all read as a space;
//   - whitespace at the start of the paragraph is dropped;
//   - whitespace directly after other whitespace is dropped, across element boundaries;
//   - whitespace at the end of the paragraph is kept (one space), as OpenDocument 1.2 and
//     later keep it;
//   - text:s, text:tab and text:line-break stand for their characters and are never collapsed,
//     nor do they collapse the whitespace around them.
// Spans, links, metadata and fields contribute their text in order, except a page-number field,
// which shows the page's own number rather than the one the file caches. Footnotes,
// annotations, ruby annotations, bookmarks and drawings anchored in the paragraph contribute
// nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "host/model/read_limits.h"
#include "host/xml/xml_names.h"

namespace quorvane::host {

class XmlStreamWalker;

// Spaces written for text:s elements are the one way a small part can ask for a lot of text,
// so they are counted: per shape and for the whole file.
class OdpTextBudget {
  public:
    // A text:s never stands for more spaces than this; larger counts are cut to it.
    static constexpr std::uint32_t kMaxSpacesPerElement = 1000;
    static constexpr std::uint64_t kMaxSpacesPerShape = 1u << 20;

    explicit OdpTextBudget(const ReadLimits& limits) : fileLeft_(limits.maxPartBytes) {}

    void startShape() { shapeLeft_ = kMaxSpacesPerShape; }
    // Throws ReadError (TooLarge) when the shape or the file asks for too many spaces.
    void spendSpaces(std::uint64_t count);

  private:
    std::uint64_t shapeLeft_ = kMaxSpacesPerShape;
    std::uint64_t fileLeft_;
};

// Appends the text of the paragraph the walker stands on to `text`, and moves the walker past it.
// `pageNumber` is the number a page-number field shows. When `linkTargets` is given, the targets of
// the paragraph's hyperlinks (text:a xlink:href, empty ones left out) are appended to it in order.
// Throws ReadError (TooLarge) for nesting or text beyond the caps.
void appendOdpParagraph(XmlStreamWalker& walker, std::uint32_t pageNumber, OdpTextBudget& budget,
                        std::string& text, std::vector<std::string>* linkTargets = nullptr);

}  // namespace quorvane::host
