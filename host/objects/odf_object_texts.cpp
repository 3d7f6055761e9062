/*
 * Reads the texts of an OpenDocument object from the content part of a package or of a
 * sub-document folder inside one. The folder becomes a part-name prefix, and the content part is
 * walked once. Before the body, the automatic styles are fed to OdfSheetSizes so that column
 * widths and row heights are known by the time a sheet is laid out. Inside the body, the first
 * element decides how the rest is read: as paragraphs for text, presentation and drawing
 * documents, or with the spreadsheet reader, using view settings taken from the same folder's
 * settings.xml. Any other body gives nothing.
 */
#include "host/objects/odf_object_texts.h"

#include <cstdint>
#include <utility>

#include "host/model/read_failures.h"
#include "host/objects/odf_spreadsheet_texts.h"
#include "host/odp/odp_text.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

constexpr XmlNamespace kOffice = XmlNamespace::OdfOffice;
constexpr XmlNamespace kText = XmlNamespace::OdfText;
constexpr XmlNamespace kStyle = XmlNamespace::OdfStyle;

// Leading "./" and "/" are stripped repeatedly and one trailing slash is ensured. For example,
// "./Object 1" and "/Object 1/" both become "Object 1/", while "" stays "", so the package's own
// content.xml is opened.
std::string folderPrefix(std::string_view folder) {
    while (folder.starts_with("./")) {
        folder.remove_prefix(2);
    }
    while (folder.starts_with("/")) {
        folder.remove_prefix(1);
    }
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    return prefix;
}

std::optional<XmlStreamWalker> openPart(ZipPackage& package, const std::string& part,
                                        const ReadLimits& limits) {
    // Nothing when the package has no such part; the caller turns that into "no document".
    std::optional<PartBytes> bytes = package.readPart(part);
    if (!bytes) {
        return std::nullopt;
    }
    return std::optional<XmlStreamWalker>(std::in_place, std::move(*bytes), part, limits,
                                          XmlWhitespace::Keep);
}

// Reads every text:p and text:h from here to the end of the walker. All paragraphs share one
// OdpTextBudget and one running byte count. Speaker notes and annotations are skipped whole, so
// their paragraphs neither appear nor count.
std::vector<std::string> readParagraphs(XmlStreamWalker& walker, const ReadLimits& limits) {
    OdpTextBudget budget(limits);
    std::vector<std::string> texts;
    std::uint64_t bytes = 0;
    while (walker.next()) {
        if (walker.is(kText, "p") || walker.is(kText, "h")) {
            std::string text;
            appendOdpParagraph(walker, 1, budget, text);
            bytes += text.size();
            // The check comes after the paragraph is built, so the paragraph that crosses
            // maxTextBytes throws instead of being cut short.
            if (bytes > limits.maxTextBytes) {
                throw tooLargeError("an embedded document holds more text than can be read");
            }
            // Empty paragraphs add nothing to the count and are left out of the result.
            if (!text.empty()) {
                texts.push_back(std::move(text));
            }
        } else if (walker.is(XmlNamespace::OdfPresentation, "notes") ||
                   walker.is(kOffice, "annotation")) {
            walker.skipChildren();
        }
    }
    return texts;
}

}  // namespace

std::optional<std::vector<std::string>> readOdfObjectTexts(ZipPackage& package,
                                                           std::string_view folder,
                                                           const ReadLimits& limits) {
    const std::string prefix = folderPrefix(folder);
    std::optional<XmlStreamWalker> content = openPart(package, prefix + "content.xml", limits);
    if (!content) {
        return std::nullopt;
    }
    return readWholePart(*content, [&]() -> std::optional<std::vector<std::string>> {
        // Column and row sizes come from the automatic styles, before the body.
        OdfSheetSizes sizes;
        bool inBody = false;
        while (content->next()) {
            // Depth 2 holds the root's children: only automatic-styles and body are entered, and
            // every other child is skipped whole. inBody is reset at each one, so only elements
            // under the body reach the readers below.
            if (content->depth() == 2) {
                inBody = content->is(kOffice, "body");
                if (!inBody && !content->is(kOffice, "automatic-styles")) {
                    content->skipChildren();
                }
                continue;
            }
            if (!inBody) {
                // A depth-3 element is one style. A non-style element clears the current name with
                // null, so noteProperties ignores the properties beneath it. Depth-4 elements are
                // the property elements themselves.
                if (content->depth() == 3) {
                    sizes.startStyle(content->is(kStyle, "style")
                                         ? content->attribute(kStyle, "name")
                                         : nullptr);
                } else if (content->depth() == 4) {
                    sizes.noteProperties(*content);
                    content->skipChildren();
                }
                continue;
            }
            // Inside the body, the first element decides, and every branch returns, so at most one
            // document type is read. For example, office:chart falls through to nothing.
            if (content->is(kOffice, "text") || content->is(kOffice, "presentation") ||
                content->is(kOffice, "drawing")) {
                return readParagraphs(*content, limits);
            }
            if (content->is(kOffice, "spreadsheet")) {
                OdfViewSettings settings;
                std::optional<XmlStreamWalker> settingsPart =
                    openPart(package, prefix + "settings.xml", limits);
                // Without settings.xml, the default settings apply: the first sheet, read in full.
                if (settingsPart) {
                    settings = readWholePart(*settingsPart,
                                             [&] { return readOdfViewSettings(*settingsPart); });
                }
                return readOdfSpreadsheetTexts(*content, sizes, settings, limits);
            }
            return std::nullopt;
        }
        // Reached when the part has no body, or the body has no child.
        return std::nullopt;
    });
}

}  // namespace quorvane::host
