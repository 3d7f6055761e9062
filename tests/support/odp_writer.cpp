/*
 * Builds OpenDocument presentation packages as zip bytes for tests, along with helpers that write
 * the drawing markup of common shapes. writeOdp collects the generated entries into a map ordered
 * by name: content.xml from the deck's pages, a styles.xml whose master page carries a text frame
 * of its own, meta.xml and the manifest. The deck's parts then replace or add entries, and the
 * mimetype entry is written first, followed by the rest in map order with omitted names skipped.
 * Page markup is taken from the deck as given, and contentXml with odpContentXml wraps it in the
 * namespace declarations and the two page styles that pageXml refers to. When the deck is
 * encrypted, content.xml becomes fixed pseudo-random bytes and the manifest carries encryption
 * data for it.
 */
#include "tests/support/odp_writer.h"

#include "tests/support/xml_escape.h"
#include "tests/support/zip_writer.h"

namespace quorvane::testing {
namespace {

constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Shared by content.xml, styles.xml and meta.xml so that every prefix the shape helpers write is
// declared; the office:version attribute rides along at the end of the same string.
constexpr const char* kNamespaceDeclarations =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
    " xmlns:anim=\"urn:oasis:names:tc:opendocument:xmlns:animation:1.0\""
    " xmlns:smil=\"urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0\""
    " xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\""
    " xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " office:version=\"1.3\"";

// Pages are named page1, page2 and so on from `number`. A hidden page takes style dp2, which
// odpContentXml defines with hidden visibility, and any other page takes dp1. Shapes go in the
// given order, then `extra`, then the notes, so markup in `extra` always lands between the last
// shape and the notes.
std::string pageXml(const OdpPage& page, std::size_t number) {
    std::string xml = "<draw:page draw:name=\"page" + std::to_string(number) +
                      "\" draw:style-name=\"" + (page.hidden ? "dp2" : "dp1") +
                      "\" draw:master-page-name=\"Default\">";
    for (const std::string& shape : page.shapes) {
        xml += shape;
    }
    xml += page.extra;
    // With empty notes markup no presentation:notes element is written at all, not even an empty
    // one.
    if (!page.notes.empty()) {
        xml +=
            "<presentation:notes draw:style-name=\"dp1\">" + page.notes + "</presentation:notes>";
    }
    xml += "</draw:page>";
    return xml;
}

std::string contentXml(const OdpDeck& deck) {
    std::string body = "<office:presentation>";
    // Numbering starts at 1, so the first page in the deck is named page1.
    for (std::size_t i = 0; i < deck.pages.size(); ++i) {
        body += pageXml(deck.pages[i], i + 1);
    }
    body += "<presentation:settings presentation:mouse-visible=\"false\"/></office:presentation>";
    return odpContentXml(body);
}

// The master page holds an address of its own: it is never part of a slide's shapes.
std::string stylesXml() {
    return std::string(kXmlDeclaration) + "<office:document-styles" + kNamespaceDeclarations +
           "><office:master-styles><style:master-page style:name=\"Default\">"
           "<draw:frame presentation:class=\"title\" presentation:placeholder=\"true\">"
           "<draw:text-box><text:p>master@example.com</text:p></draw:text-box></draw:frame>"
           "</style:master-page></office:master-styles></office:document-styles>";
}

std::string metaXml() {
    return std::string(kXmlDeclaration) + "<office:document-meta" + kNamespaceDeclarations +
           "><office:meta><meta:generator>Quorvane test writer</meta:generator></office:meta>"
           "</office:document-meta>";
}

// The root entry's media type always comes from deck.mimetype, even when a part replaces the bytes
// of the mimetype entry, so the two can differ in a test package.
std::string manifestXml(const OdpDeck& deck) {
    std::string xml = std::string(kXmlDeclaration) +
                      "<manifest:manifest "
                      "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                      "manifest:version=\"1.3\">"
                      "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" +
                      escapeXml(deck.mimetype) + "\"/>";
    xml +=
        "<manifest:file-entry manifest:full-path=\"content.xml\" "
        "manifest:media-type=\"text/xml\"";
    // The manifest:size written here matches the 4096 bytes that encryptedBytes produces for
    // content.xml.
    if (deck.encrypted) {
        xml +=
            " manifest:size=\"4096\"><manifest:encryption-data "
            "manifest:checksum-type=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0#sha256-"
            "1k\" "
            "manifest:checksum=\"AAAA\"><manifest:algorithm "
            "manifest:algorithm-name=\"http://www.w3.org/2001/04/xmlenc#aes256-cbc\" "
            "manifest:initialisation-vector=\"AAAA\"/><manifest:start-key-generation "
            "manifest:start-key-generation-name=\"http://www.w3.org/2000/09/xmldsig#sha256\" "
            "manifest:key-size=\"32\"/><manifest:key-derivation "
            "manifest:key-derivation-name=\"PBKDF2\" manifest:key-size=\"32\" "
            "manifest:iteration-count=\"100000\" manifest:salt=\"AAAA\"/>"
            "</manifest:encryption-data></manifest:file-entry>";
    } else {
        // Without encryption the content.xml entry closes right away, with no size and no
        // encryption data.
        xml += "/>";
    }
    xml +=
        "<manifest:file-entry manifest:full-path=\"styles.xml\" "
        "manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    return xml;
}

// Bytes that stand for encrypted content: not XML, not deflate.
std::string encryptedBytes() {
    std::string bytes;
    // A linear congruential sequence from a fixed seed, so the bytes are identical on every run;
    // only the top byte of each state is kept.
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

// An empty `paragraphs` gives a self-closing element such as <draw:text-box/>; otherwise the
// paragraphs sit between an opening and a closing tag.
std::string paragraphsElement(std::string_view element, std::string_view attributes,
                              std::string_view paragraphs) {
    std::string xml = "<" + std::string(element) + std::string(attributes);
    if (paragraphs.empty()) {
        return xml + "/>";
    }
    return xml + ">" + std::string(paragraphs) + "</" + std::string(element) + ">";
}

// Every frame and drawing shape shares this size and position; connectors and lines use end points
// of their own instead.
constexpr const char* kGeometry =
    " svg:width=\"10cm\" svg:height=\"3cm\" svg:x=\"1cm\" svg:y=\"1cm\"";

}  // namespace

// dp1 and dp2 are the only page styles defined here, and pageXml chooses between them by the
// page's hidden flag.
std::string odpContentXml(std::string_view bodyMarkup) {
    return std::string(kXmlDeclaration) + "<office:document-content" + kNamespaceDeclarations +
           "><office:automatic-styles>"
           "<style:style style:name=\"dp1\" style:family=\"drawing-page\">"
           "<style:drawing-page-properties presentation:visibility=\"visible\"/></style:style>"
           "<style:style style:name=\"dp2\" style:family=\"drawing-page\">"
           "<style:drawing-page-properties presentation:visibility=\"hidden\"/></style:style>"
           "</office:automatic-styles><office:body>" +
           std::string(bodyMarkup) + "</office:body></office:document-content>";
}

std::string writeOdp(const OdpDeck& deck) {
    // The map keeps entries sorted by name. After the mimetype the zip order is therefore fixed:
    // META-INF/manifest.xml, content.xml, meta.xml, styles.xml, with any added parts merged in at
    // their sorted places.
    std::map<std::string, std::string> entries = {
        {"content.xml", deck.encrypted ? encryptedBytes() : contentXml(deck)},
        {"styles.xml", stylesXml()},
        {"meta.xml", metaXml()},
        {"META-INF/manifest.xml", manifestXml(deck)},
    };
    // A part with a generated name replaces that entry, but it is still left out when the same
    // name is also in omittedParts.
    for (const auto& [name, content] : deck.parts) {
        entries[name] = content;
    }
    ZipWriter zip;
    // The mimetype comes first and stored, so that the kind of file shows at a fixed offset.
    if (deck.withMimetype && !deck.omittedParts.contains("mimetype")) {
        // A part named "mimetype" supplies the bytes in place of deck.mimetype. Turning
        // withMimetype off, or omitting "mimetype", writes no such entry at all.
        auto given = entries.find("mimetype");
        zip.add("mimetype", given != entries.end() ? given->second : deck.mimetype, true);
    }
    for (const auto& [name, content] : entries) {
        // The mimetype was handled above, so it is never written a second time or anywhere but
        // first.
        if (name == "mimetype" || deck.omittedParts.contains(name)) {
            continue;
        }
        // Encrypted entries are stored: their bytes do not compress.
        zip.add(name, content, deck.encrypted && name == "content.xml");
    }
    return zip.finish();
}

std::string odpParagraphs(std::string_view text) {
    std::string xml = "<text:p>";
    // True where a literal space would be dropped: at the start of a paragraph, after a
    // space, and after a tab or line break element.
    bool spaceWouldCollapse = true;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        // Example: "a  b" gives <text:p>a <text:s/>b</text:p>, where the first space after 'a'
        // stays literal and the second becomes text:s. "  x" gives <text:s text:c="2"/>x, because
        // both leading spaces would collapse.
        if (c == ' ') {
            std::size_t run = 1;
            while (at + run < text.size() && text[at + run] == ' ') {
                ++run;
            }
            at += run;
            // After text, one space of the run is written literally and the run shrinks by one. A
            // single space after text leaves run at 0, so no text:s follows.
            if (!spaceWouldCollapse) {
                xml += ' ';
                --run;
            }
            if (run == 1) {
                xml += "<text:s/>";
            } else if (run > 1) {
                xml += "<text:s text:c=\"" + std::to_string(run) + "\"/>";
            }
            spaceWouldCollapse = true;
            continue;
        }
        // '\r' closes the current paragraph and opens the next, so "a\r" ends with an empty last
        // paragraph: <text:p>a</text:p><text:p></text:p>.
        if (c == '\r') {
            xml += "</text:p><text:p>";
            spaceWouldCollapse = true;
        } else if (c == '\v') {
            xml += "<text:line-break/>";
            spaceWouldCollapse = true;
        } else if (c == '\t') {
            xml += "<text:tab/>";
            spaceWouldCollapse = true;
        } else {
            // Any other character goes through escapeXml on its own. Since it is text, a space
            // right after it will be kept literally.
            xml += escapeXml(std::string_view(&text[at], 1));
            spaceWouldCollapse = false;
        }
        ++at;
    }
    // Empty text still yields one empty paragraph, <text:p></text:p>.
    xml += "</text:p>";
    return xml;
}

std::string odpTextFrame(std::string_view paragraphs) {
    return std::string("<draw:frame draw:layer=\"layout\"") + kGeometry + ">" +
           paragraphsElement("draw:text-box", "", paragraphs) + "</draw:frame>";
}

std::string odpPlaceholderFrame(std::string_view presentationClass, std::string_view paragraphs) {
    return "<draw:frame presentation:style-name=\"pr1\" draw:layer=\"layout\"" +
           std::string(kGeometry) + " presentation:class=\"" + std::string(presentationClass) +
           "\" presentation:placeholder=\"true\">" +
           paragraphsElement("draw:text-box", "", paragraphs) + "</draw:frame>";
}

// A custom shape also gets enhanced geometry after its paragraphs, so it is never written
// self-closing, even when it has no text.
std::string odpDrawingShape(std::string_view element, std::string_view paragraphs) {
    std::string inner(paragraphs);
    if (element == "draw:custom-shape") {
        inner +=
            "<draw:enhanced-geometry svg:viewBox=\"0 0 21600 21600\" draw:type=\"rectangle\"/>";
    }
    return paragraphsElement(element, std::string(" draw:layer=\"layout\"") + kGeometry, inner);
}

std::string odpGroup(const std::vector<std::string>& members) {
    std::string xml = "<draw:g>";
    for (const std::string& member : members) {
        xml += member;
    }
    return xml + "</draw:g>";
}

// The column count comes from the first row alone. With no rows, one column is declared and no
// table rows follow. Each cell's string goes through odpParagraphs.
std::string odpTableFrame(const std::vector<std::vector<std::string>>& rows) {
    std::string xml = std::string("<draw:frame draw:layer=\"layout\"") + kGeometry +
                      "><table:table><table:table-column table:number-columns-repeated=\"" +
                      std::to_string(rows.empty() ? 1 : rows.front().size()) + "\"/>";
    for (const auto& row : rows) {
        xml += "<table:table-row>";
        for (const auto& cell : row) {
            xml += "<table:table-cell>" + odpParagraphs(cell) + "</table:table-cell>";
        }
        xml += "</table:table-row>";
    }
    // The preview picture sits after the table inside the same frame, and its paragraph is text of
    // its own, outside the table cells.
    return xml +
           "</table:table><draw:image xlink:href=\"./Pictures/TablePreview1.svm\" "
           "xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\">"
           "<text:p>image@example.com</text:p></draw:image></draw:frame>";
}

std::string odpImageFrame() {
    return std::string("<draw:frame draw:layer=\"layout\"") + kGeometry +
           "><draw:image xlink:href=\"Pictures/picture.png\" xlink:type=\"simple\" "
           "xlink:show=\"embed\" xlink:actuate=\"onLoad\"><text:p>caption@example.com</text:p>"
           "</draw:image></draw:frame>";
}

// Both the object and its replacement picture point at "Object 1" relative to the package;
// writeOdp writes no such entries unless the deck's parts add them.
std::string odpObjectFrame() {
    return std::string("<draw:frame draw:layer=\"layout\"") + kGeometry +
           "><draw:object draw:notify-on-update-of-ranges=\"\" xlink:href=\"./Object 1\" "
           "xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>"
           "<draw:image xlink:href=\"./ObjectReplacements/Object 1\" xlink:type=\"simple\" "
           "xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame>";
}

// Connectors and lines carry a paragraph of their own and are placed by end points rather than by
// kGeometry.
std::string odpConnector() {
    return "<draw:connector draw:layer=\"layout\" svg:x1=\"1cm\" svg:y1=\"1cm\" svg:x2=\"5cm\" "
           "svg:y2=\"5cm\"><text:p>connector@example.com</text:p></draw:connector>";
}

std::string odpLine() {
    return "<draw:line draw:layer=\"layout\" svg:x1=\"1cm\" svg:y1=\"1cm\" svg:x2=\"5cm\" "
           "svg:y2=\"1cm\"><text:p>line@example.com</text:p></draw:line>";
}

}  // namespace quorvane::testing
