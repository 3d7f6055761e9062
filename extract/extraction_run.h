#pragma once
// The command behind "Start Extracting": checks there is something to do and that no host is in
// the way, gives the run a fresh seen-addresses dictionary, reads every row of the Input list in
// order, and says "Done.".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "extract/address_scanner.h"
#include "extract/application_error.h"
#include "extract/user_interface.h"
#include "host/automation/automation.h"

namespace quorvane::extract {

inline constexpr std::string_view kDoneMessage = "Done.";
inline constexpr std::string_view kHostOpenMessage = "Make sure PowerPoint is closed first.";
inline constexpr std::string_view kNoFilesMessage = "No files added.";
inline constexpr std::string_view kAlreadyRunningMessage =
    "Extraction is already in progress. Please wait until it has finished.";

// The Input list as the run sees it. Rows have identities that outlive edits of the list, so a
// row removed while the run is in progress is recognised as gone rather than read in its place.
class InputRows {
  public:
    using RowId = std::uint64_t;
    virtual ~InputRows() = default;
    // The rows now in the list, in list order.
    virtual std::vector<RowId> rowIds() const = 0;
    // The text of a row, or nothing when the row is no longer in the list.
    virtual std::optional<std::string> rowText(RowId row) const = 0;
};

// Where a run's files come from before the reader host opens them. The window reads them ahead on
// worker threads and hands each over as its row comes up; without a source, the reader host
// reads each file when the reader opens it.
class RunFiles {
  public:
    virtual ~RunFiles() = default;
    // The run's rows are fixed: the paths of all of them, in list order.
    virtual void begin(std::vector<std::string> paths) = 0;
    // Row `index` comes up: returns once its file is ready for the reader host (a window keeps
    // handling events meanwhile). Every row is taken, in order, also one that was removed.
    virtual void take(std::size_t index) = 0;
    // The reader is done with the file taken last.
    virtual void release() = 0;
    // The run is over or abandoned: nothing more is read. Called again when the run leaves.
    virtual void end() = 0;
};

// Told how far a run has got: the number of the row being read (from 1) of how many, before each
// row, and that the run is over, however it ends.
class RunProgress {
  public:
    virtual ~RunProgress() = default;
    virtual void reading(std::size_t row, std::size_t rows) = 0;
    virtual void over() = 0;
};

struct ExtractionDependencies {
    InputRows& inputs;
    ResultsList& results;
    UserInterface& ui;
    ErrorReporter& reporter;
    host::Automation& automation;
    SeenAddressesSlot& seen;
    EventPump pumpEvents;
    RunFiles* files = nullptr;
    RunProgress* progress = nullptr;
};

class ExtractionRun {
  public:
    explicit ExtractionRun(ExtractionDependencies dependencies) : deps_(std::move(dependencies)) {}

    // PushButton8_Click. A click while a run is in progress (the scanner lets the window handle
    // events) is refused, so the run's dictionary is never replaced under it.
    void PushButton8_Click();
    bool inProgress() const { return inProgress_; }

  private:
    void run();
    std::vector<std::string> pathsOf(const std::vector<InputRows::RowId>& rows) const;

    ExtractionDependencies deps_;
    bool inProgress_ = false;
};

}  // namespace quorvane::extract
