/*
 * Assembles test documents as byte strings: spreadsheet, word-processing and presentation packages
 * built from XML text and handed to writeZip or writeDeck, OpenDocument content and settings XML,
 * and OLE objects wrapped in a compound file or a length-prefixed native stream. The Office
 * packages share packageRels and contentTypes, which point the package at its main part and
 * declare part types only by extension. Text values go through escapeXml, while element names and
 * ids are written as fixed strings.
 */
#include "tests/support/object_writer.h"

#include <cstddef>

#include "tests/support/cfb_writer.h"
#include "tests/support/deck_writer.h"
#include "tests/support/xml_escape.h"

namespace quorvane::testing {
namespace {

constexpr std::string_view kRelationshipsNs =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view kSheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string packageRels(std::string_view main) {
    return std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") +
           std::string(kRelationshipsNs) + "\"><Relationship Id=\"rId1\" Type=\"" +
           std::string(kOfficeDocument) + "\" Target=\"" + std::string(main) +
           "\"/></Relationships>";
}

// Only default types by extension are declared, so every .xml part gets the generic XML type
// rather than a part-specific one.
std::string contentTypes() {
    return "<?xml version=\"1.0\"?><Types "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
}

// Writes the low byte first; this file uses it only for the native stream's length fields.
void putU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

}  // namespace

std::string writeWorkbook(const WorkbookPlan& workbook) {
    std::vector<std::pair<std::string, std::string>> entries{
        {"[Content_Types].xml", contentTypes()}, {"_rels/.rels", packageRels("xl/workbook.xml")}};
    std::string book = "<?xml version=\"1.0\"?><workbook xmlns=\"" + std::string(kSheetNs) +
                       "\" xmlns:r=\"" + std::string(kRNs) + "\">";
    // A negative activeTab leaves out bookViews entirely.
    if (workbook.activeTab >= 0) {
        book += "<bookViews><workbookView activeTab=\"" + std::to_string(workbook.activeTab) +
                "\"/></bookViews>";
    }
    book += "<sheets>";
    std::string rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"" + std::string(kRelationshipsNs) + "\">";
    // Sheet i (from 0) becomes Sheet{i+1} with sheetId and relationship rId{i+1} pointing at
    // worksheets/sheet{i+1}.xml, so names, ids and targets stay in step.
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        book += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "worksheet\" Target=\"worksheets/sheet" +
                n + ".xml\"/>";
        // The dimension is always A1, whatever the cells hold.
        std::string sheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"" + std::string(kSheetNs) +
                            "\"><dimension ref=\"A1\"/><sheetData>";
        for (const WorkbookRow& row : workbook.sheets[i]) {
            sheet += "<row r=\"" + std::to_string(row.number) + "\">";
            for (const WorkbookCell& cell : row.cells) {
                sheet += "<c";
                if (!cell.ref.empty()) {
                    sheet += " r=\"" + cell.ref + "\"";
                }
                if (!cell.type.empty()) {
                    sheet += " t=\"" + cell.type + "\"";
                }
                sheet += ">";
                // Cells other than inline strings carry a SUM(1) formula whose cached value is
                // cell.value, so readers find the value in the v element.
                if (cell.type == "inlineStr") {
                    sheet += "<is><t>" + escapeXml(cell.value) + "</t></is>";
                } else {
                    sheet += "<f>SUM(1)</f><v>" + escapeXml(cell.value) + "</v>";
                }
                sheet += "</c>";
            }
            sheet += "</row>";
        }
        sheet += "</sheetData></worksheet>";
        entries.emplace_back("xl/worksheets/sheet" + n + ".xml", sheet);
    }
    book += "</sheets>";
    if (!workbook.oleSize.empty()) {
        book += "<oleSize ref=\"" + workbook.oleSize + "\"/>";
    }
    book += "</workbook>";
    // The shared-strings relationship and part are written even when sharedStrings is empty.
    rels +=
        "<Relationship Id=\"rIdS\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    std::string strings = "<?xml version=\"1.0\"?><sst xmlns=\"" + std::string(kSheetNs) + "\">";
    // The choice goes by length: an even-length string such as "ab" is written plain, an
    // odd-length one such as "abc" as a run followed by a phonetic reading with the text hidden.
    for (const std::string& text : workbook.sharedStrings) {
        // Every other string in rich-text runs, with a phonetic reading that is not shown.
        strings += text.size() % 2 == 0
                       ? "<si><t>" + escapeXml(text) + "</t></si>"
                       : "<si><r><t>" + escapeXml(text) +
                             "</t></r><rPh sb=\"0\" eb=\"1\"><t>hidden</t></rPh></si>";
    }
    strings += "</sst>";
    // The workbook part and its relationships are added after the worksheets, so they come later
    // in the zip's entry list.
    entries.emplace_back("xl/workbook.xml", book);
    entries.emplace_back("xl/_rels/workbook.xml.rels", rels);
    entries.emplace_back("xl/sharedStrings.xml", strings);
    return writeZip(entries);
}

std::string wordParagraphs(const std::vector<std::string>& texts) {
    std::string xml;
    for (const std::string& text : texts) {
        // Each text gets its own paragraph with one left tab stop at 720 and its whitespace kept
        // by xml:space.
        xml +=
            "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:t "
            "xml:space=\"preserve\">" +
            escapeXml(text) + "</w:t></w:r></w:p>";
    }
    return xml;
}

std::string writeWordDocument(std::string_view bodyXml,
                              const std::vector<std::pair<std::string, std::string>>& embeddings) {
    std::vector<std::pair<std::string, std::string>> entries{
        {"[Content_Types].xml", contentTypes()},
        {"_rels/.rels", packageRels("word/document.xml")},
        {"word/document.xml",
         "<?xml version=\"1.0\"?><w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
             std::string(bodyXml) + "</w:body></w:document>"}};
    // Embeddings are stored as parts under word/embeddings/ with no relationships pointing at
    // them.
    for (const auto& [name, bytes] : embeddings) {
        entries.emplace_back("word/embeddings/" + name, bytes);
    }
    return writeZip(entries);
}

std::string writeEmbeddedDeck(const std::vector<std::string>& texts,
                              const std::vector<std::pair<std::string, std::string>>& embeddings) {
    DeckPlan deck;
    SlidePlan slide;
    // All texts become text boxes on a single slide.
    for (const std::string& text : texts) {
        slide.shapes.push_back(textBox(text));
    }
    deck.slides.push_back(slide);
    for (const auto& [name, bytes] : embeddings) {
        // Embedded parts go under ppt/embeddings/ in the deck's part table.
        deck.parts["ppt/embeddings/" + name] = bytes;
    }
    return writeDeck(deck);
}

std::string odfContentXml(std::string_view body, std::string_view automaticStyles) {
    // Both arguments are inserted unescaped, so callers pass ready XML; the styles go into
    // office:automatic-styles ahead of office:body.
    return "<?xml version=\"1.0\"?><office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
           "office:version=\"1.3\"><office:automatic-styles>" +
           std::string(automaticStyles) + "</office:automatic-styles><office:body>" +
           std::string(body) + "</office:body></office:document-content>";
}

std::string odfSettingsXml(const OdfVisibleArea& area, std::string_view activeTable) {
    // Each setting becomes one config-item whose value text is inserted as given.
    auto item = [](std::string_view name, std::string_view type, const std::string& value) {
        return "<config:config-item config:name=\"" + std::string(name) + "\" config:type=\"" +
               std::string(type) + "\">" + value + "</config:config-item>";
    };
    std::string xml =
        "<?xml version=\"1.0\"?><office:document-settings "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
        "<config:config-item-set config:name=\"ooo:view-settings\">" +
        item("VisibleAreaTop", "int", std::to_string(area.top)) +
        item("VisibleAreaLeft", "int", std::to_string(area.left)) +
        item("VisibleAreaWidth", "int", std::to_string(area.width)) +
        item("VisibleAreaHeight", "int", std::to_string(area.height)) +
        "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>";
    // ActiveTable is written into the single Views entry only when a name is given.
    if (!activeTable.empty()) {
        xml += item("ActiveTable", "string", std::string(activeTable));
    }
    xml +=
        "</config:config-item-map-entry></config:config-item-map-indexed>"
        "</config:config-item-set></office:settings></office:document-settings>";
    return xml;
}

std::string writeOdfPackage(std::string_view mimetype, const std::string& content,
                            const std::optional<std::string>& settings) {
    // The mimetype entry comes first and holds the given type; settings.xml is added only when
    // settings has a value, and no manifest is written.
    std::vector<std::pair<std::string, std::string>> entries{{"mimetype", std::string(mimetype)},
                                                             {"content.xml", content}};
    if (settings) {
        entries.emplace_back("settings.xml", *settings);
    }
    return writeZip(entries);
}

std::string oleStorage(const std::string& bytes, const std::string& streamName) {
    Bytes data(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        data[i] = static_cast<std::byte>(bytes[i]);
    }
    // The literal is split so the hex escape stops after 01 instead of also taking the C; the
    // CompObj stream is 32 bytes of 0x01 beside the named stream holding the given bytes.
    const CfbImage image = writeCompoundFile({{"\x01"
                                               "CompObj",
                                               Bytes(32, std::byte{1})},
                                              {streamName, std::move(data)}});
    // The image is copied byte by byte back into a std::string.
    std::string out(image.bytes.size(), '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(image.bytes[i]);
    }
    return out;
}

std::string oleNativeStream(const std::string& file, bool packaged) {
    std::string data;
    // The packaged layout puts, in order, a 2-byte field, a label and a path each ending in NUL, 4
    // fixed bytes, a length-prefixed temporary path, the length-prefixed file and 12 zero bytes.
    if (packaged) {
        data += std::string("\x02\x00", 2);
        data += std::string("book.xlsx") + '\0';
        data += std::string("C:\\Users\\ann\\book.xlsx") + '\0';
        data += std::string("\x00\x00\x03\x00", 4);
        const std::string temp = std::string("C:\\Temp\\book.xlsx") + '\0';
        putU32(data, static_cast<std::uint32_t>(temp.size()));
        data += temp;
        putU32(data, static_cast<std::uint32_t>(file.size()));
        data += file;
        data += std::string(12, '\0');  // the Unicode copies of the paths, left empty
    } else {
        data = file;
    }
    std::string stream;
    // Either way the stream begins with the data's size as a 32-bit little-endian value: a
    // 100-byte unpackaged file gives a 104-byte stream starting with 100.
    putU32(stream, static_cast<std::uint32_t>(data.size()));
    return stream + data;
}

}  // namespace quorvane::testing
