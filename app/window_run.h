#pragma once
// "Start Extracting" in the window: the extraction run on the window's thread, over our reader
// host, with the files read ahead on worker threads while the window keeps handling events.

#include <memory>
#include <optional>
#include <string>

#include "extract/extraction_run.h"
#include "extract/read_ahead_files.h"
#include "host/automation/reader_automation.h"
#include "host/picture/picture_text_service.h"

namespace quorvane::app {

struct WindowRunParts {
    extract::InputRows& inputs;
    extract::ResultsList& results;
    extract::UserInterface& ui;
    extract::ErrorReporter& reporter;
    extract::SeenAddressesSlot& seen;
    extract::EventLoopHooks hooks;
    extract::RunProgress* progress = nullptr;
};

class WindowRun {
  public:
    explicit WindowRun(WindowRunParts parts);

    void PushButton8_Click() { run_.PushButton8_Click(); }
    bool inProgress() const { return run_.inProgress(); }
    // The kinds of text read besides the text frames, from the next run on. Pictures start the
    // text recognition the first time (kept for the window's life, its recognisers with it);
    // when it cannot start, pictures are left out and the reason returned.
    std::optional<std::string> setIncluded(host::IncludedKinds include);
    host::IncludedKinds included() const { return files_.included(); }

    // How many files are read at once: every core, and at least one worker besides the window's
    // thread, which must never read a file itself.
    static unsigned readingThreads();

  private:
    extract::ReadAheadFiles files_;
    std::unique_ptr<picture::PictureTextService> pictures_;
    host::ReaderAutomation automation_;
    extract::ExtractionRun run_;
};

}  // namespace quorvane::app
