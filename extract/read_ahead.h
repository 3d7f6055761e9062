#pragma once
// Reads the files of a list on worker threads ahead of a run that handles them one at a time, and
// hands them over strictly in list order, so the results are exactly those of a sequential run.
// Only a bounded window of files is read ahead of the one the run takes, which keeps memory flat
// on long lists.
//
// The batch command waits in take(). A window must not block its thread: it asks ready() from
// its event loop, or lets the ready handler (which runs on a worker thread) post it an event,
// and takes the file once it is ready.
//
// Plain C++ and header-only, so each front end hands over whatever one read produces.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace quorvane::extract {

template <class Outcome>
class ReadAhead {
  public:
    // Reads the file at an index of the list. Called on worker threads, so it must be thread-safe,
    // and it must not throw: a failure is part of its outcome.
    using Reader = std::function<Outcome(std::size_t index)>;
    // Told on a worker thread that the file at an index is ready. Must be thread-safe and quick
    // (post an event, notify); it may be called until the ReadAhead is destroyed.
    using ReadyHandler = std::function<void(std::size_t index)>;

    // jobs <= 1 starts no thread: each file is read on the caller's thread when it is taken.
    // No more threads start than there are files; when the system refuses a thread, the ones
    // started so far do the reading.
    ReadAhead(std::size_t count, unsigned jobs, Reader reader, ReadyHandler onReady = {})
        : reader_(std::move(reader)),
          onReady_(std::move(onReady)),
          window_(jobs <= 1 ? 0 : 4 * static_cast<std::size_t>(jobs)),
          outcomes_(count),
          ready_(count, false) {
        if (jobs <= 1) {
            return;
        }
        try {
            for (std::size_t i = 0; i < std::min<std::size_t>(jobs, count); ++i) {
                workers_.emplace_back([this] { work(); });
            }
        } catch (const std::system_error&) {
            if (workers_.empty()) {
                window_ = 0;  // read on the caller's thread after all
            }
        }
    }

    // Files being read are finished; the rest are never read.
    ~ReadAhead() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (auto& worker : workers_) {
            worker.join();
        }
    }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // How many files at most are read ahead of the one to take next (0 without threads).
    std::size_t window() const { return window_; }

    // Whether take(index) returns without waiting. Always true without threads.
    bool ready(std::size_t index) const {
        if (workers_.empty()) {
            return true;
        }
        std::lock_guard lock(mutex_);
        return index < ready_.size() && ready_[index];
    }

    // The outcome for index, waiting for it when it is not ready. Every index is taken, in order
    // 0, 1, 2, ...: the window moves on only as files are taken.
    Outcome take(std::size_t index) {
        std::unique_lock lock(mutex_);
        if (index != nextToTake_ || index >= outcomes_.size()) {
            throw std::out_of_range("ReadAhead::take: index out of order");
        }
        if (workers_.empty()) {
            nextToTake_ = index + 1;
            lock.unlock();
            return reader_(index);
        }
        changed_.wait(lock, [&] { return ready_[index]; });
        Outcome outcome = std::move(outcomes_[index]);
        outcomes_[index] = Outcome{};
        nextToTake_ = index + 1;
        changed_.notify_all();
        return outcome;
    }

  private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] {
                return stopping_ ||
                       (nextToRead_ < outcomes_.size() && nextToRead_ < nextToTake_ + window_);
            });
            if (stopping_) {
                return;
            }
            const std::size_t index = nextToRead_++;
            lock.unlock();
            Outcome outcome = reader_(index);
            lock.lock();
            outcomes_[index] = std::move(outcome);
            ready_[index] = true;
            changed_.notify_all();
            if (onReady_) {
                lock.unlock();
                onReady_(index);
                lock.lock();
            }
        }
    }

    Reader reader_;
    ReadyHandler onReady_;
    std::size_t window_;
    std::vector<Outcome> outcomes_;
    std::vector<bool> ready_;
    std::size_t nextToRead_ = 0;
    std::size_t nextToTake_ = 0;
    bool stopping_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};

}  // namespace quorvane::extract
