#include "extract/extraction_run.h"

#include <memory>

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

void ExtractionRun::run() {
    using namespace run_step;
    GuardedHandler guard(location::kStartExtracting, deps_.reporter);
    ScanContext scan{deps_.seen, deps_.results, deps_.pumpEvents};
    ReaderContext reader{deps_.automation, deps_.reporter, scan, {}};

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
        guard.step(kTakeRows, [&] { rows = deps_.inputs.rowIds(); });
        for (InputRows::RowId row : rows) {
            std::optional<std::string> path;
            guard.step(kReadRow, [&] { path = deps_.inputs.rowText(row); });
            if (!path) {
                continue;  // removed while the run was in progress: never read
            }
            guard.step(kReadFile, [&] { DoItByFile(*path, reader); });
        }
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
