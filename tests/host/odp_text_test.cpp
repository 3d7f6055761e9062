// The text of OpenDocument shapes: paragraphs and lists, the elements that stand for
// characters, what contributes nothing, and whitespace collapsing, which decides where words
// split.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "host/reader/presentation_reader.h"
#include "tests/support/odp_writer.h"

namespace quorvane::testing {
namespace {

// Reads with the default ReadLimits; these tests look only at each shape's own text.
host::Presentation readDeck(const OdpDeck& deck) {
    const std::string bytes = writeOdp(deck);
    return host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

// The text of a text frame holding the given paragraph markup.
std::string frameText(const std::string& paragraphs) {
    // The markup goes into a single text frame on a single slide. at() throws if the reader yields
    // no slide or no shape, and that fails the test.
    OdpDeck deck;
    deck.pages.push_back({{odpTextFrame(paragraphs)}});
    const host::Presentation presentation = readDeck(deck);
    return presentation.slides.at(0).shapes.at(0).text;
}

std::string paragraph(const std::string& inner) {
    return "<text:p>" + inner + "</text:p>";
}

TEST(OdpText, ParagraphsHeadingsAndListItemsAreJoinedByCarriageReturns) {
    const std::string markup =
        "<text:h text:outline-level=\"1\">heading</text:h><text:p>para</text:p>"
        "<text:list><text:list-header><text:p>header</text:p></text:list-header>"
        "<text:list-item><text:p>item one</text:p>"
        "<text:list><text:list-item><text:p>nested</text:p><text:p>second para</text:p>"
        "</text:list-item></text:list></text:list-item>"
        "<text:list-item><text:h>item heading</text:h></text:list-item></text:list>"
        "<text:numbered-paragraph><text:number>7.</text:number><text:p>numbered</text:p>"
        "</text:numbered-paragraph><text:p>after</text:p>";

    // Every paragraph-like element, at any list depth, is separated from the next by a carriage
    // return. List headers are kept, while the "7." of text:number is left out of the text.
    EXPECT_EQ(
        frameText(markup),
        "heading\rpara\rheader\ritem one\rnested\rsecond para\ritem heading\rnumbered\rafter");
}

// Each empty paragraph still takes its place: "a", two empty paragraphs and "b" give three
// separators, and two empty paragraphs alone give one. No markup at all gives an empty string.
TEST(OdpText, EmptyParagraphsKeepTheirPlaceAndNoneGiveEmptyText) {
    EXPECT_EQ(frameText(""), "");
    EXPECT_EQ(frameText("<text:p/>"), "");
    EXPECT_EQ(frameText("<text:p>a</text:p><text:p/><text:p/><text:p>b</text:p>"), "a\r\r\rb");
    EXPECT_EQ(frameText("<text:p/><text:p/>"), "\r");
}

TEST(OdpText, ElementsStandForTheirCharacters) {
    // text:line-break becomes \v, text:tab becomes \t, and text:s becomes one space or text:c
    // spaces; these spaces survive at a paragraph's start and at its end.
    EXPECT_EQ(frameText(paragraph("a<text:line-break/>b")), "a\vb");
    EXPECT_EQ(frameText(paragraph("a<text:tab/>b")), "a\tb");
    EXPECT_EQ(frameText(paragraph("a<text:s/>b")), "a b");
    EXPECT_EQ(frameText(paragraph("a<text:s text:c=\"3\"/>b")), "a   b");
    EXPECT_EQ(frameText(paragraph("<text:s text:c=\"2\"/>lead")), "  lead");
    EXPECT_EQ(frameText(paragraph("end<text:s/>")), "end ");
}

TEST(OdpText, SpaceCountsAreReadLeniently) {
    // Blanks around the count and a leading plus are accepted, so " 4 " gives four spaces.
    EXPECT_EQ(frameText(paragraph("[<text:s text:c=\" 4 \"/>]")), "[    ]");
    EXPECT_EQ(frameText(paragraph("[<text:s text:c=\"+2\"/>]")), "[  ]");
    // Zero, negative, non-numeric, empty, trailing-junk and exponent forms all fall back to a
    // single space, as if text:c were absent.
    for (const char* odd : {"0", "-2", "x", "", "2x", "1e3"}) {
        SCOPED_TRACE(odd);
        EXPECT_EQ(frameText(paragraph(std::string("[<text:s text:c=\"") + odd + "\"/>]")), "[ ]");
    }
    // A count beyond the cap stands for the cap, without overflowing on the way.
    const std::string huge = frameText(paragraph("[<text:s text:c=\"99999999999999999999\"/>]"));
    // Twenty nines exceed a 64-bit integer, yet the result is exactly 1000 spaces.
    EXPECT_EQ(huge, "[" + std::string(1000, ' ') + "]");
}

// The page number is the page's own (here the first); the other fields show what they cache.
TEST(OdpText, SpansLinksMetadataAndFieldsGiveTheirTextInOrder) {
    // Spans join without separators, so "jo" and "hn" form "john". A link gives its text, not its
    // href, and the page number gives 1 though it caches 3. Page count, date and author give their
    // cached text, and ruby gives only its base.
    const std::string markup = paragraph(
        "Mail <text:span text:style-name=\"T1\">jo</text:span><text:span>hn</text:span>"
        "@<text:a xlink:href=\"mailto:x@example.org\">example.com</text:a>, page "
        "<text:page-number text:select-page=\"current\">3</text:page-number> of "
        "<text:page-count>9</text:page-count>, <text:date text:fixed=\"true\">3/1/24</text:date>"
        " by <text:author-name>Ann</text:author-name><text:meta xml:id=\"m1\"> meta</text:meta>"
        " <text:ruby><text:ruby-base>base</text:ruby-base><text:ruby-text>ruby</text:ruby-text>"
        "</text:ruby>");

    EXPECT_EQ(frameText(markup), "Mail john@example.com, page 1 of 9, 3/1/24 by Ann meta base");
}

// A page-number field shows the page's position in the presentation, hidden pages counted,
// instead of the number or stand-in it caches, and its cached content adds no whitespace.
TEST(OdpText, PageNumberFieldsShowThePagesPosition) {
    // Three pages carry the same markup, once in a text frame and once in a draw:rect. Page two is
    // hidden yet still counted, so page three shows 3. The cached " 7 " adds no space before
    // "@example.com", and the cached "<number>" is replaced as well.
    const std::string markup =
        paragraph(
            "Page <text:page-number text:select-page=\"current\">&lt;number&gt;"
            "</text:page-number>, again <text:span><text:page-number>9</text:page-number>"
            "</text:span>") +
        paragraph("<text:page-number> 7 </text:page-number>@example.com");
    OdpDeck deck;
    for (int i = 0; i < 3; ++i) {
        deck.pages.push_back({{odpTextFrame(markup), odpDrawingShape("draw:rect", markup)}});
    }
    deck.pages[1].hidden = true;
    const host::Presentation presentation = readDeck(deck);
    ASSERT_EQ(presentation.slides.size(), 3u);
    for (std::size_t i = 0; i < presentation.slides.size(); ++i) {
        SCOPED_TRACE(i);
        // Slide i is page i + 1, so i = 1, the hidden page, expects "2".
        const std::string number = std::to_string(i + 1);
        const std::string expected =
            "Page " + number + ", again " + number + "\r" + number + "@example.com";
        const auto& shapes = presentation.slides[i].shapes;
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_EQ(shapes[0].text, expected);
        EXPECT_EQ(shapes[1].text, expected);
    }
}

TEST(OdpText, NotesAnnotationsBookmarksAndAnchoredShapesGiveNothing) {
    // A footnote, a bookmark, an annotation with its range end, a soft page break and a frame
    // anchored in the paragraph each contribute nothing.
    const std::string markup = paragraph(
        "first<text:note text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
        "<text:note-body><text:p>note@example.com</text:p></text:note-body></text:note>"
        "<text:bookmark text:name=\"b\"/>.last"
        "<office:annotation><dc:creator>Ann</dc:creator><text:p>comment@example.com</text:p>"
        "</office:annotation>@example.com<office:annotation-end office:name=\"c\"/>"
        "<text:soft-page-break/>"
        "<draw:frame><draw:text-box><text:p>anchored@example.com</text:p></draw:text-box>"
        "</draw:frame>");

    // Nothing comes between the parts of the address.
    EXPECT_EQ(frameText(markup), "first.last@example.com");
}

TEST(OdpText, ForeignMarkupGivesItsTextUnlessItSaysOtherwise) {
    // An element in an unknown namespace still gives its text, nested children included, unless it
    // carries office:process-content="false".
    const std::string markup = paragraph(
        "a<x:wrap xmlns:x=\"urn:example:x\">b<x:inner>c</x:inner></x:wrap>"
        "<x:skip xmlns:x=\"urn:example:x\" office:process-content=\"false\">hidden</x:skip>d");

    EXPECT_EQ(frameText(markup), "abcd");
}

TEST(OdpText, NamespacesDeclaredInsideAParagraphAreHonouredAndThenForgotten) {
    const std::string markup = paragraph(
        "<t:span xmlns:t=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">a<t:s t:c=\"2\"/>b"
        "</t:span><text:span xmlns:text=\"urn:example:not-text\">c<text:s/>d</text:span>"
        "<t:tab/>e");

    // Inside the second span "text:" is foreign, so its text:s is not a space; "t:" was bound
    // only inside the first span, so the last t:tab is foreign too.
    EXPECT_EQ(frameText(markup), "a  bcde");
}

TEST(OdpText, CharacterDataSectionsAreTextAndCommentsAreNot) {
    // CDATA gives its characters literally, so "<b>" appears, while comments and processing
    // instructions give nothing.
    EXPECT_EQ(frameText(paragraph("a<![CDATA[<b>]]><!-- c -->d<?pi e?>f")), "a<b>df");
}

TEST(OdpText, NonAsciiTextAndNonBreakingSpacesPassThrough) {
    // The UTF-8 bytes come out unchanged, and neither the non-breaking space nor the ideographic
    // space is treated as collapsible whitespace.
    const std::string text =
        "\xC3\x89quipe caf\xC3\xA9 \xE9\x80\xA3\xE7\xB5\xA1 \xF0\x9F\x93\xA7 "
        "E-Mail\xC2\xA0nbsp@example.org\xE3\x80\x80ideographic@example.test";
    EXPECT_EQ(frameText(odpParagraphs(text)), text);
}

// Whitespace in the XML collapses as OpenDocument consumers collapse it.
TEST(OdpWhitespace, RunsCollapseToOneSpaceAndLeadingWhitespaceIsDropped) {
    // Space, tab, CR and LF all count as whitespace. A run of them becomes one space, and a run at
    // the paragraph's start is dropped.
    EXPECT_EQ(frameText(paragraph("  \t\n a \t\r\n  b")), "a b");
    // Character references for CR, LF and tab collapse just as the literal characters do.
    EXPECT_EQ(frameText(paragraph("a&#13;&#10;b&#9;c")), "a b c");
    EXPECT_EQ(frameText(paragraph(" \n ")), "");
}

TEST(OdpWhitespace, OneTrailingSpaceIsKept) {
    // A trailing run collapses to one space but is not removed.
    EXPECT_EQ(frameText(paragraph("end  \n ")), "end ");
}

TEST(OdpWhitespace, CollapsingReachesAcrossElementBoundaries) {
    // The whitespace state carries across span boundaries. A space before a span plus one inside
    // it make a single space, and a leading run split over several elements is still dropped.
    EXPECT_EQ(frameText(paragraph("a <text:span> b</text:span>")), "a b");
    EXPECT_EQ(frameText(paragraph("<text:span> </text:span> a")), "a");
    EXPECT_EQ(frameText(paragraph("a<text:span> </text:span><text:span> </text:span>b")), "a b");
    // Markup that contributes nothing does not end a run of whitespace.
    EXPECT_EQ(frameText(paragraph("a <text:bookmark text:name=\"x\"/> b")), "a b");
    EXPECT_EQ(frameText(paragraph("a <office:annotation><text:p>c</text:p></office:annotation> b")),
              "a b");
}

TEST(OdpWhitespace, WhitespaceBetweenElementsSeparatesWords) {
    // Whitespace between elements is not thrown away as formatting; it gives the space that keeps
    // "john" and "doe", or two addresses, apart.
    EXPECT_EQ(frameText(paragraph("<text:span>john</text:span> <text:span>doe</text:span>")),
              "john doe");
    EXPECT_EQ(frameText(paragraph("<text:span>a@example.com</text:span>\n<text:a>b</text:a>")),
              "a@example.com b");
}

TEST(OdpWhitespace, PrettyPrintedParagraphsReadAsAnApplicationShowsThem) {
    // Each newline-and-indent run becomes one space, so the span that holds only a line break
    // gives " \v ". Each paragraph's closing run leaves one trailing space.
    const std::string markup =
        "<text:p>\n"
        "  <text:span>Introduction to</text:span>\n"
        "  <text:span>\n"
        "    <text:line-break/>\n"
        "  </text:span>\n"
        "  <text:span>mail@example.com</text:span>\n"
        "</text:p>\n"
        "<text:p>\n  second\n</text:p>";

    // The whitespace after the line break is kept as a space, and each paragraph keeps one
    // trailing space.
    EXPECT_EQ(frameText(markup), "Introduction to \v mail@example.com \rsecond ");
}

TEST(OdpWhitespace, SpaceElementsNeitherCollapseNorAreCollapsedByTheirNeighbours) {
    // Spaces from text:s and the characters from tab and line-break are never merged. A literal
    // run next to them collapses on its own, so "a <text:s/> b" gives three spaces, and a run
    // right after a tab or break becomes one space.
    EXPECT_EQ(frameText(paragraph("a <text:s/> b")), "a   b");
    EXPECT_EQ(frameText(paragraph("<text:s/> a")), "  a");
    EXPECT_EQ(frameText(paragraph("a<text:tab/> b")), "a\t b");
    EXPECT_EQ(frameText(paragraph("a<text:line-break/>\n  b")), "a\v b");
    EXPECT_EQ(frameText(paragraph("a \t<text:tab/>\t b")), "a \t b");
}

TEST(OdpWhitespace, WhatOurWriterEncodesReadsBackUnchanged) {
    // Text made of the characters whose encoding matters, in random order.
    const std::vector<std::string> pieces = {"a",  "b", " ", " ",        "\t",      "\v",
                                             "\r", "&", "<", "\xC3\xA9", "\xC2\xA0"};
    // A fixed seed draws the same 300 texts on every run, so a failing round can be repeated.
    // Space is listed twice in pieces, which makes runs of spaces more likely.
    std::mt19937 random(20240301);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) {
            text += pieces[pick(random)];
        }
        // odpParagraphs must encode spaces, tabs, breaks and markup characters so that the
        // collapsing rules above give back the exact text.
        ASSERT_EQ(frameText(odpParagraphs(text)), text) << "round " << round;
    }
}

TEST(OdpCustomShapes, TheirOwnParagraphsAreTheirText) {
    OdpDeck deck;
    // Custom shapes and captions read the paragraphs inside their own drawing element. An empty
    // custom shape still has a text frame, with empty text.
    deck.pages.push_back(
        {{odpDrawingShape("draw:custom-shape",
                          "<text:p>shape@example.com</text:p><text:list><text:list-item>"
                          "<text:p>listed@example.com</text:p></text:list-item></text:list>"),
          odpDrawingShape("draw:custom-shape", ""),
          odpDrawingShape("draw:caption", odpParagraphs("caption"))}});

    const host::Slide slide = readDeck(deck).slides.at(0);

    ASSERT_EQ(slide.shapes.size(), 3u);
    EXPECT_EQ(slide.shapes[0].text, "shape@example.com\rlisted@example.com");
    EXPECT_TRUE(slide.shapes[1].hasTextFrame);
    EXPECT_EQ(slide.shapes[1].text, "");
    EXPECT_EQ(slide.shapes[2].text, "caption");
}

}  // namespace
}  // namespace quorvane::testing
