// The run's memory budget under real threads, alone and behind the read-ahead as the batch run
// uses it. These tests also run under ThreadSanitizer (QUORVANE_TSAN, scripts/test.sh).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <thread>

#include "extract/memory_budget.h"
#include "extract/read_ahead.h"

using quorvane::extract::MemoryBudget;
using quorvane::extract::ReadAhead;

namespace {

bool becomesTrue(const std::atomic<bool>& flag) {
    for (int i = 0; i < 2000 && !flag; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return flag;
}

}  // namespace

TEST(MemoryBudget, OnlyTheOldestFileOverdrawsOthersWaitForBytesOrTheirTurn) {
    MemoryBudget budget(100);
    budget.draw(0, 250);  // the file the run waits for: never waits
    std::atomic<bool> drawn{false};
    std::thread later([&] {
        budget.draw(1, 10);
        drawn = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(drawn);
    budget.giveBack(200);  // 50 in use: 10 more fit
    EXPECT_TRUE(becomesTrue(drawn));
    later.join();

    drawn = false;
    std::thread tooLarge([&] {
        budget.draw(2, 500);  // never fits: waits for its turn
        drawn = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(drawn);
    budget.setOldest(2);
    EXPECT_TRUE(becomesTrue(drawn));
    tooLarge.join();
    EXPECT_EQ(budget.inUse(), 560u);
}

// Every file draws in steps, some files more than the whole budget, holds what it keeps until
// the run has taken and handled it, as the batch run does. The run finishes (no reader waits
// for ever), and what is drawn never passes the budget plus one file's draws.
TEST(MemoryBudget, BehindTheReadAheadTheRunAlwaysMovesOn) {
    constexpr std::size_t kFiles = 300;
    constexpr std::size_t kLimit = 1000;
    constexpr std::size_t kMostOneFileDraws = 1500;
    for (unsigned jobs : {1u, 2u, 8u}) {
        MemoryBudget budget(kLimit);
        std::atomic<std::size_t> mostInUse{0};
        auto note = [&] {
            std::size_t seen = mostInUse;
            const std::size_t now = budget.inUse();
            while (now > seen && !mostInUse.compare_exchange_weak(seen, now)) {
            }
        };
        ReadAhead<std::size_t> readAhead(kFiles, jobs, [&](std::size_t index) {
            const std::size_t step = index % 7 == 0 ? 500 : 40 + index % 13;
            std::size_t drawn = 0;
            for (int i = 0; i < 3; ++i) {
                budget.draw(index, step);
                drawn += step;
                note();
                std::this_thread::sleep_for(std::chrono::microseconds(index % 50));
            }
            const std::size_t kept = drawn / 3;
            budget.giveBack(drawn - kept);
            return kept;
        });
        for (std::size_t i = 0; i < kFiles; ++i) {
            budget.setOldest(i);
            const std::size_t kept = readAhead.take(i);
            budget.giveBack(kept);
        }
        EXPECT_EQ(budget.inUse(), 0u) << jobs << " jobs";
        EXPECT_LE(mostInUse.load(), kLimit + kMostOneFileDraws) << jobs << " jobs";
    }
}

// A run that ends early (the batch run on an exception) stops the budget's waiting before the
// read-ahead, which finishes the reads in progress; otherwise the readers waiting for bytes
// that nobody gives back hold it for ever.
TEST(MemoryBudget, ARunEndingEarlyLetsWaitingReadersFinish) {
    MemoryBudget budget(1000);
    {
        ReadAhead<int> readAhead(100, 4, [&](std::size_t index) {
            budget.draw(index, 600);  // never given back
            return 1;
        });
        budget.setOldest(0);
        EXPECT_EQ(readAhead.take(0), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        budget.stopWaiting();
    }
    EXPECT_GE(budget.inUse(), 600u);
}
