#pragma once
// At the end of start-up: tells the user when the presentation host cannot be created. A warning
// only; the program starts in any case.

#include "host/automation/automation.h"
#include "services/desktop.h"

namespace quorvane::services {

inline constexpr std::string_view kHostMissingMessage =
    "PowerPoint is not installed on this computer. You need to have it installed to use this "
    "software.";

void CheckHostInstalled(host::Automation& automation, Desktop& desktop);

}  // namespace quorvane::services
