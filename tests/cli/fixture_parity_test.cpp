#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "extract/extraction_run.h"
#include "host/automation/reader_automation.h"
#include "host/model/date_field.h"
#include "tests/cli/command_runner.h"
#include "tests/core/recorders.h"
#include "tests/support/paths.h"

using namespace quorvane::testing;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kFormats = {"pptx", "ppt", "odp"};

std::string fixtureDir() {
    return sourceDir() + "/tests/fixtures/libreoffice";
}

std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fixtureDir())) {
        // "<name>.<format>.expected" holds what one format alone gives (see below).
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".expected" && stem.find('.') == std::string::npos) {
            names.push_back(stem);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The addresses of a fixture, the same in every format; except where "<name>.<format>.expected"
// says otherwise: a .ppt keeps the text of legacy WordArt outside its text frame.
std::vector<std::string> expectedAddresses(const std::string& name, const std::string& format) {
    const std::string own = fixtureDir() + "/" + name + "." + format + ".expected";
    std::ifstream in(fs::exists(own) ? own : fixtureDir() + "/" + name + ".expected");
    std::stringstream content;
    content << in.rdbuf();
    return linesOf(content.str());
}

// The window's run over a list of files, with our reader as the host.
std::vector<std::string> windowRun(const std::vector<std::string>& paths) {
    EditableInputRows inputs(paths);
    RecordingResults results;
    ScriptedUi ui;
    RecordingReporter reporter;
    quorvane::host::ReaderAutomation automation;
    quorvane::extract::SeenAddressesSlot slot;
    quorvane::extract::ExtractionRun run({inputs, results, ui, reporter, automation, slot, {}});
    run.PushButton8_Click();
    EXPECT_TRUE(reporter.errors.empty());
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Done."}));
    return results.rows;
}

}  // namespace

// Decks written by LibreOffice give the addresses a person finds by reading the slides.
TEST(LibreOfficeFixtures, EveryFormatGivesTheExpectedAddresses) {
    const auto names = fixtureNames();
    ASSERT_GE(names.size(), 8u);
    for (const auto& name : names) {
        for (const auto& format : kFormats) {
            const std::string path = fixtureDir() + "/" + name + "." + format;
            const CommandResult result = runExtract({path});
            EXPECT_EQ(result.status, 0) << path << "\n" << result.err;
            EXPECT_EQ(linesOf(result.out), expectedAddresses(name, format)) << path;
        }
    }
}

namespace {

// The .pptx of the fields deck holds its date, fixed in the source, as LibreOffice saves any
// date: an automatic date field, which shows the day's date, while the .ppt and the .odp keep
// the date as typed. The listing of the .pptx gets the typed date back where the day's date
// (of the day before or after the run, should it pass midnight) stands, after checking that it
// stands there.
void putTypedDateBack(std::string& listing, const std::string& typed,
                      const std::vector<std::string>& days) {
    for (const std::string& day : days) {
        const std::string shown = "Issued " + day + " by";
        if (const auto at = listing.find(shown); at != std::string::npos) {
            listing.replace(at, shown.size(), "Issued " + typed + " by");
            return;
        }
    }
    ADD_FAILURE() << "no date of the run in the .pptx's date field:\n" << listing;
}

std::string today() {
    return quorvane::host::formatDateField(0, quorvane::host::localDateTimeNow());
}

}  // namespace

// The same deck saved in every format shows the same slides, shapes and texts; only the first
// line, which names the file and its format, differs.
TEST(LibreOfficeFixtures, EveryFormatShowsTheSameShapesAndTexts) {
    const auto names = fixtureNames();
    ASSERT_GE(names.size(), 8u);
    for (const auto& name : names) {
        std::vector<std::string> shown;
        for (const auto& format : kFormats) {
            const std::string path = fixtureDir() + "/" + name + "." + format;
            const std::string dayBefore = today();
            const CommandResult result = runExtract({"--show-text", path});
            EXPECT_EQ(result.status, 0) << path << "\n" << result.err;
            const auto firstLineEnd = result.out.find('\n');
            ASSERT_NE(firstLineEnd, std::string::npos) << path;
            shown.push_back(result.out.substr(firstLineEnd + 1));
            if (name == "fields" && format == "pptx") {
                putTypedDateBack(shown.back(), "3/1/24", {dayBefore, today()});
            }
        }
        // A .ppt with addresses of its own keeps a text outside its text frame (legacy WordArt):
        // its shape shows none.
        if (!fs::exists(fixtureDir() + "/" + name + ".ppt.expected")) {
            EXPECT_EQ(shown[1], shown[0]) << name << ".ppt against " << name << ".pptx";
        }
        EXPECT_EQ(shown[2], shown[0]) << name << ".odp against " << name << ".pptx";
    }
}

// The batch command and the window read the same files into the same addresses, in order.
TEST(LibreOfficeFixtures, BatchCommandAndWindowRunAgree) {
    std::vector<std::string> paths;
    for (const auto& name : fixtureNames()) {
        for (const auto& format : kFormats) {
            paths.push_back(fixtureDir() + "/" + name + "." + format);
        }
    }
    std::vector<std::string> arguments = {"--jobs", "2"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    const CommandResult batch = runExtract(arguments);
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(linesOf(batch.out), windowRun(paths));
}

// The bundled samples, installed beside the executables, give the addresses listed for them, by
// the default reading and by the wider reading of every kind; the README and the window's manual
// page give both counts.
TEST(Samples, BundledSamplesGiveTheirExpectedAddresses) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
        {{}, "samples.expected"}, {{"--include", "all"}, "samples-wider.expected"}};
    for (const auto& [options, list] : runs) {
        std::vector<std::string> arguments = options;
        arguments.push_back(binDir() + "/Samples");
        const CommandResult result = runExtract(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        std::ifstream in(sourceDir() + "/tests/fixtures/" + list);
        std::stringstream expected;
        expected << in.rdbuf();
        EXPECT_EQ(result.out, expected.str()) << list;
        const std::string count = std::to_string(linesOf(expected.str()).size()) + " addresses";
        for (const char* page : {"/README.md", "/packaging/quorvane.1"}) {
            std::ifstream doc(sourceDir() + page);
            std::stringstream text;
            text << doc.rdbuf();
            EXPECT_NE(text.str().find(count), std::string::npos) << page << " lacks " << count;
        }
    }
}
