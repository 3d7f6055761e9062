/*
 * Checks the quorvane-extract command end to end through runExtract: its exit status, standard
 * output and standard error. Decks are built on the fly with simplePptx or writeDeck in temporary
 * folders, or read from fixtures in the source tree. Status 0 means every input was read, 1 that
 * some file failed, and 2 a usage error or a run stopped before any file was read. Across a run,
 * addresses are kept once each in first-seen order, ignoring case. The cases cover folder walks,
 * output formats, shape listing, threads, path lists and the wider --include reading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/cli/command_runner.h"
#include "tests/support/deck_writer.h"
#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"

using namespace quorvane::testing;
namespace fs = std::filesystem;

namespace {

// A folder with two decks, a non-presentation, an Office lock file and a damaged deck.
struct MixedFolder {
    TempDir dir;
    // Members initialise in declaration order, so dir exists before root is built from its path.
    std::string root = dir.path().string() + "/in";

    MixedFolder() {
        dir.write("in/1.pptx", simplePptx({{"Ann@Example.com, bob@example.com"}, {"x"}}));
        dir.write("in/notes.txt", "carl@example.com");
        // A lock file named like a deck; its address must never reach the output.
        dir.write("in/~$1.pptx", simplePptx({{"lock@example.com"}}));
        dir.write("in/sub/2.pptx", simplePptx({{"ann@example.com dora@example.org"}}));
        // Only the first 300 bytes of a deck, so opening it fails and the run ends with status 1.
        dir.write("in/sub/broken.pptx", simplePptx({{"eve@example.com"}}).substr(0, 300));
    }
};

}  // namespace

TEST(BatchCommand, WalksFoldersSkipsForeignFilesAndReportsFailures) {
    MixedFolder folder;
    const CommandResult result = runExtract({folder.root});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(linesOf(result.out),
              (std::vector<std::string>{"Ann@Example.com", "bob@example.com", "dora@example.org"}));
    const auto errors = linesOf(result.err);
    ASSERT_EQ(errors.size(), 2u) << result.err;
    // rfind(prefix, 0) == 0 is a starts-with check; the rest of the error text is left open.
    EXPECT_EQ(errors[0].rfind("quorvane-extract: " + folder.root + "/sub/broken.pptx: ", 0), 0u);
    // Two decks read, one broken deck failed, one foreign file skipped, and three distinct
    // addresses after case folding.
    EXPECT_EQ(errors[1], "quorvane-extract: 2 files read, 1 failed, 1 skipped; 3 addresses");
}

// Named files are judged by content, so deck.bin is read; a named text file is refused with an
// error rather than skipped as in a walk.
TEST(BatchCommand, FilesNamedOnTheCommandLineAreReadWhateverTheirName) {
    TempDir dir;
    const std::string deck = dir.write("deck.bin", simplePptx({{"a@example.com"}}));
    const std::string text = dir.write("notes.txt", "b@example.com");
    const CommandResult result = runExtract({deck, text});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "a@example.com\n");
    EXPECT_NE(result.err.find(text + ": The file is not a presentation"), std::string::npos);

    // A missing file is a failed input (status 1), not a usage error, and prints no addresses.
    const CommandResult missing = runExtract({dir.path().string() + "/missing.pptx"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.empty());
}

TEST(BatchCommand, CommaDelimitedAndJsonOutputs) {
    TempDir dir;
    const std::string deck = dir.write(
        "d.pptx", simplePptx({{"title", "a@example.com"}, {"B@example.com a@example.com"}}));
    const CommandResult csv = runExtract({"--csv", deck});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out, "a@example.com,B@example.com,\r\n");

    const CommandResult json = runExtract({"--json", deck});
    EXPECT_EQ(linesOf(json.out), (std::vector<std::string>{
                                     "{\"address\":\"a@example.com\",\"file\":\"" + deck +
                                         "\",\"slide\":1,\"shape\":2,\"kind\":\"text frame\"}",
                                     "{\"address\":\"B@example.com\",\"file\":\"" + deck +
                                         "\",\"slide\":2,\"shape\":1,\"kind\":\"text frame\"}"}));
    // Asking for the wider reading changes nothing where a deck has only text frames.
    EXPECT_EQ(runExtract({"--json", "--include", "all", deck}).out, json.out);

    // A deck with no slides still gives one empty CSV line.
    const CommandResult empty = runExtract({"--csv", dir.write("e.pptx", simplePptx({}))});
    EXPECT_EQ(empty.out, "\r\n");
}

TEST(BatchCommand, ShowTextListsShapesKindsAndTexts) {
    TempDir dir;
    SlidePlan slide;
    slide.shapes = {textBox("Hello\rWorld\vagain"), picture(10), group({textBox("in")})};
    DeckPlan plan;
    plan.slides.push_back(slide);
    const std::string deck = dir.write("d.pptx", writeDeck(plan));
    const CommandResult result = runExtract({"--show-text", deck});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(linesOf(result.out), (std::vector<std::string>{
                                       deck + ": Office Open XML, 1 slides",
                                       "slide 1: 3 shapes",
                                       "  shape 1: shape, HasTextFrame true, text "
                                       "\"Hello\\rWorld\\u000bagain\"",
                                       "  shape 2: picture, HasTextFrame false",
                                       "  shape 3: group, HasTextFrame false",
                                   }));
}

TEST(BatchCommand, UsageErrorsHelpAndVersion) {
    // Status 2 for: no path at all, an unknown option, zero jobs, and --show-text with no file.
    EXPECT_EQ(runExtract({}).status, 2);
    EXPECT_EQ(runExtract({"--frobnicate", "x"}).status, 2);
    EXPECT_EQ(runExtract({"--jobs", "0", "x"}).status, 2);
    EXPECT_EQ(runExtract({"--show-text"}).status, 2);
    const CommandResult unknownKind = runExtract({"--include", "tables,chart", "x"});
    EXPECT_EQ(unknownKind.status, 2);
    EXPECT_EQ(linesOf(unknownKind.err).at(0),
              "quorvane-extract: --include: unknown kind 'chart' (tables, groups, diagrams, "
              "notes, links, masters, charts, objects, comments, wordart, pictures or all)");
    const CommandResult help = runExtract({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: quorvane-extract"), std::string::npos);
    EXPECT_NE(help.out.find("--include LIST"), std::string::npos);
    EXPECT_EQ(runExtract({"--version"}).out.rfind("quorvane-extract ", 0), 0u);
}

// Reading ahead on several threads gives exactly the output of one file at a time.
TEST(BatchCommand, ManyThreadsGiveTheSequentialOutput) {
    TempDir dir;
    for (int i = 0; i < 60; ++i) {
        std::vector<std::vector<std::string>> slides;
        for (int s = 0; s < 3; ++s) {
            // Numbers taken modulo 90, with upper-case variants, make addresses repeat across
            // decks. Equal output therefore shows that duplicate removal and order do not depend
            // on which thread finishes first.
            slides.push_back({"u" + std::to_string((i * 7 + s) % 90) + "@example.com U" +
                              std::to_string((i * 3 + s) % 90) + "@EXAMPLE.com"});
        }
        dir.write("decks/" + std::to_string(1000 + i) + ".pptx", simplePptx(slides));
    }
    // One damaged deck adds an error line that must also match between the two runs.
    dir.write("decks/0999.pptx", simplePptx({{"z@example.com"}}).substr(0, 300));
    const std::string folder = dir.path().string() + "/decks";
    const CommandResult one = runExtract({"--jobs", "1", "--json", folder});
    const CommandResult many = runExtract({"--jobs=8", "--json", folder});
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(one.err, many.err);
    // Guards against both runs being equal only because neither printed anything.
    EXPECT_GT(linesOf(one.out).size(), 50u);
}

// A list of paths joins the command line's paths in one run: one dictionary, one summary.
TEST(BatchCommand, PathsFromAListJoinTheCommandLinesInOneRun) {
    MixedFolder folder;
    TempDir dir;
    const std::string first = dir.write("first.pptx", simplePptx({{"bob@example.com"}}));
    const std::string odd = dir.write("odd\nname.pptx", simplePptx({{"newline@example.com"}}));
    // The leading blank line is ignored. first.pptx is listed again, so it is read twice and its
    // address still printed once.
    const std::string list = dir.write("list.txt", "\n" + folder.root + "\n" + first + "\n");

    const CommandResult fromFile = runExtract({first, "--files-from", list});
    EXPECT_EQ(fromFile.status, 1);  // the folder's broken deck
    EXPECT_EQ(linesOf(fromFile.out),
              (std::vector<std::string>{"bob@example.com", "Ann@Example.com", "dora@example.org"}));
    // Four read: first.pptx twice, plus the folder's two good decks. The folder's foreign file
    // gives the one skip.
    EXPECT_EQ(linesOf(fromFile.err).back(),
              "quorvane-extract: 4 files read, 1 failed, 1 skipped; 3 addresses");

    // NUL-separated on standard input: names may hold newlines.
    const CommandResult fromInput =
        runExtract({"--files-from", "-", "-0", "--csv"}, first + '\0' + odd + '\0');
    EXPECT_EQ(fromInput.status, 0);
    EXPECT_EQ(fromInput.out, "bob@example.com,newline@example.com,\r\n");

    // The --opt=value form works too. An empty list reads nothing, yet still ends with status 0
    // and a zero summary.
    const CommandResult empty = runExtract({"--files-from=-"}, "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.err, "quorvane-extract: 0 files read, 0 failed, 0 skipped; 0 addresses\n");
}

TEST(BatchCommand, AListThatCannotBeReadStopsTheRun) {
    TempDir dir;
    const std::string deck = dir.write("d.pptx", simplePptx({{"a@example.com"}}));
    // An unreadable list stops the run before the deck named first is read, so nothing is printed.
    const CommandResult missing =
        runExtract({deck, "--files-from", dir.path().string() + "/missing.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("missing.txt: cannot read the list of paths: "), std::string::npos);

    EXPECT_EQ(runExtract({"--files-from", dir.path().string()}).status, 2);  // a folder

    // NUL-separated but read by lines: refused rather than opening the first name cut short.
    const CommandResult mistaken = runExtract({"--files-from", "-"}, deck + '\0' + deck + '\0');
    EXPECT_EQ(mistaken.status, 2);
    EXPECT_NE(mistaken.err.find("holds a NUL byte"), std::string::npos) << mistaken.err;

    // -0 alone is a usage error, and --show-text cannot be combined with a list.
    EXPECT_EQ(runExtract({"-0", deck}).status, 2);  // -0 belongs to a list
    EXPECT_EQ(runExtract({"--show-text", deck, "--files-from", "-"}).status, 2);
}

// The wider reading from the command line: each kind finds only its own addresses, in every
// format, and the JSON says where each was found.
TEST(BatchCommand, IncludeFindsWhatEachKindHoldsAndSaysWhere) {
    const std::string fixtures = sourceDir() + "/tests/fixtures/libreoffice/";
    // Each expectation must hold alike for the pptx, ppt and odp forms of the same deck.
    for (const char* format : {".pptx", ".ppt", ".odp"}) {
        const std::string deck = fixtures + "grouped-table" + format;
        EXPECT_EQ(runExtract({deck}).out, "first@example.com\nlater@example.com\n") << format;
        EXPECT_EQ(runExtract({"--include", "notes", deck}).out,
                  "first@example.com\nlater@example.com\nnotes@example.org\n")
            << format;
        EXPECT_EQ(runExtract({"--include", "tables,groups", deck}).out,
                  "first@example.com\ncaption@example.com\ngrouped-cell@example.com\n"
                  "Later@Example.com\n")
            << format;
    }
    const CommandResult json =
        runExtract({"--json", "--include", "all", fixtures + "grouped-table.ppt"});
    EXPECT_NE(json.out.find("\"address\":\"grouped-cell@example.com\",\"file\":"),
              std::string::npos);
    // A table cell's JSON adds its row and column; a grouped shape adds its group_path.
    EXPECT_NE(json.out.find("\"shape\":2,\"kind\":\"table cell\",\"row\":1,\"column\":2}"),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"kind\":\"group\",\"group_path\":[1]}"), std::string::npos);
    EXPECT_NE(
        runExtract({"--include", "links", fixtures + "links.odp"}).out.find("team@example.org\n"),
        std::string::npos);
}

TEST(BatchCommand, PicturesWithoutTheirLanguageDataStopBeforeAnyFileIsRead) {
    // The value is copied before setenv, which may replace the storage that kept points to.
    const char* kept = std::getenv("TESSDATA_PREFIX");
    const std::string keptValue = kept != nullptr ? kept : "";
    // Points the recogniser at a folder that does not exist, so no language data can be found.
    setenv("TESSDATA_PREFIX", "/nonexistent/tessdata", 1);
    MixedFolder folder;
    const CommandResult refused =
        runExtract({"--include", "pictures", "--ocr-languages", "eng+chi_sim", folder.root});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "quorvane-extract: Reading text in pictures needs the recogniser's language data "
              "for eng, chi_sim, which is not in /nonexistent/tessdata. Install it with: apt-get "
              "install tesseract-ocr-eng tesseract-ocr-chi-sim\n");
    // Without pictures the data is never looked for.
    EXPECT_EQ(runExtract({"--include", "notes", folder.root}).status, 1);
    // Every check above is EXPECT, which never returns early, so the variable is always restored
    // for later tests.
    if (kept != nullptr) {
        setenv("TESSDATA_PREFIX", keptValue.c_str(), 1);
    } else {
        unsetenv("TESSDATA_PREFIX");
    }
}
