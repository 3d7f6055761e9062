// What the reader answers for decks made by our writer: slides, shapes and their text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/ooxml/ooxml_presentation.h"
#include "host/zip/zip_package.h"
#include "tests/host/ooxml_test_support.h"
#include "tests/support/deck_writer.h"

namespace quorvane::testing {
namespace {

using host::ShapeKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes the plan to bytes and reads them back through the shared support helper.
host::Presentation readDeck(const DeckPlan& deck) {
    return readDeckBytes(writeDeck(deck));
}

SlidePlan slideWith(std::vector<ShapePlan> shapes) {
    SlidePlan slide;
    slide.shapes = std::move(shapes);
    return slide;
}

TEST(OoxmlSlides, FollowTheSlideListNotThePartNames) {
    DeckPlan deck;
    // Part numbers run 3, 1, 2 while the list runs first, second, third; the expected order
    // follows the list.
    for (auto [text, number] : {std::pair{"first", 3}, {"second", 1}, {"third", 2}}) {
        SlidePlan slide = slideWith({textBox(text)});
        slide.partNumber = number;
        deck.slides.push_back(slide);
    }
    auto presentation = readDeck(deck);
    ASSERT_EQ(presentation.slides.size(), 3u);
    // The format name the reader reports for this kind of package.
    EXPECT_EQ(presentation.format, "Office Open XML");
    EXPECT_THAT(shapeTexts(presentation.slides[0]), ElementsAre("first"));
    EXPECT_THAT(shapeTexts(presentation.slides[1]), ElementsAre("second"));
    EXPECT_THAT(shapeTexts(presentation.slides[2]), ElementsAre("third"));
}

TEST(OoxmlSlides, HiddenSlidesCount) {
    DeckPlan deck;
    deck.slides = {slideWith({textBox("shown")}), slideWith({textBox("hidden")}),
                   slideWith({textBox("last")})};
    // The hidden slide keeps its place and its text.
    deck.slides[1].hidden = true;
    auto presentation = readDeck(deck);
    ASSERT_EQ(presentation.slides.size(), 3u);
    EXPECT_THAT(shapeTexts(presentation.slides[1]), ElementsAre("hidden"));
}

TEST(OoxmlSlides, EmptyDeckAndEmptySlide) {
    // A package with no slides, a deck without master and layout, and one slide with no shapes
    // each read without failing.
    EXPECT_THAT(readDeckBytes(simplePptx({})).slides, IsEmpty());

    DeckPlan withoutMaster;
    withoutMaster.withMasterAndLayout = false;
    EXPECT_THAT(readDeck(withoutMaster).slides, IsEmpty());

    auto presentation = readDeckBytes(simplePptx({{}}));
    ASSERT_EQ(presentation.slides.size(), 1u);
    EXPECT_THAT(presentation.slides[0].shapes, IsEmpty());
}

TEST(OoxmlSlides, MainPartIsFoundThroughTheRelationshipWhateverItsName) {
    DeckPlan deck;
    deck.presentationPart = "content/Show Deck.xml";
    // A macro-enabled slideshow's main type at a path of its own; the slide is expected to be
    // found through the package's relationship alone.
    deck.presentationContentType = "application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml";
    deck.slides = {slideWith({textBox("macro show")})};
    auto presentation = readDeck(deck);
    ASSERT_EQ(presentation.slides.size(), 1u);
    EXPECT_THAT(shapeTexts(presentation.slides[0]), ElementsAre("macro show"));
}

TEST(OoxmlSlides, TargetsResolveWhateverTheirCaseEncodingOrForm) {
    DeckPlan deck;
    deck.withMasterAndLayout = false;
    deck.slides = {slideWith({textBox("one")}), slideWith({textBox("two")}),
                   slideWith({textBox("three")})};
    const std::string slideType =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
    // Replaces the written relationships with three forms: an absolute target from the package
    // root, a relative one in another case, and one with "./x/../" segments, a percent-encoded
    // digit (%33 decodes to 3) and a fragment; the third slide is expected to resolve to slide3.
    deck.parts["ppt/_rels/presentation.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId101\" Type=\"" +
        slideType +
        "\" Target=\"/ppt/slides/slide1.xml\"/>"
        "<Relationship Id=\"rId102\" Type=\"" +
        slideType +
        "\" Target=\"Slides/SLIDE2.xml\"/>"
        "<Relationship Id=\"rId103\" Type=\"" +
        slideType +
        "\" Target=\"./x/../slides/slide%33.xml#frag\"/>"
        "</Relationships>";
    auto presentation = readDeck(deck);
    ASSERT_EQ(presentation.slides.size(), 3u);
    EXPECT_THAT(shapeTexts(presentation.slides[2]), ElementsAre("three"));
}

TEST(OoxmlShapes, EveryKindInDocumentOrderAndOnlyTextShapesHaveTextFrames) {
    auto presentation = readDeck(DeckPlan{
        .slides = {slideWith({textBox("box"), group({textBox("inside a group"), picture(100)}),
                              table({{"cell@example.com"}}), picture(2000), connector(),
                              shapeWithoutText(), rawShape("<p:contentPart r:id=\"rId9\"/>")})}});
    const auto& slide = presentation.slides.at(0);
    EXPECT_THAT(
        shapeKinds(slide),
        ElementsAre(ShapeKind::Shape, ShapeKind::Group, ShapeKind::GraphicFrame, ShapeKind::Picture,
                    ShapeKind::Connector, ShapeKind::Shape, ShapeKind::ContentPart));
    std::vector<bool> textFrames;
    for (const auto& shape : slide.shapes) {
        textFrames.push_back(shape.hasTextFrame);
    }
    // Only the two plain shapes have text frames; the table, the picture and the rest have none.
    EXPECT_THAT(textFrames, ElementsAre(true, false, false, false, false, true, false));
    // Nothing inside a group or a table is a shape of the slide, nor is its text read.
    EXPECT_THAT(shapeTexts(slide), ElementsAre("box", "", "", "", "", "", ""));
}

TEST(OoxmlShapes, EmptyPlaceholderHasNoTextEvenWhenTheLayoutHasAPrompt) {
    // The placeholder has a frame yet keeps an empty text rather than any prompt.
    auto presentation = readDeck(DeckPlan{.slides = {slideWith({emptyPlaceholder()})}});
    const auto& shape = presentation.slides.at(0).shapes.at(0);
    EXPECT_TRUE(shape.hasTextFrame);
    EXPECT_EQ(shape.text, "");
}

TEST(OoxmlShapes, AlternateContentCountsAsItsFallback) {
    // Four blocks give three shapes: the content part's fallback picture, the fallback text box,
    // nothing for the choice without a fallback, and the inner fallback of the nested block.
    auto presentation = readDeck(DeckPlan{
        .slides = {slideWith({
            alternateContent(rawShape("<p14:contentPart xmlns:p14=\"http://schemas.microsoft.com/"
                                      "office/powerpoint/2010/main\" r:id=\"rId9\"/>"),
                             picture(10)),
            alternateContent(textBox("choice"), textBox("fallback")),
            alternateContent(textBox("choice only"), std::nullopt),
            alternateContent(textBox("outer choice"),
                             alternateContent(textBox("inner choice"), textBox("inner fallback"))),
        })}});
    const auto& slide = presentation.slides.at(0);
    EXPECT_THAT(shapeKinds(slide),
                ElementsAre(ShapeKind::Picture, ShapeKind::Shape, ShapeKind::Shape));
    EXPECT_THAT(shapeTexts(slide), ElementsAre("", "fallback", "inner fallback"));
}

TEST(OoxmlShapes, OnlyTheFirstFallbackCountsAndUnknownTreeChildrenAreSkipped) {
    // The first fallback gives a connector and the second is ignored; the extension list and the
    // unknown element give no shape; the text box comes last.
    auto presentation = readDeck(
        DeckPlan{.slides = {slideWith({
                     rawShape("<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/"
                              "markup-compatibility/2006\"><mc:Fallback><p:cxnSp/></mc:Fallback>"
                              "<mc:Fallback><p:pic/></mc:Fallback></mc:AlternateContent>"),
                     rawShape("<p:extLst><p:ext uri=\"{x}\"><p:sp/></p:ext></p:extLst>"),
                     rawShape("<p:unknownShape/>"),
                     textBox("last"),
                 })}});
    EXPECT_THAT(shapeKinds(presentation.slides.at(0)),
                ElementsAre(ShapeKind::Connector, ShapeKind::Shape));
}

TEST(OoxmlText, ParagraphsJoinWithCarriageReturnsAndBreaksAreVerticalTabs) {
    // Paragraphs join with \r and breaks become \v; a trailing empty paragraph and a leading break
    // are kept as such.
    auto presentation = readDeckBytes(
        simplePptx({{"one\rtwo\vstill two\r\rfour", "trailing\r", "\vleading break"}}));
    EXPECT_THAT(shapeTexts(presentation.slides.at(0)),
                ElementsAre("one\rtwo\vstill two\r\rfour", "trailing\r", "\vleading break"));
}

TEST(OoxmlText, RunsAndFieldsJoinInOrderSoSplitAddressesStayWhole) {
    // The address split over four runs is joined again; the field caching "7" is expected to show
    // 1, its slide's place, and the break before the last run gives \v followed by the space.
    auto presentation = readDeck(DeckPlan{
        .slides = {slideWith({
            textBox({Paragraph{run("mail: ali"), run("ce@exa"), run("mple."), run("com")}}),
            textBox({Paragraph{run("Slide "), field("7"), run(" of 9"), lineBreak(), run(" ")}}),
        })}});
    EXPECT_THAT(shapeTexts(presentation.slides.at(0)),
                ElementsAre("mail: alice@example.com", "Slide 1 of 9\v "));
}

// The object model shows a slide-number field as the slide's position in the slide list, hidden
// slides counted, whatever number (or stand-in) the file caches; other fields keep their text.
TEST(OoxmlText, SlideNumberFieldsShowTheSlidesPositionOtherFieldsTheirCachedText) {
    DeckPlan deck;
    // Part numbers 3, 1, 2 with the second slide hidden; the expected number is still each slide's
    // place in the list, 1 to 3.
    for (int partNumber : {3, 1, 2}) {
        SlidePlan slide = slideWith({
            textBox({Paragraph{run("Slide "), field("<number>"), run(", again "), field("9")},
                     Paragraph{field("‹#›"), run("@example.com")}}),
            rawShape("<p:sp><p:txBody><a:p><a:fld id=\"{1}\" type=\"footer\"><a:t>3/1/24"
                     "</a:t></a:fld><a:fld id=\"{2}\" type=\"slidenumber\"><a:t>x</a:t></a:fld>"
                     "<a:fld id=\"{3}\"><a:t>y</a:t></a:fld></a:p></p:txBody></p:sp>"),
        });
        slide.partNumber = partNumber;
        deck.slides.push_back(slide);
    }
    deck.slides[1].hidden = true;
    auto presentation = readDeck(deck);
    ASSERT_EQ(presentation.slides.size(), 3u);
    for (std::size_t i = 0; i < presentation.slides.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        EXPECT_THAT(
            shapeTexts(presentation.slides[i]),
            ElementsAre("Slide " + number + ", again " + number + "\r" + number + "@example.com",
                        "3/1/24xy"));
    }
}

// A date field shows the moment the deck is read in its type's format, as the application shows
// it on opening; a date typed as text, and a field of any other type, keep their text.
TEST(OoxmlText, DateFieldsShowTheMomentOfReadingInTheirFormat) {
    // Only the exact lower-case types datetime and datetime1 to datetime13 are formatted;
    // datetime14, datetime0, datetime01, the capitalised and the lettered types keep "cached".
    // Hour 13 shows as 1:05 PM in the 12-hour forms and as 13:05 in the 24-hour ones.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"datetime", "7/4/2026"},
        {"datetime1", "7/4/2026"},
        {"datetime2", "Saturday, July 4, 2026"},
        {"datetime3", "4 July 2026"},
        {"datetime4", "July 4, 2026"},
        {"datetime5", "4-Jul-26"},
        {"datetime6", "July 26"},
        {"datetime7", "Jul-26"},
        {"datetime8", "7/4/2026 1:05 PM"},
        {"datetime9", "7/4/2026 1:05:09 PM"},
        {"datetime10", "13:05"},
        {"datetime11", "13:05:09"},
        {"datetime12", "1:05 PM"},
        {"datetime13", "1:05:09 PM"},
        // No date field of those the application updates: the text the file caches.
        {"datetime14", "cached"},
        {"datetime0", "cached"},
        {"datetime01", "cached"},
        {"Datetime1", "cached"},
        {"datetimeX", "cached"},
    };
    std::vector<ShapePlan> shapes;
    for (const auto& [type, shown] : cases) {
        shapes.push_back(
            rawShape("<p:sp><p:txBody><a:p><a:r><a:t>on </a:t></a:r><a:fld id=\"{1}\" "
                     "type=\"" +
                     type +
                     "\"><a:t>cached</a:t></a:fld></a:p>"
                     "</p:txBody></p:sp>"));
    }
    // Date-like plain text is left as written.
    shapes.push_back(textBox("2011-12-19 10:20:04 AM"));
    const std::string bytes = writeDeck(DeckPlan{.slides = {slideWith(shapes)}});
    // Opened directly so the reading can take a clock of the test's own.
    host::ZipPackage package =
        host::ZipPackage::openBuffer(std::as_bytes(std::span(bytes.data(), bytes.size())), {});
    int asked = 0;
    // The clock counts its calls and always gives the same moment.
    const auto presentation = host::readOoxmlPresentation(package, {}, [&] {
        ++asked;
        return host::FieldDateTime{2026, 7, 4, 6, 13, 5, 9};
    });
    ASSERT_TRUE(presentation.has_value());
    const std::vector<std::string> texts = shapeTexts(presentation->slides.at(0));
    ASSERT_EQ(texts.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(texts[i], "on " + cases[i].second) << cases[i].first;
    }
    EXPECT_EQ(texts.back(), "2011-12-19 10:20:04 AM");
    // The clock is asked once for the whole reading, though fourteen fields show its time.
    EXPECT_EQ(asked, 1);
}

TEST(OoxmlText, NonAsciiAndEscapedCharactersComeOutAsUtf8) {
    // Accents, CJK, an emoji and characters that need escaping in XML must all come back byte for
    // byte.
    const std::string text = "Zoë Müller — 日本語 😀 <ops&team@example.com> \"q\"";
    auto presentation = readDeckBytes(simplePptx({{text}}));
    EXPECT_THAT(shapeTexts(presentation.slides.at(0)), ElementsAre(text));
}

TEST(OoxmlText, AlternateContentInsideAParagraphReadsTheFallback) {
    // The fallback run is read instead of the choice, and the CDATA's text is taken as written,
    // ampersand included.
    auto presentation = readDeck(DeckPlan{
        .slides = {slideWith({rawShape(
            "<p:sp><p:txBody><a:bodyPr/><a:p><a:r><a:t>x = </a:t></a:r>"
            "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/"
            "markup-compatibility/2006\"><mc:Choice Requires=\"a14\"><a:r><a:t>CHOICE</a:t></a:r>"
            "</mc:Choice><mc:Fallback><a:r><a:t>y²</a:t></a:r></mc:Fallback></mc:AlternateContent>"
            "<a:r><a:t><![CDATA[ & more]]></a:t></a:r></a:p></p:txBody></p:sp>")})}});
    EXPECT_THAT(shapeTexts(presentation.slides.at(0)), ElementsAre("x = y² & more"));
}

TEST(OoxmlText, OnlyRunsFieldsAndBreaksOfTheFirstTextBodyCount) {
    // The stray a:t outside any run and the whole second txBody add nothing.
    auto presentation = readDeck(DeckPlan{
        .slides = {slideWith({rawShape(
            "<p:sp><p:txBody><a:p><a:pPr/><a:r><a:rPr/><a:t>kept</a:t></a:r><a:t>stray</a:t>"
            "<a:endParaRPr/></a:p></p:txBody><p:txBody><a:p><a:r><a:t>second body</a:t></a:r>"
            "</a:p></p:txBody></p:sp>")})}});
    EXPECT_THAT(shapeTexts(presentation.slides.at(0)), ElementsAre("kept"));
}

TEST(OoxmlNamespaces, StrictDecksReadLikeTransitionalOnes) {
    DeckPlan deck;
    // Strict namespaces are expected to give the same kinds and text as transitional ones.
    deck.strict = true;
    deck.slides = {slideWith({textBox("strict@example.com"), group({}), picture(10)})};
    auto presentation = readDeck(deck);
    const auto& slide = presentation.slides.at(0);
    EXPECT_THAT(shapeKinds(slide),
                ElementsAre(ShapeKind::Shape, ShapeKind::Group, ShapeKind::Picture));
    EXPECT_EQ(slide.shapes[0].text, "strict@example.com");
}

TEST(OoxmlNamespaces, PrefixesAreWhateverTheWriterDeclared) {
    DeckPlan deck;
    // With no prefix the presentation elements take the default namespace.
    deck.presentationPrefix = "";  // the default namespace
    deck.drawingPrefix = "dml";
    deck.relationshipPrefix = "rel";
    deck.slides = {slideWith({textBox("default\rnamespace"), connector()})};
    auto presentation = readDeck(deck);
    EXPECT_THAT(shapeTexts(presentation.slides.at(0)), ElementsAre("default\rnamespace", ""));
}

TEST(OoxmlNamespaces, DeclarationsOnInnerElementsRebindPrefixes) {
    const std::string pml = "http://schemas.openxmlformats.org/presentationml/2006/main";
    const std::string dml = "http://schemas.openxmlformats.org/drawingml/2006/main";
    // Four shapes give three texts: the one in the other vocabulary is no shape at all, while the
    // one with "a" rebound is a shape whose text comes out empty.
    auto presentation = readDeck(DeckPlan{
        .slides = {slideWith({
            rawShape("<x:sp xmlns:x=\"" + pml + "\" xmlns:y=\"" + dml +
                     "\"><x:txBody><y:p><y:r><y:t>rebound</y:t></y:r></y:p></x:txBody></x:sp>"),
            // Here "p" names some other vocabulary, so this is no shape of ours.
            rawShape("<p:sp xmlns:p=\"urn:example:other\"><p:txBody/></p:sp>"),
            // And here "a" is redeclared as the presentation namespace: the text is not DrawingML.
            rawShape("<p:sp xmlns:a=\"" + pml +
                     "\"><p:txBody><a:p><a:r><a:t>hidden</a:t></a:r>"
                     "</a:p></p:txBody></p:sp>"),
            rawShape("<sp xmlns=\"" + pml + "\"><txBody><p xmlns=\"" + dml +
                     "\"><r><t>defaults</t></r></p></txBody></sp>"),
        })}});
    EXPECT_THAT(shapeTexts(presentation.slides.at(0)), ElementsAre("rebound", "", "defaults"));
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

TEST(OoxmlShapes, AChoiceNeedingOnlyTheDrawingExtensionsIsReadInsteadOfTheFallback) {
    // "a14" alone, or repeated with spaces and tabs around, picks the choice; "a14 p14", "x14" and
    // an empty Requires each fall back.
    auto presentation =
        readDeck(DeckPlan{.slides = {slideWith({
                              alternateContent("a14", textBox("a14 choice"), textBox("fallback 1")),
                              alternateContent(" a14\ta14 ", textBox("choice"), std::nullopt),
                              alternateContent("a14 p14", textBox("choice"), textBox("fallback 3")),
                              alternateContent("x14", textBox("choice"), textBox("fallback 4")),
                              alternateContent("", textBox("choice"), textBox("fallback 5")),
                          })}});
    EXPECT_THAT(shapeTexts(presentation.slides.at(0)),
                ElementsAre("a14 choice", "choice", "fallback 3", "fallback 4", "fallback 5"));
}

TEST(OoxmlText, EquationsReadAsRunsOfTheirParagraph) {
    const ShapePlan withEquation =
        textBox({Paragraph{run("Area: "), equation("\xCF\x80r\xC2\xB2"), run(" m\xC2\xB2")},
                 Paragraph{run("ask a@example.com")}});
    // Structures inside the equation give their run texts in order; other math markup nothing.
    const ShapePlan fraction = rawShape(
        "<p:sp><p:txBody><a:p><a:r><a:t>f = </a:t></a:r><a14:m><m:oMath xmlns:m=\""
        "http://schemas.openxmlformats.org/officeDocument/2006/math\"><m:f><m:fPr><m:ctrlPr/>"
        "</m:fPr><m:num><m:r><m:t>1</m:t></m:r></m:num><m:den><m:r><m:rPr><m:sty m:val=\"p\"/>"
        "</m:rPr><m:t>x</m:t></m:r></m:den></m:f></m:oMath></a14:m></a:p></p:txBody></p:sp>");
    auto presentation = readDeck(DeckPlan{
        .slides = {slideWith({alternateContent("a14", withEquation, textBox("picture")),
                              alternateContent("a14", fraction, textBox("picture")),
                              alternateContent("p14", withEquation, textBox("picture"))})}});
    EXPECT_THAT(
        shapeTexts(presentation.slides.at(0)),
        ElementsAre("Area: \xCF\x80r\xC2\xB2 m\xC2\xB2\rask a@example.com", "f = 1x", "picture"));
}

TEST(OoxmlText, SlideNumberFieldsCountFromTheDecksFirstSlideNumber) {
    // An empty value counts from 1 and surrounding spaces are trimmed; 0 and negative values are
    // kept; a value that is no number, or one too large, counts from 1.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {"1", "2"}},     {"5", {"5", "6"}}, {"0", {"0", "1"}},          {" 12 ", {"12", "13"}},
        {"-2", {"-2", "-1"}}, {"x", {"1", "2"}}, {"9999999999", {"1", "2"}},
    };
    for (const auto& [attribute, numbers] : cases) {
        DeckPlan deck;
        // Each case writes its own value for the first slide number, and both slides carry a
        // slide-number field.
        deck.firstSlideNumber = attribute;
        deck.slides = {slideWith({textBox({Paragraph{field("#")}})}),
                       slideWith({textBox({Paragraph{field("#")}})})};
        auto presentation = readDeck(deck);
        ASSERT_EQ(presentation.slides.size(), 2u);
        EXPECT_THAT(shapeTexts(presentation.slides[0]), ElementsAre(numbers[0])) << attribute;
        EXPECT_THAT(shapeTexts(presentation.slides[1]), ElementsAre(numbers[1])) << attribute;
    }
}

}  // namespace
}  // namespace quorvane::testing
