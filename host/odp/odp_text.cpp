#include "host/odp/odp_text.h"

#include <cstring>
#include <string_view>

#include "host/model/read_failures.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

bool isXmlWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The number of spaces a text:s stands for: its text:c, 1 when absent or not a positive
// number, never more than the per-element cap.
std::uint32_t spaceCount(const char* value) {
    if (value == nullptr) {
        return 1;
    }
    std::string_view digits(value);
    while (!digits.empty() && isXmlWhitespace(digits.front())) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && isXmlWhitespace(digits.back())) {
        digits.remove_suffix(1);
    }
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return 1;
    }
    std::uint32_t count = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return 1;
        }
        if (count < OdpTextBudget::kMaxSpacesPerElement) {
            count = count * 10 + static_cast<std::uint32_t>(c - '0');
        }
    }
    if (count == 0) {
        return 1;
    }
    return count < OdpTextBudget::kMaxSpacesPerElement ? count
                                                       : OdpTextBudget::kMaxSpacesPerElement;
}

enum class Role {
    Container,   // its character data and children belong to the paragraph
    Spaces,      // text:s
    Tab,         // text:tab
    LineBreak,   // text:line-break
    PageNumber,  // text:page-number, whose content is a cached number or a stand-in for it
    Ignored,     // contributes nothing, and leaves the whitespace state as it is
};

Role roleOf(const XmlName& name, const XmlStreamWalker& walker) {
    switch (name.ns) {
        case XmlNamespace::OdfText:
            if (name.local == "s") {
                return Role::Spaces;
            }
            if (name.local == "tab") {
                return Role::Tab;
            }
            if (name.local == "line-break") {
                return Role::LineBreak;
            }
            if (name.local == "page-number") {
                return Role::PageNumber;
            }
            // Footnotes and endnotes (citation and body), the small annotation text above ruby
            // base text, and markers that hold no text.
            if (name.local == "note" || name.local == "ruby-text" ||
                name.local == "soft-page-break" || name.local == "bookmark" ||
                name.local == "bookmark-start" || name.local == "bookmark-end") {
                return Role::Ignored;
            }
            // Spans, links, metadata, ruby base text, fields: their text is shown in place.
            return Role::Container;
        case XmlNamespace::OdfOffice:   // annotations (comments) are not the shape's text
        case XmlNamespace::OdfDrawing:  // shapes anchored in the paragraph
        case XmlNamespace::OdfDr3d:
        case XmlNamespace::OdfTable:
        case XmlNamespace::OdfPresentation:  // header, footer and date placeholders of masters
            return Role::Ignored;
        default: {
            // Elements of other vocabularies: their content counts unless they say otherwise.
            const char* process = walker.attribute(XmlNamespace::OdfOffice, "process-content");
            if (process != nullptr && std::strcmp(process, "false") == 0) {
                return Role::Ignored;
            }
            return Role::Container;
        }
    }
}

class ParagraphText {
  public:
    ParagraphText(XmlStreamWalker& walker, std::uint32_t pageNumber, OdpTextBudget& budget,
                  std::string& text, std::vector<std::string>* linkTargets)
        : walker_(walker),
          pageNumber_(std::to_string(pageNumber)),
          budget_(budget),
          text_(text),
          linkTargets_(linkTargets) {}

    void collect() {
        for (;;) {
            switch (walker_.nextContent()) {
                case XmlContent::End:
                    return;
                case XmlContent::Text:
                    characters(walker_.contentText());
                    break;
                case XmlContent::Element:
                    element();
                    break;
            }
        }
    }

  private:
    void characters(std::string_view data) {
        for (char c : data) {
            if (isXmlWhitespace(c)) {
                if (!afterWhitespace_) {
                    text_ += ' ';
                    afterWhitespace_ = true;
                }
            } else {
                text_ += c;
                afterWhitespace_ = false;
            }
        }
    }

    // The walker stands on an element inside the paragraph; containers are entered, the rest
    // stand for their characters or for nothing.
    void element() {
        switch (roleOf(walker_.name(), walker_)) {
            case Role::Container:
                if (linkTargets_ != nullptr && walker_.is(XmlNamespace::OdfText, "a")) {
                    const char* target = walker_.attribute(XmlNamespace::Xlink, "href");
                    if (target != nullptr && *target != '\0') {
                        linkTargets_->emplace_back(target);
                    }
                }
                return;
            case Role::Spaces: {
                const std::uint32_t count =
                    spaceCount(walker_.attribute(XmlNamespace::OdfText, "c"));
                budget_.spendSpaces(count);
                text_.append(count, ' ');
                afterWhitespace_ = false;
                break;
            }
            case Role::Tab:
                text_ += '\t';
                afterWhitespace_ = false;
                break;
            case Role::LineBreak:
                text_ += '\v';
                afterWhitespace_ = false;
                break;
            case Role::PageNumber:
                text_ += pageNumber_;
                afterWhitespace_ = false;
                break;
            case Role::Ignored:
                break;
        }
        walker_.skipChildren();
    }

    XmlStreamWalker& walker_;
    const std::string pageNumber_;
    OdpTextBudget& budget_;
    std::string& text_;
    std::vector<std::string>* linkTargets_;
    // True at the start of the paragraph, so that leading whitespace is dropped.
    bool afterWhitespace_ = true;
};

}  // namespace

void OdpTextBudget::spendSpaces(std::uint64_t count) {
    if (count > shapeLeft_) {
        throw tooLargeError("a shape's text asks for more than " +
                            std::to_string(kMaxSpacesPerShape) + " repeated spaces");
    }
    if (count > fileLeft_) {
        throw tooLargeError("its text asks for too many repeated spaces");
    }
    shapeLeft_ -= count;
    fileLeft_ -= count;
}

void appendOdpParagraph(XmlStreamWalker& walker, std::uint32_t pageNumber, OdpTextBudget& budget,
                        std::string& text, std::vector<std::string>* linkTargets) {
    ParagraphText(walker, pageNumber, budget, text, linkTargets).collect();
}

}  // namespace quorvane::host
