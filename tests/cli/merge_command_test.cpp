// quorvane-extract --merge: the --json outputs of runs over consecutive slices of a list give
// what one run over the whole list prints, in every output format.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/cli/command_runner.h"
#include "tests/support/deck_writer.h"
#include "tests/support/paths.h"
#include "tests/support/temp_dir.h"

using namespace quorvane::testing;
namespace fs = std::filesystem;

namespace {

// The three output forms: the default, CSV and JSON. Every merge is compared in each.
const std::vector<std::vector<std::string>> kFormatOptions = {{}, {"--csv"}, {"--json"}};

// The files below a folder in name order; with `presentationsOnly`, those named as one.
std::vector<std::string> filesBelow(const std::string& folder, bool presentationsOnly = false) {
    // Walks the folder recursively and sorts by full path string, so the order and the slices do
    // not depend on the order in which the folder is listed.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (!presentationsOnly || extension == ".pptx" ||
                                        extension == ".ppt" || extension == ".odp")) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Builds newline-terminated lines for the paths in the half-open range [from, to), the form
// --files-from reads.
std::string listOf(const std::vector<std::string>& paths, std::size_t from, std::size_t to) {
    std::string list;
    for (std::size_t i = from; i < to; ++i) {
        list += paths[i] + "\n";
    }
    return list;
}

// Takes the first list by value and returns it with the second list appended, so calls can be
// nested.
std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Runs over `slices` consecutive slices of the list, as `split -n l/N` cuts it, and merges
// their JSON outputs in each format; each must equal one run over the whole list.
void expectMergedSlicesEqualOneRun(const std::vector<std::string>& paths, std::size_t slices) {
    // Slice s covers indices size*s/slices up to size*(s+1)/slices. For example, 5 paths in 2
    // slices give [0,2) and [2,5), and no path is lost or repeated.
    TempDir dir;
    const std::string whole = dir.write("whole", listOf(paths, 0, paths.size()));
    std::vector<std::string> outputs;
    for (std::size_t s = 0; s < slices; ++s) {
        const std::string slice =
            dir.write("slice" + std::to_string(s),
                      listOf(paths, paths.size() * s / slices, paths.size() * (s + 1) / slices));
        const CommandResult run = runExtract({"--json", "--files-from", slice});
        // A status above 1 stops the check. A status of 1 passes, so a slice that holds an
        // unreadable deck still counts.
        ASSERT_LE(run.status, 1) << run.err;
        outputs.push_back(dir.write("slice" + std::to_string(s) + ".json", run.out));
    }
    for (const auto& format : kFormatOptions) {
        const CommandResult one = runExtract(with(format, {"--files-from", whole}));
        // The merge reads the slices' JSON outputs, not the decks, and must print exactly what the
        // single run prints in the same format.
        const CommandResult merged = runExtract(with(with(format, {"--merge"}), outputs));
        EXPECT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(merged.out, one.out) << slices << " slices, " << ::testing::PrintToString(format);
    }
}

}  // namespace

TEST(MergeCommand, MergedSlicesEqualOneRunOverTheWholeList) {
    // Decks whose addresses come back in other cases and other slices, one that fails, one
    // without addresses, and the same decks in three formats: every slice after the first
    // holds addresses seen before.
    TempDir decks;
    std::vector<std::string> made = {
        decks.write("1.pptx", simplePptx({{"Ann@Example.com"}, {"bob@example.com"}})),
        decks.write("2.pptx", simplePptx({{"nothing here"}})),
        decks.write("3.pptx", simplePptx({{"ann@example.com BOB@EXAMPLE.COM carl@example.org"}})),
        decks.write("4.pptx", simplePptx({{"eve@example.com"}}).substr(0, 300)),
        decks.write("5.pptx", simplePptx({{"Carl@Example.org dora@example.net"}})),
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> lists = {
        {"made decks", made},
        {"fixtures", filesBelow(sourceDir() + "/tests/fixtures/libreoffice", true)},
        {"samples", filesBelow(binDir() + "/Samples")},
    };
    for (const auto& [name, paths] : lists) {
        // Taking paths.size() slices puts each file in a slice of its own, so every address seen
        // in an earlier file comes from another output.
        for (const std::size_t slices : {std::size_t{1}, std::size_t{2}, paths.size()}) {
            SCOPED_TRACE(name);
            expectMergedSlicesEqualOneRun(paths, slices);
        }
    }
}

// Skipped, not failed, where no corpus folder exists.
TEST(MergeCommand, MergedSlicesOfTheCorpusEqualOneRun) {
    if (!fs::is_directory(corpusDir())) {
        GTEST_SKIP() << "no corpus at " << corpusDir();
    }
    expectMergedSlicesEqualOneRun(filesBelow(corpusDir()), 4);
}

// The two JSON outputs are joined and given on standard input as "-". The result must equal one
// run over both decks. 4 records fold to 3 addresses because the two spellings of ann are counted
// once, and standard input counts as one output.
TEST(MergeCommand, StandardInputTakesTheSlicesOutputsOneAfterAnother) {
    TempDir dir;
    const std::string a = dir.write("a.pptx", simplePptx({{"Ann@Example.com x@example.com"}}));
    const std::string b = dir.write("b.pptx", simplePptx({{"ann@example.com Bob@example.com"}}));
    const std::string joined = runExtract({"--json", a}).out + runExtract({"--json", b}).out;
    const CommandResult merged = runExtract({"--merge", "-"}, joined);
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, runExtract({a, b}).out);
    EXPECT_EQ(linesOf(merged.err).back(),
              "quorvane-extract: 1 outputs merged, 4 records; 3 addresses");
}

TEST(MergeCommand, AnOutputThatIsNotOfJsonRunsStopsTheMergeBeforeAnythingIsPrinted) {
    const std::string good =
        R"({"address":"a@example.com","file":"d.pptx","slide":1,"shape":2,"kind":"text frame"})"
        "\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a@example.com\n", ":1: not JSON"},
        {good + "\n", ":2: not JSON"},
        {good + good.substr(0, 40), ":2: the last line is cut short"},
        {good.substr(0, good.size() - 1), ":1: the last line is cut short"},
        {"[" + good.substr(0, good.size() - 1) + "]\n", ":1: not a JSON object"},
        {R"({"file":"d.pptx","slide":1,"shape":2})"
         "\n",
         ":1: no \"address\""},
        {R"({"address":"","file":"d.pptx","slide":1,"shape":2})"
         "\n",
         ":1: no \"address\""},
        {R"({"address":"a@example.com","slide":1,"shape":2})"
         "\n",
         ":1: no \"file\""},
        {R"({"address":"a@example.com","file":"d.pptx","slide":"1","shape":2})"
         "\n",
         ":1: no \"slide\" or \"shape\" number"},
        {R"({"address":"a@example.com","file":"d","slide":1,"shape":2,"group_path":[[[1]]]})"
         "\n",
         ":1: nested deeper than any record"},
    };
    TempDir dir;
    const std::string first = dir.write("first", good);
    for (const auto& [content, message] : cases) {
        const std::string bad = dir.write("bad", content);
        const CommandResult result = runExtract({"--merge", first, bad});
        EXPECT_EQ(result.status, 2) << content;
        EXPECT_EQ(result.out, "") << content;
        EXPECT_EQ(result.err, "quorvane-extract: " + bad + message +
                                  " (not the output of quorvane-extract --json)\n")
            << content;
    }
    // A missing file is reported with the system's message, and a folder is refused with status 2.
    const std::string missing = dir.path().string() + "/missing.json";
    EXPECT_EQ(runExtract({"--merge", first, missing}).err,
              "quorvane-extract: " + missing + ": No such file or directory\n");
    const CommandResult folder = runExtract({"--merge", dir.path().string()});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "quorvane-extract: " + dir.path().string() + ": it is a folder\n");
}
