#pragma once
// Reads files on worker threads ahead of the one-file-at-a-time extraction, and hands the results
// over strictly in list order, so the output is exactly that of a sequential run. A bounded
// window of files read ahead keeps memory flat on long lists.

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/presentation.h"

namespace quorvane::cli {

struct ReadOutcome {
    std::shared_ptr<const host::Presentation> deck;  // set when the file was read
    std::exception_ptr failure;                      // set when it was not
    bool skipped = false;                            // not a presentation: left out, not reported
};

// Reads the file at an index of the list; must be thread-safe.
using FileReader = std::function<ReadOutcome(std::size_t index)>;

class Prefetcher {
  public:
    // jobs <= 1 reads each file on the caller's thread when it is taken.
    Prefetcher(std::size_t count, unsigned jobs, FileReader reader);
    ~Prefetcher();
    Prefetcher(const Prefetcher&) = delete;
    Prefetcher& operator=(const Prefetcher&) = delete;

    // The outcome for index; indexes must be taken in order 0, 1, 2, ...
    ReadOutcome take(std::size_t index);

  private:
    void work();

    std::size_t count_;
    FileReader reader_;
    std::size_t window_;
    std::vector<ReadOutcome> outcomes_;
    std::vector<bool> ready_;
    std::size_t nextToRead_ = 0;
    std::size_t nextToTake_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};

}  // namespace quorvane::cli
