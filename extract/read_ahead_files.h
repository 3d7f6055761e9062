#pragma once
// The files of a window's run, read ahead on worker threads within the run's memory budget and
// handed to the reader host as each row comes up. The thread that runs the extraction never
// blocks on a read: while the file it needs is not ready it waits for events (a window keeps
// repainting and taking clicks), and a worker that finishes a file wakes it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "extract/extraction_run.h"
#include "extract/file_in_hand.h"
#include "extract/listed_file.h"
#include "extract/memory_budget.h"
#include "extract/read_ahead.h"
#include "host/automation/reader_automation.h"

namespace quorvane::extract {

struct EventLoopHooks {
    // Handles pending events once, without waiting.
    std::function<void()> pump;
    // Waits for the next event and handles it (returns at least after wake()).
    std::function<void()> waitForEvents;
    // Wakes waitForEvents from any thread.
    std::function<void()> wake;
};

class ReadAheadFiles : public RunFiles {
  public:
    ReadAheadFiles(unsigned jobs, EventLoopHooks hooks);
    ~ReadAheadFiles() override { end(); }

    // The opener of the reader host that reads this run's files.
    host::PresentationOpener opener() const { return openerOf(inHand_); }

    // The kinds of text read besides the text frames, from the next run on.
    void setIncluded(host::IncludedKinds include) { include_ = include; }
    host::IncludedKinds included() const { return include_; }
    // The text recognition for the pictures kind; it must outlive the reads.
    void setPictureTexts(host::PictureTexts* pictures) { pictures_ = pictures; }

    void begin(std::vector<std::string> paths) override;
    void take(std::size_t index) override;
    void release() override { inHand_->release(); }
    void end() override;

  private:
    unsigned jobs_;
    EventLoopHooks hooks_;
    std::shared_ptr<FileInHand> inHand_ = std::make_shared<FileInHand>();
    std::vector<std::string> paths_;
    host::IncludedKinds include_;
    host::PictureTexts* pictures_ = nullptr;
    std::shared_ptr<MemoryBudget> budget_;
    std::unique_ptr<ReadAhead<ListedFileOutcome>> readAhead_;
};

}  // namespace quorvane::extract
