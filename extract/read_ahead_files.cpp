#include "extract/read_ahead_files.h"

#include "extract/budgeted_read.h"

namespace quorvane::extract {

ReadAheadFiles::ReadAheadFiles(unsigned jobs, EventLoopHooks hooks)
    : jobs_(jobs), hooks_(std::move(hooks)) {}

void ReadAheadFiles::begin(std::vector<std::string> paths) {
    end();
    paths_ = std::move(paths);
    budget_ = std::make_shared<MemoryBudget>(kRunMemoryBudget);
    // Every row was named by the user, so each is read whatever its name.
    readAhead_ = std::make_unique<ReadAhead<ListedFileOutcome>>(
        paths_.size(), jobs_,
        [this, budget = budget_, include = include_, pictures = pictures_](std::size_t index) {
            return readListedFileWithin(budget, index, paths_[index], false, include, pictures);
        },
        [wake = hooks_.wake](std::size_t) {
            if (wake) {
                wake();
            }
        });
}

void ReadAheadFiles::take(std::size_t index) {
    // The event loop passes once per file, also between files that give the scanner nothing.
    if (hooks_.pump) {
        hooks_.pump();
    }
    budget_->setOldest(index);
    while (!readAhead_->ready(index)) {
        hooks_.waitForEvents();
    }
    inHand_->hold(readAhead_->take(index));
}

void ReadAheadFiles::end() {
    if (!readAhead_) {
        return;
    }
    inHand_->release();
    // Reads waiting for memory give up; the read-ahead then waits for the reads in progress.
    budget_->stopWaiting();
    readAhead_.reset();
    budget_.reset();
    paths_.clear();
}

}  // namespace quorvane::extract
