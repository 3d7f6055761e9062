#pragma once
// Our own presentation reader behind the automation interface. It answers to a name of its own,
// keeps no window, and is single-instance: one process-wide registry holds the running instance
// from its creation until Quit.

#include <functional>
#include <memory>
#include <string>

#include "host/automation.h"
#include "host/presentation.h"

namespace quorvane::host {

inline constexpr std::string_view kReaderApplicationName = "Quorvane Presentation Reader";

// Opens one file for the reader. Throws on failure (ReadError for the reader's own failures).
using PresentationOpener = std::function<std::shared_ptr<const Presentation>(const std::string&)>;

// The opener that reads the file from disk with the default limits.
PresentationOpener fileOpener();

class ReaderAutomation : public Automation {
  public:
    explicit ReaderAutomation(PresentationOpener opener = fileOpener());

    ApplicationRef createObject(std::string_view progId) override;
    ApplicationRef getObject(std::string_view progId) override;

  private:
    PresentationOpener opener_;
};

// Whether an instance of our reader is running in this process (for tests and diagnostics).
bool readerInstanceRunning();

}  // namespace quorvane::host
