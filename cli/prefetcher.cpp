/*
 * Workers claim indexes in order under one mutex and store each outcome in its own slot. take()
 * waits for its slot and moves the outcome out. nextToTake_ bounds reading: index n is read only
 * while n < nextToTake_ + window_, so 4 jobs give a window of 16.
 */
#include "cli/prefetcher.h"

namespace quorvane::cli {

Prefetcher::Prefetcher(std::size_t count, unsigned jobs, FileReader reader)
    : count_(count),
      reader_(std::move(reader)),
      window_(jobs <= 1 ? 0 : 4 * static_cast<std::size_t>(jobs)),
      outcomes_(count),
      ready_(count, false) {
    // With one job no thread starts, window_ stays 0, and take() reads on the caller's thread.
    if (jobs <= 1) {
        return;
    }
    for (unsigned i = 0; i < jobs; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

Prefetcher::~Prefetcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& worker : workers_) {
        worker.join();
    }
}

void Prefetcher::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] {
            return stopping_ || (nextToRead_ < count_ && nextToRead_ < nextToTake_ + window_);
        });
        if (stopping_) {
            return;
        }
        const std::size_t index = nextToRead_++;
        // The reader runs without the lock, so workers read files concurrently.
        lock.unlock();
        ReadOutcome outcome = reader_(index);
        lock.lock();
        outcomes_[index] = std::move(outcome);
        ready_[index] = true;
        changed_.notify_all();
    }
}

ReadOutcome Prefetcher::take(std::size_t index) {
    if (workers_.empty()) {
        return reader_(index);
    }
    std::unique_lock lock(mutex_);
    // Publishing the wanted index before waiting lets workers read up to it even when the window
    // has not yet reached it.
    nextToTake_ = index;
    changed_.notify_all();
    changed_.wait(lock, [&] { return ready_[index]; });
    ReadOutcome outcome = std::move(outcomes_[index]);
    // Emptying the slot releases its deck here, so held presentations stay within the window.
    outcomes_[index] = {};
    nextToTake_ = index + 1;
    changed_.notify_all();
    return outcome;
}

}  // namespace quorvane::cli
