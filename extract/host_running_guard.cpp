/*
 * Asks the user before a run only when a host answering to the genuine name is running; any answer
 * but Yes blocks the run.
 */
#include "extract/host_running_guard.h"

#include <exception>

namespace quorvane::extract {

bool IsPowerPointRunning(host::Automation& automation) {
    try {
        host::ApplicationRef running = automation.getObject(host::kPresentationProgId);
        // A null reference, or another program behind the same ProgID, counts as not running.
        return running && running->name() == kGenuineHostName;
    } catch (const std::exception&) {
        return false;
    }
}

bool PowerPointBlocksRun(host::Automation& automation, UserInterface& ui) {
    if (!IsPowerPointRunning(automation)) {
        return false;
    }
    return ui.messageBox(kHostMayBeOpenQuestion, MessageStyle::YesNo) != Answer::Yes;
}

}  // namespace quorvane::extract
