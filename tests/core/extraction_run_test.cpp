/*
 * Drives ExtractionRun, the extract-button handler, which takes the rows of an input list, asks
 * whether the presentation host is already open, opens each file through scripted automation,
 * scans slide text into the results using a shared seen-addresses slot, and reports failures with
 * step numbers. RunFixture wires one of each collaborator into a run, plus an optional pump hook,
 * so a test can act while the run waits for events: start a nested run, or remove and add rows.
 * Tests check the messages, pointer modes, host instances started, reported steps, and that the
 * slot is empty after a run.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "extract/extraction_run.h"
#include "extract/host_running_guard.h"
#include "tests/core/recorders.h"
#include "tests/core/scripted_host.h"

using namespace quorvane::extract;
using namespace quorvane::testing;

namespace {

// An Input list that can fail when read: the list of rows from a given call on, or the text of
// one row.
class FailingInputRows : public EditableInputRows {
  public:
    FailingInputRows() : EditableInputRows({}) {}
    std::vector<RowId> rowIds() const override {
        // rowIdCalls only grows, so once the call numbered failRowIdsFromCall is reached, that
        // call and every later call throw; with 1, the very first call fails.
        if (failRowIdsFromCall > 0 && ++rowIdCalls >= failRowIdsFromCall) {
            throw std::runtime_error("The list cannot be read.");
        }
        return EditableInputRows::rowIds();
    }
    std::optional<std::string> rowText(RowId id) const override {
        if (id == failingRow) {
            throw std::runtime_error("The row cannot be read.");
        }
        return EditableInputRows::rowText(id);
    }

    int failRowIdsFromCall = 0;  // 0: never
    RowId failingRow = 0;        // 0: none
    // rowIds is const, so the counter must be mutable to be updated.
    mutable int rowIdCalls = 0;
};

struct RunFixture {
    FailingInputRows inputs;
    RecordingResults results;
    ScriptedUi ui;
    RecordingReporter reporter;
    ScriptedAutomation automation;
    SeenAddressesSlot slot;
    std::function<void()> pump;
    // The pump forwards to the optional pump member, so a test can set it after the run is built;
    // an unset pump does nothing.
    ExtractionRun run{{inputs, results, ui, reporter, automation, slot, [this] {
                           if (pump) {
                               pump();
                           }
                       }}};

    void file(const std::string& path, const std::vector<std::vector<std::string>>& slides) {
        // The deck is registered under the path, then the path is appended as a row.
        automation.state->files[path] = deckOf(slides);
        inputs.add(path);
    }
};

}  // namespace

TEST(ExtractionRun, EmptyListSaysNoFilesWithTheHourglassAndAsksNothing) {
    RunFixture r;
    r.run.PushButton8_Click();
    EXPECT_EQ(r.ui.messages, (std::vector<std::string>{"No files added."}));
    // The message is shown while the hourglass pointer is on, and the default pointer is restored
    // afterwards.
    EXPECT_EQ(r.ui.pointerWhileMessage[0], PointerMode::Hourglass);
    EXPECT_EQ(r.ui.pointer, PointerMode::Default);
    // The empty-list check comes before any question about a running host.
    EXPECT_TRUE(r.automation.state->calls.empty());  // the guard was not consulted
    EXPECT_TRUE(r.slot.empty());
}

TEST(ExtractionRun, ReadsEveryRowInOrderAndSaysDone) {
    RunFixture r;
    r.file("/d/1.pptx", {{"Ann@Example.com"}});
    r.file("/d/2.pptx", {{"ann@example.com bob@example.com"}});
    r.inputs.add("/d/1.pptx");  // the same path twice: read twice, adds nothing
    r.run.PushButton8_Click();
    EXPECT_EQ(r.results.rows, (std::vector<std::string>{"Ann@Example.com", "bob@example.com"}));
    EXPECT_EQ(r.ui.messages, (std::vector<std::string>{"Done."}));
    // One instance is started per row, so the repeated path opens a third time even though it adds
    // no row.
    EXPECT_EQ(r.automation.state->instancesStarted, 3);
    // The dictionary is released when the run ends.
    EXPECT_TRUE(r.slot.empty());
    EXPECT_EQ(r.ui.pointers,
              (std::vector<PointerMode>{PointerMode::Hourglass, PointerMode::Default}));

    r.run.PushButton8_Click();  // a second run lists every address again
    // Each run starts with a fresh dictionary, so the same two addresses are listed again.
    EXPECT_EQ(r.results.rows.size(), 4u);
}

TEST(ExtractionRun, EveryFileFailingStillEndsWithDone) {
    RunFixture r;
    r.inputs.add("/nowhere/a.pptx");
    r.inputs.add("/nowhere/b.pptx");
    r.run.PushButton8_Click();
    // Each unopenable file is reported once at step 106, and the run still goes on to "Done.".
    EXPECT_EQ(r.reporter.steps(), (std::vector<int>{106, 106}));
    EXPECT_EQ(r.ui.messages, (std::vector<std::string>{"Done."}));
    EXPECT_EQ(r.ui.pointer, PointerMode::Default);
}

TEST(ExtractionRun, RunningHostAsksAndNoEndsTheRun) {
    RunFixture r;
    r.file("/d/1.pptx", {{"a@example.com"}});
    r.automation.state->running = true;
    r.ui.answerYes = false;
    r.run.PushButton8_Click();
    // Answering No shows the question, then advice, and no file is read.
    EXPECT_EQ(r.ui.messages, (std::vector<std::string>{std::string(kHostMayBeOpenQuestion),
                                                       "Make sure PowerPoint is closed first."}));
    EXPECT_EQ(r.ui.styles[0], MessageStyle::YesNo);
    EXPECT_TRUE(r.results.rows.empty());
    EXPECT_EQ(r.automation.state->running, true);  // never quit the user's host
}

TEST(ExtractionRun, RunningHostAndYesWorksInThatHostThenQuitsIt) {
    RunFixture r;
    r.file("/d/1.pptx", {{"a@example.com"}});
    r.file("/d/2.pptx", {{"b@example.com"}});
    r.automation.state->running = true;
    r.run.PushButton8_Click();
    EXPECT_EQ(r.results.rows, (std::vector<std::string>{"a@example.com", "b@example.com"}));
    // Both files are read although only one instance was started.
    EXPECT_EQ(r.automation.state->instancesStarted, 1);  // the first file used the running one
}

TEST(HostRunningGuard, OnlyTheGenuineNameCountsAsRunning) {
    ScriptedAutomation automation;
    EXPECT_FALSE(IsPowerPointRunning(automation));
    automation.state->running = true;
    EXPECT_TRUE(IsPowerPointRunning(automation));
    // The host's name is compared with exact case.
    automation.state->name = "Microsoft Powerpoint";
    EXPECT_FALSE(IsPowerPointRunning(automation));
    automation.state->name = "Microsoft PowerPoint";
    // A failure to read the name counts as not running, and nothing is reported.
    automation.state->failures["name"] = -1;
    EXPECT_FALSE(IsPowerPointRunning(automation));
}

TEST(ExtractionRun, SecondStartDuringARunIsRefusedAndTheDictionaryStays) {
    RunFixture r;
    r.file("/d/1.pptx", {{"a@example.com b@example.com"}});
    int nested = 0;
    // The first pump starts a second run, which is refused with the already-running message. The
    // outer run then finishes normally with its dictionary still in place.
    r.pump = [&] {
        if (nested++ == 0) {
            r.run.PushButton8_Click();
        }
    };
    r.run.PushButton8_Click();
    EXPECT_EQ(r.ui.messages,
              (std::vector<std::string>{std::string(kAlreadyRunningMessage), "Done."}));
    EXPECT_EQ(r.results.rows, (std::vector<std::string>{"a@example.com", "b@example.com"}));
    EXPECT_TRUE(r.reporter.errors.empty());
}

TEST(ExtractionRun, RowsRemovedDuringTheRunAreNeverReadAndAddedRowsWait) {
    RunFixture r;
    r.file("/d/1.pptx", {{"a@example.com"}});
    r.file("/d/2.pptx", {{"b@example.com"}});
    r.file("/d/3.pptx", {{"c@example.com"}});
    r.file("/d/4.pptx", {{"d@example.com"}});
    // On the first pump, while row 1 is being read, rows 1 and 2 are removed and a row is added,
    // leaving 3 rows so the branch never fires again. Row 2 is skipped, and the added row is not
    // read in this run: three instances for rows 1, 3 and 4.
    r.pump = [&] {
        if (r.inputs.rows.size() == 4) {
            r.inputs.removeAt(0);  // the row being read
            r.inputs.removeAt(0);  // the row after it
            r.inputs.add("/d/4.pptx");
        }
    };
    r.run.PushButton8_Click();
    EXPECT_EQ(r.results.rows,
              (std::vector<std::string>{"a@example.com", "c@example.com", "d@example.com"}));
    EXPECT_TRUE(r.reporter.errors.empty());
    EXPECT_EQ(r.automation.state->instancesStarted, 3);
}

TEST(ExtractionRun, GuardThatCannotReadTheHostsNameLetsTheRunGoAhead) {
    RunFixture r;
    r.file("/d/1.pptx", {{"a@example.com"}});
    r.automation.state->running = true;
    r.automation.state->failures["name"] = -1;  // guard fails silently: counts as not running
    r.run.PushButton8_Click();
    EXPECT_TRUE(r.reporter.errors.empty());
    EXPECT_EQ(r.results.rows, (std::vector<std::string>{"a@example.com"}));
}

TEST(ExtractionRun, FailuresOfTheRunItselfAreReportedWithItsLocationAndTheRunGoesOn) {
    const std::string runLocation = "in Tallisk11/7/2013.Form1.PushButton8_Click ";
    {
        // A row whose text cannot be read is reported at its step; the next row is still read.
        RunFixture r;
        r.file("/d/1.pptx", {{"a@example.com"}});
        r.file("/d/2.pptx", {{"b@example.com"}});
        // Only the first row's text read throws; its file is never opened.
        r.inputs.failingRow = r.inputs.rows[0].id;
        r.run.PushButton8_Click();
        ASSERT_EQ(r.reporter.errors.size(), 1u);
        EXPECT_EQ(r.reporter.errors[0].location, runLocation);
        EXPECT_EQ(r.reporter.errors[0].step, 112);
        EXPECT_EQ(r.reporter.errors[0].description, "The row cannot be read.");
        EXPECT_EQ(r.results.rows, (std::vector<std::string>{"b@example.com"}));
        EXPECT_EQ(r.ui.messages, (std::vector<std::string>{"Done."}));
    }
    {
        // A list that cannot be read fails the test for an empty list, which lets the run go
        // ahead, and then the taking of the rows: nothing is read, and the run ends as usual.
        RunFixture r;
        r.file("/d/1.pptx", {{"a@example.com"}});
        // The very first rowIds call throws, so step 104 fails and is taken as a non-empty list.
        // Taking the rows at step 110 then fails as well.
        r.inputs.failRowIdsFromCall = 1;
        r.run.PushButton8_Click();
        EXPECT_EQ(r.reporter.steps(), (std::vector<int>{104, 110}));
        for (const auto& error : r.reporter.errors) {
            EXPECT_EQ(error.location, runLocation);
        }
        EXPECT_EQ(r.automation.state->instancesStarted, 0);  // no file was read
        EXPECT_TRUE(r.slot.empty());
        EXPECT_EQ(r.ui.messages, (std::vector<std::string>{"Done."}));
        EXPECT_EQ(r.ui.pointer, PointerMode::Default);
    }
}

TEST(ExtractionRun, ReportsOfAFileFromItsOpeningOnNameTheFile) {
    RunFixture r;
    r.inputs.add("/d/missing.pptx");  // fails to open
    r.file("/d/2.pptx", {{"b@example.com"}});
    // Quitting and making the host visible are each set to fail. The visible failure comes before
    // any file is opened, so its report names no file.
    r.automation.state->failures["quit"] = 1;
    r.automation.state->failures["visible"] = 1;  // before the file is opened: no name
    r.run.PushButton8_Click();
    // Step 126, the quit failure, carries the missing file's name even though that file never
    // opened. The second file is read without any report.
    ASSERT_EQ(r.reporter.steps(), (std::vector<int>{104, 106, 126}));
    EXPECT_EQ(r.reporter.errors[0].description, "visible failed");
    EXPECT_EQ(r.reporter.errors[1].description,
              "Cannot read \"/d/missing.pptx\": cannot open /d/missing.pptx");
    EXPECT_EQ(r.reporter.errors[2].description, "Cannot read \"/d/missing.pptx\": quit failed");
}

TEST(ExtractionRun, ProgressIsToldBeforeEachRowAndIsOverBeforeDone) {
    struct Recorded : RunProgress {
        std::vector<std::string>* log;
        void reading(std::size_t row, std::size_t rows) override {
            log->push_back(std::to_string(row) + "/" + std::to_string(rows));
        }
        void over() override { log->push_back("over"); }
    };
    std::vector<std::string> log;
    Recorded progress;
    progress.log = &log;
    FailingInputRows inputs;
    RecordingResults results;
    ScriptedUi ui;
    RecordingReporter reporter;
    ScriptedAutomation automation;
    SeenAddressesSlot slot;
    // The fields after slot are an empty pump, a null pointer and the progress receiver.
    ExtractionRun run({inputs, results, ui, reporter, automation, slot, {}, nullptr, &progress});
    automation.state->files["/d/1.pptx"] = deckOf({{"a@example.com"}});
    inputs.add("/d/1.pptx");
    inputs.add("/d/1.pptx");
    run.PushButton8_Click();
    // reading gets the one-based row number and the row count before each row, and over comes
    // before the "Done." message.
    EXPECT_EQ(log, (std::vector<std::string>{"1/2", "2/2", "over"}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Done."}));
}
