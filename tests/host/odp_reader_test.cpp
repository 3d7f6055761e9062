// OpenDocument presentations written by our own writer: pages, shapes and what each shape is,
// and how the package is recognised.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "host/reader/presentation_reader.h"
#include "tests/support/odp_writer.h"

namespace quorvane::testing {
namespace {

using host::ReadFailure;
using host::ShapeKind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds OpenDocument presentations with the test writer, reads them back and checks the slides:
// pages become slides in document order, each drawing element becomes a shape of some kind with or
// without a text frame and text, and the package is accepted or refused by its mimetype, manifest
// and content. readDeck writes a deck and reads it with default limits. texts, kinds and
// textFrames turn a slide's shapes into parallel lists, so one ElementsAre compares every shape in
// order. failureOf turns an expected refusal into its kind and description.
host::Presentation readBytes(const std::string& bytes) {
    return host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

host::Presentation readDeck(const OdpDeck& deck) {
    return readBytes(writeOdp(deck));
}

OdpDeck onePage(std::vector<std::string> shapes) {
    OdpDeck deck;
    // Moves the shape markup into the single page; everything else in the deck is left as
    // default-constructed.
    deck.pages.push_back({std::move(shapes)});
    return deck;
}

std::vector<std::string> texts(const host::Slide& slide) {
    std::vector<std::string> result;
    for (const auto& shape : slide.shapes) {
        result.push_back(shape.text);
    }
    return result;
}

std::vector<ShapeKind> kinds(const host::Slide& slide) {
    std::vector<ShapeKind> result;
    for (const auto& shape : slide.shapes) {
        result.push_back(shape.kind);
    }
    return result;
}

std::vector<bool> textFrames(const host::Slide& slide) {
    std::vector<bool> result;
    for (const auto& shape : slide.shapes) {
        result.push_back(shape.hasTextFrame);
    }
    return result;
}

// Returns the kind and fills description only when reading throws ReadError. When the package is
// read instead, the test is marked failed and CannotOpen is returned, a kind none of these tests
// expect, so the caller's comparison fails as well; description is then left unchanged.
ReadFailure failureOf(const std::string& bytes, std::string& description) {
    try {
        readBytes(bytes);
    } catch (const host::ReadError& error) {
        description = error.what();
        return error.kind();
    }
    ADD_FAILURE() << "the package was read";
    return ReadFailure::CannotOpen;
}

TEST(OdpPages, AreTheSlidesInDocumentOrderHiddenOnesIncluded) {
    OdpDeck deck;
    deck.pages.push_back({{odpTextFrame(odpParagraphs("first@example.com"))}});
    deck.pages.push_back({{odpTextFrame(odpParagraphs("hidden@example.com"))}, true});
    deck.pages.push_back({{odpTextFrame(odpParagraphs("third@example.com"))}});
    // An empty fourth page still gives a slide with no shapes, and the hidden page keeps its
    // place, so slide indices match page positions.
    deck.pages.push_back({});

    host::Presentation presentation = readDeck(deck);

    EXPECT_EQ(presentation.format, "OpenDocument");
    ASSERT_EQ(presentation.slides.size(), 4u);
    EXPECT_THAT(texts(presentation.slides[0]), ElementsAre("first@example.com"));
    EXPECT_THAT(texts(presentation.slides[1]), ElementsAre("hidden@example.com"));
    EXPECT_THAT(texts(presentation.slides[2]), ElementsAre("third@example.com"));
    EXPECT_TRUE(presentation.slides[3].shapes.empty());
}

TEST(OdpPages, APresentationWithoutPagesHasNoSlides) {
    EXPECT_TRUE(readDeck(OdpDeck{}).slides.empty());
}

TEST(OdpShapes, EachKindOfDrawingElementIsTheShapeAnApplicationShows) {
    OdpDeck deck = onePage({
        odpTextFrame(odpParagraphs("frame")),
        odpGroup({odpTextFrame(odpParagraphs("inside@example.com")),
                  odpGroup({odpDrawingShape("draw:rect", odpParagraphs("deeper@example.com"))})}),
        odpTableFrame({{"cell@example.com", "b"}, {"c", "d"}}),
        odpImageFrame(),
        odpObjectFrame(),
        odpConnector(),
        odpLine(),
        odpDrawingShape("draw:custom-shape", odpParagraphs("custom")),
        odpDrawingShape("draw:rect", odpParagraphs("rect")),
        odpDrawingShape("draw:ellipse", ""),
        odpDrawingShape("draw:polygon", odpParagraphs("polygon")),
        "<draw:control draw:control=\"control1\"/>",
        "<draw:page-thumbnail draw:page-number=\"1\"/>",
        "<dr3d:scene><dr3d:cube/></dr3d:scene>",
    });

    const host::Slide slide = readDeck(deck).slides.at(0);

    // The fourteen elements map in order: text frames and drawing shapes are Shape, the group is
    // Group, the table and object are GraphicFrame, the image is Picture, connectors and lines are
    // Connector, and controls, page thumbnails and 3D scenes are Other.
    EXPECT_THAT(
        kinds(slide),
        ElementsAre(ShapeKind::Shape, ShapeKind::Group, ShapeKind::GraphicFrame, ShapeKind::Picture,
                    ShapeKind::GraphicFrame, ShapeKind::Connector, ShapeKind::Connector,
                    ShapeKind::Shape, ShapeKind::Shape, ShapeKind::Shape, ShapeKind::Shape,
                    ShapeKind::Other, ShapeKind::Other, ShapeKind::Other));
    // An ellipse without paragraphs still has a text frame, giving true with empty text, while
    // groups and tables that hold text report no frame.
    EXPECT_THAT(textFrames(slide), ElementsAre(true, false, false, false, false, false, false, true,
                                               true, true, true, false, false, false));
    // Groups, tables, pictures and connectors have no text, whatever they hold.
    EXPECT_THAT(texts(slide), ElementsAre("frame", "", "", "", "", "", "", "custom", "rect", "",
                                          "polygon", "", "", ""));
}

TEST(OdpShapes, AFrameIsWhatItsFirstShownChildIs) {
    const std::string textThenImage =
        "<draw:frame><draw:text-box><text:p>text@example.com</text:p></draw:text-box>"
        "<draw:image xlink:href=\"Pictures/a.png\"/></draw:frame>";
    const std::string imageThenText =
        "<draw:frame><draw:image xlink:href=\"Pictures/a.png\"/>"
        "<draw:text-box><text:p>hidden@example.com</text:p></draw:text-box></draw:frame>";
    // Titles, descriptions and foreign markup are not content: the text box after them decides.
    const std::string titledText =
        "<draw:frame><svg:title>Title</svg:title><svg:desc>Description</svg:desc>"
        "<x:extra xmlns:x=\"urn:example:extra\"/>"
        "<draw:text-box><text:p>titled@example.com</text:p></draw:text-box></draw:frame>";
    const std::string tableThenPreview =
        "<draw:frame><table:table><table:table-row><table:table-cell><text:p>cell</text:p>"
        "</table:table-cell></table:table-row></table:table><draw:image/></draw:frame>";
    const std::string oleObject =
        "<draw:frame><draw:object-ole xlink:href=\"./Object 1\"/><draw:image/></draw:frame>";
    const std::string plugin = "<draw:frame><draw:plugin xlink:href=\"movie.ogg\"/></draw:frame>";
    const std::string empty = "<draw:frame><svg:title>Nothing shown</svg:title></draw:frame>";

    const host::Slide slide = readDeck(onePage({textThenImage, imageThenText, titledText,
                                                tableThenPreview, oleObject, plugin, empty}))
                                  .slides.at(0);

    // A frame takes its kind from its first shown child: a text box first gives Shape with its
    // text, an image first gives Picture and its later text box is not read, a table, OLE object
    // or plugin gives GraphicFrame, and a frame holding only a title gives Other.
    EXPECT_THAT(kinds(slide), ElementsAre(ShapeKind::Shape, ShapeKind::Picture, ShapeKind::Shape,
                                          ShapeKind::GraphicFrame, ShapeKind::GraphicFrame,
                                          ShapeKind::GraphicFrame, ShapeKind::Other));
    EXPECT_THAT(textFrames(slide), ElementsAre(true, false, true, false, false, false, false));
    EXPECT_THAT(texts(slide),
                ElementsAre("text@example.com", "", "titled@example.com", "", "", "", ""));
}

TEST(OdpShapes, AnEmptyPlaceholderHasATextFrameAndNoText) {
    const host::Slide slide =
        readDeck(
            onePage({odpPlaceholderFrame("title", ""), odpPlaceholderFrame("outline", "<text:p/>"),
                     odpPlaceholderFrame("subtitle", odpParagraphs("sub@example.com"))}))
            .slides.at(0);

    EXPECT_THAT(kinds(slide), ElementsAre(ShapeKind::Shape, ShapeKind::Shape, ShapeKind::Shape));
    // A placeholder with no paragraph or with an empty one still has a text frame, which keeps it
    // apart from shapes that cannot hold text.
    EXPECT_THAT(textFrames(slide), ElementsAre(true, true, true));
    EXPECT_THAT(texts(slide), ElementsAre("", "", "sub@example.com"));
}

TEST(OdpShapes, NotesFormsAndAnimationsAreNotShapesAndAreNeverRead) {
    OdpPage page;
    page.shapes = {odpTextFrame(odpParagraphs("slide@example.com"))};
    page.extra =
        "<office:forms form:automatic-focus=\"false\" form:apply-design-mode=\"false\"/>"
        "<anim:par presentation:node-type=\"timing-root\"><anim:seq/></anim:par>"
        "<presentation:animations><presentation:show-shape draw:shape-id=\"id1\"/>"
        "</presentation:animations>";
    page.notes = "<draw:page-thumbnail draw:page-number=\"1\"/>" +
                 odpPlaceholderFrame("notes", odpParagraphs("notes@example.com"));
    OdpDeck deck;
    deck.pages.push_back(page);

    const host::Presentation presentation = readDeck(deck);

    ASSERT_EQ(presentation.slides.size(), 1u);
    // The forms, animation and notes markup hold shape-like elements, including a placeholder
    // frame with text, yet the slide keeps only its one frame.
    EXPECT_THAT(texts(presentation.slides[0]), ElementsAre("slide@example.com"));
}

TEST(OdpShapes, AHyperlinkAroundShapesLeavesThemShapesOfThePage) {
    const std::string linked = "<draw:a xlink:href=\"https://example.com/\">" +
                               odpTextFrame(odpParagraphs("linked@example.com")) + odpImageFrame() +
                               "</draw:a>";

    const host::Slide slide =
        readDeck(onePage({linked, odpTextFrame(odpParagraphs("after@example.com"))})).slides.at(0);

    // The link around a text frame and an image is looked through, so both stay page shapes, in
    // order, before the frame that follows.
    EXPECT_THAT(kinds(slide), ElementsAre(ShapeKind::Shape, ShapeKind::Picture, ShapeKind::Shape));
    EXPECT_THAT(texts(slide), ElementsAre("linked@example.com", "", "after@example.com"));
}

TEST(OdpShapes, NamesAreResolvedThroughNamespacesWhateverThePrefixes) {
    const std::string content =
        "<?xml version=\"1.0\"?>"
        "<o:document-content xmlns:o=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:d=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
        // Unprefixed attributes are in no namespace: the first count is not a text:c.
        "<o:body><o:presentation><d:page><d:frame><d:text-box><p>one<s c=\"2\"/>two<s t:c=\"3\"/>"
        "three</p></d:text-box></d:frame>"
        // A look-alike in another namespace is not a shape.
        "<draw:frame xmlns:draw=\"urn:example:not-drawing\"><d:text-box><p>no</p></d:text-box>"
        "</draw:frame></d:page></o:presentation></o:body></o:document-content>";
    OdpDeck deck;
    deck.parts["content.xml"] = content;

    const host::Slide slide = readDeck(deck).slides.at(0);

    // The unprefixed c attribute is in no namespace, so that element gives one space, while t:c
    // gives three: 'one' + 1 + 'two' + 3 + 'three'; the look-alike frame adds no shape.
    EXPECT_THAT(texts(slide), ElementsAre("one two   three"));
}

TEST(OdpPackage, TemplatesAreReadAsPresentations) {
    OdpDeck deck = onePage({odpTextFrame(odpParagraphs("template@example.com"))});
    deck.mimetype = std::string(kOtpMimetype);

    EXPECT_THAT(texts(readDeck(deck).slides.at(0)), ElementsAre("template@example.com"));
}

TEST(OdpPackage, WithoutAMimetypeEntryTheManifestNamesTheKind) {
    OdpDeck deck = onePage({odpTextFrame(odpParagraphs("manifest@example.com"))});
    deck.withMimetype = false;
    // With no mimetype entry, deck.mimetype still changes the outcome below, so the type the
    // reader goes by comes from the manifest.
    EXPECT_THAT(texts(readDeck(deck).slides.at(0)), ElementsAre("manifest@example.com"));

    deck.mimetype = "application/vnd.oasis.opendocument.text";
    std::string description;
    EXPECT_EQ(failureOf(writeOdp(deck), description), ReadFailure::NotAPresentation);
}

TEST(OdpPackage, AMimetypeWithATrailingLineEndIsAccepted) {
    OdpDeck deck = onePage({odpTextFrame(odpParagraphs("lf@example.com"))});
    // A CR LF after the media type is tolerated, so the entry still matches the presentation type.
    deck.mimetype = std::string(kOdpMimetype) + "\r\n";

    EXPECT_THAT(texts(readDeck(deck).slides.at(0)), ElementsAre("lf@example.com"));
}

TEST(OdpPackage, OtherOpenDocumentFilesAreNotPresentations) {
    // The flat presentation type is refused along with the text, spreadsheet and graphics types,
    // even though it names a presentation.
    for (const char* mimetype : {"application/vnd.oasis.opendocument.text",
                                 "application/vnd.oasis.opendocument.spreadsheet",
                                 "application/vnd.oasis.opendocument.graphics",
                                 "application/vnd.oasis.opendocument.presentation-flat"}) {
        SCOPED_TRACE(mimetype);
        OdpDeck deck = onePage({odpTextFrame(odpParagraphs("text@example.com"))});
        deck.mimetype = mimetype;
        std::string description;
        EXPECT_EQ(failureOf(writeOdp(deck), description), ReadFailure::NotAPresentation);
        EXPECT_THAT(description, HasSubstr("OpenDocument file, but not a presentation"));
    }
}

TEST(OdpPackage, AZipWithAForeignMimetypeIsLeftToTheOtherReaders) {
    OdpDeck deck = onePage({});
    deck.mimetype = "application/epub+zip";
    std::string description;
    EXPECT_EQ(failureOf(writeOdp(deck), description), ReadFailure::NotAPresentation);
    // A zip whose mimetype is not OpenDocument gets a different description from an OpenDocument
    // file of another kind.
    EXPECT_THAT(description, HasSubstr("not a presentation this program can read"));
}

TEST(OdpPackage, EncryptedContentIsPasswordProtected) {
    OdpDeck deck = onePage({odpTextFrame(odpParagraphs("secret@example.com"))});
    deck.encrypted = true;
    std::string description;
    EXPECT_EQ(failureOf(writeOdp(deck), description), ReadFailure::PasswordProtected);
    // The description is compared whole, not by substring, so its exact wording is part of what is
    // checked.
    EXPECT_EQ(description, "The file is password protected.");
}

TEST(OdpPackage, MissingOrDamagedContentIsCorrupt) {
    OdpDeck missing = onePage({});
    missing.omittedParts.insert("content.xml");
    // One description is reused for all three cases; each failureOf call overwrites it, so each
    // HasSubstr sees only the latest message.
    std::string description;
    EXPECT_EQ(failureOf(writeOdp(missing), description), ReadFailure::Corrupt);
    EXPECT_THAT(description, HasSubstr("content.xml is missing"));

    OdpDeck notXml = onePage({});
    notXml.parts["content.xml"] = "<office:document-content><unclosed>";
    EXPECT_EQ(failureOf(writeOdp(notXml), description), ReadFailure::Corrupt);
    EXPECT_THAT(description, HasSubstr("not well-formed"));

    OdpDeck wrongRoot = onePage({});
    wrongRoot.parts["content.xml"] = "<html><body/></html>";
    EXPECT_EQ(failureOf(writeOdp(wrongRoot), description), ReadFailure::Corrupt);
    EXPECT_THAT(description, HasSubstr("not OpenDocument content"));
}

TEST(OdpPackage, ContentHoldingAnotherKindOfDocumentIsNotAPresentation) {
    OdpDeck deck;
    deck.parts["content.xml"] = odpContentXml("<office:text><text:p>letter</text:p></office:text>");
    std::string description;
    // Well-formed content whose body is a text document is refused as not a presentation rather
    // than as corrupt.
    EXPECT_EQ(failureOf(writeOdp(deck), description), ReadFailure::NotAPresentation);
}

TEST(OdpPackage, ADamagedManifestDoesNotKeepReadableContentFromBeingRead) {
    OdpDeck deck = onePage({odpTextFrame(odpParagraphs("readable@example.com"))});
    // A manifest cut off mid-tag does not stop the content from being read.
    deck.parts["META-INF/manifest.xml"] = "<manifest:manifest";

    EXPECT_THAT(texts(readDeck(deck).slides.at(0)), ElementsAre("readable@example.com"));
}

}  // namespace
}  // namespace quorvane::testing
