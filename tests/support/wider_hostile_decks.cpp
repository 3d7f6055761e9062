/*
 * Builds hostile presentation packages as bytes for tests. The pptx builders put their markup on
 * the one slide of a DeckPlan, after a text box holding an address, and pass the plan to
 * writeDeck. The odp builders put an address frame first on the one page of an OdpDeck and pass it
 * to writeOdp. Extra parts are set in the plan's parts map under their package paths, and the
 * nesting builders feed one package's bytes into the next.
 */
#include "tests/support/wider_hostile_decks.h"

#include <cstddef>
#include <vector>

#include "tests/support/deck_writer.h"
#include "tests/support/odp_writer.h"

namespace quorvane::testing {
namespace {

// Appends the 29-byte phrase whole until the text reaches `bytes`, then cuts it to exactly that
// length, possibly mid-word: 40 takes two copies (58 bytes) and keeps the first 40, and 0 gives an
// empty string.
std::string repeatedText(std::size_t bytes) {
    const std::string words = "lorem ipsum, dolor sit amet. ";
    std::string text;
    text.reserve(bytes + words.size());
    while (text.size() < bytes) {
        text += words;
    }
    text.resize(bytes);
    return text;
}

// --- Office Open XML -------------------------------------------------------------------------

const std::string kPptxSlideOpen =
    "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
    "<p:sp><p:txBody><a:p><a:r><a:t>hostile@example.com</a:t></a:r></a:p></p:txBody></p:sp>";
// The opening already holds the address shape, so markup placed between these two comes after it
// in the shape tree.
const std::string kPptxSlideClose = "</p:spTree></p:cSld></p:sld>";

// The chart is found only through `relationship`; the callers pair it with a related part of the
// same id.
std::string pptxChartFrame(const std::string& relationship) {
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"3\" name=\"Chart\"/>"
           "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
           "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"" +
           relationship + "\"/></a:graphicData></a:graphic></p:graphicFrame>";
}

// Names the object by `relationship` like the chart frame, and p:embed marks it as embedded rather
// than linked.
std::string pptxObjectFrame(const std::string& relationship) {
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"Object\"/>"
           "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/presentationml/2006/ole\"><p:oleObj "
           "name=\"Presentation\" r:id=\"" +
           relationship +
           "\" progId=\"PowerPoint.Show.12\"><p:embed/></p:oleObj></a:graphicData></a:graphic>"
           "</p:graphicFrame>";
}

// One slide holding the markup and its related parts; every other DeckPlan field keeps its
// default.
DeckPlan pptxDeckWith(const std::string& markup, std::vector<RelatedPart> related) {
    SlidePlan slide;
    slide.rawXml = kPptxSlideOpen + markup + kPptxSlideClose;
    slide.related = std::move(related);
    DeckPlan deck;
    deck.slides = {slide};
    return deck;
}

}  // namespace

std::string pptxCrowdedMaster(std::size_t shapes) {
    DeckPlan deck = pptxDeckWith("", {});
    // Master and layout each get `shapes` copies of the same text box, while the slide holds only
    // the address.
    deck.masterShapes.assign(shapes, textBox("master@example.com"));
    deck.layoutShapes.assign(shapes, textBox("layout@example.com"));
    return writeDeck(deck);
}

std::string pptxChartWithCategories(std::size_t categories) {
    std::string chart =
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart>"
        "<c:plotArea><c:barChart><c:ser><c:cat><c:strRef><c:f>Sheet1!$A:$A</c:f>"
        "<c:strCache><c:ptCount val=\"" +
        std::to_string(categories) + "\"/>";
    // About 48 bytes per point is an estimate; larger points still grow the string.
    chart.reserve(categories * 48);
    // One point per category, valued c0, c1 and so on, matching the ptCount declared above: 3
    // gives c0, c1 and c2.
    for (std::size_t i = 0; i < categories; ++i) {
        const std::string index = std::to_string(i);
        chart += "<c:pt idx=\"" + index + "\"><c:v>c" + index + "</c:v></c:pt>";
    }
    chart +=
        "</c:strCache></c:strRef></c:cat></c:ser></c:barChart></c:plotArea></c:chart>"
        "</c:chartSpace>";
    // The frame and the related part share the id rIdChart, so the slide's chart resolves to
    // chart1.xml.
    return writeDeck(pptxDeckWith(pptxChartFrame("rIdChart"),
                                  {{"rIdChart", "chart", "ppt/charts/chart1.xml", chart}}));
}

// Every embedded deck takes the id rIdObject that pptxObjectFrame("rIdObject") names, and the same
// path in the embeddings folder.
RelatedPart embeddedDeck(std::string bytes) {
    return {"rIdObject", "package", "ppt/embeddings/Presentation1.pptx", std::move(bytes),
            "application/vnd.openxmlformats-officedocument.presentationml.presentation"};
}

// The object's relationship leads back to the slide that shows it, and the embeddings folder
// holds the deck as it was before the object was added: no bytes can hold themselves, so names
// are how a package embeds itself.
std::string pptxSelfEmbedding() {
    const std::string frame = pptxObjectFrame("rIdObject");
    // A deck whose object holds no bytes; its whole package becomes the content the final deck
    // embeds.
    const std::string plain = writeDeck(pptxDeckWith(frame, {embeddedDeck("")}));
    // The slide shows two objects: rIdObject, holding the earlier deck, and rIdSelf.
    DeckPlan deck = pptxDeckWith(frame + pptxObjectFrame("rIdSelf"), {embeddedDeck(plain)});
    // This relationships part sends rIdSelf to slide1.xml, the slide itself, and also lists
    // rIdObject and the layout link rId1.
    deck.parts["ppt/slides/_rels/slide1.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdObject\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/package\" Target=\"../embeddings/Presentation1.pptx\"/>"
        "<Relationship Id=\"rIdSelf\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/package\" Target=\"slide1.xml\"/>"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
        "</Relationships>";
    return writeDeck(deck);
}

std::string pptxNestedObjects(int levels) {
    const std::string frame = pptxObjectFrame("rIdObject");
    std::string bytes = writeDeck(pptxDeckWith("", {}));
    // Each pass wraps the previous package whole, so levels 2 gives a deck embedding a deck
    // embedding an empty deck; 0 or less returns the empty deck.
    for (int level = 0; level < levels; ++level) {
        bytes = writeDeck(pptxDeckWith(frame, {embeddedDeck(bytes)}));
    }
    return bytes;
}

std::string pptxComment(std::size_t bytes) {
    // The comment text is an address, a space, then `bytes` bytes of words, in a comments part
    // related to the slide as rIdComments.
    const std::string comments =
        "<p:cmLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
        "<p:cm authorId=\"0\" dt=\"2024-01-01T10:00:00.000\" idx=\"1\"><p:pos x=\"10\" y=\"10\"/>"
        "<p:text>comment@example.com " +
        repeatedText(bytes) + "</p:text></p:cm></p:cmLst>";
    return writeDeck(
        pptxDeckWith("", {{"rIdComments", "comments", "ppt/comments/comment1.xml", comments}}));
}

// --- OpenDocument ----------------------------------------------------------------------------

namespace {

// Declared in full for the builders that write whole ODF parts themselves.
const std::string kOdfNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " xmlns:officeooo=\"http://openoffice.org/2009/office\""
    " office:version=\"1.3\"";

std::string odpAddressFrame() {
    return odpTextFrame(odpParagraphs("hostile@example.com"));
}

// The address frame is inserted before the caller's shapes, so it is always the page's first
// shape.
OdpDeck odpDeckWith(std::vector<std::string> shapes) {
    shapes.insert(shapes.begin(), odpAddressFrame());
    OdpDeck deck;
    deck.pages = {OdpPage{.shapes = std::move(shapes)}};
    return deck;
}

// Same frame as odpObject below, differing only in the draw:object-ole element.
std::string odpObjectOle(const std::string& href) {
    return "<draw:frame svg:width=\"4cm\" svg:height=\"3cm\"><draw:object-ole xlink:href=\"" +
           href +
           "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame>";
}

std::string odpObject(const std::string& href) {
    return "<draw:frame svg:width=\"4cm\" svg:height=\"3cm\"><draw:object xlink:href=\"" + href +
           "\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame>";
}

}  // namespace

std::string odpCrowdedMaster(std::size_t shapes) {
    // The layout AL1 gets `shapes` placeholders and the master page Default gets `shapes` text
    // frames, all in one styles part.
    std::string styles = "<office:document-styles" + kOdfNamespaces +
                         "><office:styles><style:presentation-page-layout style:name=\"AL1\">";
    const std::string placeholder =
        "<presentation:placeholder presentation:object=\"outline\" svg:x=\"1cm\" svg:y=\"1cm\" "
        "svg:width=\"2cm\" svg:height=\"2cm\"/>";
    const std::string frame = odpTextFrame(odpParagraphs("master@example.com"));
    // Sized for both loops' markup plus 1024 bytes for the fixed tags around them.
    styles.reserve(shapes * (placeholder.size() + frame.size()) + 1024);
    for (std::size_t i = 0; i < shapes; ++i) {
        styles += placeholder;
    }
    styles +=
        "</style:presentation-page-layout></office:styles><office:master-styles>"
        "<style:master-page style:name=\"Default\">";
    for (std::size_t i = 0; i < shapes; ++i) {
        styles += frame;
    }
    styles += "</style:master-page></office:master-styles></office:document-styles>";
    OdpDeck deck = odpDeckWith({});
    deck.parts["styles.xml"] = std::move(styles);
    return writeOdp(deck);
}

std::string odpChartWithRows(std::size_t rows) {
    std::string chart = "<office:document-content" + kOdfNamespaces +
                        "><office:body><office:chart><chart:chart><table:table "
                        "table:name=\"local-table\"><table:table-rows>";
    const std::string row =
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>c</text:p>"
        "</table:table-cell></table:table-row>";
    chart.reserve(rows * row.size() + 1024);
    for (std::size_t i = 0; i < rows; ++i) {
        chart += row;
    }
    chart +=
        "</table:table-rows></table:table></chart:chart></office:chart></office:body>"
        "</office:document-content>";
    // The page gets the frame from odpObjectFrame, and the table goes into the Object 1 folder's
    // content part.
    OdpDeck deck = odpDeckWith({odpObjectFrame()});
    deck.parts["Object 1/content.xml"] = std::move(chart);
    return writeOdp(deck);
}

std::string odpSelfEmbedding() {
    // From the page, ./ and . name the package root, ./content.xml its own content part, and
    // ./Object 1 a folder whose content names the root, its parent and itself.
    OdpDeck deck = odpDeckWith(
        {odpObject("./"), odpObject("."), odpObjectOle("./content.xml"), odpObject("./Object 1")});
    deck.parts["Object 1/content.xml"] = odpContentXml(
        "<office:presentation><draw:page draw:name=\"p\">" + odpObject("./") + odpObject("../") +
        odpObject("./Object 1") + odpObject("../Object 1") + "</draw:page></office:presentation>");
    // Gives the Object 1 folder its own presentation mimetype part.
    deck.parts["Object 1/mimetype"] = std::string(kOdpMimetype);
    return writeOdp(deck);
}

std::string odpNestedPackages(int levels) {
    std::string bytes = writeOdp(odpDeckWith({}));
    for (int level = 0; level < levels; ++level) {
        // Each level stores the previous package's bytes as a single part named Object 1 and links
        // it as an OLE object; levels 0 or less returns the plain deck.
        OdpDeck deck = odpDeckWith({odpObjectOle("./Object 1")});
        deck.parts["Object 1"] = bytes;
        bytes = writeOdp(deck);
    }
    return bytes;
}

std::string odpNestedFolders(int levels) {
    OdpDeck deck = odpDeckWith({odpObject("./Object 1")});
    std::string folder = "Object 1";
    for (int level = 0; level < levels; ++level) {
        // Each level's content holds an address frame and a link to ./Object 1 below it; folder
        // grows as Object 1, Object 1/Object 1 and so on, so the deepest link names a folder with
        // no parts.
        deck.parts[folder + "/content.xml"] =
            odpContentXml("<office:presentation><draw:page draw:name=\"p\">" + odpAddressFrame() +
                          odpObject("./Object 1") + "</draw:page></office:presentation>");
        deck.parts[folder + "/mimetype"] = std::string(kOdpMimetype);
        folder += "/Object 1";
    }
    return writeOdp(deck);
}

std::string odpComment(std::size_t bytes) {
    OdpDeck deck = odpDeckWith({});
    // The annotation declares its own namespaces and is set in the page's extra markup rather than
    // among its shapes.
    deck.pages[0].extra =
        "<officeooo:annotation xmlns:officeooo=\"http://openoffice.org/2009/office\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" svg:x=\"1cm\" svg:y=\"1cm\">"
        "<dc:creator>Ann</dc:creator><text:p>comment@example.com " +
        repeatedText(bytes) + "</text:p></officeooo:annotation>";
    return writeOdp(deck);
}

std::string odpAnnotations(std::size_t count) {
    // This page markup, which becomes content.xml, holds its own address frame first and binds the
    // o prefix the annotations use.
    std::string page =
        "<office:presentation><draw:page draw:name=\"page1\" draw:master-page-name=\"Default\" "
        "xmlns:o=\"http://openoffice.org/2009/office\">" +
        odpAddressFrame();
    // The shortest markup, so that as many as possible fit within the part cap.
    const std::string annotation = "<o:annotation><text:p>a</text:p></o:annotation>";
    page.reserve(page.size() + count * annotation.size() + 64);
    for (std::size_t i = 0; i < count; ++i) {
        page += annotation;
    }
    page += "</draw:page></office:presentation>";
    OdpDeck deck = odpDeckWith({});
    deck.parts["content.xml"] = odpContentXml(page);
    return writeOdp(deck);
}

std::string odpLinks(std::size_t count) {
    std::string paragraph = "<text:p>";
    paragraph.reserve(count * 40 + 32);
    for (std::size_t i = 0; i < count; ++i) {
        // Each link gets a distinct target m:0, m:1 and so on: 2 gives m:0 and m:1.
        paragraph += "<text:a xlink:href=\"m:" + std::to_string(i) + "\">x</text:a>";
    }
    paragraph += "</text:p>";
    return writeOdp(odpDeckWith({odpTextFrame(paragraph)}));
}

}  // namespace quorvane::testing
