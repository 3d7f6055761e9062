#include "services/host_check.h"

namespace quorvane::services {

void CheckHostInstalled(host::Automation& automation, Desktop& desktop) {
    bool created = false;
    try {
        // Created and released at once: never shown, never asked anything.
        created = automation.createObject(host::kPresentationProgId) != nullptr;
    } catch (...) {
        created = false;
    }
    if (!created) {
        desktop.messageBox(kHostMissingMessage, MessageStyle::Ok);
    }
}

}  // namespace quorvane::services
