#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "extract/extraction_run.h"
#include "extract/read_ahead_files.h"
#include "host/automation/reader_automation.h"
#include "tests/core/recorders.h"
#include "tests/support/deck_writer.h"
#include "tests/support/temp_dir.h"

using namespace quorvane::extract;
using namespace quorvane::testing;

// A window's run: files read ahead on threads, the run's thread waiting in its event loop, where
// the user removes a row before the run reaches it.
TEST(ReadAheadFiles, ARunReadsEveryRowStillListedInOrderAndNoRemovedOne) {
    TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) {
        paths.push_back(dir.write("deck" + std::to_string(i) + ".pptx",
                                  simplePptx({{"person" + std::to_string(i) + "@example.com"}})));
    }
    EditableInputRows inputs(paths);
    RecordingResults results;
    ScriptedUi ui;
    RecordingReporter reporter;
    SeenAddressesSlot seen;
    int passes = 0;
    ReadAheadFiles files(
        4,
        {[&] {
             if (++passes == 3) {
                 inputs.removeAt(2);  // as the third row comes up, its file probably read already
             }
         },
         [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); },
         {}});
    quorvane::host::ReaderAutomation automation(files.opener());
    ExtractionRun run({inputs, results, ui, reporter, automation, seen, {}, &files});
    run.PushButton8_Click();

    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        if (i != 2) {
            expected.push_back("person" + std::to_string(i) + "@example.com");
        }
    }
    EXPECT_EQ(results.rows, expected);
    EXPECT_TRUE(reporter.errors.empty());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Done."});
}
