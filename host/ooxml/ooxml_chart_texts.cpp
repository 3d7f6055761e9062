/*
 * Collects the texts a chart part draws in one streaming pass. readOoxmlChartTexts checks the
 * root, then feeds each later element to a ChartCollector, which picks the element's role from its
 * parent's role through an XmlRoleStack. A rich text gathers its paragraphs and runs into one open
 * text, while each point or literal becomes a text of its own. A text is always closed by finish
 * before the next one opens in start. The count of texts and the running byte total are checked
 * against the read limits as text grows.
 */
#include "host/ooxml/ooxml_chart_texts.h"

#include <optional>

#include "host/model/read_failures.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/xml/xml_role_stack.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// What an entered element of a chart part is; elements of no role are skipped whole.
enum class Role : std::uint8_t {
    Other,       // entered for what it may hold
    RichText,    // c:rich, cx:rich
    Paragraph,   // a:p of a rich text
    Run,         // a:r, a:fld
    Literal,     // cx:txData: its cx:v is a text
    TextSource,  // c:tx: a literal c:v, a reference with its cache, or a rich text
    Point,       // a string point (c:pt): its c:v is a text
};

class ChartCollector {
  public:
    // textBytesBefore seeds the byte total, so the text limit also counts what earlier parts
    // produced; the role stack starts at Other.
    ChartCollector(const ReadLimits& limits, std::uint64_t textBytesBefore)
        : limits_(limits), textBytes_(textBytesBefore), roles_(Role::Other) {}

    void visit(XmlStreamWalker& walker) {
        roles_.enter(walker, roleOf(walker, roles_.parentOf(walker)));
    }

    // finish closes a rich text still open at the end of the part, so its text is not lost.
    std::vector<std::string> take() {
        finish();
        return std::move(texts_);
    }

  private:
    std::optional<Role> roleOf(XmlStreamWalker& walker, Role parent) {
        constexpr auto c = XmlNamespace::ChartML;
        constexpr auto cx = XmlNamespace::ChartEx;
        constexpr auto dml = XmlNamespace::DrawingML;
        switch (parent) {
            // Under c:tx a c:v is a series name written as a literal; any other child, such as
            // c:strRef or c:rich, is judged as under Other.
            case Role::TextSource:
                if (walker.is(c, "v")) {
                    readText(walker);
                    return std::nullopt;
                }
                return otherChild(walker);
            case Role::Other:
                return otherChild(walker);
            case Role::Literal:
            case Role::Point:
                if (walker.is(c, "v") || walker.is(cx, "v")) {
                    readText(walker);
                }
                return std::nullopt;
            case Role::RichText:
                if (!walker.is(dml, "p")) {
                    return std::nullopt;
                }
                // Paragraphs after the first are joined by a carriage return: three a:p elements
                // give a text with '\r' before the second and the third.
                if (paragraphs_++ > 0) {
                    current_ += '\r';
                }
                return Role::Paragraph;
            case Role::Paragraph:
                if (walker.is(dml, "br")) {
                    current_ += '\v';
                    return std::nullopt;
                }
                if (walker.is(dml, "r") || walker.is(dml, "fld")) {
                    return Role::Run;
                }
                return std::nullopt;
            case Role::Run:
                // The run's text goes straight into the open rich text, and check runs at once, so
                // the byte limit holds per run and not only when the text closes.
                if (walker.is(dml, "t")) {
                    walker.appendText(current_);
                    check();
                }
                return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<Role> otherChild(XmlStreamWalker& walker) {
        constexpr auto c = XmlNamespace::ChartML;
        constexpr auto cx = XmlNamespace::ChartEx;
        if (walker.is(c, "rich") || walker.is(cx, "rich")) {
            // start is called before paragraphs_ is reset, because start closes any earlier open
            // text first.
            start();
            paragraphs_ = 0;
            return Role::RichText;
        }
        // Numbers, formulas, formatting and the chart's own extensions show no text of their
        // own here.
        if (walker.is(c, "numRef") || walker.is(c, "numLit") || walker.is(c, "f") ||
            walker.is(c, "txPr") || walker.is(c, "spPr") || walker.is(c, "extLst") ||
            walker.is(cx, "numDim") || walker.is(cx, "f") || walker.is(cx, "txPr") ||
            walker.is(cx, "spPr") || walker.is(cx, "extLst")) {
            return std::nullopt;
        }
        if (walker.is(c, "pt")) {
            return Role::Point;
        }
        if (walker.is(cx, "pt")) {
            readText(walker);  // a chart-extension point holds its text itself
            return std::nullopt;
        }
        if (walker.is(cx, "txData")) {
            return Role::Literal;
        }
        // Elements such as c:strCache are entered as Other, so the c:pt points inside them are
        // still found.
        return walker.is(c, "tx") ? Role::TextSource : Role::Other;
    }

    // A text of its own (a point, a literal) after whatever text came before.
    void readText(XmlStreamWalker& walker) {
        // Opening and closing here makes each point or literal a separate text, even when a rich
        // text was open before it.
        start();
        walker.appendText(current_);
        finish();
    }

    void start() {
        finish();
        // Every opened text counts, empty ones included, so a huge cache is refused before it is
        // held: with maxShapesPerSlide at 1000, opening the 1001st text throws.
        if (++count_ > limits_.maxShapesPerSlide) {
            throw tooLargeError("a chart has more than " +
                                std::to_string(limits_.maxShapesPerSlide) +
                                " titles, labels and data texts");
        }
        open_ = true;
    }

    void finish() {
        if (!open_) {
            return;
        }
        open_ = false;
        check();
        // Only non-empty texts are kept and added to the total; current_ is cleared afterwards
        // because a moved-from string's contents are unspecified.
        if (!current_.empty()) {
            textBytes_ += current_.size();
            texts_.push_back(std::move(current_));
        }
        current_.clear();
    }

    void check() const {
        // Closed and open text count together: with 900 bytes before, a 200-byte open text and a
        // limit of 1000, this throws.
        if (textBytes_ + current_.size() > limits_.maxTextBytes) {
            throwTextTooLarge(limits_);
        }
    }

    const ReadLimits& limits_;
    std::uint64_t textBytes_;
    XmlRoleStack<Role> roles_;
    std::vector<std::string> texts_;
    std::string current_;
    bool open_ = false;
    std::size_t paragraphs_ = 0;
    std::uint64_t count_ = 0;
};

}  // namespace

std::vector<std::string> readOoxmlChartTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                             std::uint64_t textBytesBefore) {
    // The first element must be chartSpace in either the chart or the chart-extension namespace;
    // anything else, including an empty part, is reported as corrupt.
    if (!walker.next() || !(walker.is(XmlNamespace::ChartML, "chartSpace") ||
                            walker.is(XmlNamespace::ChartEx, "chartSpace"))) {
        throw corruptError("the part " + walker.partName() + " is not a chart");
    }
    ChartCollector collector(limits, textBytesBefore);
    while (walker.next()) {
        collector.visit(walker);
    }
    return collector.take();
}

}  // namespace quorvane::host
