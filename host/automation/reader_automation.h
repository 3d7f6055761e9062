#pragma once
// Our own presentation reader behind the automation interface. It answers to a name of its own,
// keeps no window, and is single-instance: one process-wide registry holds the running instance
// from its creation until Quit.

#include <functional>
#include <memory>
#include <string>

#include "host/automation/automation.h"
#include "host/model/presentation.h"

namespace quorvane::host {

inline constexpr std::string_view kReaderApplicationName = "Quorvane Presentation Reader";

// Opens one file for the reader. Throws on failure (ReadError for the reader's own failures).
// The running instance keeps the opener of the ReaderAutomation that started it until it quits,
// and any ReaderAutomation of the process reaches that instance, so it can outlive its creator:
// an opener owns whatever it uses (captured by value or by shared ownership), never a reference.
using PresentationOpener = std::function<std::shared_ptr<const Presentation>(const std::string&)>;

// The opener that reads the file from disk with the default limits, and the wider reading's
// kinds of text when asked for.
PresentationOpener fileOpener(IncludedKinds include = {});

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
