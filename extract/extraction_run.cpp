#include "extract/extraction_run.h"

#include <memory>

#include "extract/guarded_handler.h"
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
    GuardedHandler guard(location::kStartExtracting, deps_.reporter);
    ScanContext scan{deps_.seen, deps_.results, deps_.pumpEvents};
    ReaderContext reader{deps_.automation, deps_.reporter, scan, {}};

    enum class Outcome { Done, HostOpen, NoFiles };
    Outcome outcome = Outcome::Done;

    guard.step(100, [] {});
    guard.step(102, [&] { deps_.ui.setPointer(PointerMode::Hourglass); });
    // A failing test lets the run go ahead, as the guarded steps resume with the next statement.
    guard.step(104, [&] {
        if (deps_.inputs.rowIds().empty()) {
            outcome = Outcome::NoFiles;
        }
    });
    if (outcome == Outcome::Done) {
        guard.step(106, [&] {
            if (PowerPointBlocksRun(deps_.automation, deps_.ui)) {
                outcome = Outcome::HostOpen;
            }
        });
    }
    if (outcome == Outcome::Done) {
        // The run keeps its own reference, so the dictionary lives until the run is done with it.
        std::shared_ptr<SeenAddresses> dictionary;
        guard.step(108, [&] {
            dictionary = std::make_shared<SeenAddresses>();
            deps_.seen.put(dictionary);
        });
        // The rows are fixed once: rows added during the run wait for the next one.
        std::vector<InputRows::RowId> rows;
        guard.step(110, [&] { rows = deps_.inputs.rowIds(); });
        for (InputRows::RowId row : rows) {
            std::optional<std::string> path;
            guard.step(112, [&] { path = deps_.inputs.rowText(row); });
            if (!path) {
                continue;  // removed while the run was in progress: never read
            }
            guard.step(114, [&] { DoItByFile(*path, reader); });
        }
        guard.step(124, [&] { deps_.seen.clear(); });
        guard.step(126, [&] { deps_.ui.messageBox(kDoneMessage, MessageStyle::Ok); });
    } else if (outcome == Outcome::HostOpen) {
        guard.step(128, [&] { deps_.ui.messageBox(kHostOpenMessage, MessageStyle::Ok); });
    } else {
        guard.step(130, [&] { deps_.ui.messageBox(kNoFilesMessage, MessageStyle::Ok); });
    }
    guard.step(132, [&] { deps_.ui.setPointer(PointerMode::Default); });
}

}  // namespace quorvane::extract
