#pragma once
// The file a run is reading now, as the read-ahead handed it over, and the reader host's opener
// that opens it instead of reading the file again.
//
// The reader host keeps its opener for as long as its instance runs, and the instance is
// registered process-wide: when a quit fails it outlives the run that created it, and any later
// ReaderAutomation reaches it. So the opener shares ownership of the hand; it never points into
// the run's stack frame.

#include <memory>
#include <string>

#include "extract/listed_file.h"
#include "host/automation/reader_automation.h"

namespace quorvane::extract {

class FileInHand {
  public:
    void hold(ListedFileOutcome outcome) { held_ = std::move(outcome); }
    void release() { held_ = {}; }

    // The held presentation; rethrows the held failure. Throws host::HostError when nothing is
    // held, as when a reader left running by an earlier run is asked to open a file.
    std::shared_ptr<const host::Presentation> open(const std::string& path) const;

  private:
    ListedFileOutcome held_;
};

host::PresentationOpener openerOf(std::shared_ptr<const FileInHand> hand);

}  // namespace quorvane::extract
