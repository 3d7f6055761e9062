// The wider reading of OpenDocument presentations: table cells, group members, notes and links,
// each only when asked for, at their places, and within the caps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "host/reader/presentation_reader.h"
#include "tests/support/odp_writer.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

using host::IncludedKind;
using host::IncludedKinds;
using host::ReadFailure;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Wraps the string's bytes as a read-only byte span, so the writer's output goes to the reader as
// it is, under the given limits.
host::Presentation readBytes(const std::string& bytes, const host::ReadLimits& limits) {
    return host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())),
                                       limits);
}

// An empty list leaves include default-constructed, which gives the exact reading with nothing
// wider. Otherwise the comma list is parsed, so "groups,tables" asks for group members and table
// cells.
host::ReadLimits including(std::string_view kinds) {
    host::ReadLimits limits;
    limits.include = kinds.empty() ? IncludedKinds{} : IncludedKinds::parse(kinds);
    return limits;
}

// Each included text as "kind shape path row,column: text", CR and line breaks made visible.
std::vector<std::string> described(const host::Slide& slide) {
    // One line per included text, in the order the reader stored them in slide.included.
    std::vector<std::string> result;
    for (const host::IncludedText& included : slide.included) {
        // The shape number comes first. The reader numbers top-level shapes from 1, so the second
        // shape on a slide prints as 2.
        std::string line = std::string(host::includedKindName(included.kind)) + " " +
                           std::to_string(included.shape);
        // Each group level appends "/member". Member 3 of shape 2's group, holding member 2,
        // prints as "2/3/2".
        for (int member : included.groupPath) {
            line += "/" + std::to_string(member);
        }
        // Only table entries carry a position. Every other kind goes straight to ": " and its
        // text.
        if (included.kind == IncludedKind::Table) {
            line += " " + std::to_string(included.row) + "," + std::to_string(included.column);
        }
        line += ": ";
        // Paragraph breaks arrive as CR. They print as "|" so that a two-paragraph text fits on
        // one line: "first\rsecond" becomes "first|second".
        for (char c : included.text) {
            line += c == '\r' ? std::string("|") : std::string(1, c);
        }
        result.push_back(line);
    }
    return result;
}

// Builds a one-page deck, writes it as OpenDocument bytes and reads it back with the given kinds.
// at(0) throws if the reader produced no slide.
std::vector<std::string> describedPage(const OdpPage& page, std::string_view kinds) {
    OdpDeck deck;
    deck.pages.push_back(page);
    const host::Presentation presentation = readBytes(writeOdp(deck), including(kinds));
    return described(presentation.slides.at(0));
}

std::string paragraph(std::string_view text) {
    return odpParagraphs(text);
}

TEST(OdpWiderReading, TableCellsRowByRowWithCoveredAndRepeatedPositions) {
    const std::string table =
        "<draw:frame><table:table><table:table-column table:number-columns-repeated=\"3\"/>"
        "<table:table-header-rows><table:table-row>"
        "<table:table-cell><text:p>Name</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-spanned=\"2\"><text:p>Mail</text:p>"
        "<text:p>two@example.com</text:p></table:table-cell>"
        "<table:covered-table-cell><text:p>hidden</text:p></table:covered-table-cell>"
        "</table:table-row></table:table-header-rows>"
        "<table:table-row table:number-rows-repeated=\"2\">"
        "<table:table-cell table:number-columns-repeated=\"2\"/>"
        "<table:table-cell><text:p>third@example.com</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-rows><table:table-row><table:table-cell/>"
        "<table:table-cell><text:list><text:list-item><text:p>listed</text:p></text:list-item>"
        "</text:list></table:table-cell></table:table-row></table:table-rows>"
        "</table:table></draw:frame>";
    // Shape 1 is a text frame, shape 2 the hand-written table and shape 3 a table written by the
    // helper. Their numbers appear in the expectations below.
    const OdpPage page{
        {odpTextFrame(paragraph("before")), table, odpTableFrame({{"a", ""}, {"", "d"}})}};

    // Header row 1 gives "Name" at 1,1, and the spanned cell's two paragraphs at 1,2. The covered
    // cell's "hidden" is not read. The next row repeats twice: its first cell repeats over columns
    // 1 and 2, so the text sits at 2,3 and is reported once. The repeat still moves the next row
    // to 4, where the list item's text sits at 4,2. Empty cells of shape 3 give nothing.
    EXPECT_THAT(describedPage(page, "tables"),
                ElementsAre("tables 2 1,1: Name", "tables 2 1,2: Mail|two@example.com",
                            "tables 2 2,3: third@example.com", "tables 2 4,2: listed",
                            "tables 3 1,1: a", "tables 3 2,2: d"));
    // The table is still one shape without a text frame, and nothing else is read.
    EXPECT_THAT(describedPage(page, "groups,notes,diagrams"), IsEmpty());
    // With no kinds at all, even the table yields no included text.
    EXPECT_THAT(describedPage(page, ""), IsEmpty());
}

TEST(OdpWiderReading, GroupMembersAtAnyDepthInDocumentOrderWithTheirPath) {
    const std::string inner = odpGroup({odpImageFrame(), odpTextFrame(paragraph("deep")),
                                        odpDrawingShape("draw:rect", paragraph("rect"))});
    const std::string group =
        odpGroup({odpTextFrame(paragraph("first\rsecond")), odpConnector(), inner,
                  "<draw:a xlink:href=\"https://example.com\">" +
                      odpDrawingShape("draw:custom-shape", paragraph("linked shape")) + "</draw:a>",
                  odpTableFrame({{"in a grouped table"}}), odpTextFrame("")});
    // The group is shape 2. Its members are numbered from 1 in document order, as are the members
    // of the inner group.
    const OdpPage page{{odpTextFrame(paragraph("top")), group, odpTextFrame(paragraph("last"))}};

    // Member 2 (a connector) and the image in the inner group hold no text, and the empty frame
    // (member 6) gives nothing. The link wrapper around the custom shape adds no level, so that
    // shape is member 4. The table at member 5 is left out, because it is read only as a table.
    EXPECT_THAT(describedPage(page, "groups"),
                ElementsAre("groups 2/1: first|second", "groups 2/3/2: deep", "groups 2/3/3: rect",
                            "groups 2/4: linked shape"));
    // Both kinds come in document order. The grouped table's cell therefore follows the earlier
    // members and keeps its group path, 2/5.
    EXPECT_THAT(describedPage(page, "groups,tables"),
                ElementsAre("groups 2/1: first|second", "groups 2/3/2: deep", "groups 2/3/3: rect",
                            "groups 2/4: linked shape", "tables 2/5 1,1: in a grouped table"));
    // A table inside a group is a table wherever it stands.
    EXPECT_THAT(describedPage(page, "tables"), ElementsAre("tables 2/5 1,1: in a grouped table"));

    OdpDeck deck;
    deck.pages.push_back(page);
    // The same bytes are read twice: once exactly and once with every kind.
    const host::Presentation exact = readBytes(writeOdp(deck), {});
    const host::Presentation wider = readBytes(writeOdp(deck), including("all"));
    // The wider reading adds included texts but leaves the top-level shapes alone. The vector is
    // zero-based, so shapes[1] is the group the descriptions call 2, and shapes[2] is the last
    // text frame.
    ASSERT_EQ(exact.slides.at(0).shapes.size(), 3u);
    EXPECT_EQ(wider.slides.at(0).shapes.size(), 3u);
    EXPECT_EQ(wider.slides.at(0).shapes[1].kind, host::ShapeKind::Group);
    EXPECT_EQ(wider.slides.at(0).shapes[2].text, "last");
}

// The notes page's own links are not the slide's: left out, as in the other formats.
TEST(OdpWiderReading, NotesTextFramesComeAfterTheShapesThenLinks) {
    // Both links carry the same percent-encoded mail target. The expected single entry shows that
    // the target is decoded, the scheme and query are dropped, and a repeat is given once.
    OdpPage page{{odpTextFrame("<text:p>See <text:a xlink:href=\"mailto:ann%40example.org?"
                               "subject=Hi\">Ann</text:a> and <text:a xlink:href=\"mailto:"
                               "ann%40example.org?subject=Hi\"><text:span>Ann</text:span></"
                               "text:a></text:p>"),
                  odpTableFrame({{"cell"}})}};
    // The thumbnail has no text. The placeholder and the plain text frame give notes. The group on
    // the notes page gives no notes entry, and the link in the notes frame gives no link entry.
    page.notes = "<draw:page-thumbnail draw:page-number=\"1\" presentation:class=\"page\"/>" +
                 odpPlaceholderFrame("notes", paragraph("say hello\rto notes@example.org")) +
                 odpTextFrame(
                     "<text:p><text:a xlink:href=\"https://example.org/notes\">more</text:a>"
                     "</text:p>") +
                 odpGroup({odpTextFrame(paragraph("grouped on the notes page"))});

    // Table cells come first, then notes, then links. Notes and links belong to no shape, so their
    // shape number is 0.
    EXPECT_THAT(describedPage(page, "all"),
                ElementsAre("tables 2 1,1: cell", "notes 0: say hello|to notes@example.org",
                            "notes 0: more", "links 0: ann@example.org"));
    // Without notes, their links are not read either.
    EXPECT_THAT(describedPage(page, "links"), ElementsAre("links 0: ann@example.org"));
    EXPECT_THAT(describedPage(page, "notes"),
                ElementsAre("notes 0: say hello|to notes@example.org", "notes 0: more"));
}

TEST(OdpWiderReading, LinksOfTextShapesAndClickActionsInDocumentOrder) {
    // The wrapper and the click listener name the same target, and only one entry is expected for
    // it.
    const std::string clickable =
        "<draw:a xlink:href=\"mailto:box@example.net\">"
        "<draw:custom-shape><office:event-listeners>"
        "<presentation:event-listener xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:"
        "script:1.0\" script:event-name=\"dom:click\" presentation:action=\"show\" "
        "xlink:href=\"mailto:box@example.net\"/></office:event-listeners>"
        "<text:p>Box</text:p></draw:custom-shape></draw:a>";
    // The "show" listener's web target and the image-map area's mail target are listed. The
    // "execute" program, the sound and the link with an empty target give no entry.
    const std::string action =
        "<draw:frame><office:event-listeners>"
        "<presentation:event-listener presentation:action=\"show\" "
        "xlink:href=\"http://example.com/a\"><presentation:sound xlink:href=\"ding.wav\"/>"
        "</presentation:event-listener><presentation:event-listener "
        "presentation:action=\"execute\" xlink:href=\"run.sh\"/></office:event-listeners>"
        "<draw:image-map><draw:area-rectangle xlink:href=\"mailto:area@example.com\"/>"
        "</draw:image-map>"
        "<draw:text-box><text:p><text:a xlink:href=\"\">empty</text:a></text:p></draw:text-box>"
        "</draw:frame>";
    const std::string grouped = odpGroup({odpTableFrame({{"<link>"}})});
    // The table writer escapes its cell text. The 12-character escaped form is swapped for real
    // link markup, so the cell holds a link.
    std::string cellLink = grouped;
    cellLink.replace(cellLink.find("&lt;link&gt;"), 12,
                     "<text:a xlink:href=\"mailto:cell@example.org\">cell</text:a>");
    const OdpPage page{{clickable, action, cellLink}};

    EXPECT_THAT(describedPage(page, "links"),
                ElementsAre("links 0: box@example.net", "links 0: http://example.com/a",
                            "links 0: area@example.com", "links 0: cell@example.org"));
    // The cell link's text still counts as the table cell of group member 3/1. It gives no link
    // entry, because links were not asked for.
    EXPECT_THAT(describedPage(page, "tables,groups,notes"), ElementsAre("tables 3/1 1,1: cell"));
}

TEST(OdpWiderReading, HostileStructuresStayWithinTheCaps) {
    // Groups nest as deep as the part may; beyond its depth limit the file is refused.
    const auto nested = [](int levels) {
        // Wraps one text frame in the given number of group elements, so its group path has that
        // many levels, each member 1.
        std::string markup = odpTextFrame(odpParagraphs("bottom"));
        for (int level = 0; level < levels; ++level) {
            markup = "<draw:g>" + markup + "</draw:g>";
        }
        return markup;
    };
    OdpDeck deck;
    // 200 levels are within the depth limit. The single text reports a path of 200 ones.
    deck.pages.push_back({{nested(200)}});
    const host::Presentation deep = readBytes(writeOdp(deck), including("groups"));
    ASSERT_EQ(deep.slides.at(0).included.size(), 1u);
    EXPECT_EQ(deep.slides.at(0).included[0].groupPath, std::vector<int>(200, 1));
    deck.pages = {{{nested(300)}}};
    try {
        // 300 levels exceed the depth limit, and the whole file is refused as too large.
        readBytes(writeOdp(deck), including("all"));
        ADD_FAILURE() << "300 nested groups were read";
    } catch (const host::ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::TooLarge) << error.what();
    }

    // Repeat counts move positions only; the largest saturate.
    const std::string repeated =
        "<draw:frame><table:table><table:table-row "
        "table:number-rows-repeated=\"99999999999999999999\"><table:table-cell "
        "table:number-columns-repeated=\"4294967296\"><text:p>x</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"2000000000\"/>"
        "<table:table-cell><text:p>y</text:p></table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell><text:p>z</text:p></table:table-cell>"
        "</table:table-row></table:table></draw:frame>";
    EXPECT_THAT(
        describedPage({{repeated}}, "tables"),
        ElementsAre("tables 1 1,1: x", "tables 1 1,1073741824: y", "tables 1 1073741824,1: z"));

    // Cells, members and notes shapes of a slide are counted; included text is capped.
    host::ReadLimits limits = including("all");
    // A row of 11 cells passes a cap of 10, so table cells count against the per-slide shape cap.
    limits.maxShapesPerSlide = 10;
    std::vector<std::string> row(11, "c");
    deck.pages = {{{odpTableFrame({row})}}};
    try {
        readBytes(writeOdp(deck), limits);
        ADD_FAILURE() << "eleven cells were read";
    } catch (const host::ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::TooLarge);
        EXPECT_THAT(error.what(), HasSubstr("more than 10 shapes inside groups"));
    }
    limits.maxShapesPerSlide = 100;
    // The slide's 5 bytes fit the 1000-byte cap, but its 2000 bytes of notes push the total past
    // it.
    limits.maxTextBytes = 1000;
    deck.pages = {{{odpTextFrame(paragraph("slide"))}}};
    deck.pages[0].notes = odpTextFrame(paragraph(std::string(2000, 'n')));
    try {
        readBytes(writeOdp(deck), limits);
        ADD_FAILURE() << "notes beyond the text cap were read";
    } catch (const host::ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::TooLarge);
        EXPECT_THAT(error.what(), HasSubstr("more than 1000 bytes of text"));
    }
    // The exact reading leaves the notes alone, and holds the slides' own text to the cap.
    limits.include = {};
    // With include cleared, the notes are never read, so the same deck passes.
    EXPECT_THAT(readBytes(writeOdp(deck), limits).slides.at(0).included, IsEmpty());
    // The second page adds 1200 bytes of the slides' own text. Together with the first page's 5
    // bytes, that passes 1000 even in the exact reading.
    deck.pages.push_back({{odpTextFrame(paragraph(std::string(600, 'a'))),
                           odpTextFrame(paragraph(std::string(600, 'b')))}});
    try {
        readBytes(writeOdp(deck), limits);
        ADD_FAILURE() << "slides beyond the text cap were read";
    } catch (const host::ReadError& error) {
        EXPECT_THAT(error.what(), HasSubstr("more than 1000 bytes of text"));
    }
}

host::Presentation readFixture(const std::string& name) {
    // Reads the fixture's raw bytes from the source tree and parses them with every kind included.
    std::ifstream in(std::filesystem::path(sourceDir()) / "tests/fixtures/libreoffice" / name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return readBytes(bytes.str(), including("all"));
}

TEST(OdpWiderReading, LibreOfficeDecksGiveTheTextsTheyHold) {
    // Rows and columns follow the table as saved, and the 2,2 cell's text is read as it stands.
    EXPECT_THAT(described(readFixture("table.odp").slides.at(0)),
                ElementsAre("tables 2 1,1: Name", "tables 2 1,2: Address", "tables 2 2,1: Cell",
                            "tables 2 2,2: cell@example.com", "tables 2 3,1: After",
                            "tables 2 3,2: After@Example.com"));
    EXPECT_THAT(described(readFixture("group.odp").slides.at(0)),
                ElementsAre("groups 2/1: Grouped box: grouped@example.com",
                            "groups 2/2: Grouped shape: Later@Example.com",
                            "groups 2/3/1: Nested group: nested@example.com"));
    const host::Presentation notes = readFixture("speaker-notes.odp");
    // The deck's master page shows a text box of its own, at the first slide that shows it.
    EXPECT_THAT(described(notes.slides.at(0)),
                ElementsAre("masters 0: On every slide, from the master: master@example.com",
                            "notes 0: Speaker only: notes@example.com and Slide-Two@example.com"));
    // The second slide's empty list shows the master's text is given once, not again on later
    // slides.
    EXPECT_THAT(described(notes.slides.at(1)), IsEmpty());
    EXPECT_THAT(described(readFixture("links.odp").slides.at(0)),
                ElementsAre("links 0: team@example.org", "links 0: https://www.example.com/contact",
                            "links 0: shape-link@example.net", "links 0: clicked@example.net"));
    // Group member 1 comes first, then the grouped table's cells at path 2/2, then the notes. The
    // 2,2 cell's two paragraphs are joined by "|".
    EXPECT_THAT(described(readFixture("grouped-table.odp").slides.at(0)),
                ElementsAre("groups 2/1: Caption: caption@example.com", "tables 2/2 1,1: Contact",
                            "tables 2/2 1,2: grouped-cell@example.com", "tables 2/2 2,1: Spare",
                            "tables 2/2 2,2: Second line|Later@Example.com",
                            "notes 0: Speaker only: the speaker, or notes@example.org"));
}

}  // namespace
}  // namespace quorvane::testing
