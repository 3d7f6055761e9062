#include "extract/extraction_run.h"

#include <memory>
#include <optional>

#include "extract/guarded_handler.h"
#include "extract/handler_steps.h"
#include "extract/host_running_guard.h"
#include "extract/presentation_text_reader.h"

namespace quorvane::extract {

void ExtractionRun::PushButton8_Click() {
    if (inProgress_) {
        deps_.ui.messageBox(kAlreadyRunningMessage, MessageStyle::Ok);
        return;
    }
    inProgress_ = true;
    try {
        run();
    } catch (...) {
        inProgress_ = false;
        throw;
    }
    inProgress_ = false;
}

namespace {

// The run's file source, when it has one; ends it however the run leaves.
struct FilesInHand {
    explicit FilesInHand(RunFiles* files) : source(files) {}
    RunFiles* source;
    void take(std::size_t index) const {
        if (source) {
            source->take(index);
        }
    }
    void release() const {
        if (source) {
            source->release();
        }
    }
    void end() const {
        if (source) {
            source->end();
        }
    }
    FilesInHand(const FilesInHand&) = delete;
    FilesInHand& operator=(const FilesInHand&) = delete;
    ~FilesInHand() { end(); }
};

// Tells the run's progress that it is over, however the run leaves.
struct ProgressInHand {
    explicit ProgressInHand(RunProgress* told) : progress(told) {}
    RunProgress* progress;
    void reading(std::size_t row, std::size_t rows) const {
        if (progress) {
            progress->reading(row, rows);
        }
    }
    ProgressInHand(const ProgressInHand&) = delete;
    ProgressInHand& operator=(const ProgressInHand&) = delete;
    ~ProgressInHand() {
        if (progress) {
            progress->over();
        }
    }
};

// The reader's reports of one file, from its opening on, name that file first: the window shows
// them one by one, and a report a user cannot trace to a file is of no use among hundreds.
class FileNamingReporter : public ErrorReporter {
  public:
    explicit FileNamingReporter(ErrorReporter& shown) : shown_(shown) {}
    void setPath(std::string path) { path_ = std::move(path); }
    void showApplicationError(std::string_view location, int step,
                              std::string_view description) override {
        if (step >= reader_step::kOpen) {
            shown_.showApplicationError(location, step, fileFailureDescription(path_, description));
        } else {
            shown_.showApplicationError(location, step, description);
        }
    }

  private:
    ErrorReporter& shown_;
    std::string path_;
};

}  // namespace

std::vector<std::string> ExtractionRun::pathsOf(const std::vector<InputRows::RowId>& rows) const {
    std::vector<std::string> paths;
    paths.reserve(rows.size());
    for (InputRows::RowId row : rows) {
        paths.push_back(deps_.inputs.rowText(row).value_or(std::string()));
    }
    return paths;
}

void ExtractionRun::run() {
    using namespace run_step;
    GuardedHandler guard(location::kStartExtracting, deps_.reporter);
    ScanContext scan{deps_.seen, deps_.results, deps_.pumpEvents};
    FileNamingReporter readerReports(deps_.reporter);
    ReaderContext reader{deps_.automation, readerReports, scan, {}};

    enum class Outcome { Done, HostOpen, NoFiles };
    Outcome outcome = Outcome::Done;

    guard.step(kStart, [] {});
    guard.step(kHourglass, [&] { deps_.ui.setPointer(PointerMode::Hourglass); });
    // A failing test lets the run go ahead, as the guarded steps resume with the next statement.
    guard.step(kCheckInputRows, [&] {
        if (deps_.inputs.rowIds().empty()) {
            outcome = Outcome::NoFiles;
        }
    });
    if (outcome == Outcome::Done) {
        guard.step(kCheckHost, [&] {
            if (PowerPointBlocksRun(deps_.automation, deps_.ui)) {
                outcome = Outcome::HostOpen;
            }
        });
    }
    if (outcome == Outcome::Done) {
        // The run keeps its own reference, so the dictionary lives until the run is done with it.
        std::shared_ptr<SeenAddresses> dictionary;
        guard.step(kNewDictionary, [&] {
            dictionary = std::make_shared<SeenAddresses>();
            deps_.seen.put(dictionary);
        });
        // The rows are fixed once: rows added during the run wait for the next one.
        std::vector<InputRows::RowId> rows;
        guard.step(kTakeRows, [&] {
            rows = deps_.inputs.rowIds();
            if (deps_.files) {
                deps_.files->begin(pathsOf(rows));
            }
        });
        const FilesInHand files{deps_.files};
        // Over before "Done." is shown.
        std::optional<ProgressInHand> progress(std::in_place, deps_.progress);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            progress->reading(i + 1, rows.size());
            // The file is taken before its row is read: while the run waits for it the row may
            // be removed, and a removed row is never read.
            files.take(i);
            std::optional<std::string> path;
            guard.step(kReadRow, [&] { path = deps_.inputs.rowText(rows[i]); });
            if (path) {
                readerReports.setPath(*path);
                guard.step(kReadFile, [&] { DoItByFile(*path, reader); });
            }
            files.release();
        }
        files.end();
        progress.reset();
        guard.step(kReleaseDictionary, [&] { deps_.seen.clear(); });
        guard.step(kShowDone, [&] { deps_.ui.messageBox(kDoneMessage, MessageStyle::Ok); });
    } else if (outcome == Outcome::HostOpen) {
        guard.step(kShowHostOpen, [&] { deps_.ui.messageBox(kHostOpenMessage, MessageStyle::Ok); });
    } else {
        guard.step(kShowNoFiles, [&] { deps_.ui.messageBox(kNoFilesMessage, MessageStyle::Ok); });
    }
    guard.step(kDefaultPointer, [&] { deps_.ui.setPointer(PointerMode::Default); });
}

}  // namespace quorvane::extract
