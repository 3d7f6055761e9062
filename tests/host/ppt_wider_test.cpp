// The wider reading of binary PowerPoint decks: what groups, tables and diagrams hold, the
// speaker notes, the hyperlink targets, the masters' shapes, review comments, legacy WordArt
// and embedded objects (their content, or their preview's text), each only when asked for, in
// scanning order; bounds on hostile nesting, member counts, shared notes pages, crowded
// masters and nested objects; and the LibreOffice fixtures.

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
#include "tests/support/metafile_writer.h"
#include "tests/support/object_writer.h"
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

// Starts from the default limits and only replaces the included kinds, so every other cap keeps
// its default unless a test changes it afterwards.
ReadLimits including(std::string_view kinds) {
    ReadLimits limits;
    limits.include = IncludedKinds::parse(kinds);
    return limits;
}

// Reads the whole buffer as a compound file; a failed read throws ReadError, which failureOf
// relies on.
Presentation readFile(const Bytes& file, const ReadLimits& limits) {
    return host::readCompoundFilePresentation({file.data(), file.size()}, limits);
}

// One line per included text: kind, shape, group path, row/column, text.
std::vector<std::string> describe(const host::Slide& slide) {
    std::vector<std::string> lines;
    for (const host::IncludedText& text : slide.included) {
        std::string line =
            std::string(host::includedKindName(text.kind)) + " " + std::to_string(text.shape) + " ";
        // Each group path entry prints as "/n", so member 1 inside member 4 of a group prints
        // "/4/1"; top-level texts print nothing here, which leaves two spaces in the expected
        // lines.
        for (const int member : text.groupPath) {
            line += "/" + std::to_string(member);
        }
        // Row 0 means the text has no table position, so only table cells print "rNcM".
        if (text.row != 0) {
            line += "r" + std::to_string(text.row) + "c" + std::to_string(text.column);
        }
        // A source label, such as the master a text came from, is added in brackets only when one
        // is set.
        lines.push_back(line + " " + text.text +
                        (text.source.empty() ? "" : " [" + text.source + "]"));
    }
    return lines;
}

using Lines = std::vector<std::string>;

// Marks an ordinary group as a diagram, so the reader reports its members under the diagrams kind
// instead of groups.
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
    // Shapes are numbered from 1, so the group is shape 2 and the diagram shape 3. Inside the
    // group the empty box (member 2) and the picture (member 3) give no text, and the nested group
    // is member 4.
    const Bytes file = writePptFile(PptDeckPlan::of({slide}));

    const Presentation all = readFile(file, including("all"));
    EXPECT_EQ(describe(all.slides[0]),
              (Lines{"groups 2 /1 a@example.com", "groups 2 /4/1 deep@example.com",
                     "diagrams 3 /1 node one", "diagrams 3 /2/1 node two"}));
    // The top-level shapes are the same as the exact reading's.
    const Presentation exact = readFile(file, {});
    // With no kinds included, nothing is added to included, and the top-level text boxes never
    // appear there under any setting.
    EXPECT_TRUE(exact.slides[0].included.empty());
    // Asking for more kinds only adds included texts; the slide's own shape list stays the same.
    ASSERT_EQ(all.slides[0].shapes.size(), exact.slides[0].shapes.size());
    EXPECT_EQ(all.slides[0].shapes[1].kind, host::ShapeKind::Group);
    EXPECT_EQ(all.slides[0].shapes[2].kind, host::ShapeKind::Group);

    // Each kind filters on its own: groups leave out the diagram's members, and diagrams leave out
    // the plain group's.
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
    // The table is shape 2. Its cells come out sorted by row and then column, not in file order.
    // The line member is skipped, and the empty cell at row 3 gives no line.
    const Bytes file = writePptFile(PptDeckPlan::of({slide}));

    const Presentation deck = readFile(file, including("tables"));
    // Among the slide's own shapes, a table is reported as a graphic frame.
    EXPECT_EQ(deck.slides[0].shapes[1].kind, host::ShapeKind::GraphicFrame);
    EXPECT_EQ(describe(deck.slides[0]),
              (Lines{"tables 2 r1c1 Name", "tables 2 r1c2 Address", "tables 2 r2c1 Ann",
                     "tables 2 r2c2 ann@example.com", "tables 3 r1c1 cell"}));
    // Table cells appear only when tables are asked for, never under groups or diagrams.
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

    // Hyperlink 1 is a mailto target with an escaped address and a query, 2 is a web address, and
    // 3 has no target.
    PptDeckPlan deck = PptDeckPlan::of({first, second, third});
    deck.settings.hyperlinks = {{1, u"Mail us", u"mailto:ann%40example.com?subject=Hi"},
                                {2, u"Site", u"http://example.com/contact"},
                                {3, u"Slide 2", std::nullopt}};
    const Bytes file = writePptFile(deck);

    // Links follow the shapes in shape order, and a repeated target is given again. The
    // placeholder's outline link comes first, then the text link, the picture's click link and the
    // grouped member's link. The mailto target appears as its decoded address without the query.
    // Target 3 gives nothing, and neither do the picture and the empty box in the notes.
    const Presentation all = readFile(file, including("all"));
    ASSERT_EQ(all.slides.size(), 3u);
    EXPECT_EQ(describe(all.slides[0]),
              (Lines{"groups 4 /1 grouped", "notes 0  Ask notes@example.com",
                     "links 0  http://example.com/contact", "links 0  ann@example.com",
                     "links 0  http://example.com/contact", "links 0  ann@example.com"}));
    // The second slide copies the first slide's outline data, but its only shape carries no link,
    // so it gives just its notes. The third slide has no notes page and gives nothing.
    EXPECT_EQ(describe(all.slides[1]), (Lines{"notes 0  second notes"}));
    EXPECT_TRUE(all.slides[2].included.empty());

    EXPECT_EQ(describe(readFile(file, including("notes")).slides[0]),
              (Lines{"notes 0  Ask notes@example.com"}));
    EXPECT_EQ(describe(readFile(file, including("links")).slides[0]),
              (Lines{"links 0  http://example.com/contact", "links 0  ann@example.com",
                     "links 0  http://example.com/contact", "links 0  ann@example.com"}));
}

// Returns the kind of the ReadError thrown for the file; a read that completes without throwing is
// recorded as a test failure.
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
    // The exact reading counts only top-level shapes, so the 200 nested groups show up as one
    // shape and no depth limit is reached.
    EXPECT_EQ(readFile(deepFile, {}).slides[0].shapes.size(), 1u);
    EXPECT_EQ(failureOf(deepFile, including("groups")), ReadFailure::TooLarge);

    // Members of groups and tables count against the shapes a slide may have.
    PptSlidePlan crowded;
    crowded.shapes = {
        PptShapePlan::group(std::vector<PptShapePlan>(30, PptShapePlan::textBox(u"x"))),
        PptShapePlan::textBox(u"y")};
    // The group holds 30 members, so the slide has 31 shapes once members are counted.
    const Bytes crowdedFile = writePptFile(PptDeckPlan::of({crowded}));
    ReadLimits few = including("links");
    few.maxShapesPerSlide = 20;
    // Any included kind, even links, walks into members, so 31 shapes pass the cap of 20 and the
    // read fails. With nothing included, only the 2 top-level shapes count and the read succeeds.
    EXPECT_EQ(failureOf(crowdedFile, few), ReadFailure::TooLarge);
    few.include = {};
    EXPECT_EQ(readFile(crowdedFile, few).slides[0].shapes.size(), 2u);

    // Thousands of slides naming one large notes page: each reading of it is paid for.
    PptSlidePlan slide;
    const std::vector<PptShapePlan> notes{PptShapePlan::textBox(std::u16string(100'000, u'n'))};
    PptStreamBuilder stream;
    std::map<std::uint32_t, std::uint32_t> offsets;
    std::vector<std::pair<std::uint32_t, const PptSlidePlan*>> listed;
    // Persist id 1 is the document, ids 2 to 2001 are the slides, and id 2002 is the one notes
    // page that the document container lists under 0x100.
    constexpr std::uint32_t kSlides = 2000;
    constexpr std::uint32_t kNotesPersistId = kSlides + 2;
    for (std::uint32_t id = 2; id < kSlides + 2; ++id) {
        listed.emplace_back(id, &slide);
    }
    offsets[1] = stream.append(pptDocumentContainer(listed, {}, {{kNotesPersistId, 0x100}}));
    for (std::uint32_t id = 2; id < kSlides + 2; ++id) {
        // Every slide container is written with the same 0x100 reference, so all 2000 slides name
        // the same notes page.
        offsets[id] = stream.append(pptSlideContainer(slide, 0x100));
    }
    offsets[kNotesPersistId] = stream.append(pptNotesContainer(notes));
    // The offsets map each persist id to where its container starts in the stream, and the edit
    // record built from them is what the current-user stream points at.
    const std::uint32_t edit = stream.appendEdit(offsets, PptEditPlan{});
    const Bytes bombFile = packPptFile(pptCurrentUserStream(edit), stream.bytes());
    // The exact reading never opens notes, so all 2000 slides are read.
    EXPECT_EQ(readFile(bombFile, {}).slides.size(), kSlides);
    ReadLimits bounded = including("notes");
    // The notes text is 100,000 UTF-16 units, at least 100,000 bytes per reading. Since each of
    // the 2000 readings is counted, the total passes 64 MiB (67,108,864 bytes).
    bounded.maxTotalBytes = 64u << 20;
    EXPECT_EQ(failureOf(bombFile, bounded), ReadFailure::TooLarge);
}

TEST(PptWiderReading, IncludedTextCountsTowardsTheTextLimit) {
    PptSlidePlan slide;
    slide.shapes = {PptShapePlan::textBox(std::u16string(600, u's'))};
    slide.notes = std::vector<PptShapePlan>{PptShapePlan::textBox(std::u16string(600, u'n'))};
    // Each slide holds 600 ASCII characters of its own and 600 in its notes, so the two slides
    // hold 1200 bytes of their own text and 2400 with the notes.
    const Bytes file = writePptFile(PptDeckPlan::of({slide, slide}));
    ReadLimits limits;
    limits.maxTextBytes = 2000;
    // 1200 bytes fit under 2000. Including notes raises the total to 2400 and fails, and a cap of
    // 1000 fails on the slides' own text alone.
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
    // The file is opened in binary so no byte is changed; if it cannot be opened, the result is an
    // empty buffer.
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
    // The master's text box is reported with the first slide, before that slide's notes, and is
    // not repeated for the second slide.
    const Presentation notes = readFile(fixture("speaker-notes"), all);
    ASSERT_EQ(notes.slides.size(), 2u);
    // The text box on its master comes with the first slide, before the notes, and once.
    EXPECT_EQ(describe(notes.slides[0]),
              (Lines{"masters 0  On every slide, from the master: master@example.com [main master]",
                     "notes 0  Speaker only: notes@example.com and Slide-Two@example.com"}));
    EXPECT_TRUE(notes.slides[1].included.empty());
    // Its hyperlinks over text: both mailto targets, whatever the linked text says.
    EXPECT_EQ(describe(readFile(fixture("fields"), all).slides[0]),
              (Lines{"links 0  linked@example.com", "links 0  target-only@example.com"}));
}

PptSlidePlan slideWith(std::vector<PptShapePlan> shapes) {
    PptSlidePlan slide;
    slide.shapes = std::move(shapes);
    return slide;
}

// A deck whose main master holds a text box, a prompt (a placeholder) and a group, and whose
// title master holds a text box.
PptDeckPlan deckWithMasters(std::vector<PptSlidePlan> slides) {
    // The marked placeholder on the master never shows up in any expected line, while the master's
    // plain text box and its group's member do.
    PptShapePlan prompt = PptShapePlan::textBox(u"Click to edit prompt@example.com");
    prompt.markedPlaceholder = true;
    PptDeckPlan deck = PptDeckPlan::of(std::move(slides));
    deck.settings.mainMaster =
        PptMasterPlan{{PptShapePlan::textBox(u"main@example.com"), prompt,
                       PptShapePlan::group({PptShapePlan::textBox(u"grouped@example.com")})},
                      true};
    deck.settings.titleMaster = PptMasterPlan{{PptShapePlan::textBox(u"title@example.com")}, true};
    return deck;
}

TEST(PptWiderReading, MastersGiveTheirOwnShapesOnceForTheFirstSlideShowingThem) {
    const PptSlidePlan plain = slideWith({PptShapePlan::textBox(u"own")});
    PptSlidePlan title = plain;
    title.titleSlide = true;
    PptSlidePlan hiding = plain;
    hiding.followsMasterObjects = false;
    // Each case gives a deck, the kinds to include, and the expected included lines for each slide
    // in order.
    struct Case {
        const char* name;
        PptDeckPlan deck;
        const char* kinds;
        std::vector<Lines> slides;
    };
    PptDeckPlan titleAlone = deckWithMasters({title});
    // Turning off main-master objects on the title master leaves only the title master's own text
    // box.
    titleAlone.settings.titleMaster->followsMasterObjects = false;
    const std::vector<Case> cases{
        {"a slide shows the main master; the next one does not again",
         deckWithMasters({plain, plain}),
         "masters",
         {{"masters 0  main@example.com [main master]"}, {}}},
        {"with groups, the master's groups too",
         deckWithMasters({plain}),
         "masters,groups",
         {{"masters 0  main@example.com [main master]",
           "groups 0 /1 grouped@example.com [main master]"}}},
        {"a title slide shows the main master, then the title master",
         deckWithMasters({title}),
         "masters",
         {{"masters 0  main@example.com [main master]",
           "masters 0  title@example.com [title master]"}}},
        {"a title master that hides the main master's objects",
         titleAlone,
         "masters",
         {{"masters 0  title@example.com [title master]"}}},
        {"a slide that hides its master's objects leaves them to the next",
         deckWithMasters({hiding, plain}),
         "masters",
         {{}, {"masters 0  main@example.com [main master]"}}},
        {"without masters asked for, none", deckWithMasters({plain}), "groups,notes", {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A master's text is reported with the first slide that shows it and not again. A slide
        // that hides master objects passes them on to the next slide that shows them. Master texts
        // carry shape number 0 and their source in brackets.
        const Presentation deck = readFile(writePptFile(c.deck), including(c.kinds));
        ASSERT_EQ(deck.slides.size(), c.slides.size());
        for (std::size_t i = 0; i < c.slides.size(); ++i) {
            EXPECT_EQ(describe(deck.slides[i]), c.slides[i]) << "slide " << i + 1;
            // Master texts are only added as included texts, so each slide still has just its own
            // single shape.
            EXPECT_EQ(deck.slides[i].shapes.size(), 1u)
                << "the slide's own shapes stay as they are";
        }
    }
}

TEST(PptWiderReading, CommentsGiveTheirTextNeverTheirAuthorsAfterMastersAndNotes) {
    PptShapePlan linked = PptShapePlan::textBox(u"link");
    linked.textHyperlink = 1;
    PptSlidePlan slide = slideWith({linked});
    slide.notes = std::vector<PptShapePlan>{PptShapePlan::textBox(u"notes@example.com")};
    // Each comment holds an author, initials and text. Only the text is reported, and the empty
    // comment gives nothing.
    slide.comments = {{u"signin@corp.example", u"si@corp.example", u"Ask ann@example.com"},
                      {u"Bob", u"B", u""},
                      {u"Bob", u"B", u"Reply: bob@example.com"}};
    PptDeckPlan deck = deckWithMasters({slide});
    deck.settings.hyperlinks = {{1, u"Mail", u"mailto:link@example.com"}};
    const Bytes file = writePptFile(deck);
    // The order is the master's texts, the master's group members, the notes, the comments in file
    // order, and the hyperlink targets last.
    EXPECT_EQ(describe(readFile(file, including("all")).slides[0]),
              (Lines{"masters 0  main@example.com [main master]",
                     "groups 0 /1 grouped@example.com [main master]", "notes 0  notes@example.com",
                     "comments 0  Ask ann@example.com", "comments 0  Reply: bob@example.com",
                     "links 0  link@example.com"}));
    EXPECT_EQ(describe(readFile(file, including("comments")).slides[0]),
              (Lines{"comments 0  Ask ann@example.com", "comments 0  Reply: bob@example.com"}));
    // With no kinds included, none of these appear.
    EXPECT_TRUE(readFile(file, {}).slides[0].included.empty());
}

TEST(PptWiderReading, WordArtTextComesAtThePlaceOfItsShape) {
    PptShapePlan art = PptShapePlan::of(Kind::AutoShape);
    art.hasTextbox = false;
    art.wordArt = u"art@example.com";
    PptShapePlan framed = PptShapePlan::textBox(u"frame");
    framed.wordArt = u"framed-art@example.com";
    PptSlidePlan slide =
        slideWith({PptShapePlan::textBox(u"first"), art, PptShapePlan::group({framed})});
    const Bytes file = writePptFile(PptDeckPlan::of({slide}));
    // The WordArt shape has no text box, so only its WordArt text is reported, at shape 2. The
    // framed shape sits inside a group, so it is reached only when groups are included.
    EXPECT_EQ(describe(readFile(file, including("wordart")).slides[0]),
              (Lines{"wordart 2  art@example.com"}));
    // Inside the group, the member's box text comes before its WordArt text, and both carry the
    // group path /1.
    EXPECT_EQ(describe(readFile(file, including("wordart,groups")).slides[0]),
              (Lines{"wordart 2  art@example.com", "groups 3 /1 frame",
                     "wordart 3 /1 framed-art@example.com"}));
    // Without wordart, only the grouped box's own text is reported.
    EXPECT_TRUE(readFile(file, including("groups,tables,notes")).slides[0].included.size() == 1);
}

// A one-slide deck showing an object shape for object 1 with preview picture 1 (when given).
PptDeckPlan deckWithObject(std::optional<PptObjectPlan> object,
                           std::optional<PptPicturePlan> preview) {
    // The object shape follows one text box, so it is shape 2. It points at object 1, and at
    // picture 1 only when a preview is given.
    PptShapePlan shape = PptShapePlan::of(Kind::OleObject);
    shape.objectId = 1;
    if (preview) {
        shape.pictureIndex = 1;
    }
    PptDeckPlan deck = PptDeckPlan::of({slideWith({PptShapePlan::textBox(u"before"), shape})});
    // With no object, the deck's object list stays empty, so the shape names an object that is not
    // in it.
    if (object) {
        deck.settings.objects.push_back(*object);
    }
    if (preview) {
        deck.settings.pictures.push_back(*preview);
    }
    return deck;
}

Bytes bytesOf(const std::string& text) {
    Bytes bytes(text.size());
    // Copies each char as one unchanged byte, so the storage images built as strings become file
    // bytes.
    std::transform(text.begin(), text.end(), bytes.begin(),
                   [](char c) { return std::byte(static_cast<unsigned char>(c)); });
    return bytes;
}

TEST(PptWiderReading, ObjectsGiveTheirContentOrElseTheirPreviewsText) {
    const Bytes innerDeck =
        writePptFile(PptDeckPlan::of({slideWith({PptShapePlan::textBox(u"inner@example.com")})}));
    const Bytes workbook = bytesOf(oleStorage("binary workbook", "Workbook"));
    const PptPicturePlan wmf{false, WmfWriter().textOut("wmf@example.com", 10, 10).finish(), true};
    const PptPicturePlan emf{true, EmfWriter().extTextOutW("emf@example.com", 10, 10).finish(),
                             false};
    // A workbook package that names no shown range: every cell of its sheet, even one far
    // outside what the object shows.
    WorkbookPlan unsized;
    unsized.sharedStrings = {"cell@example.com", "far-away@example.com"};
    unsized.sheets = {{{1, {{"A1", "s", "0"}}}, {400, {{"Z400", "s", "1"}}}}};
    const Bytes package = bytesOf(oleStorage(writeWorkbook(unsized), "Package"));
    struct Case {
        const char* name;
        PptDeckPlan deck;
        Lines texts;
    };
    // Readable content wins over the preview, except for a workbook package that names no shown
    // range: there the preview is used if present, and otherwise every cell of the sheet. Content
    // the reader cannot read falls back to the preview, WMF or EMF. An object missing from the
    // list is labelled generically, and with neither content nor preview nothing is reported.
    const std::vector<Case> cases{
        {"a presentation, compressed, read by this reader",
         deckWithObject(PptObjectPlan{1, u"PowerPoint.Show.8", innerDeck, true}, wmf),
         {"objects 2  inner@example.com [embedded PowerPoint.Show.8]"}},
        {"a presentation kept as it is",
         deckWithObject(PptObjectPlan{1, u"PowerPoint.Show.8", innerDeck, false}, std::nullopt),
         {"objects 2  inner@example.com [embedded PowerPoint.Show.8]"}},
        {"a workbook naming no shown range: its preview",
         deckWithObject(PptObjectPlan{1, u"Excel.Sheet.12", package, true}, wmf),
         {"objects 2  wmf@example.com [preview of embedded Excel.Sheet.12]"}},
        {"a workbook naming no shown range, without a preview: every cell",
         deckWithObject(PptObjectPlan{1, u"Excel.Sheet.12", package, true}, std::nullopt),
         {"objects 2  cell@example.com [embedded Excel.Sheet.12]",
          "objects 2  far-away@example.com [embedded Excel.Sheet.12]"}},
        {"a binary workbook: its WMF preview",
         deckWithObject(PptObjectPlan{1, u"Excel.Sheet.8", workbook, true}, wmf),
         {"objects 2  wmf@example.com [preview of embedded Excel.Sheet.8]"}},
        {"a chart of another program: its EMF preview, stored unpacked",
         deckWithObject(PptObjectPlan{1, u"MSGraph.Chart.8", workbook, false}, emf),
         {"objects 2  emf@example.com [preview of embedded MSGraph.Chart.8]"}},
        {"an object missing from the list: its preview",
         deckWithObject(std::nullopt, wmf),
         {"objects 2  wmf@example.com [preview of embedded object]"}},
        {"nothing readable and no preview",
         deckWithObject(PptObjectPlan{1, u"Excel.Sheet.8", workbook, true}, std::nullopt),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = writePptFile(c.deck);
        // Object texts appear only under the objects kind, so the other kinds below give nothing
        // for these decks.
        EXPECT_EQ(describe(readFile(file, including("objects")).slides[0]), c.texts);
        EXPECT_TRUE(
            readFile(file, including("tables,groups,notes,links")).slides[0].included.empty());
    }
}

TEST(PptWiderReading, ObjectsBeyondTheCapsOrNestedDeepStayBounded) {
    // An object larger than a part may be is not held: its preview stands for it.
    const Bytes innerDeck =
        writePptFile(PptDeckPlan::of({slideWith({PptShapePlan::textBox(u"inner@example.com")})}));
    const PptPicturePlan wmf{false, WmfWriter().textOut("wmf@example.com", 10, 10).finish(), true};
    const Bytes large =
        writePptFile(deckWithObject(PptObjectPlan{1, u"PowerPoint.Show.8", innerDeck, false}, wmf));
    ReadLimits small = including("objects");
    // The cap is one byte short of the uncompressed inner deck, so the object is not held and its
    // WMF preview is read instead.
    small.maxPartBytes = innerDeck.size() - 1;
    EXPECT_EQ(describe(readFile(large, small).slides[0]),
              (Lines{"objects 2  wmf@example.com [preview of embedded PowerPoint.Show.8]"}));

    // A chain of presentations nested fifty deep: the one on the slide is read as the exact
    // reading reads a file, so nothing below it is.
    Bytes nested = innerDeck;
    // Each level's deck embeds the previous one and labels its own text box with the level number
    // modulo 10.
    for (int level = 0; level < 50; ++level) {
        PptDeckPlan deck =
            deckWithObject(PptObjectPlan{1, u"PowerPoint.Show.8", nested, true}, std::nullopt);
        deck.slides[0].shapes[0] =
            PptShapePlan::textBox(u"level" + std::u16string(1, char16_t(u'0' + level % 10)));
        nested = writePptFile(deck);
    }
    // The outermost deck is level 49, labelled level9 on its own slide, so it gives no included
    // text. Its object is the level 48 deck, read like an exact reading, so only that deck's box,
    // level8, is reported and nothing deeper.
    EXPECT_EQ(describe(readFile(nested, including("objects")).slides[0]),
              (Lines{"objects 2  level8 [embedded PowerPoint.Show.8]"}));

    // A master with more shapes than a slide may have is refused, saying so.
    PptDeckPlan crowded = PptDeckPlan::of({PptSlidePlan()});
    crowded.settings.mainMaster =
        PptMasterPlan{std::vector<PptShapePlan>(100'001, PptShapePlan::textBox(u"m")), true};
    const Bytes crowdedFile = writePptFile(crowded);
    EXPECT_EQ(readFile(crowdedFile, {}).slides.size(), 1u);
    try {
        readFile(crowdedFile, including("masters"));
        ADD_FAILURE() << "the master was read";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::TooLarge);
        EXPECT_STREQ(error.what(),
                     "The file is too large to read safely: a master has more "
                     "shapes than the reader allows.");
    }
}

}  // namespace
}  // namespace quorvane::testing
