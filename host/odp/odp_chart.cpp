/*
 * Reads the texts of an OpenDocument chart object from its folder's content.xml. It walks only
 * office:body and, inside it, office:chart, and keeps each non-empty text:p or text:h paragraph in
 * document order. Data-table cells whose value-type is other than string are skipped whole. The
 * number of texts and their total bytes are capped.
 */
#include "host/odp/odp_chart.h"

#include "host/model/read_failures.h"
#include "host/odp/odp_text.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// "./Object 1/" and "Object 1" name the same folder.
std::string contentPartOf(std::string_view folder) {
    // Strips every leading "./" or "/", then trailing slashes: "./Object 1/" becomes "Object 1",
    // read as "Object 1/content.xml".
    while (folder.starts_with("./") || folder.starts_with("/")) {
        folder.remove_prefix(folder.front() == '.' ? 2 : 1);
    }
    while (folder.ends_with("/")) {
        folder.remove_suffix(1);
    }
    return std::string(folder) + "/content.xml";
}

// A cell of the chart's data table holds text when it says so, or says nothing of its type.
bool holdsText(const XmlStreamWalker& walker) {
    // An absent value-type counts as text, so untyped cells are kept.
    const char* type = walker.attribute(XmlNamespace::OdfOffice, "value-type");
    return type == nullptr || std::string_view(type) == "string";
}

}  // namespace

std::optional<std::vector<std::string>> readOdfChartTexts(ZipPackage& package,
                                                          std::string_view folder,
                                                          const ReadLimits& limits) {
    const std::string part = contentPartOf(folder);
    std::optional<PartBytes> bytes = package.readPart(part);
    // A folder with no content part holds no chart.
    if (!bytes) {
        return std::nullopt;
    }
    XmlStreamWalker walker(std::move(*bytes), part, limits, XmlWhitespace::Keep);
    return readWholePart(walker, [&]() -> std::optional<std::vector<std::string>> {
        if (!walker.next() || !walker.is(XmlNamespace::OdfOffice, "document-content")) {
            return std::nullopt;
        }
        OdpTextBudget budget(limits);
        std::vector<std::string> texts;
        std::uint64_t textBytes = 0;
        bool inChart = false;
        while (walker.next()) {
            const std::uint32_t depth = walker.depth();
            // Depth 2 is the children of document-content; only office:body is entered.
            if (depth == 2) {
                if (!walker.is(XmlNamespace::OdfOffice, "body")) {
                    walker.skipChildren();
                }
                continue;
            }
            if (depth == 3) {
                // Depth 3 is the body's children; only office:chart is walked, and inChart keeps
                // the answer for the last one met.
                inChart = walker.is(XmlNamespace::OdfOffice, "chart");
                if (!inChart) {
                    walker.skipChildren();
                }
                continue;
            }
            if (!inChart) {
                continue;
            }
            if (walker.is(XmlNamespace::OdfTable, "table-cell") && !holdsText(walker)) {
                walker.skipChildren();
                continue;
            }
            if (!walker.is(XmlNamespace::OdfText, "p") && !walker.is(XmlNamespace::OdfText, "h")) {
                continue;
            }
            std::string text;
            // The budget restarts for each paragraph, read as page 1.
            budget.startShape();
            appendOdpParagraph(walker, 1, budget, text);
            if (text.empty()) {
                continue;
            }
            textBytes += text.size();
            // The check comes after the bytes are added, so a text that would pass either cap
            // throws before it is stored.
            if (texts.size() >= limits.maxShapesPerSlide || textBytes > limits.maxTextBytes) {
                throw tooLargeError("a chart holds more than " +
                                    std::to_string(limits.maxShapesPerSlide) +
                                    " texts or more text than can be read");
            }
            texts.push_back(std::move(text));
        }
        // A chart that yields no texts still gives an empty list, not nothing.
        if (!inChart && texts.empty()) {
            return std::nullopt;
        }
        return texts;
    });
}

}  // namespace quorvane::host
