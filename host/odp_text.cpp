#include "host/odp_text.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "host/read_failures.h"

namespace quorvane::host {
namespace {

bool isXmlWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool declaresNamespaces(pugi::xml_node element) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        if (std::strncmp(name, "xmlns", 5) == 0 && (name[5] == '\0' || name[5] == ':')) {
            return true;
        }
    }
    return false;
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

Role roleOf(const XmlName& name, pugi::xml_node element, const NamespaceScope& scope) {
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
            const char* process =
                scope.attribute(element, XmlNamespace::OdfOffice, "process-content");
            if (process != nullptr && std::strcmp(process, "false") == 0) {
                return Role::Ignored;
            }
            return Role::Container;
        }
    }
}

class ParagraphText {
  public:
    ParagraphText(const NamespaceScope& scope, std::uint32_t depthLeft, std::uint32_t pageNumber,
                  OdpTextBudget& budget, std::string& text)
        : outer_(scope),
          depthLeft_(depthLeft),
          pageNumber_(std::to_string(pageNumber)),
          budget_(budget),
          text_(text) {}

    void collect(pugi::xml_node paragraph) {
        frames_.push_back({paragraph.first_child(), 0, false});
        while (!frames_.empty()) {
            pugi::xml_node node = frames_.back().next;
            if (!node) {
                leave();
                continue;
            }
            frames_.back().next = node.next_sibling();
            switch (node.type()) {
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    characters(node.value());
                    break;
                case pugi::node_element:
                    element(node);
                    break;
                default:
                    break;  // comments and processing instructions
            }
        }
    }

  private:
    struct Frame {
        pugi::xml_node next;    // the next child to visit
        std::size_t scopeMark;  // where to restore the local scope when leaving, if declared
        bool declared;
    };

    const NamespaceScope& scope() const { return local_ ? *local_ : outer_; }

    void characters(const char* data) {
        for (const char* at = data; *at != '\0'; ++at) {
            if (isXmlWhitespace(*at)) {
                if (!afterWhitespace_) {
                    text_ += ' ';
                    afterWhitespace_ = true;
                }
            } else {
                text_ += *at;
                afterWhitespace_ = false;
            }
        }
    }

    void element(pugi::xml_node node) {
        // The element's own declarations may bind the prefix of its name.
        bool declared = false;
        std::size_t mark = 0;
        if (declaresNamespaces(node)) {
            if (!local_) {
                local_.emplace(outer_);
            }
            mark = local_->mark();
            local_->declare(node);
            declared = true;
        }
        const XmlName name = scope().elementName(node.name());
        switch (roleOf(name, node, scope())) {
            case Role::Container:
                // This element sits frames_.size() levels below the paragraph.
                if (frames_.size() > depthLeft_) {
                    throw tooLargeError("its XML is nested too deeply");
                }
                frames_.push_back({node.first_child(), mark, declared});
                return;
            case Role::Spaces: {
                const std::uint32_t count =
                    spaceCount(scope().attribute(node, XmlNamespace::OdfText, "c"));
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
        if (declared) {
            local_->restore(mark);
        }
    }

    void leave() {
        if (frames_.back().declared) {
            local_->restore(frames_.back().scopeMark);
        }
        frames_.pop_back();
    }

    const NamespaceScope& outer_;
    // A copy of the outer scope, made only when an element inside the paragraph declares
    // namespaces of its own (rare), so that most paragraphs cost no copy.
    std::optional<NamespaceScope> local_;
    std::uint32_t depthLeft_;
    const std::string pageNumber_;
    OdpTextBudget& budget_;
    std::string& text_;
    std::vector<Frame> frames_;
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

void appendOdpParagraph(pugi::xml_node paragraph, const NamespaceScope& scope,
                        std::uint32_t depthLeft, std::uint32_t pageNumber, OdpTextBudget& budget,
                        std::string& text) {
    ParagraphText(scope, depthLeft, pageNumber, budget, text).collect(paragraph);
}

}  // namespace quorvane::host
