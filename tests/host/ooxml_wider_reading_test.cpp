// The wider reading of Office Open XML decks: table cells, group members, diagram nodes,
// speaker notes and hyperlink targets, each only when asked for, in the order they are scanned.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/host/ooxml_test_support.h"
#include "tests/support/deck_writer.h"
#include "tests/support/metafile_writer.h"
#include "tests/support/object_writer.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

using host::IncludedKind;
using host::IncludedKinds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An included text as one line: kind, shape, group path, cell, text.
std::string describe(const host::IncludedText& text) {
    // Builds the line from the kind's name and the top-level shape number. Slide-level texts such
    // as notes, links, masters and comments carry shape 0, as the expectations below show.
    std::string out =
        std::string(host::includedKindName(text.kind)) + " " + std::to_string(text.shape);
    // Each group level adds "/member". The second member of a group that is itself the third
    // member of shape 3 prints as "3/3/1"'s parent, and the text box inside it prints as "3/3/1".
    for (int member : text.groupPath) {
        out += "/" + std::to_string(member);
    }
    // A row of 0 marks a text that is not a table cell. Rows and columns count from 1, so the
    // first cell prints as "r1c1". The column is printed only together with a row.
    if (text.row != 0) {
        out += " r" + std::to_string(text.row) + "c" + std::to_string(text.column);
    }
    // The text is appended as it stands, so paragraph breaks read as "\r" and the expected lines
    // in the tests carry them too.
    return out + " " + text.text;
}

// Keeps the reader's order of `slide.included`. Most tests compare against `ElementsAre`, so this
// order is the scan order under test.
std::vector<std::string> included(const host::Slide& slide) {
    std::vector<std::string> lines;
    for (const auto& text : slide.included) {
        lines.push_back(describe(text));
    }
    return lines;
}

// Wraps one slide plan in a one-slide deck, writes it to bytes and reads it back. `.at(0)` throws
// if the reader returns no slide.
host::Slide readSlide(const SlidePlan& slide, std::string_view kinds) {
    DeckPlan deck;
    deck.slides = {slide};
    host::ReadLimits limits;
    // An empty kinds string maps to a default-constructed set rather than to `parse`. The first
    // test relies on that set asking for nothing.
    limits.include = kinds.empty() ? IncludedKinds() : IncludedKinds::parse(kinds);
    return readDeckBytes(writeDeck(deck), limits).slides.at(0);
}

// One slide with every kind the wider reading knows.
SlidePlan everyKind() {
    // The reader numbers the top-level shapes from 1: the linked text box is 1, the table 2, the
    // group 3, the diagram 4 and the shape carrying its own link 5.
    SlidePlan slide;
    slide.shapes = {
        textBox({{run("see "), linkedRun("Ann", "mailto:ann%40x.org?subject=Hi")}}),
        table({{"Name", "Address"}, {"Bo", ""}, {"", "bo@x.org"}}),
        group({textBox("in group"), picture(10), group({textBox("deeper\rtwo")}),
               table({{"grouped cell"}})}),
        diagram({"node one", "", "node@x.org"}),
        linkedShape(textBox({{linkedRun("again", "mailto:ann%40x.org")}}), "https://x.org/"),
    };
    // The notes hold two paragraphs, so they come back as a single included text joined by "\r".
    slide.notes = "notes@x.org\rsecond line";
    return slide;
}

// With nothing asked for, the slide's included list stays empty and each shape gives only its own
// text: the text box joins its runs into "see Ann", while the table, group and diagram give "".
// Asking for every kind must leave those shape texts exactly as they were, so the wider reading
// only adds to `included`.
TEST(OoxmlWiderReading, NothingAskedReadsNothingMore) {
    const host::Slide exact = readSlide(everyKind(), "");
    EXPECT_THAT(exact.included, IsEmpty());
    EXPECT_THAT(shapeTexts(exact), ElementsAre("see Ann", "", "", "", "again"));
    EXPECT_EQ(shapeTexts(readSlide(everyKind(), "all")), shapeTexts(exact));
}

// Cells come out row by row under the table's shape number 2. The empty cells at r2c2 and r3c1
// give no line.
TEST(OoxmlWiderReading, TablesGiveEachCellRowByRowWhereTheTableStands) {
    EXPECT_THAT(included(readSlide(everyKind(), "tables")),
                ElementsAre("tables 2 r1c1 Name", "tables 2 r1c2 Address", "tables 2 r2c1 Bo",
                            "tables 2 r3c2 bo@x.org"));

    // Merged cells are read by position, each with the text it holds.
    const std::string cell =
        "<a:tc{}><a:txBody><a:p><a:r><a:t>{}</a:t></a:r></a:p></a:txBody></a:tc>";
    // Fills the first "{}" with the attributes and the next with the text. The two replacements
    // must run in that order, because each `find` takes the earliest placeholder still left. The
    // attributes start with a space so that they follow the tag name.
    auto tc = [&](std::string attributes, std::string text) {
        std::string xml = cell;
        xml.replace(xml.find("{}"), 2, attributes);
        xml.replace(xml.find("{}"), 2, text);
        return xml;
    };
    // The first row spans two columns, with an empty hMerge cell after it. The second row has a
    // rowSpan cell, and the third row starts with a vMerge cell that still holds text.
    SlidePlan merged;
    merged.shapes = {rawShape(
        "<p:graphicFrame><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
        "drawingml/2006/table\"><a:tbl><a:tr>" +
        tc(" gridSpan=\"2\"", "wide") + tc(" hMerge=\"1\"", "") + "</a:tr><a:tr>" +
        tc(" rowSpan=\"2\"", "tall") + tc("", "b") + "</a:tr><a:tr>" + tc(" vMerge=\"1\"", "kept") +
        tc("", "c") + "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>")};
    // The raw frame is the slide's only shape, so it is shape 1. The hMerge cell gives no line
    // because it is empty, while the vMerge cell "kept" is reported at r3c1: cells are taken by
    // position and by what they hold, not by span.
    EXPECT_THAT(included(readSlide(merged, "tables")),
                ElementsAre("tables 1 r1c1 wide", "tables 1 r2c1 tall", "tables 1 r2c2 b",
                            "tables 1 r3c1 kept", "tables 1 r3c2 c"));
}

// Only the group's text-bearing members appear: 3/1, and 3/3/1 inside the nested group. The
// picture at 3/2 has no text, and the table at 3/4 needs tables asked for as well.
TEST(OoxmlWiderReading, GroupsGiveTheirMembersAtAnyDepthWithTheirPath) {
    EXPECT_THAT(included(readSlide(everyKind(), "groups")),
                ElementsAre("groups 3/1 in group", "groups 3/3/1 deeper\rtwo"));
    // A table inside a group is read as a table when both are asked for, not for links alone.
    EXPECT_THAT(included(readSlide(everyKind(), "groups,tables")),
                ::testing::Contains("tables 3/4 r1c1 grouped cell"));
    // With tables and links asked for but not groups, the table inside the group is not entered.
    EXPECT_THAT(included(readSlide(everyKind(), "tables,links")),
                ::testing::Not(::testing::Contains("tables 3/4 r1c1 grouped cell")));
}

// The diagram is shape 4. Its empty middle node gives no line, so two of the three nodes remain.
TEST(OoxmlWiderReading, DiagramsGiveTheirNodesFromTheDataPart) {
    EXPECT_THAT(included(readSlide(everyKind(), "diagrams")),
                ElementsAre("diagrams 4 node one", "diagrams 4 node@x.org"));

    // A frame wrapped in markup compatibility is read in the branch the reader takes.
    SlidePlan wrapped;
    // The Choice branch holds a text box and the Fallback a diagram. Only the Fallback's node is
    // reported, which shows which branch the reader takes.
    wrapped.shapes = {alternateContent(textBox("choice"), diagram({"fallback node"}))};
    EXPECT_THAT(included(readSlide(wrapped, "diagrams")), ElementsAre("diagrams 1 fallback node"));
}

// Notes have shape number 0 and keep their "\r" paragraph break.
TEST(OoxmlWiderReading, NotesComeAfterTheShapesWithoutTheSlideNumber) {
    EXPECT_THAT(included(readSlide(everyKind(), "notes")),
                ElementsAre("notes 0 notes@x.org\rsecond line"));
    SlidePlan withoutNotes = everyKind();
    // `notes` can be reset, which leaves the slide with no notes page. Asking for notes then adds
    // nothing.
    withoutNotes.notes.reset();
    EXPECT_THAT(readSlide(withoutNotes, "notes").included, IsEmpty());
}

// The percent-encoded mailto target comes out decoded and without its query. The second run's
// mailto target is the same address once decoded, so it is given only once. The shape-level https
// link follows, in scan order.
TEST(OoxmlWiderReading, LinksGiveEachDistinctExternalTargetOnceAfterTheNotes) {
    EXPECT_THAT(included(readSlide(everyKind(), "links")),
                ElementsAre("links 0 ann@x.org", "links 0 https://x.org/"));

    // The picture's link sits inside a group. The table and the plain text box carry no link at
    // all.
    SlidePlan grouped;
    grouped.shapes = {group({linkedShape(picture(10), "mailto:pic@x.org")}), table({{"cell"}}),
                      textBox("plain")};
    // The hlinkClick on this shape is a slide-jump action whose relationship leads to a package
    // part, so it adds no address line.
    grouped.shapes.push_back(rawShape(
        "<p:sp><p:nvSpPr><p:cNvPr id=\"9\" name=\"jump\"><a:hlinkClick r:id=\"rId1\" "
        "action=\"ppaction://hlinksldjump\"/></p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>"));
    // Links inside groups count without asking for groups; a link to a part of the package
    // (here the layout) is no address.
    EXPECT_THAT(included(readSlide(grouped, "links")), ElementsAre("links 0 pic@x.org"));
}

// Shapes are scanned one by one. Each shape gives its tables, groups and diagrams in place, so the
// grouped table follows the group's members. Notes come after all the shapes, and links come last.
TEST(OoxmlWiderReading, EverythingTogetherInScanOrder) {
    EXPECT_THAT(
        included(readSlide(everyKind(), "all")),
        ElementsAre("tables 2 r1c1 Name", "tables 2 r1c2 Address", "tables 2 r2c1 Bo",
                    "tables 2 r3c2 bo@x.org", "groups 3/1 in group", "groups 3/3/1 deeper\rtwo",
                    "tables 3/4 r1c1 grouped cell", "diagrams 4 node one", "diagrams 4 node@x.org",
                    "notes 0 notes@x.org\rsecond line", "links 0 ann@x.org",
                    "links 0 https://x.org/"));
}

// Every kind is asked for, so each bound is reached through the wider reading.
TEST(OoxmlWiderReading, HostileInputStaysWithinTheBounds) {
    host::ReadLimits limits;
    limits.include = IncludedKinds::all();

    // Groups nested as deep as the XML may go are read; deeper is refused.
    ShapePlan deep = textBox("bottom");
    // Wraps the text box in 60 groups, one level per pass. The included text's group path then has
    // 60 entries.
    for (int level = 0; level < 60; ++level) {
        deep = group({deep});
    }
    DeckPlan deck;
    deck.slides = {SlidePlan{{deep}}};
    const host::Slide slide = readDeckBytes(writeDeck(deck), limits).slides.at(0);
    ASSERT_EQ(slide.included.size(), 1u);
    EXPECT_EQ(slide.included[0].groupPath.size(), 60u);
    // With the default limits the 60 groups are read. Capping XML depth at 64 refuses the same
    // deck, because the slide's own elements and each group's wrapping add levels beyond the 60
    // groups.
    limits.maxXmlDepth = 64;
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck), limits), host::ReadFailure::TooLarge,
                      "nested too deeply");
    // Resets every bound to its default but keeps all kinds asked for, so the later cases trip
    // only the bound each one sets.
    limits = {};
    limits.include = IncludedKinds::all();

    // A huge table counts its cells against the shape bound.
    limits.maxShapesPerSlide = 100;
    deck.slides = {SlidePlan{
        {table(std::vector<std::vector<std::string>>(20, std::vector<std::string>(10, "x")))}}};
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck), limits), host::ReadFailure::TooLarge,
                      "table cells");
    // Lifts the shape bound again so that it cannot be the failure in the cases that follow.
    limits.maxShapesPerSlide = 100'000;

    // Notes go through the part and text caps as slides do.
    deck.slides = {SlidePlan{{textBox("slide")}}};
    // 300,000 bytes of notes against a text cap of 200,000.
    deck.slides[0].notes = std::string(300'000, 'n');
    limits.maxTextBytes = 200'000;
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck), limits), host::ReadFailure::TooLarge,
                      "of text");
    // 64 << 20 is 67,108,864 bytes, which puts the text cap out of the way. The part cap of
    // 100,000 then refuses the notes part itself. The empty `words` matches any message, so only
    // the failure kind is checked.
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

// A slide's notes page is the one its relationships name when they are read (for its links, or
// for the frames of other parts it holds); otherwise the notes page whose own relationships name
// the slide, the first in the package when two do.
TEST(OoxmlWiderReading, NotesPagesFollowTheirSlideRelationship) {
    // Builds a notes page's relationships part whose single relationship points back to slide
    // number `slide`.
    auto backTo = [](int slide) {
        return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
               "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
               "openxmlformats.org/officeDocument/2006/relationships/slide\" Target=\"../slides/"
               "slide" +
               std::to_string(slide) + ".xml\"/></Relationships>";
    };
    // A chart frame whose relationship is missing: it gives nothing, but has the slide's
    // relationships read.
    const ShapePlan framed = rawShape(
        "<p:graphicFrame><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/"
        "drawingml/2006/chart\"><c:chart xmlns:c=\"http://schemas.openxmlformats.org/"
        "drawingml/2006/chart\" r:id=\"rIdNone\"/></a:graphicData></a:graphic>"
        "</p:graphicFrame>");
    // `plain`, `swapped` and `firstNamesSecond` give, per slide, the first included line expected
    // after each of the three edits made to the deck in the loop.
    struct Case {
        const char* name;
        const char* kinds;
        std::vector<std::string> plain, swapped, firstNamesSecond;
    };
    const std::vector<Case> cases = {
        // Slides 1 and 2 hold no frame: their notes pages are found through the pages'
        // relationships. Pages 2 and 3 name slide 1 and page 4 names none: slide 1 keeps its
        // own page, slide 2 has none, slides 3 and 4 keep theirs. Then slide 1's own page names
        // slide 2: the first page that names slide 1 is slide 1's.
        {"frames",
         "notes,charts",
         {"notes 0 n1", "notes 0 n2", "notes 0 n3", "notes 0 n4"},
         {"notes 0 n1", "", "notes 0 n3", "notes 0 n4"},
         {"notes 0 n2", "notes 0 n1", "notes 0 n3", "notes 0 n4"}},
        // With links asked for every slide's relationships are read, and name its own page.
        {"links",
         "notes,links",
         {"notes 0 n1", "notes 0 n2", "notes 0 n3", "notes 0 n4"},
         {"notes 0 n1", "notes 0 n2", "notes 0 n3", "notes 0 n4"},
         {"notes 0 n1", "notes 0 n2", "notes 0 n3", "notes 0 n4"}},
    };
    // Slides 3 and 4 hold the chart frame, so their relationships are read when charts are asked
    // for. Slides 1 and 2 hold only text.
    for (const Case& c : cases) {
        host::ReadLimits limits;
        limits.include = IncludedKinds::parse(c.kinds);
        DeckPlan deck;
        deck.slides = {SlidePlan{{textBox("one")}}, SlidePlan{{textBox("two")}},
                       SlidePlan{{textBox("three"), framed}}, SlidePlan{{textBox("four"), framed}}};
        for (int i = 0; i < 4; ++i) {
            deck.slides[static_cast<std::size_t>(i)].notes = "n" + std::to_string(i + 1);
        }
        // Captures the deck by reference, so each call sees the parts edited since the last one. A
        // slide with nothing included gives "".
        auto read = [&] {
            std::vector<std::string> lines;
            for (const host::Slide& slide : readDeckBytes(writeDeck(deck), limits).slides) {
                lines.push_back(slide.included.empty() ? "" : describe(slide.included[0]));
            }
            return lines;
        };
        EXPECT_EQ(read(), c.plain) << c.name;
        // Pages 2 and 3 now name slide 1, and page 4 loses its relationships. In the frames case
        // slide 2, whose own relationships are not read, is left without a page, while slides 3
        // and 4 still reach theirs through their frames.
        deck.parts["ppt/notesSlides/_rels/notesSlide2.xml.rels"] = backTo(1);
        deck.parts["ppt/notesSlides/_rels/notesSlide3.xml.rels"] = backTo(1);
        deck.omittedParts = {"ppt/notesSlides/_rels/notesSlide4.xml.rels"};
        EXPECT_EQ(read(), c.swapped) << c.name;
        // Page 1 now names slide 2. In the frames case the first page that names slide 1 is page
        // 2, so slide 1 gets "n2" and slide 2 gets "n1". With links asked for, each slide keeps
        // its own page throughout.
        deck.parts["ppt/notesSlides/_rels/notesSlide1.xml.rels"] = backTo(2);
        EXPECT_EQ(read(), c.firstNamesSecond) << c.name;
    }
}

// An included text with the part it comes from.
std::string describeWithSource(const host::IncludedText& text) {
    // The source part is added in brackets only when the reader set one. Texts from the slide
    // itself have none.
    return describe(text) + (text.source.empty() ? "" : " [" + text.source + "]");
}

// Every slide's included texts with their parts, one list per slide.
std::vector<std::vector<std::string>> includedBySlide(const DeckPlan& deck, std::string_view kinds,
                                                      host::ReadLimits limits = {}) {
    // `limits` is taken by value, so setting its kinds here leaves the caller's copy unchanged.
    limits.include = kinds.empty() ? IncludedKinds() : IncludedKinds::parse(kinds);
    std::vector<std::vector<std::string>> slides;
    for (const host::Slide& slide : readDeckBytes(writeDeck(deck), limits).slides) {
        // Adds one list per slide even when that slide gives nothing, so list positions stay
        // aligned with slide positions.
        std::vector<std::string>& lines = slides.emplace_back();
        for (const auto& text : slide.included) {
            lines.push_back(describeWithSource(text));
        }
    }
    return slides;
}

// Each source starts with a space because it is appended straight after `describe`'s output.
constexpr const char* kMaster = " [/ppt/slideMasters/slideMaster1.xml]";
constexpr const char* kLayout = " [/ppt/slideLayouts/slideLayout1.xml]";

// Two slides on one layout and master, each of which has a text box, a group and a table
// besides the title placeholder, whose prompt no slide shows.
DeckPlan deckWithMasterShapes() {
    // The master holds a text box, a group and a table, and the layout holds one text box. Only
    // the first slide has notes.
    DeckPlan deck;
    deck.masterShapes = {textBox("master@x.org"), group({textBox("master group")}),
                         table({{"master cell"}})};
    deck.layoutShapes = {textBox("layout@x.org")};
    deck.slides = {SlidePlan{{textBox("one")}}, SlidePlan{{textBox("two")}}};
    deck.slides[0].notes = "notes one";
    return deck;
}

// Master texts carry kind "masters" and shape 0 whatever shape they come from. They are given once
// for the whole deck, on the first slide that shows them.
TEST(OoxmlWiderReading, MastersGiveTheirShapesOnceForTheFirstSlideShowingThem) {
    using Slides = std::vector<std::vector<std::string>>;
    // The master's text comes before the layout's, and both come before that slide's notes.
    const std::string master = std::string("masters 0 master@x.org") + kMaster;
    const std::string layout = std::string("masters 0 layout@x.org") + kLayout;
    struct Case {
        const char* name;
        std::string_view kinds;
        bool firstHides;
        bool secondHides;
        bool layoutHidesMaster;
        Slides expected;
    };
    // When the first slide hides master shapes, the texts move to the second slide. When both
    // slides hide them, no slide gets them. When only the layout hides its master's shapes, the
    // layout's own text still shows.
    const Case cases[] = {
        {"master's then layout's, before the notes",
         "masters,notes",
         false,
         false,
         false,
         {{master, layout, "notes 0 notes one"}, {}}},
        {"with groups and tables, their members and cells",
         "masters,groups,tables",
         false,
         false,
         false,
         {{master, std::string("masters 0 master group") + kMaster,
           std::string("masters 0 master cell") + kMaster, layout},
          {}}},
        {"the first slide hides them: the second shows them",
         "masters",
         true,
         false,
         false,
         {{}, {master, layout}}},
        {"every slide hides them: never", "masters", true, true, false, {{}, {}}},
        {"the layout hides its master's: its own still show",
         "masters",
         false,
         false,
         true,
         {{layout}, {}}},
        {"not asked for", "tables,groups,notes", false, false, false, {{"notes 0 notes one"}, {}}},
    };
    // Each case starts from a fresh deck, so the hiding flags set here never leak into the next
    // case.
    for (const Case& c : cases) {
        DeckPlan deck = deckWithMasterShapes();
        deck.slides[0].hidesMasterShapes = c.firstHides;
        deck.slides[1].hidesMasterShapes = c.secondHides;
        deck.layoutHidesMasterShapes = c.layoutHidesMaster;
        EXPECT_EQ(includedBySlide(deck, c.kinds), c.expected) << c.name;
    }
}

// A chart part as presentation programs write it: a title, axis titles, series names from
// references and literals, categories, numbers, and a data label with a text of its own.
std::string chartPart() {
    // Wraps a text as a rich chart text of one paragraph and one run.
    auto rich = [](const std::string& text) {
        return "<c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>" + text +
               "</a:t></a:r></a:p></c:rich></c:tx>";
    };
    // Writes `ptCount` as the number of points and numbers the points from index 0.
    auto strCache = [](std::vector<std::string> points) {
        std::string xml = "<c:strCache><c:ptCount val=\"" + std::to_string(points.size()) + "\"/>";
        for (std::size_t i = 0; i < points.size(); ++i) {
            xml += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + points[i] + "</c:v></c:pt>";
        }
        return xml + "</c:strCache>";
    };
    // The numeric cache of the value series. Numbers never appear among the chart's expected
    // lines.
    const std::string numbers =
        "<c:val><c:numRef><c:f>Sheet1!$B$2:$B$3</c:f><c:numCache><c:ptCount val=\"2\"/>"
        "<c:pt idx=\"0\"><c:v>4.3</c:v></c:pt><c:pt idx=\"1\"><c:v>2.5</c:v></c:pt>"
        "</c:numCache></c:numRef></c:val>";
    // Both series use `numbers`. The first series takes its name and categories from references
    // and has a data label; the second uses literals. The value axis has a title and a `txPr` that
    // holds no text.
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:title>" +
           rich("Title title@x.org") +
           "</c:title><c:plotArea><c:barChart><c:ser><c:idx val=\"0\"/><c:tx><c:strRef><c:f>"
           "Sheet1!$B$1</c:f>" +
           strCache({"series@x.org"}) + "</c:strRef></c:tx><c:dLbls><c:dLbl><c:idx val=\"1\"/>" +
           rich("label@x.org") + "</c:dLbl></c:dLbls><c:cat><c:strRef><c:f>Sheet1!$A$2:$A$3</c:f>" +
           strCache({"cat one", "cat@x.org"}) + "</c:strRef></c:cat>" + numbers +
           "</c:ser><c:ser><c:tx><c:v>literal@x.org</c:v></c:tx><c:cat><c:strLit><c:ptCount "
           "val=\"1\"/><c:pt idx=\"0\"><c:v>lit cat</c:v></c:pt></c:strLit></c:cat>" +
           numbers + "</c:ser></c:barChart><c:valAx><c:title>" + rich("Axis axis@x.org") +
           "</c:title><c:txPr><a:bodyPr/><a:p><a:pPr><a:defRPr/></a:pPr><a:endParaRPr/></a:p>"
           "</c:txPr></c:valAx></c:plotArea></c:chart></c:chartSpace>";
}

// A chart-extension part (a treemap, a sunburst): categories in string dimensions, a title and
// series names as literals.
std::string chartExPart() {
    // The numeric size dimension and the `f` formulas give no line. Only the category points, the
    // title and the series name are expected.
    return "<cx:chartSpace xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><cx:chartData>"
           "<cx:data id=\"0\"><cx:strDim type=\"cat\"><cx:f>Sheet1!$A$2:$A$3</cx:f><cx:lvl "
           "ptCount=\"2\"><cx:pt idx=\"0\">branch@x.org</cx:pt><cx:pt idx=\"1\">leaf</cx:pt>"
           "</cx:lvl></cx:strDim><cx:numDim type=\"size\"><cx:lvl ptCount=\"2\"><cx:pt "
           "idx=\"0\">7</cx:pt></cx:lvl></cx:numDim></cx:data></cx:chartData><cx:chart><cx:title>"
           "<cx:tx><cx:txData><cx:v>Treemap tree@x.org</cx:v></cx:txData></cx:tx></cx:title>"
           "<cx:plotArea><cx:plotAreaRegion><cx:series layoutId=\"treemap\"><cx:tx><cx:txData>"
           "<cx:f>Sheet1!$B$1</cx:f><cx:v>size series</cx:v></cx:txData></cx:tx></cx:series>"
           "</cx:plotAreaRegion></cx:plotArea></cx:chart></cx:chartSpace>";
}

// The frame names its chart through relationship `relationship` alone. The slide's `related`
// entries must supply a part under that id.
ShapePlan chartFrame(const std::string& relationship) {
    return rawShape(
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"9\" name=\"Chart\"/>"
        "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
        "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"" +
        relationship + "\"/></a:graphicData></a:graphic></p:graphicFrame>");
}

// A chart-extension frame as PowerPoint writes it: in a Choice that older readers skip, with a
// text box saying so as the Fallback.
ShapePlan chartExFrame(const std::string& relationship) {
    // The chart-extension frame sits in the Choice, which needs a namespace. The Fallback holds a
    // text box with the notice text, and the exact reading keeps that text box.
    return rawShape(
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/"
        "2006\"><mc:Choice xmlns:cx1=\"http://schemas.microsoft.com/office/drawing/2015/9/8/"
        "chartex\" Requires=\"cx1\"><p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"5\" "
        "name=\"Chart\"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><a:graphic>"
        "<a:graphicData uri=\"http://schemas.microsoft.com/office/drawing/2014/chartex\"><cx:chart "
        "xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\" r:id=\"" +
        relationship +
        "\"/></a:graphicData></a:graphic></p:graphicFrame></mc:Choice><mc:Fallback><p:sp>"
        "<p:nvSpPr><p:cNvPr id=\"5\" name=\"Chart\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/>"
        "<p:txBody><a:bodyPr/><a:p><a:r><a:t>This chart isn't available</a:t></a:r></a:p>"
        "</p:txBody></p:sp></mc:Fallback></mc:AlternateContent>");
}

// Relationship type "chart" as the deck writer takes it, for a part named `name` with content
// `content`.
RelatedPart chartRelation(std::string id, std::string name, std::string content) {
    return {std::move(id), "chart", std::move(name), std::move(content)};
}

// The chart frame is shape 2, the group holding a second chart is shape 3, and the chart-extension
// frame is shape 4.
TEST(OoxmlWiderReading, ChartsGiveWhatTheyDrawWhereTheirFrameStands) {
    SlidePlan slide;
    slide.shapes = {textBox("before"), chartFrame("rIdChart"), group({chartFrame("rIdChart2")}),
                    chartExFrame("rIdChartEx")};
    slide.related = {
        chartRelation("rIdChart", "ppt/charts/chart1.xml", chartPart()),
        chartRelation("rIdChart2", "ppt/charts/chart2.xml", chartPart()),
        {"rIdChartEx", "http://schemas.microsoft.com/office/2014/relationships/chartEx",
         "ppt/charts/chartEx1.xml", chartExPart()}};
    slide.notes = "notes";
    DeckPlan deck;
    deck.slides = {slide};
    const std::string chart1 = " [/ppt/charts/chart1.xml]";
    // The chart's texts come in document order: title, referenced series name, data label,
    // categories, literal series name, literal category, axis title. Formulas and numbers are left
    // out.
    const std::vector<std::string> first = {
        "charts 2 Title title@x.org" + chart1, "charts 2 series@x.org" + chart1,
        "charts 2 label@x.org" + chart1,       "charts 2 cat one" + chart1,
        "charts 2 cat@x.org" + chart1,         "charts 2 literal@x.org" + chart1,
        "charts 2 lit cat" + chart1,           "charts 2 Axis axis@x.org" + chart1};
    const std::string ex = " [/ppt/charts/chartEx1.xml]";
    const std::vector<std::string> extension = {"charts 0 branch@x.org" + ex, "charts 0 leaf" + ex,
                                                "charts 0 Treemap tree@x.org" + ex,
                                                "charts 0 size series" + ex};
    // A chart inside a group is read with groups only; the chart-extension part, whose frame
    // only newer readers take, comes after the shapes.
    std::vector<std::string> expected = first;
    expected.insert(expected.end(), extension.begin(), extension.end());
    EXPECT_THAT(includedBySlide(deck, "charts").at(0), ::testing::ElementsAreArray(expected));

    std::vector<std::string> grouped = first;
    // Copies each line of `first` by value and rewrites it: "charts 2 " (9 characters) becomes
    // "charts 3/1 ", and "chart1" (6 characters) becomes "chart2". The grouped chart's lines then
    // follow the first chart's.
    for (std::string line : first) {
        line.replace(line.find("charts 2 "), 9, "charts 3/1 ");
        line.replace(line.find("chart1"), 6, "chart2");
        grouped.push_back(line);
    }
    grouped.insert(grouped.end(), extension.begin(), extension.end());
    // Notes come after the chart-extension texts.
    grouped.push_back("notes 0 notes");
    EXPECT_THAT(includedBySlide(deck, "charts,groups,notes").at(0),
                ::testing::ElementsAreArray(grouped));

    // The exact reading keeps the Fallback's text box and reads no chart part.
    const host::Slide exact = readSlide(slide, "");
    EXPECT_THAT(shapeTexts(exact), ElementsAre("before", "", "", "This chart isn't available"));
    EXPECT_EQ(shapeTexts(readSlide(slide, "all")), shapeTexts(exact));
}

// Numbers the comments from 1. An empty text makes a comment that gives no line.
std::string oldComments(std::vector<std::string> texts) {
    std::string xml =
        "<p:cmLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/"
        "main\">";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        xml += "<p:cm authorId=\"0\" dt=\"2024-01-01T10:00:00\" idx=\"" + std::to_string(i + 1) +
               "\"><p:pos x=\"10\" y=\"10\"/><p:text>" + texts[i] + "</p:text></p:cm>";
    }
    return xml + "</p:cmLst>";
}

// Each paragraph becomes an `a:p` with one run per piece. In the XML the reply list is written
// before the comment's own body, yet the expected order is the comment first, then its replies.
std::string threadedComment(const std::string& text, std::vector<std::string> replies) {
    auto body = [](const std::string& paragraphs) {
        std::string xml = "<p188:txBody><a:bodyPr/><a:lstStyle/>";
        for (const auto& paragraph : paragraphsOf(paragraphs)) {
            xml += "<a:p>";
            for (const auto& piece : paragraph) {
                xml += "<a:r><a:rPr lang=\"en-US\"/><a:t>" + piece.text + "</a:t></a:r>";
            }
            xml += "</a:p>";
        }
        return xml + "</p188:txBody>";
    };
    std::string xml =
        "<p188:cm id=\"{1}\" authorId=\"{A}\" created=\"2024-01-01T10:00:00\">"
        "<pc:sldMkLst xmlns:pc=\"http://schemas.microsoft.com/office/powerpoint/"
        "2013/main/command\"><pc:docMk/><pc:sldMk cId=\"0\" sldId=\"256\"/>"
        "</pc:sldMkLst>";
    if (!replies.empty()) {
        xml += "<p188:replyLst>";
        for (const auto& reply : replies) {
            xml += "<p188:reply id=\"{2}\" authorId=\"{B}\" created=\"2024-01-02T10:00:00\">" +
                   body(reply) + "</p188:reply>";
        }
        xml += "</p188:replyLst>";
    }
    return xml + body(text) + "</p188:cm>";
}

// Wraps the comments in a list element that declares the namespaces their content uses.
std::string threadedComments(const std::string& comments) {
    return "<p188:cmLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:p188=\"http://schemas.microsoft.com/office/powerpoint/2018/8/main\">" +
           comments + "</p188:cmLst>";
}

// The id is unique per part name, so one slide can carry both kinds. Threaded parts use the full
// relationship type; older parts use the short "comments" type.
RelatedPart commentRelation(const std::string& name, std::string content, bool threaded) {
    return {"rIdComments" + name,
            threaded ? "http://schemas.microsoft.com/office/2018/10/relationships/comments"
                     : "comments",
            "ppt/comments/" + name, std::move(content)};
}

// The author parts hold names and sign-in identities, and no expected line contains them.
TEST(OoxmlWiderReading, CommentsGiveWhatAPersonReadsAfterTheNotes) {
    // The authors' parts hold sign-in addresses: they are in the package but never read.
    const std::string authors =
        "<p:cmAuthorLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
        "<p:cmAuthor id=\"0\" name=\"Ann\" initials=\"A\" lastIdx=\"2\" clrIdx=\"0\"/>"
        "</p:cmAuthorLst>";
    const std::string modernAuthors =
        "<p188:authorLst xmlns:p188=\"http://schemas.microsoft.com/office/powerpoint/2018/8/"
        "main\"><p188:author id=\"{A}\" name=\"Ann\" initials=\"A\" userId=\"signin@x.org\" "
        "providerId=\"AD\"/></p188:authorLst>";
    struct Case {
        const char* name;
        std::vector<RelatedPart> parts;
        std::vector<std::string> expected;
    };
    const std::string old = " [/ppt/comments/comment1.xml]";
    const std::string modern = " [/ppt/comments/modernComment_1.xml]";
    const Case cases[] = {
        {"older comment list",
         {commentRelation("comment1.xml", oldComments({"first@x.org", "", "second"}), false)},
         {"comments 0 first@x.org" + old, "comments 0 second" + old}},
        {"threaded: each comment, then its replies",
         {commentRelation(
             "modernComment_1.xml",
             threadedComments(threadedComment("ask@x.org\rtwo lines", {"reply@x.org", "again"}) +
                              threadedComment("alone", {})),
             true)},
         {"comments 0 ask@x.org\rtwo lines" + modern, "comments 0 reply@x.org" + modern,
          "comments 0 again" + modern, "comments 0 alone" + modern}},
        {"both on one slide",
         {commentRelation("comment1.xml", oldComments({"old"}), false),
          commentRelation("modernComment_1.xml", threadedComments(threadedComment("new", {})),
                          true)},
         {"comments 0 old" + old, "comments 0 new" + modern}},
    };
    // The slide carries one link, notes and the case's comment parts. The expected order is notes,
    // then comments, then links.
    for (const Case& c : cases) {
        DeckPlan deck;
        deck.slides = {SlidePlan{{textBox({{linkedRun("x", "https://x.org/")}})}}};
        deck.slides[0].notes = "notes";
        deck.slides[0].related = c.parts;
        deck.parts["ppt/commentAuthors.xml"] = authors;
        deck.parts["ppt/authors.xml"] = modernAuthors;
        std::vector<std::string> expected = {"notes 0 notes"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.push_back("links 0 https://x.org/");
        EXPECT_THAT(includedBySlide(deck, "notes,comments,links").at(0),
                    ::testing::ElementsAreArray(expected))
            << c.name;
        // With only notes asked for, the comment parts add nothing.
        EXPECT_THAT(includedBySlide(deck, "notes").at(0), ElementsAre("notes 0 notes")) << c.name;
    }
}

// Layouts, masters and comments are found through each slide's relationships while the package
// holds some that no earlier slide named, whether its content types declare them as such or as
// plain XML.
TEST(OoxmlWiderReading, MastersAndCommentsAreFoundWhereverTheirSlidesStand) {
    // The content type under which the second slide's comment part is always declared.
    const std::string declared =
        "application/vnd.openxmlformats-officedocument.presentationml.comments+xml";
    struct Case {
        const char* name;
        const char* kinds;
        std::string lastCommentType;
        bool lastHidesMaster;
    };
    const Case cases[] = {
        {"declared comments", "masters,comments", declared, false},
        {"a comment part declared as plain XML", "masters,comments", "application/xml", false},
        {"with links, every slide's relationships", "masters,comments,links", declared, false},
        {"a first slide that hides the master's shapes", "masters,comments", declared, true},
    };
    // Four slides. Only the second and fourth carry comment parts, and the master holds one text
    // box.
    for (const Case& c : cases) {
        DeckPlan deck;
        deck.masterShapes = {textBox("master@x.org")};
        deck.slides = {SlidePlan{{textBox("one")}}, SlidePlan{{textBox("two")}},
                       SlidePlan{{textBox("three")}}, SlidePlan{{textBox("four")}}};
        // The flag is applied to the first slide. When it is set, the master's text moves to the
        // second slide, which comes before that slide's comment.
        deck.slides[0].hidesMasterShapes = c.lastHidesMaster;
        RelatedPart second = commentRelation("comment2.xml", oldComments({"two@x.org"}), false);
        second.contentType = declared;
        // The fourth slide's comment part gets the case's content type. Plain XML must still be
        // found through the slide's relationship.
        RelatedPart fourth = commentRelation("comment4.xml", oldComments({"four@x.org"}), false);
        fourth.contentType = c.lastCommentType;
        deck.slides[1].related = {second};
        deck.slides[3].related = {fourth};
        std::vector<std::vector<std::string>> expected = {
            {"masters 0 master@x.org" + std::string(kMaster)},
            {"comments 0 two@x.org [/ppt/comments/comment2.xml]"},
            {},
            {"comments 0 four@x.org [/ppt/comments/comment4.xml]"}};
        if (c.lastHidesMaster) {
            expected[0].clear();
            expected[1].insert(expected[1].begin(),
                               "masters 0 master@x.org" + std::string(kMaster));
        }
        EXPECT_EQ(includedBySlide(deck, c.kinds), expected) << c.name;
    }
}

// An object frame as PowerPoint writes it: the object in a Choice that needs VML, and again with
// its preview picture in the Fallback; `legacy` as older writers keep it, the preview only in the
// slide's legacy drawing.
ShapePlan objectFrame(const std::string& relationship, bool legacy = false) {
    // The frame opening and closing are shared by both forms. `object` opens an `oleObj` whose
    // `spid` matches a shape in the legacy drawing, and each use closes it.
    const std::string frameStart =
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"Object 3\"/>"
        "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/presentationml/2006/ole\">";
    const std::string frameEnd = "</a:graphicData></a:graphic></p:graphicFrame>";
    const std::string object = "<p:oleObj spid=\"_x0000_s1026\" name=\"Worksheet\" r:id=\"" +
                               relationship + "\" progId=\"Excel.Sheet.12\"><p:embed/>";
    // The legacy form has only the object, with no markup-compatibility wrapper and no preview
    // picture in the frame.
    if (legacy) {
        return rawShape(frameStart + object + "</p:oleObj>" + frameEnd);
    }
    // The Choice holds the bare object. The Fallback repeats it with a picture whose blip names
    // relationship "rIdPreview".
    return rawShape(
        frameStart +
        "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/"
        "2006\"><mc:Choice xmlns:v=\"urn:schemas-microsoft-com:vml\" Requires=\"v\">" +
        object + "</p:oleObj></mc:Choice><mc:Fallback>" + object +
        "<p:pic><p:nvPicPr><p:cNvPr id=\"0\" name=\"\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
        "<p:blipFill><a:blip r:embed=\"rIdPreview\"/><a:stretch><a:fillRect/></a:stretch>"
        "</p:blipFill><p:spPr/></p:pic></p:oleObj></mc:Fallback></mc:AlternateContent>" +
        frameEnd);
}

// A workbook that shows A1:B2 on the slide, with a cell far outside it.
// A workbook with a cell far outside the range it shows; `range` its oleSize, none when empty.
std::string shownWorkbook(const std::string& range = "A1:B2") {
    // Shared strings are indexed from 0. The Z400 cell, in row 400, lies far outside the shown
    // range A1:B2.
    WorkbookPlan workbook;
    workbook.sharedStrings = {"Name", "cell@x.org", "outside@x.org"};
    // Each cell lists reference, type and value. Type "s" makes the value an index into the shared
    // strings, while A2 has no type and holds the number 42.
    workbook.sheets = {{{1, {{"A1", "s", "0"}, {"B1", "s", "1"}}},
                        {2, {{"A2", "", "42"}}},
                        {400, {{"Z400", "s", "2"}}}}};
    workbook.oleSize = range;
    return writeWorkbook(workbook);
}

TEST(OoxmlWiderReading, ObjectsGiveTheirContentOrElseTheirPreview) {
    // The EMF preview draws its text with `extTextOutW`. The WMF preview is the one reached
    // through the legacy drawing.
    const std::string preview = EmfWriter().extTextOutW("preview@x.org", 10, 10).finish();
    const std::string legacyPreview = WmfWriter().textOut("legacy@x.org", 10, 10).finish(true);
    // Shape `_x0000_s1026` matches the object's `spid`, and its `rId1` leads through
    // `vmlRelationships` to the legacy WMF. The other shape points elsewhere.
    const std::string vml =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:"
        "office:office\"><v:shape id=\"_x0000_s1025\"><v:imagedata o:relid=\"rId9\"/></v:shape>"
        "<v:shape id=\"_x0000_s1026\"><v:imagedata o:relid=\"rId1\" o:title=\"\"/></v:shape>"
        "</xml>";
    const std::string vmlRelationships =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/image\" Target=\"../media/legacy.wmf\"/></Relationships>";
    const RelatedPart workbook{"rIdObject", "package", "ppt/embeddings/Worksheet1.xlsx",
                               shownWorkbook()};
    // A binary workbook, which is read through its preview.
    const RelatedPart binary{"rIdObject", "oleObject", "ppt/embeddings/oleObject1.bin",
                             oleStorage("not a package", "Workbook")};
    // A workbook that names no shown range, as LibreOffice saves one.
    const RelatedPart unsized{"rIdObject", "package", "ppt/embeddings/Worksheet1.xlsx",
                              shownWorkbook("")};
    const RelatedPart previewPart{"rIdPreview", "image", "ppt/media/image1.emf", preview};
    // An EMF that draws no text, so it cannot stand in for the workbook.
    const RelatedPart textlessPreview{"rIdPreview", "image", "ppt/media/image1.emf",
                                      EmfWriter().finish()};
    const RelatedPart drawing{"rIdDrawing", "vmlDrawing", "ppt/drawings/vmlDrawing1.vml", vml};
    struct Case {
        const char* name;
        ShapePlan frame;
        std::vector<RelatedPart> parts;
        std::string_view kinds;
        std::vector<std::string> expected;
    };
    const std::string xlsx = " [/ppt/embeddings/Worksheet1.xlsx]";
    // A workbook with a range gives only the cells inside that range. A workbook without a range
    // falls back to its preview, or to every cell when the preview has no text. The object is
    // skipped inside a group unless groups are asked for too.
    const Case cases[] = {
        {"a workbook: the cells of the range it shows",
         objectFrame("rIdObject"),
         {workbook, previewPart},
         "objects",
         {"objects 2 Name" + xlsx, "objects 2 cell@x.org" + xlsx, "objects 2 42" + xlsx}},
        {"a workbook naming no shown range: its preview picture, not a cell far outside",
         objectFrame("rIdObject"),
         {unsized, previewPart},
         "objects",
         {"objects 2 preview@x.org [/ppt/media/image1.emf]"}},
        {"a workbook naming no shown range, whose preview draws no text: every cell",
         objectFrame("rIdObject"),
         {unsized, textlessPreview},
         "objects",
         {"objects 2 Name" + xlsx, "objects 2 cell@x.org" + xlsx, "objects 2 42" + xlsx,
          "objects 2 outside@x.org" + xlsx}},
        {"a binary workbook: its preview picture",
         objectFrame("rIdObject"),
         {binary, previewPart},
         "objects",
         {"objects 2 preview@x.org [/ppt/media/image1.emf]"}},
        {"a preview in the legacy drawing",
         objectFrame("rIdObject", true),
         {binary, drawing},
         "objects",
         {"objects 2 legacy@x.org [/ppt/media/legacy.wmf]"}},
        {"inside a group, with groups only",
         group({objectFrame("rIdObject")}),
         {workbook, previewPart},
         "objects",
         {}},
        {"inside a group",
         group({objectFrame("rIdObject")}),
         {workbook, previewPart},
         "objects,groups",
         {"objects 2/1 Name" + xlsx, "objects 2/1 cell@x.org" + xlsx, "objects 2/1 42" + xlsx}},
        {"not asked for", objectFrame("rIdObject"), {workbook, previewPart}, "tables,charts", {}},
    };
    // The frame stands between two text boxes, so it is shape 2. The legacy drawing's
    // relationships and its WMF are added in every case, but only the legacy case reaches them.
    for (const Case& c : cases) {
        DeckPlan deck;
        deck.slides = {SlidePlan{{textBox("before"), c.frame, textBox("after")}}};
        deck.slides[0].related = c.parts;
        deck.parts["ppt/drawings/_rels/vmlDrawing1.vml.rels"] = vmlRelationships;
        deck.parts["ppt/media/legacy.wmf"] = legacyPreview;
        EXPECT_THAT(includedBySlide(deck, c.kinds).at(0), ::testing::ElementsAreArray(c.expected))
            << c.name;
        // Read with default limits, the object frame gives "" as its own text in every case.
        EXPECT_THAT(shapeTexts(readDeckBytes(writeDeck(deck)).slides.at(0)),
                    ElementsAre("before", "", "after"))
            << c.name;
    }
}

// In .pptx, WordArt is a text box whose text is warped: its text is the shape's own.
TEST(OoxmlWiderReading, WordArtIsAnOrdinaryTextFrame) {
    // A warped text body with an outer shadow. Its text is still the shape's own text.
    SlidePlan slide;
    slide.shapes = {rawShape(
        "<p:sp><p:nvSpPr><p:cNvPr id=\"4\" name=\"WordArt\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
        "<p:spPr/><p:txBody><a:bodyPr wrap=\"none\"><a:prstTxWarp prst=\"textArchUp\"><a:avLst/>"
        "</a:prstTxWarp><a:spAutoFit/></a:bodyPr><a:p><a:r><a:rPr><a:effectLst><a:outerShdw/>"
        "</a:effectLst></a:rPr><a:t>art@x.org</a:t></a:r></a:p></p:txBody></p:sp>")};
    EXPECT_THAT(shapeTexts(readSlide(slide, "")), ElementsAre("art@x.org"));
    // Asking for "wordart" adds no included text, since the text already belongs to the shape.
    EXPECT_THAT(readSlide(slide, "wordart").included, IsEmpty());
}

TEST(OoxmlWiderReading, NewKindsStayWithinTheBounds) {
    host::ReadLimits limits;
    limits.include = IncludedKinds::all();

    // A master of more shapes than a slide may have.
    limits.maxShapesPerSlide = 1'000;
    DeckPlan masters;
    masters.masterShapes.assign(1'001, textBox("m"));
    masters.slides = {SlidePlan{{textBox("one")}}};
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(masters), limits), host::ReadFailure::TooLarge,
                      "a slide layout or master has more than 1000 shapes");

    // A chart whose cache holds more categories than that is refused before it is held.
    std::string categories = "<c:strCache>";
    // 1,001 category points, one more than the bound of 1,000.
    for (int i = 0; i < 1'001; ++i) {
        categories += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>c</c:v></c:pt>";
    }
    categories += "</c:strCache>";
    DeckPlan chart;
    chart.slides = {SlidePlan{{chartFrame("rIdChart")}}};
    chart.slides[0].related = {chartRelation(
        "rIdChart", "ppt/charts/chart1.xml",
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
        "<c:chart><c:plotArea><c:barChart><c:ser><c:cat><c:strRef>" +
            categories +
            "</c:strRef></c:cat></c:ser></c:barChart></c:plotArea></c:chart>"
            "</c:chartSpace>")};
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(chart), limits), host::ReadFailure::TooLarge,
                      "a chart has more than 1000 titles, labels and data texts");
    // So is a frame that names more charts than that.
    std::string charts;
    for (int i = 0; i < 1'001; ++i) {
        charts += "<c:chart r:id=\"rIdChart\"/>";
    }
    const ShapePlan frame = rawShape(
        "<p:graphicFrame><a:graphic><a:graphicData xmlns:c=\"http://schemas.openxmlformats.org/"
        "drawingml/2006/chart\" uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">" +
        charts + "</a:graphicData></a:graphic></p:graphicFrame>");
    chart.slides[0].shapes = {frame};
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(chart), limits), host::ReadFailure::TooLarge,
                      "frames of other parts");
    // Lifts the shape bound so that only the part cap can fail the comment case.
    limits.maxShapesPerSlide = 100'000;

    // A comment part of 64 MB passes the part cap.
    const std::string comment = "<p:cm authorId=\"0\" idx=\"1\"><p:text>x@x.org</p:text></p:cm>";
    // Grows the list one comment at a time until it reaches at least 64 << 20 = 67,108,864 bytes.
    // The closing tag then puts it over 64 MB. The reserve avoids reallocating on each append.
    std::string huge =
        "<p:cmLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/"
        "main\">";
    huge.reserve((64u << 20) + 100);
    while (huge.size() < (64u << 20)) {
        huge += comment;
    }
    huge += "</p:cmLst>";
    DeckPlan comments;
    comments.slides = {SlidePlan{{textBox("one")}}};
    comments.slides[0].related = {commentRelation("comment1.xml", std::move(huge), false)};
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(comments), limits), host::ReadFailure::TooLarge,
                      "64 MB");
    // Without comments asked for, the part is never read.
    limits.include.remove(IncludedKind::Comment);
    EXPECT_THAT(shapeTexts(readDeckBytes(writeDeck(comments), limits).slides.at(0)),
                ElementsAre("one"));
}

// Reads the named fixture whole, in binary, from the fixtures folder under the source directory.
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
    // The table stands as shape 2, and every one of its cells holds text, so all six cells appear.
    auto table = readDeckBytes(fixture("table.pptx"), limits);
    ASSERT_EQ(table.slides.size(), 1u);
    EXPECT_THAT(included(table.slides[0]),
                ElementsAre("tables 2 r1c1 Name", "tables 2 r1c2 Address", "tables 2 r2c1 Cell",
                            "tables 2 r2c2 cell@example.com", "tables 2 r3c1 After",
                            "tables 2 r3c2 After@Example.com"));

    // The nested group's text box has the path 2/3/1.
    auto group = readDeckBytes(fixture("group.pptx"), limits);
    ASSERT_EQ(group.slides.size(), 1u);
    EXPECT_THAT(included(group.slides[0]),
                ElementsAre("groups 2/1 Grouped box: grouped@example.com",
                            "groups 2/2 Grouped shape: Later@Example.com",
                            "groups 2/3/1 Nested group: nested@example.com"));

    auto notes = readDeckBytes(fixture("speaker-notes.pptx"), limits);
    ASSERT_EQ(notes.slides.size(), 2u);
    // The master's text box shows on every slide: it counts for the first.
    EXPECT_THAT(included(notes.slides[0]),
                ElementsAre("masters 0 On every slide, from the master: master@example.com",
                            "notes 0 Speaker only: notes@example.com and Slide-Two@example.com"));
    EXPECT_THAT(notes.slides[1].included, IsEmpty());
}

}  // namespace
}  // namespace quorvane::testing
