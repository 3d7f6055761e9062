#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "extract/budgeted_read.h"
#include "extract/file_in_hand.h"
#include "extract/listed_file.h"
#include "host/model/read_error.h"
#include "tests/support/deck_writer.h"
#include "tests/support/temp_dir.h"

using namespace quorvane;
using namespace quorvane::extract;
using quorvane::testing::TempDir;

namespace {

host::ReadFailure failureKind(const ListedFileOutcome& outcome) {
    try {
        std::rethrow_exception(outcome.failure);
    } catch (const host::ReadError& error) {
        return error.kind();
    }
}

}  // namespace

TEST(ReadListedFile, OnlyAFolderFileThatIsNoPresentationIsSkipped) {
    TempDir dir;
    const std::string deck = dir.write("d.bin", quorvane::testing::simplePptx({{"a@example.com"}}));
    const std::string notes = dir.write("notes.pptx", "not a deck");
    const std::string broken =
        dir.write("b.pptx", quorvane::testing::simplePptx({{"x"}}).substr(0, 300));
    const std::string missing = dir.path().string() + "/gone.pptx";

    const ListedFileOutcome read = readListedFile(deck, true);
    ASSERT_TRUE(read.deck);
    EXPECT_EQ(read.deck->slides.size(), 1u);
    EXPECT_TRUE(readListedFile(notes, true).skipped);
    EXPECT_EQ(failureKind(readListedFile(notes, false)), host::ReadFailure::NotAPresentation);
    EXPECT_EQ(failureKind(readListedFile(broken, true)), host::ReadFailure::Corrupt);
    // A listed file that cannot be opened may have been a presentation: reported, not skipped.
    EXPECT_EQ(failureKind(readListedFile(missing, true)), host::ReadFailure::CannotOpen);
}

// A run whose reader never quit leaves it registered for the whole process; whoever reaches it
// later opens files through that run's opener, after the run itself is gone.
TEST(FileInHand, AReaderLeftRunningKeepsWhatItsOpenerUses) {
    {
        auto hand = std::make_shared<FileInHand>();
        host::Presentation deck;
        deck.slides.resize(3);
        hand->hold({std::make_shared<const host::Presentation>(std::move(deck)), nullptr, false});
        host::ReaderAutomation run(openerOf(hand));
        run.createObject(host::kPresentationProgId);
    }
    host::ReaderAutomation later;
    host::ApplicationRef app = later.getObject(host::kPresentationProgId);
    app->openPresentation("any");
    EXPECT_EQ(app->slideCount(), 3);
    app->quit();

    host::ReaderAutomation empty(openerOf(std::make_shared<FileInHand>()));
    app = empty.createObject(host::kPresentationProgId);
    EXPECT_THROW(app->openPresentation("x"), host::HostError);
    app->quit();
}

// A read draws from the run's budget for the parts it inflates, so a file that is not the oldest
// waits while the budget is spent; once read, only its text stays drawn, until it is freed.
TEST(ReadListedFileWithin, DrawsWhileReadingKeepsTheTextAndGivesItBack) {
    TempDir dir;
    const std::string deck =
        dir.write("d.pptx", quorvane::testing::simplePptx({{"a@example.com"}}));
    const std::string notes = dir.write("notes.pptx", "not a deck");
    const auto budget = std::make_shared<MemoryBudget>(1);

    std::atomic<bool> read{false};
    ListedFileOutcome outcome;
    std::thread reader([&] {
        outcome = readListedFileWithin(budget, 1, deck, false);
        read = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(read) << "a file behind the oldest read past a spent budget";
    budget->setOldest(1);
    reader.join();
    ASSERT_TRUE(outcome.deck);
    EXPECT_EQ(budget->inUse(), keptTextBytes(*outcome.deck));
    EXPECT_GE(budget->inUse(), std::string("a@example.com").size());
    outcome = {};
    EXPECT_EQ(budget->inUse(), 0u);

    EXPECT_TRUE(readListedFileWithin(budget, 1, notes, true).skipped);
    EXPECT_FALSE(readListedFileWithin(budget, 1, notes, false).deck);
    EXPECT_EQ(budget->inUse(), 0u);
}
