/*
 * Checks the text of the error report, the file-failure description that puts the file's path
 * first, and GuardedHandler, which runs numbered steps, reports each throwing step to the reporter
 * under its number and lets later steps go on.
 */
#include <gtest/gtest.h>

#include "extract/application_error.h"
#include "extract/guarded_handler.h"
#include "tests/core/recorders.h"

using namespace quorvane::extract;

TEST(ApplicationError, TextJoinsDescriptionLocationStepAndRequest) {
    // The description comes first, then CRLF, then the location followed by "at line" and the step
    // number, then two bare carriage returns before the request line.
    EXPECT_EQ(applicationErrorText("in Tallisk11/7/2013.Form1.PushButton9_Click ", 100, "Boom"),
              "Boom\r\nin Tallisk11/7/2013.Form1.PushButton9_Click at line 100\r\r"
              "Please email screenshot of this message to support@quorvane.example");
}

TEST(ApplicationError, AFileFailureNamesTheFileFirst) {
    // A leading "The" is lowered after the colon while "ZIP" stays as written. An empty
    // description ends with a period right after the quoted path.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"The file is password protected.",
         "Cannot read \"/t/a b.pptx\": the file is password protected."},
        {"ZIP archive damaged.", "Cannot read \"/t/a b.pptx\": ZIP archive damaged."},
        {"a", "Cannot read \"/t/a b.pptx\": a"},
        {"", "Cannot read \"/t/a b.pptx\"."},
    };
    for (const auto& [description, expected] : cases) {
        EXPECT_EQ(fileFailureDescription("/t/a b.pptx", description), expected);
    }
}

TEST(GuardedHandler, ReportsEachFailingStepOnceAndGoesOn) {
    quorvane::testing::RecordingReporter reporter;
    GuardedHandler guard(location::kStartExtracting, reporter);
    std::vector<int> ran;
    for (int pass = 0; pass < 3; ++pass) {
        // Step 112 throws on every pass; step 114 still runs on each pass, so one failure does not
        // stop the steps after it.
        guard.step(112, [&] { throw std::runtime_error("pass " + std::to_string(pass)); });
        guard.step(114, [&] { ran.push_back(pass); });
    }
    // step returns false when its body throws, and a thrown value that is not a standard exception
    // (42 here) is reported as "Unknown failure.".
    EXPECT_EQ(guard.step(116, [] { throw 42; }), false);
    EXPECT_EQ(reporter.steps(), (std::vector<int>{112, 112, 112, 116}));
    EXPECT_EQ(reporter.errors[2].description, "pass 2");
    EXPECT_EQ(reporter.errors[3].description, "Unknown failure.");
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}
