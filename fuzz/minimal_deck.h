/*
 * Builds one fixed Office Open XML deck from XML constants and lets a caller swap any of fifteen
 * parts for other bytes. WiderDeckParts holds a view per replaceable part, each defaulting to the
 * constant of that name. widerDeckPackage hands those views, together with the package, layout and
 * VML relationships, which cannot be swapped, to storedZip as name and content pairs. The fields
 * are string views, so whatever bytes a caller puts in them must stay alive until widerDeckPackage
 * returns.
 */
#pragma once
// The parts of a minimal two-slide Office Open XML deck, for fuzz targets that put mutated bytes
// in the place of one of them.

#include <string>
#include <string_view>

#include "fuzz/stored_zip.h"

namespace quorvane::fuzzing {

// The package's root relationship; it always leads to ppt/presentation.xml, since widerDeckPackage
// never takes it from the parts.
constexpr std::string_view kPackageRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>";

// The slide list names rId2 before rId1, and kPresentationRels maps rId2 to slide2.xml, so the
// plain slide comes first in reading order and slide1.xml, the wider one, second.
constexpr std::string_view kPresentation =
    "<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId1\"/>"
    "</p:sldIdLst></p:presentation>";

// One target is relative to ppt/ and the other absolute from the package root; both resolve to
// parts that widerDeckPackage writes.
constexpr std::string_view kPresentationRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/slide\" Target=\"slides/slide1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/slide\" Target=\"/ppt/slides/slide2.xml\"/></Relationships>";

// The plain slide, written as ppt/slides/slide2.xml whatever the parts hold, with a single text
// run.
constexpr std::string_view kSlide =
    "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
    "<p:sp><p:txBody><a:p><a:r><a:t>a@example.com</a:t></a:r></a:p></p:txBody></p:sp>"
    "</p:spTree></p:cSld></p:sld>";

// A slide with something of every kind the wider reading takes, and the parts it leads to:
// its relationships, its notes slide and its diagram's data.
constexpr std::string_view kWiderSlide =
    "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><p:cSld>"
    "<p:spTree><p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"t\"><a:hlinkClick r:id=\"rId3\"/>"
    "</p:cNvPr></p:nvSpPr><p:txBody><a:p><a:r><a:rPr><a:hlinkClick r:id=\"rId3\"/></a:rPr>"
    "<a:t>a@example.com</a:t></a:r></a:p></p:txBody></p:sp>"
    "<p:graphicFrame><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
    "drawingml/2006/table\"><a:tbl><a:tr><a:tc><a:txBody><a:p><a:r><a:t>cell@example.com</a:t>"
    "</a:r></a:p></a:txBody></a:tc><a:tc hMerge=\"1\"/></a:tr></a:tbl></a:graphicData>"
    "</a:graphic></p:graphicFrame>"
    "<p:grpSp><p:sp><p:txBody><a:p><a:r><a:t>group@example.com</a:t></a:r></a:p></p:txBody>"
    "</p:sp><p:grpSp><p:sp><p:txBody><a:p><a:r><a:t>deep@example.com</a:t></a:r></a:p>"
    "</p:txBody></p:sp></p:grpSp></p:grpSp>"
    "<p:graphicFrame><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
    "drawingml/2006/diagram\"><dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/"
    "drawingml/2006/diagram\" r:dm=\"rId2\"/></a:graphicData></a:graphic></p:graphicFrame>"
    "<p:graphicFrame><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
    "drawingml/2006/chart\"><c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/"
    "2006/chart\" r:id=\"rId5\"/></a:graphicData></a:graphic></p:graphicFrame>"
    "<p:graphicFrame><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
    "presentationml/2006/ole\"><p:oleObj spid=\"_x0000_s1\" r:id=\"rId9\"><p:embed/><p:pic>"
    "<p:blipFill><a:blip r:embed=\"rId10\"/></p:blipFill></p:pic></p:oleObj>"
    "</a:graphicData></a:graphic></p:graphicFrame>"
    "<p:graphicFrame><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
    "presentationml/2006/ole\"><p:oleObj spid=\"_x0000_s1\" r:id=\"rId12\"><p:embed/>"
    "</p:oleObj></a:graphicData></a:graphic></p:graphicFrame>"
    "</p:spTree></p:cSld></p:sld>";

// Each id here is one the slide or the package leads to: rId2 is the diagram's r:dm, rId3 both
// hyperlink clicks, rId5 the chart, rId9 and rId12 the two embedded objects, and rId10 the first
// object's preview. The hyperlink target keeps its address percent-encoded, as %40 for the at
// sign. Both object relationships point at parts that widerDeckPackage fills from the same object
// field.
constexpr std::string_view kWiderSlideRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/notesSlide\" Target=\"../notesSlides/notesSlide1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/diagramData\" Target=\"../diagrams/data1.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/hyperlink\" Target=\"mailto:link%40example.com\" TargetMode=\"External\"/>"
    "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"
    "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/chart\" Target=\"../charts/chart1.xml\"/>"
    "<Relationship Id=\"rId6\" Type=\"http://schemas.microsoft.com/office/2014/relationships/"
    "chartEx\" Target=\"../charts/chartEx1.xml\"/>"
    "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/comments\" Target=\"../comments/comment1.xml\"/>"
    "<Relationship Id=\"rId8\" Type=\"http://schemas.microsoft.com/office/2018/10/"
    "relationships/comments\" Target=\"../comments/modernComment1.xml\"/>"
    "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/package\" Target=\"../embeddings/object1.xlsx\"/>"
    "<Relationship Id=\"rId10\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/image\" Target=\"../media/preview1.emf\"/>"
    "<Relationship Id=\"rId11\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>"
    "<Relationship Id=\"rId12\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/oleObject\" Target=\"../embeddings/oleObject1.bin\"/>"
    "</Relationships>";

// A layout and its master, each with a placeholder (a prompt, never read) and a text box, and
// the layout showing the master's shapes.
constexpr std::string_view kLayout =
    "<p:sldLayout xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" showMasterSp=\"1\">"
    "<p:cSld><p:spTree><p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"t\"/><p:cNvSpPr/><p:nvPr>"
    "<p:ph type=\"title\"/></p:nvPr></p:nvSpPr><p:txBody><a:p><a:r><a:t>prompt@example.com"
    "</a:t></a:r></a:p></p:txBody></p:sp><p:sp><p:txBody><a:p><a:r><a:t>layout@example.com"
    "</a:t></a:r></a:p></p:txBody></p:sp><p:grpSp><p:sp><p:txBody><a:p><a:r><a:t>g@example.com"
    "</a:t></a:r></a:p></p:txBody></p:sp></p:grpSp></p:spTree></p:cSld></p:sldLayout>";

// Links the layout to the master; widerDeckPackage always writes it as it stands, so replacing the
// layout or the master leaves this link in place.
constexpr std::string_view kLayoutRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/slideMaster\" Target=\"../slideMasters/slideMaster1.xml\"/>"
    "</Relationships>";

// The master's single shape, a plain text box with no placeholder.
constexpr std::string_view kMaster =
    "<p:sldMaster xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
    "<p:sp><p:txBody><a:p><a:r><a:t>master@example.com</a:t></a:r></a:p></p:txBody></p:sp>"
    "</p:spTree></p:cSld></p:sldMaster>";

// Text sits in three places: a rich-text title, a series name in c:v and a category in a string
// cache, while the numeric cache holds only the value 1.
constexpr std::string_view kChart =
    "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:title><c:tx>"
    "<c:rich><a:p><a:r><a:t>title@example.com</a:t></a:r></a:p></c:rich></c:tx></c:title>"
    "<c:plotArea><c:barChart><c:ser><c:tx><c:v>series@example.com</c:v></c:tx><c:cat><c:strRef>"
    "<c:strCache><c:pt idx=\"0\"><c:v>cat@example.com</c:v></c:pt></c:strCache></c:strRef>"
    "</c:cat><c:val><c:numRef><c:numCache><c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numCache>"
    "</c:numRef></c:val></c:ser></c:barChart></c:plotArea></c:chart></c:chartSpace>";

// Text sits in a category point of a string dimension and in the title's txData.
constexpr std::string_view kChartEx =
    "<cx:chartSpace xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\">"
    "<cx:chartData><cx:data id=\"0\"><cx:strDim type=\"cat\"><cx:lvl ptCount=\"1\">"
    "<cx:pt idx=\"0\">ex@example.com</cx:pt></cx:lvl></cx:strDim></cx:data></cx:chartData>"
    "<cx:chart><cx:title><cx:tx><cx:txData><cx:v>t@example.com</cx:v></cx:txData></cx:tx>"
    "</cx:title></cx:chart></cx:chartSpace>";

// Classic comments: one p:cm whose text is a p:text element, not DrawingML paragraphs.
constexpr std::string_view kComments =
    "<p:cmLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
    "<p:cm authorId=\"0\" idx=\"1\"><p:text>comment@example.com</p:text></p:cm></p:cmLst>";

// A modern comment thread whose reply list comes before the thread's own text body, so a reader
// meets the reply text first.
constexpr std::string_view kModernComments =
    "<p188:cmLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:p188=\"http://schemas.microsoft.com/office/powerpoint/2018/8/main\"><p188:cm "
    "id=\"{1}\"><p188:replyLst><p188:reply id=\"{2}\"><p188:txBody><a:p><a:r><a:t>"
    "reply@example.com</a:t></a:r></a:p></p188:txBody></p188:reply></p188:replyLst>"
    "<p188:txBody><a:p><a:r><a:t>thread@example.com</a:t></a:r></a:p></p188:txBody></p188:cm>"
    "</p188:cmLst>";

// The shape id _x0000_s1 is the spid that both p:oleObj elements in kWiderSlide carry, and its
// imagedata relid rId1 resolves through kVmlDrawingRels to the same preview1.emf as the slide's
// rId10.
constexpr std::string_view kVmlDrawing =
    "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:"
    "office\"><v:shape id=\"_x0000_s1\"><v:imagedata o:relid=\"rId1\"/></v:shape></xml>";

// Always written as it stands, so the VML drawing's rId1 leads to preview1.emf even when the
// drawing itself is replaced.
constexpr std::string_view kVmlDrawingRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/image\" Target=\"../media/preview1.emf\"/></Relationships>";

// The first shape is a slide-image placeholder with no text body; only the second shape carries
// text.
constexpr std::string_view kNotesSlide =
    "<p:notes xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
    "<p:sp><p:nvSpPr><p:nvPr><p:ph type=\"sldImg\"/></p:nvPr></p:nvSpPr></p:sp>"
    "<p:sp><p:txBody><a:p><a:r><a:t>notes@example.com</a:t></a:r></a:p></p:txBody></p:sp>"
    "</p:spTree></p:cSld></p:notes>";

// A data model with one point whose text is a DrawingML paragraph; kWiderSlide reaches it through
// r:dm="rId2".
constexpr std::string_view kDiagramData =
    "<dgm:dataModel xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dgm:ptLst>"
    "<dgm:pt modelId=\"1\"><dgm:t><a:p><a:r><a:t>node@example.com</a:t></a:r></a:p></dgm:t>"
    "</dgm:pt></dgm:ptLst></dgm:dataModel>";

// The deck with a slide of every wider kind, a plain second slide, and the parts the wider reading
// follows; any part may be replaced by fuzzed bytes.
struct WiderDeckParts {
    // The field order matches the places array in fuzz_ooxml.cpp, where the first input byte
    // modulo 15 picks a field: a first byte of 16 gives 16 % 15 = 1, the presentation part.
    std::string_view slide = kWiderSlide;
    // Replacing this also replaces the slide list, so a fuzzed presentation can name neither
    // slide, or either.
    std::string_view presentation = kPresentation;
    // Replacing this can break the paths to both slides, since the package and presentation parts
    // still name these ids.
    std::string_view presentationRels = kPresentationRels;
    // Replacing this cuts the wider slide off from every part its rIds lead to: notes, diagram,
    // layout, chart, comments, objects and previews.
    std::string_view slideRels = kWiderSlideRels;
    // Written as notesSlide1.xml, the target of the slide's rId1.
    std::string_view notes = kNotesSlide;
    // Written as data1.xml, the target of the slide's rId2.
    std::string_view diagram = kDiagramData;
    // Written as slideLayout1.xml, whose relationships part still leads on to the master.
    std::string_view layout = kLayout;
    // Written as slideMaster1.xml, reached only through kLayoutRels.
    std::string_view master = kMaster;
    // Written as chart1.xml, which the slide reaches through rId5.
    std::string_view chart = kChart;
    // Written as chartEx1.xml; kWiderSlide holds no element that names rId6, the chartEx
    // relationship.
    std::string_view chartEx = kChartEx;
    // Written as comment1.xml, the target of rId7.
    std::string_view comments = kComments;
    // Written as modernComment1.xml, the target of rId8.
    std::string_view modernComments = kModernComments;
    // Written as vmlDrawing1.vml, with its relationships part kept as it stands.
    std::string_view vmlDrawing = kVmlDrawing;
    // An embedded object's bytes and its preview picture's; none by default.
    std::string_view object{};
    // Empty by default, so preview1.emf is written with no content unless a caller fills it.
    std::string_view preview{};
};

// Each field's view goes into the package as it stands, so a fuzzed part is the only part that
// differs from the fixed deck.
inline std::string widerDeckPackage(const WiderDeckParts& parts) {
    // Both embeddings entries take parts.object, so one field fills object1.xlsx and
    // oleObject1.bin alike. The plain slide is the last entry, and the layout and VML
    // relationships come from constants rather than the parts.
    return storedZip({{"_rels/.rels", kPackageRels},
                      {"ppt/presentation.xml", parts.presentation},
                      {"ppt/_rels/presentation.xml.rels", parts.presentationRels},
                      {"ppt/slides/slide1.xml", parts.slide},
                      {"ppt/slides/_rels/slide1.xml.rels", parts.slideRels},
                      {"ppt/notesSlides/notesSlide1.xml", parts.notes},
                      {"ppt/diagrams/data1.xml", parts.diagram},
                      {"ppt/slideLayouts/slideLayout1.xml", parts.layout},
                      {"ppt/slideLayouts/_rels/slideLayout1.xml.rels", kLayoutRels},
                      {"ppt/slideMasters/slideMaster1.xml", parts.master},
                      {"ppt/charts/chart1.xml", parts.chart},
                      {"ppt/charts/chartEx1.xml", parts.chartEx},
                      {"ppt/comments/comment1.xml", parts.comments},
                      {"ppt/comments/modernComment1.xml", parts.modernComments},
                      {"ppt/drawings/vmlDrawing1.vml", parts.vmlDrawing},
                      {"ppt/drawings/_rels/vmlDrawing1.vml.rels", kVmlDrawingRels},
                      {"ppt/embeddings/object1.xlsx", parts.object},
                      {"ppt/embeddings/oleObject1.bin", parts.object},
                      {"ppt/media/preview1.emf", parts.preview},
                      {"ppt/slides/slide2.xml", kSlide}});
}

}  // namespace quorvane::fuzzing
