#pragma once
// A process-wide allowance of bytes that the files being read at once draw from: the inflated
// parts a read holds and the text a finished read keeps until the run has handled it. A reader
// that would overdraw waits until bytes come back, except the reader of the oldest file in
// flight, the one the run waits for, which never waits. So the run always moves on, and what is
// drawn stays within the allowance plus what that one file draws.
//
// Plain C++ and header-only, like the read-ahead, so that its thread tests build on their own.

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace quorvane::extract {

class MemoryBudget {
  public:
    explicit MemoryBudget(std::size_t limit) : limit_(limit) {}

    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Draws bytes for the file at a list index, first waiting while they would overdraw the
    // allowance and the file is not the oldest in flight.
    void draw(std::size_t index, std::size_t bytes) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return index <= oldest_ || inUse_ + bytes <= limit_; });
        inUse_ += bytes;
    }

    void giveBack(std::size_t bytes) {
        {
            std::lock_guard lock(mutex_);
            inUse_ -= bytes < inUse_ ? bytes : inUse_;
        }
        changed_.notify_all();
    }

    // The run now waits for the file at index: every file before it is done with, and the
    // reader of this one no longer waits. The index only grows.
    void setOldest(std::size_t index) {
        {
            std::lock_guard lock(mutex_);
            if (index > oldest_) {
                oldest_ = index;
            }
        }
        changed_.notify_all();
    }

    // Lets every reader draw without waiting from now on: for a run that ends early, whose
    // read-ahead must see the reads in progress finish before it can stop.
    void stopWaiting() { setOldest(static_cast<std::size_t>(-1)); }

    std::size_t limit() const { return limit_; }
    std::size_t inUse() const {
        std::lock_guard lock(mutex_);
        return inUse_;
    }

  private:
    const std::size_t limit_;
    std::size_t inUse_ = 0;
    std::size_t oldest_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace quorvane::extract
