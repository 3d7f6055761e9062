/*
 * Drives DoItByFile against a scripted host that records every automation call and can be told to
 * fail chosen operations. Each test builds a Reader, loads a deck into the script, runs one file,
 * and then checks the rows found, the step numbers reported and the call log. The tests show that
 * a failure is reported and the walk resumes at the next step, and that the host is quit on every
 * path out.
 */
#include <gtest/gtest.h>

#include "extract/guarded_handler.h"
#include "extract/presentation_text_reader.h"
#include "tests/core/recorders.h"
#include "tests/core/scripted_host.h"

using namespace quorvane::extract;
using namespace quorvane::testing;
using quorvane::host::Shape;
using quorvane::host::ShapeKind;

namespace {

// Bundles one run's collaborators. scan and context are declared after the members they bind to,
// so those members are already constructed when they are initialized.
struct Reader {
    ScriptedAutomation automation;
    RecordingReporter reporter;
    RecordingResults results;
    SeenAddressesSlot slot;
    ScanContext scan{slot, results, {}};
    ReaderContext context{automation, reporter, scan, {}};

    // Gives the scan a fresh SeenAddresses; clearing the slot later makes every scan fail.
    Reader() { slot.put(std::make_shared<SeenAddresses>()); }
    std::vector<std::string>& calls() { return automation.state->calls; }
    // Sets how many times the named call fails, with -1 as the default count.
    void fail(const std::string& operation, int times = -1) {
        automation.state->failures[operation] = times;
    }
};

}  // namespace

TEST(DoItByFile, WalksSlidesAndShapesInOrderAndQuitsOnce) {
    Reader r;
    auto deck = deckOf({{"one@example.com", ""}, {}, {"two@example.com three@example.com"}});
    // A picture shape has no text frame, so its text is never read.
    deck.slides[0].shapes.push_back({ShapeKind::Picture, false, "hidden@example.com"});
    r.automation.state->files["/d/a.pptx"] = deck;

    DoItByFile("/d/a.pptx", r.context);

    EXPECT_TRUE(r.reporter.errors.empty());
    EXPECT_EQ(r.results.rows, (std::vector<std::string>{"one@example.com", "two@example.com",
                                                        "three@example.com"}));
    // The empty second shape is still read, slide 2 has no shapes, and one text with two addresses
    // gives two rows in their order.
    EXPECT_EQ(r.calls(), (std::vector<std::string>{
                             "create PowerPoint.Application", "get PowerPoint.Application",
                             "visible", "open /d/a.pptx", "slides", "shapes 1", "hasTextFrame 1.1",
                             "text 1.1", "hasTextFrame 1.2", "text 1.2", "hasTextFrame 1.3",
                             "shapes 2", "shapes 3", "hasTextFrame 3.1", "text 3.1", "quit"}));
    // The scripted host is no longer running once the file is done.
    EXPECT_FALSE(r.automation.state->running);
}

TEST(DoItByFile, AbsentHostReportsEveryStepThatNeedsItAndReturns) {
    Reader r;
    r.automation.state->installed = false;
    DoItByFile("/d/a.pptx", r.context);
    // Creating the host fails, and each later step that needs it reports in turn, each under its
    // own step number.
    EXPECT_EQ(r.reporter.steps(), (std::vector<int>{100, 102, 104, 106, 126}));
    for (const auto& error : r.reporter.errors) {
        EXPECT_EQ(error.location, "in Tallisk11/7/2013.Powerpoint.DoItByFile ");
    }
    EXPECT_EQ(r.reporter.errors[0].description, "ActiveX component can't create object");
}

TEST(DoItByFile, FileThatDoesNotOpenIsReportedOnceAndTheHostStillQuits) {
    Reader r;
    DoItByFile("/d/missing.pptx", r.context);
    // Only the open fails; the walk asks for no slides after that, yet it still quits.
    EXPECT_EQ(r.reporter.steps(), (std::vector<int>{106}));
    EXPECT_EQ(r.reporter.errors[0].description, "cannot open /d/missing.pptx");
    EXPECT_EQ(r.calls().back(), "quit");
    EXPECT_EQ(std::count(r.calls().begin(), r.calls().end(), "slides"), 0);
}

TEST(DoItByFile, UnreadableCountsEndTheirLoopOnly) {
    Reader r;
    r.automation.state->files["/d/a.pptx"] =
        deckOf({{"a@example.com"}, {"b@example.com"}, {"c@example.com"}});
    // Only slide 2 is lost; slide 3 is still walked.
    r.fail("shapes 2");
    DoItByFile("/d/a.pptx", r.context);
    EXPECT_EQ(r.reporter.steps(), (std::vector<int>{110}));
    EXPECT_EQ(r.results.rows, (std::vector<std::string>{"a@example.com", "c@example.com"}));

    Reader s;
    s.automation.state->files["/d/a.pptx"] = deckOf({{"a@example.com"}});
    s.fail("slides");
    DoItByFile("/d/a.pptx", s.context);
    // With the slide count unreadable, no slide is walked, but the host still quits.
    EXPECT_EQ(s.reporter.steps(), (std::vector<int>{108}));
    EXPECT_EQ(s.calls().back(), "quit");
}

// A failing text-frame test reads the text anyway; a failing read rescans the text before.
TEST(DoItByFile, ShapeFailuresResumeWithTheNextStep) {
    Reader r;
    r.automation.state->files["/d/a.pptx"] =
        deckOf({{"a@example.com", "b@example.com", "c@example.com"}});
    r.fail("hasTextFrame 1.2");
    r.fail("hasTextFrame 1.3");
    r.fail("text 1.3");
    DoItByFile("/d/a.pptx", r.context);
    // Shape 2's failed frame test still yields b; shape 3 reports both the frame test and the
    // read, and the rescan of the earlier text adds no second b row.
    EXPECT_EQ(r.reporter.steps(), (std::vector<int>{112, 112, 114}));
    EXPECT_EQ(r.results.rows, (std::vector<std::string>{"a@example.com", "b@example.com"}));
    EXPECT_EQ(r.calls().back(), "quit");
}

TEST(DoItByFile, ScannerFailureIsReportedAtTheScanStepAndTheWalkGoesOn) {
    Reader r;
    r.automation.state->files["/d/a.pptx"] = deckOf({{"a@example.com"}, {"b@example.com"}});
    // With no SeenAddresses in the slot, every scan fails.
    r.slot.clear();  // no dictionary: every scan fails
    DoItByFile("/d/a.pptx", r.context);
    // One report per shape with text, since the walk goes on after each.
    EXPECT_EQ(r.reporter.steps(), (std::vector<int>{120, 120}));
    EXPECT_EQ(r.reporter.errors[0].description, "Object variable or With block variable not set");
}

TEST(DoItByFile, QuitFailureIsReported) {
    Reader r;
    r.automation.state->files["/d/a.pptx"] = deckOf({});
    r.fail("quit");
    DoItByFile("/d/a.pptx", r.context);
    EXPECT_EQ(r.reporter.steps(), (std::vector<int>{126}));
}

TEST(DoItByFile, TellsWhichShapeIsScanned) {
    Reader r;
    r.automation.state->files["/d/a.pptx"] = deckOf({{"", "x@example.com"}, {"y@example.com"}});
    std::vector<std::pair<int, int>> scanned;
    // Slide and shape numbers count from 1, and the pointer is null for a plain shape's own text.
    r.context.beforeScan = [&](int slide, int shape, const quorvane::host::IncludedText*) {
        scanned.emplace_back(slide, shape);
    };
    DoItByFile("/d/a.pptx", r.context);
    // The first shape's empty text is never scanned.
    EXPECT_EQ(scanned, (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
}

// The wider reading's texts are scanned where their shape stands, the rest after the shapes.
TEST(DoItByFile, ScansIncludedTextsWhereTheyStand) {
    Reader r;
    quorvane::host::Presentation deck = deckOf({{"a@example.com", "", "d@example.com"}});
    using quorvane::host::IncludedKind;
    // The table cells belong to shape 2, whose own text is empty; notes and link texts carry shape
    // 0.
    deck.slides[0].included = {{IncludedKind::Table, 2, {}, 1, 1, "b@example.com"},
                               {IncludedKind::Table, 2, {}, 1, 2, "c@example.com"},
                               {IncludedKind::Notes, 0, {}, 0, 0, "e@example.com"},
                               {IncludedKind::Link, 0, {}, 0, 0, "A@example.com"}};
    r.automation.state->files["/d/a.pptx"] = deck;
    std::vector<std::string> kinds;
    r.context.beforeScan = [&](int, int shape, const quorvane::host::IncludedText* included) {
        kinds.push_back(
            std::to_string(shape) +
            (included ? std::string(quorvane::host::includedKindName(included->kind)) : ""));
    };
    DoItByFile("/d/a.pptx", r.context);
    // The link's address differs from the first one only in case, and it adds no row.
    EXPECT_EQ(r.results.rows,
              (std::vector<std::string>{"a@example.com", "b@example.com", "c@example.com",
                                        "d@example.com", "e@example.com"}));
    // The cells are scanned in place of shape 2's empty text, row by column, and the notes and
    // link texts come after all the shapes.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"1", "2tables", "2tables", "3", "0notes", "0links"}));
}

TEST(DoItByFile, AnAbandonedReadingStillQuitsTheHost) {
    Reader r;
    r.automation.state->files["/d/a.pptx"] = deckOf({{"one@example.com"}});
    // The exception leaves DoItByFile, but only after the host has been quit.
    r.scan.pumpEvents = [] { throw HandlerAbandoned{}; };
    EXPECT_THROW(DoItByFile("/d/a.pptx", r.context), HandlerAbandoned);
    EXPECT_EQ(r.calls().back(), "quit");
    EXPECT_FALSE(r.automation.state->running);
}
