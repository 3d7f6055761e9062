// The read-ahead's hand-over under real threads. These tests also run under ThreadSanitizer
// (QUORVANE_TSAN, scripts/test.sh), which is what finds a missing lock here.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "extract/read_ahead.h"

using quorvane::extract::ReadAhead;

namespace {

// Files take uneven times to read, so workers finish out of list order.
void unevenPause(std::size_t index) {
    std::this_thread::sleep_for(std::chrono::microseconds((index * 7919) % 500));
}

}  // namespace

TEST(ReadAhead, HandsOverInListOrderWithinTheWindow) {
    for (unsigned jobs : {1u, 2u, 8u}) {
        constexpr std::size_t count = 300;
        std::atomic<std::size_t> taken{0};
        std::atomic<std::size_t> furthestAhead{0};
        ReadAhead<std::string> readAhead(count, jobs, [&](std::size_t index) {
            const std::size_t ahead = index - taken.load();
            std::size_t seen = furthestAhead.load();
            while (ahead > seen && !furthestAhead.compare_exchange_weak(seen, ahead)) {
            }
            unevenPause(index);
            return "file " + std::to_string(index);
        });
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(readAhead.take(i), "file " + std::to_string(i)) << jobs << " jobs";
            taken = i + 1;
        }
        EXPECT_LE(furthestAhead.load(), readAhead.window()) << jobs << " jobs";
        EXPECT_THROW(readAhead.take(count), std::out_of_range);
    }
}

TEST(ReadAhead, TakesOnlyInOrder) {
    ReadAhead<int> readAhead(3, 2, [](std::size_t index) { return static_cast<int>(index); });
    EXPECT_THROW(readAhead.take(1), std::out_of_range);
    EXPECT_EQ(readAhead.take(0), 0);
    EXPECT_THROW(readAhead.take(0), std::out_of_range);
}

// A window's thread never blocks: it is told (here through a condition variable, in a window
// by a posted event) and takes each file only once ready() says it is there.
TEST(ReadAhead, TellsWhenAFileIsReadySoAnEventLoopNeedNotBlock) {
    constexpr std::size_t count = 100;
    std::mutex mutex;
    std::condition_variable told;
    std::vector<int> timesTold(count, 0);
    {
        ReadAhead<std::size_t> readAhead(
            count, 3,
            [](std::size_t index) {
                unevenPause(index);
                return index * 10;
            },
            [&](std::size_t index) {
                std::lock_guard lock(mutex);
                ++timesTold[index];
                told.notify_one();
            });
        for (std::size_t i = 0; i < count; ++i) {
            {
                // The event loop asks, and sleeps until told when the answer is no.
                std::unique_lock lock(mutex);
                told.wait(lock, [&] { return readAhead.ready(i); });
            }
            EXPECT_EQ(readAhead.take(i), i * 10);
        }
    }
    // Counted once the read-ahead is gone: a file is ready before its handler runs, so the last
    // handler may still be running when the last file has been taken.
    std::lock_guard lock(mutex);
    EXPECT_EQ(std::count(timesTold.begin(), timesTold.end(), 1), static_cast<long>(count));
}

TEST(ReadAhead, StopsWhenDroppedBeforeTheEnd) {
    std::atomic<std::size_t> reads{0};
    {
        ReadAhead<int> readAhead(100000, 4, [&](std::size_t) {
            ++reads;
            return 1;
        });
        EXPECT_EQ(readAhead.take(0), 1);
        EXPECT_EQ(readAhead.take(1), 1);
    }
    EXPECT_LE(reads.load(), 2 + 4 * 4u);  // what was taken and the window, no more
}
