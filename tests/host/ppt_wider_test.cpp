// The wider reading of binary PowerPoint decks: what groups, tables and diagrams hold, the
// speaker notes and the hyperlink targets, each only when asked for, in scanning order; bounds
// on hostile nesting, member counts and shared notes pages; and the LibreOffice fixtures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/model/read_error.h"
#include "host/ppt/compound_presentation.h"
#include "host/ppt/ppt_document.h"
#include "host/ppt/ppt_table_grid.h"
#include "tests/support/paths.h"
#include "tests/support/ppt_writer.h"

namespace quorvane::testing {
namespace {

using host::IncludedKinds;
using host::Presentation;
using host::ReadError;
using host::ReadFailure;
using host::ReadLimits;
using Kind = PptShapePlan::Kind;

ReadLimits including(std::string_view kinds) {
    ReadLimits limits;
    limits.include = IncludedKinds::parse(kinds);
    return limits;
}

Presentation readFile(const Bytes& file, const ReadLimits& limits) {
    return host::readCompoundFilePresentation({file.data(), file.size()}, limits);
}

// One line per included text: kind, shape, group path, row/column, text.
std::vector<std::string> describe(const host::Slide& slide) {
    std::vector<std::string> lines;
    for (const host::IncludedText& text : slide.included) {
        std::string line =
            std::string(host::includedKindName(text.kind)) + " " + std::to_string(text.shape) + " ";
        for (const int member : text.groupPath) {
            line += "/" + std::to_string(member);
        }
        if (text.row != 0) {
            line += "r" + std::to_string(text.row) + "c" + std::to_string(text.column);
        }
        lines.push_back(line + " " + text.text);
    }
    return lines;
}

using Lines = std::vector<std::string>;

PptShapePlan diagram(std::vector<PptShapePlan> members) {
    PptShapePlan plan = PptShapePlan::group(std::move(members));
    plan.diagram = true;
    return plan;
}

TEST(PptWiderReading, GroupsAndDiagramsGiveTheirMembersAtAnyDepthWhereTheyStand) {
    PptShapePlan emptyBox = PptShapePlan::of(Kind::AutoShape);
    emptyBox.hasTextbox = false;
    PptSlidePlan slide;
    slide.shapes = {
        PptShapePlan::textBox(u"first"),
        PptShapePlan::group({PptShapePlan::textBox(u"a@example.com"), emptyBox,
                             PptShapePlan::of(Kind::Picture),
                             PptShapePlan::group({PptShapePlan::textBox(u"deep@example.com")})}),
        diagram({PptShapePlan::textBox(u"node one"),
                 PptShapePlan::group({PptShapePlan::textBox(u"node two")})}),
        PptShapePlan::textBox(u"last"),
    };
    const Bytes file = writePptFile(PptDeckPlan::of({slide}));

    const Presentation all = readFile(file, including("all"));
    EXPECT_EQ(describe(all.slides[0]),
              (Lines{"groups 2 /1 a@example.com", "groups 2 /4/1 deep@example.com",
                     "diagrams 3 /1 node one", "diagrams 3 /2/1 node two"}));
    // The top-level shapes are the same as the exact reading's.
    const Presentation exact = readFile(file, {});
    EXPECT_TRUE(exact.slides[0].included.empty());
    ASSERT_EQ(all.slides[0].shapes.size(), exact.slides[0].shapes.size());
    EXPECT_EQ(all.slides[0].shapes[1].kind, host::ShapeKind::Group);
    EXPECT_EQ(all.slides[0].shapes[2].kind, host::ShapeKind::Group);

    EXPECT_EQ(describe(readFile(file, including("groups")).slides[0]),
              (Lines{"groups 2 /1 a@example.com", "groups 2 /4/1 deep@example.com"}));
    EXPECT_EQ(describe(readFile(file, including("diagrams")).slides[0]),
              (Lines{"diagrams 3 /1 node one", "diagrams 3 /2/1 node two"}));
}

TEST(PptWiderReading, TableCellsComeRowByRowFromTheirPositions) {
    PptShapePlan table = PptShapePlan::of(Kind::Table);
    // File order is not the table's order; the border line is no cell.
    table.members = {PptShapePlan::cell(2, 1, u"Ann"),
                     PptShapePlan::cell(1, 2, u"Address"),
                     PptShapePlan::of(Kind::Line),
                     PptShapePlan::cell(1, 1, u"Name"),
                     PptShapePlan::cell(2, 2, u"ann@example.com"),
                     PptShapePlan::cell(3, 1, u"")};
    PptSlidePlan slide;
    slide.shapes = {PptShapePlan::textBox(u"above"), table,
                    PptShapePlan::of(Kind::Table)};  // one cell without a position
    const Bytes file = writePptFile(PptDeckPlan::of({slide}));

    const Presentation deck = readFile(file, including("tables"));
    EXPECT_EQ(deck.slides[0].shapes[1].kind, host::ShapeKind::GraphicFrame);
    EXPECT_EQ(describe(deck.slides[0]),
              (Lines{"tables 2 r1c1 Name", "tables 2 r1c2 Address", "tables 2 r2c1 Ann",
                     "tables 2 r2c2 ann@example.com", "tables 3 r1c1 cell"}));
    EXPECT_TRUE(readFile(file, including("groups,diagrams")).slides[0].included.empty());

    // Cells stand in one row in file order when any position is missing.
    const auto places = host::pptTableCellPlaces({host::PptCellCorner{5, 5}, std::nullopt});
    EXPECT_EQ(places[1].row, 1);
    EXPECT_EQ(places[1].column, 2);
}

TEST(PptWiderReading, NotesFollowTheShapesAndHyperlinkTargetsComeLast) {
    PptSlidePlan first;
    PptShapePlan linked = PptShapePlan::textBox(u"write to us");
    linked.textHyperlink = 1;
    PptShapePlan picture = PptShapePlan::of(Kind::Picture);
    picture.clickHyperlink = 2;
    PptShapePlan inGroup = PptShapePlan::textBox(u"grouped");
    inGroup.textHyperlink = 1;  // the same target again, on another shape
    PptShapePlan noTarget = PptShapePlan::textBox(u"to a slide");
    noTarget.textHyperlink = 3;
    first.outlineTexts = {u"Contact"};  // a placeholder's text, kept in the slide list
    first.outlineHyperlinks = {{0, 2}};
    first.shapes = {PptShapePlan::placeholder(0), linked, picture, PptShapePlan::group({inGroup}),
                    noTarget};
    first.notes = std::vector<PptShapePlan>{PptShapePlan::of(Kind::Picture),
                                            PptShapePlan::textBox(u"Ask notes@example.com"),
                                            PptShapePlan::textBox(u"")};
    PptSlidePlan second = first;
    second.shapes = {PptShapePlan::textBox(u"no links")};
    second.notes = std::vector<PptShapePlan>{PptShapePlan::textBox(u"second notes")};
    PptSlidePlan third;  // no notes page
    third.shapes = {PptShapePlan::textBox(u"plain")};

    PptDeckPlan deck = PptDeckPlan::of({first, second, third});
    deck.settings.hyperlinks = {{1, u"Mail us", u"mailto:ann%40example.com?subject=Hi"},
                                {2, u"Site", u"http://example.com/contact"},
                                {3, u"Slide 2", std::nullopt}};
    const Bytes file = writePptFile(deck);

    const Presentation all = readFile(file, including("all"));
    ASSERT_EQ(all.slides.size(), 3u);
    EXPECT_EQ(describe(all.slides[0]),
              (Lines{"groups 4 /1 grouped", "notes 0  Ask notes@example.com",
                     "links 0  http://example.com/contact", "links 0  ann@example.com",
                     "links 0  http://example.com/contact", "links 0  ann@example.com"}));
    EXPECT_EQ(describe(all.slides[1]), (Lines{"notes 0  second notes"}));
    EXPECT_TRUE(all.slides[2].included.empty());

    EXPECT_EQ(describe(readFile(file, including("notes")).slides[0]),
              (Lines{"notes 0  Ask notes@example.com"}));
    EXPECT_EQ(describe(readFile(file, including("links")).slides[0]),
              (Lines{"links 0  http://example.com/contact", "links 0  ann@example.com",
                     "links 0  http://example.com/contact", "links 0  ann@example.com"}));
}

ReadFailure failureOf(const Bytes& file, const ReadLimits& limits) {
    try {
        readFile(file, limits);
    } catch (const ReadError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "the file was read";
    return ReadFailure::CannotOpen;
}

TEST(PptWiderReading, HostileNestingMemberCountsAndSharedNotesStayBounded) {
    // Groups nested two hundred deep: the exact reading sees one group, the wider one refuses.
    PptShapePlan nested = PptShapePlan::textBox(u"bottom");
    for (int depth = 0; depth < 200; ++depth) {
        nested = PptShapePlan::group({nested});
    }
    PptSlidePlan deep;
    deep.shapes = {nested};
    const Bytes deepFile = writePptFile(PptDeckPlan::of({deep}));
    EXPECT_EQ(readFile(deepFile, {}).slides[0].shapes.size(), 1u);
    EXPECT_EQ(failureOf(deepFile, including("groups")), ReadFailure::TooLarge);

    // Members of groups and tables count against the shapes a slide may have.
    PptSlidePlan crowded;
    crowded.shapes = {
        PptShapePlan::group(std::vector<PptShapePlan>(30, PptShapePlan::textBox(u"x"))),
        PptShapePlan::textBox(u"y")};
    const Bytes crowdedFile = writePptFile(PptDeckPlan::of({crowded}));
    ReadLimits few = including("links");
    few.maxShapesPerSlide = 20;
    EXPECT_EQ(failureOf(crowdedFile, few), ReadFailure::TooLarge);
    few.include = {};
    EXPECT_EQ(readFile(crowdedFile, few).slides[0].shapes.size(), 2u);

    // Thousands of slides naming one large notes page: each reading of it is paid for.
    PptSlidePlan slide;
    const std::vector<PptShapePlan> notes{PptShapePlan::textBox(std::u16string(100'000, u'n'))};
    PptStreamBuilder stream;
    std::map<std::uint32_t, std::uint32_t> offsets;
    std::vector<std::pair<std::uint32_t, const PptSlidePlan*>> listed;
    constexpr std::uint32_t kSlides = 2000;
    constexpr std::uint32_t kNotesPersistId = kSlides + 2;
    for (std::uint32_t id = 2; id < kSlides + 2; ++id) {
        listed.emplace_back(id, &slide);
    }
    offsets[1] = stream.append(pptDocumentContainer(listed, {}, {{kNotesPersistId, 0x100}}));
    for (std::uint32_t id = 2; id < kSlides + 2; ++id) {
        offsets[id] = stream.append(pptSlideContainer(slide, 0x100));
    }
    offsets[kNotesPersistId] = stream.append(pptNotesContainer(notes));
    const std::uint32_t edit = stream.appendEdit(offsets, PptEditPlan{});
    const Bytes bombFile = packPptFile(pptCurrentUserStream(edit), stream.bytes());
    EXPECT_EQ(readFile(bombFile, {}).slides.size(), kSlides);
    ReadLimits bounded = including("notes");
    bounded.maxTotalBytes = 64u << 20;
    EXPECT_EQ(failureOf(bombFile, bounded), ReadFailure::TooLarge);
}

TEST(PptWiderReading, IncludedTextCountsTowardsTheTextLimit) {
    PptSlidePlan slide;
    slide.shapes = {PptShapePlan::textBox(std::u16string(600, u's'))};
    slide.notes = std::vector<PptShapePlan>{PptShapePlan::textBox(std::u16string(600, u'n'))};
    const Bytes file = writePptFile(PptDeckPlan::of({slide, slide}));
    ReadLimits limits;
    limits.maxTextBytes = 2000;
    EXPECT_EQ(readFile(file, limits).slides.size(), 2u);
    limits.include = IncludedKinds::parse("notes");
    EXPECT_EQ(failureOf(file, limits), ReadFailure::TooLarge);
    limits.include = {};
    limits.maxTextBytes = 1000;
    EXPECT_EQ(failureOf(file, limits), ReadFailure::TooLarge);
}

Bytes fixture(const std::string& name) {
    const auto path =
        std::filesystem::path(sourceDir()) / "tests/fixtures/libreoffice" / (name + ".ppt");
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    Bytes bytes;
    for (const char c : chars) {
        bytes.push_back(std::byte(static_cast<unsigned char>(c)));
    }
    return bytes;
}

TEST(PptWiderReading, LibreOfficeDecksGiveTheirTablesGroupsNotesAndLinks) {
    const ReadLimits all = including("all");
    // LibreOffice writes a table as a group marked as a table, its cells placed in a grid.
    EXPECT_EQ(describe(readFile(fixture("table"), all).slides[0]),
              (Lines{"tables 2 r1c1 Name", "tables 2 r1c2 Address", "tables 2 r2c1 Cell",
                     "tables 2 r2c2 cell@example.com", "tables 2 r3c1 After",
                     "tables 2 r3c2 After@Example.com"}));
    EXPECT_EQ(describe(readFile(fixture("group"), all).slides[0]),
              (Lines{"groups 2 /1 Grouped box: grouped@example.com",
                     "groups 2 /2 Grouped shape: Later@Example.com",
                     "groups 2 /3/1 Nested group: nested@example.com"}));
    const Presentation notes = readFile(fixture("speaker-notes"), all);
    ASSERT_EQ(notes.slides.size(), 2u);
    EXPECT_EQ(describe(notes.slides[0]),
              (Lines{"notes 0  Speaker only: notes@example.com and Slide-Two@example.com"}));
    EXPECT_TRUE(notes.slides[1].included.empty());
    // Its hyperlinks over text: both mailto targets, whatever the linked text says.
    EXPECT_EQ(describe(readFile(fixture("fields"), all).slides[0]),
              (Lines{"links 0  linked@example.com", "links 0  target-only@example.com"}));
}

}  // namespace
}  // namespace quorvane::testing
