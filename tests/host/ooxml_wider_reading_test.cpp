// The wider reading of Office Open XML decks: table cells, group members, diagram nodes,
// speaker notes and hyperlink targets, each only when asked for, in the order they are scanned.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/host/ooxml_test_support.h"
#include "tests/support/deck_writer.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

using host::IncludedKind;
using host::IncludedKinds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An included text as one line: kind, shape, group path, cell, text.
std::string describe(const host::IncludedText& text) {
    std::string out =
        std::string(host::includedKindName(text.kind)) + " " + std::to_string(text.shape);
    for (int member : text.groupPath) {
        out += "/" + std::to_string(member);
    }
    if (text.row != 0) {
        out += " r" + std::to_string(text.row) + "c" + std::to_string(text.column);
    }
    return out + " " + text.text;
}

std::vector<std::string> included(const host::Slide& slide) {
    std::vector<std::string> lines;
    for (const auto& text : slide.included) {
        lines.push_back(describe(text));
    }
    return lines;
}

host::Slide readSlide(const SlidePlan& slide, std::string_view kinds) {
    DeckPlan deck;
    deck.slides = {slide};
    host::ReadLimits limits;
    limits.include = kinds.empty() ? IncludedKinds() : IncludedKinds::parse(kinds);
    return readDeckBytes(writeDeck(deck), limits).slides.at(0);
}

// One slide with every kind the wider reading knows.
SlidePlan everyKind() {
    SlidePlan slide;
    slide.shapes = {
        textBox({{run("see "), linkedRun("Ann", "mailto:ann%40x.org?subject=Hi")}}),
        table({{"Name", "Address"}, {"Bo", ""}, {"", "bo@x.org"}}),
        group({textBox("in group"), picture(10), group({textBox("deeper\rtwo")}),
               table({{"grouped cell"}})}),
        diagram({"node one", "", "node@x.org"}),
        linkedShape(textBox({{linkedRun("again", "mailto:ann%40x.org")}}), "https://x.org/"),
    };
    slide.notes = "notes@x.org\rsecond line";
    return slide;
}

TEST(OoxmlWiderReading, NothingAskedReadsNothingMore) {
    const host::Slide exact = readSlide(everyKind(), "");
    EXPECT_THAT(exact.included, IsEmpty());
    EXPECT_THAT(shapeTexts(exact), ElementsAre("see Ann", "", "", "", "again"));
    EXPECT_EQ(shapeTexts(readSlide(everyKind(), "all")), shapeTexts(exact));
}

TEST(OoxmlWiderReading, TablesGiveEachCellRowByRowWhereTheTableStands) {
    EXPECT_THAT(included(readSlide(everyKind(), "tables")),
                ElementsAre("tables 2 r1c1 Name", "tables 2 r1c2 Address", "tables 2 r2c1 Bo",
                            "tables 2 r3c2 bo@x.org"));

    // Merged cells are read by position, each with the text it holds.
    const std::string cell =
        "<a:tc{}><a:txBody><a:p><a:r><a:t>{}</a:t></a:r></a:p></a:txBody></a:tc>";
    auto tc = [&](std::string attributes, std::string text) {
        std::string xml = cell;
        xml.replace(xml.find("{}"), 2, attributes);
        xml.replace(xml.find("{}"), 2, text);
        return xml;
    };
    SlidePlan merged;
    merged.shapes = {rawShape(
        "<p:graphicFrame><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
        "drawingml/2006/table\"><a:tbl><a:tr>" +
        tc(" gridSpan=\"2\"", "wide") + tc(" hMerge=\"1\"", "") + "</a:tr><a:tr>" +
        tc(" rowSpan=\"2\"", "tall") + tc("", "b") + "</a:tr><a:tr>" + tc(" vMerge=\"1\"", "kept") +
        tc("", "c") + "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>")};
    EXPECT_THAT(included(readSlide(merged, "tables")),
                ElementsAre("tables 1 r1c1 wide", "tables 1 r2c1 tall", "tables 1 r2c2 b",
                            "tables 1 r3c1 kept", "tables 1 r3c2 c"));
}

TEST(OoxmlWiderReading, GroupsGiveTheirMembersAtAnyDepthWithTheirPath) {
    EXPECT_THAT(included(readSlide(everyKind(), "groups")),
                ElementsAre("groups 3/1 in group", "groups 3/3/1 deeper\rtwo"));
    // A table inside a group is read as a table when both are asked for, not for links alone.
    EXPECT_THAT(included(readSlide(everyKind(), "groups,tables")),
                ::testing::Contains("tables 3/4 r1c1 grouped cell"));
    EXPECT_THAT(included(readSlide(everyKind(), "tables,links")),
                ::testing::Not(::testing::Contains("tables 3/4 r1c1 grouped cell")));
}

TEST(OoxmlWiderReading, DiagramsGiveTheirNodesFromTheDataPart) {
    EXPECT_THAT(included(readSlide(everyKind(), "diagrams")),
                ElementsAre("diagrams 4 node one", "diagrams 4 node@x.org"));

    // A frame wrapped in markup compatibility is read in the branch the reader takes.
    SlidePlan wrapped;
    wrapped.shapes = {alternateContent(textBox("choice"), diagram({"fallback node"}))};
    EXPECT_THAT(included(readSlide(wrapped, "diagrams")), ElementsAre("diagrams 1 fallback node"));
}

TEST(OoxmlWiderReading, NotesComeAfterTheShapesWithoutTheSlideNumber) {
    EXPECT_THAT(included(readSlide(everyKind(), "notes")),
                ElementsAre("notes 0 notes@x.org\rsecond line"));
    SlidePlan withoutNotes = everyKind();
    withoutNotes.notes.reset();
    EXPECT_THAT(readSlide(withoutNotes, "notes").included, IsEmpty());
}

TEST(OoxmlWiderReading, LinksGiveEachDistinctExternalTargetOnceAfterTheNotes) {
    EXPECT_THAT(included(readSlide(everyKind(), "links")),
                ElementsAre("links 0 ann@x.org", "links 0 https://x.org/"));

    SlidePlan grouped;
    grouped.shapes = {group({linkedShape(picture(10), "mailto:pic@x.org")}), table({{"cell"}}),
                      textBox("plain")};
    grouped.shapes.push_back(rawShape(
        "<p:sp><p:nvSpPr><p:cNvPr id=\"9\" name=\"jump\"><a:hlinkClick r:id=\"rId1\" "
        "action=\"ppaction://hlinksldjump\"/></p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>"));
    // Links inside groups count without asking for groups; a link to a part of the package
    // (here the layout) is no address.
    EXPECT_THAT(included(readSlide(grouped, "links")), ElementsAre("links 0 pic@x.org"));
}

TEST(OoxmlWiderReading, EverythingTogetherInScanOrder) {
    EXPECT_THAT(
        included(readSlide(everyKind(), "all")),
        ElementsAre("tables 2 r1c1 Name", "tables 2 r1c2 Address", "tables 2 r2c1 Bo",
                    "tables 2 r3c2 bo@x.org", "groups 3/1 in group", "groups 3/3/1 deeper\rtwo",
                    "tables 3/4 r1c1 grouped cell", "diagrams 4 node one", "diagrams 4 node@x.org",
                    "notes 0 notes@x.org\rsecond line", "links 0 ann@x.org",
                    "links 0 https://x.org/"));
}

TEST(OoxmlWiderReading, HostileInputStaysWithinTheBounds) {
    host::ReadLimits limits;
    limits.include = IncludedKinds::all();

    // Groups nested as deep as the XML may go are read; deeper is refused.
    ShapePlan deep = textBox("bottom");
    for (int level = 0; level < 60; ++level) {
        deep = group({deep});
    }
    DeckPlan deck;
    deck.slides = {SlidePlan{{deep}}};
    const host::Slide slide = readDeckBytes(writeDeck(deck), limits).slides.at(0);
    ASSERT_EQ(slide.included.size(), 1u);
    EXPECT_EQ(slide.included[0].groupPath.size(), 60u);
    limits.maxXmlDepth = 64;
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck), limits), host::ReadFailure::TooLarge,
                      "nested too deeply");
    limits = {};
    limits.include = IncludedKinds::all();

    // A huge table counts its cells against the shape bound.
    limits.maxShapesPerSlide = 100;
    deck.slides = {SlidePlan{
        {table(std::vector<std::vector<std::string>>(20, std::vector<std::string>(10, "x")))}}};
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck), limits), host::ReadFailure::TooLarge,
                      "table cells");
    limits.maxShapesPerSlide = 100'000;

    // Notes go through the part and text caps as slides do.
    deck.slides = {SlidePlan{{textBox("slide")}}};
    deck.slides[0].notes = std::string(300'000, 'n');
    limits.maxTextBytes = 200'000;
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck), limits), host::ReadFailure::TooLarge,
                      "of text");
    limits.maxTextBytes = 64 << 20;
    limits.maxPartBytes = 100'000;
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck), limits), host::ReadFailure::TooLarge, "");
    limits.maxPartBytes = 64 << 20;

    // So does a link's target.
    deck.slides = {SlidePlan{{textBox({{linkedRun("x", "mailto:" + std::string(300'000, 'a'))}})}}};
    limits.maxTextBytes = 200'000;
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck), limits), host::ReadFailure::TooLarge,
                      "of text");
}

// A slide's notes page is the one its relationships name when they are read for its links or
// diagrams; otherwise the notes page whose own relationships name the slide, the first in the
// package when two do.
TEST(OoxmlWiderReading, NotesPagesFollowTheirSlideRelationship) {
    host::ReadLimits limits;
    limits.include = IncludedKinds::parse("notes,links");
    auto backTo = [](int slide) {
        return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
               "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
               "openxmlformats.org/officeDocument/2006/relationships/slide\" Target=\"../slides/"
               "slide" +
               std::to_string(slide) + ".xml\"/></Relationships>";
    };
    const ShapePlan linked = textBox({{linkedRun("x", "https://x.org/")}});
    DeckPlan deck;
    deck.slides = {SlidePlan{{textBox("one")}}, SlidePlan{{textBox("two")}},
                   SlidePlan{{textBox("three"), linked}}, SlidePlan{{textBox("four"), linked}}};
    for (int i = 0; i < 4; ++i) {
        deck.slides[static_cast<std::size_t>(i)].notes = "n" + std::to_string(i + 1);
    }
    auto read = [&] {
        std::vector<std::string> lines;
        for (const host::Slide& slide : readDeckBytes(writeDeck(deck), limits).slides) {
            lines.push_back(slide.included.empty() ? "" : describe(slide.included[0]));
        }
        return lines;
    };
    EXPECT_THAT(read(), ElementsAre("notes 0 n1", "notes 0 n2", "notes 0 n3", "notes 0 n4"));

    // Notes pages 2 and 3 name slide 1, page 4 names no slide: slide 1 keeps its own page, slide
    // 2 (no links, so its relationships stay unread) has none, slides 3 and 4 keep theirs.
    deck.parts["ppt/notesSlides/_rels/notesSlide2.xml.rels"] = backTo(1);
    deck.parts["ppt/notesSlides/_rels/notesSlide3.xml.rels"] = backTo(1);
    deck.omittedParts = {"ppt/notesSlides/_rels/notesSlide4.xml.rels"};
    EXPECT_THAT(read(), ElementsAre("notes 0 n1", "", "notes 0 n3", "notes 0 n4"));

    // Slide 1's own page names slide 2: the first page that names slide 1 is slide 1's.
    deck.parts["ppt/notesSlides/_rels/notesSlide1.xml.rels"] = backTo(2);
    EXPECT_THAT(read(), ElementsAre("notes 0 n2", "notes 0 n1", "notes 0 n3", "notes 0 n4"));
}

std::string fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(sourceDir()) / "tests/fixtures/libreoffice" / name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(OoxmlWiderReading, LibreOfficeFixtures) {
    host::ReadLimits limits;
    limits.include = IncludedKinds::all();
    auto table = readDeckBytes(fixture("table.pptx"), limits);
    ASSERT_EQ(table.slides.size(), 1u);
    EXPECT_THAT(included(table.slides[0]),
                ElementsAre("tables 2 r1c1 Name", "tables 2 r1c2 Address", "tables 2 r2c1 Cell",
                            "tables 2 r2c2 cell@example.com", "tables 2 r3c1 After",
                            "tables 2 r3c2 After@Example.com"));

    auto group = readDeckBytes(fixture("group.pptx"), limits);
    ASSERT_EQ(group.slides.size(), 1u);
    EXPECT_THAT(included(group.slides[0]),
                ElementsAre("groups 2/1 Grouped box: grouped@example.com",
                            "groups 2/2 Grouped shape: Later@Example.com",
                            "groups 2/3/1 Nested group: nested@example.com"));

    auto notes = readDeckBytes(fixture("speaker-notes.pptx"), limits);
    ASSERT_EQ(notes.slides.size(), 2u);
    EXPECT_THAT(included(notes.slides[0]),
                ElementsAre("notes 0 Speaker only: notes@example.com and Slide-Two@example.com"));
    EXPECT_THAT(notes.slides[1].included, IsEmpty());
}

}  // namespace
}  // namespace quorvane::testing
