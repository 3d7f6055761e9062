// One deck saved by LibreOffice as .pptx, .ppt and .odp gives the same texts to the wider
// reading in all three: the same kinds at the same places, with the same text. The kinds
// compared are those all three readers read.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/reader/presentation_reader.h"
#include "tests/support/paths.h"

namespace host = quorvane::host;

namespace {

std::vector<std::string> includedTexts(const std::string& file,
                                       host::IncludedKinds kinds = host::IncludedKinds::all()) {
    host::ReadLimits limits;
    limits.include = kinds;
    const host::Presentation deck = host::readPresentationFile(
        std::string(quorvane::testing::sourceDir()) + "/tests/fixtures/libreoffice/" + file,
        limits);
    std::vector<std::string> texts;
    for (std::size_t slide = 0; slide < deck.slides.size(); ++slide) {
        for (const auto& included : deck.slides[slide].included) {
            std::string place = std::to_string(slide + 1) + " " +
                                std::string(host::includedKindName(included.kind)) + " shape " +
                                std::to_string(included.shape) + " at";
            for (int member : included.groupPath) {
                place += " " + std::to_string(member);
            }
            texts.push_back(place + " r" + std::to_string(included.row) + "c" +
                            std::to_string(included.column) + ": " + included.text);
        }
    }
    return texts;
}

}  // namespace

TEST(WiderReadingFormats, EveryFormatOfADeckGivesTheSameIncludedTexts) {
    // The master's text box of the speaker-notes deck belongs to the test below.
    const auto kinds = host::IncludedKinds::parse("tables,groups,diagrams,notes,links");
    for (const char* deck : {"table", "group", "speaker-notes", "links", "grouped-table"}) {
        const std::vector<std::string> pptx = includedTexts(std::string(deck) + ".pptx", kinds);
        EXPECT_FALSE(pptx.empty()) << deck;
        EXPECT_EQ(includedTexts(std::string(deck) + ".ppt", kinds), pptx) << deck;
        EXPECT_EQ(includedTexts(std::string(deck) + ".odp", kinds), pptx) << deck;
    }
}

// Masters (a master's text box and box counted for the first slide showing them, never the
// prompts of placeholders, never a master hidden by the only slide using it) and review comments
// (their text, never their authors).
TEST(WiderReadingFormats, MastersAndCommentsAreTheSameInEveryFormat) {
    const auto kinds = host::IncludedKinds::parse("masters,comments");
    const std::vector<std::string> masters = {
        "1 masters shape 0 at r0c0: From the master: master@example.com",
        "1 masters shape 0 at r0c0: Master box: Master-Box@example.com"};
    const std::vector<std::string> comments = {
        "1 comments shape 0 at r0c0: Please ask review@example.com",
        "2 comments shape 0 at r0c0: Second comment: Second-Review@example.com"};
    for (const char* format : {".pptx", ".ppt", ".odp"}) {
        EXPECT_EQ(includedTexts(std::string("masters") + format, kinds), masters) << format;
        EXPECT_EQ(includedTexts(std::string("comments") + format, kinds), comments) << format;
    }
}

// Charts, embedded objects and legacy WordArt, as each format keeps them: a chart's title, axis
// title, series name and categories in the chart part (.pptx) or object (.odp), each format in
// its own element order; a .ppt keeps the chart as an object of another program whose preview
// draws only the title and the axis title as text. An embedded text document's body in all
// three; of an embedded spreadsheet, the cells it shows and never one far outside them: the
// .odp's visible area, the preview of the others (the .pptx's workbook names no shown range).
// Fontwork is legacy WordArt in a .ppt, whose text only the wordart kind gives, and an ordinary
// text frame in the others.
TEST(WiderReadingFormats, ChartsObjectsAndWordArtAreTheSameAsFarAsEachFormatKeepsThem) {
    const auto kinds = host::IncludedKinds::parse("charts,objects,wordart");
    const std::string chart = "1 charts shape 2 at r0c0: ";
    const std::string object = "1 objects shape 2 at r0c0: ";
    struct Case {
        const char* deck;
        const char* format;
        std::vector<std::string> texts;  // sorted
    };
    const std::vector<std::string> chartTexts = {
        chart + "Ask chart-title@example.com", chart + "Leads of series@example.com",
        chart + "North", chart + "Regions by axis-title@example.com",
        chart + "South: category@example.com"};
    const std::string document = "1 objects shape 2 at r0c0: Parking permits: embedded@example.com";
    const std::string sheet = "2 objects shape 2 at r0c0: ";
    const std::vector<Case> cases = {
        {"charts", ".pptx", chartTexts},
        {"charts", ".odp", chartTexts},
        {"charts",
         ".ppt",
         {object + "Ask chart-title@example.com", object + "Regions by axis-title@example.com"}},
        {"objects", ".pptx", {document, sheet + "Budget cell@example.com"}},
        {"objects", ".ppt", {document, sheet + "Budget cell@example.com"}},
        {"objects", ".odp", {document, sheet + "Budget", sheet + "cell@example.com"}},
        {"wordart", ".pptx", {}},
        {"wordart", ".odp", {}},
        {"wordart", ".ppt", {"1 wordart shape 2 at r0c0: Fontwork banner: wordart@example.com"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts = includedTexts(std::string(c.deck) + c.format, kinds);
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, c.texts) << c.deck << c.format;
    }
    // The WordArt's text is the text frame of the same shape in the other two formats.
    for (const char* format : {".pptx", ".odp"}) {
        const host::Presentation deck =
            host::readPresentationFile(std::string(quorvane::testing::sourceDir()) +
                                       "/tests/fixtures/libreoffice/wordart" + format);
        ASSERT_EQ(deck.slides.size(), 1u) << format;
        ASSERT_EQ(deck.slides[0].shapes.size(), 2u) << format;
        EXPECT_EQ(deck.slides[0].shapes[1].text, "Fontwork banner: wordart@example.com") << format;
    }
}
