#pragma once
// Before a run opens any file: a presentation host the user already has open would be driven and
// finally quit by the run, so the user is asked first.

#include "extract/user_interface.h"
#include "host/automation/automation.h"

namespace quorvane::extract {

inline constexpr std::string_view kGenuineHostName = "Microsoft PowerPoint";
inline constexpr std::string_view kHostMayBeOpenQuestion =
    "PowerPoint may be open. It is recommended that you close PowerPoint first.\r\n\r\n"
    "Would you like to proceed anyway?";

// True when a running host answers to the genuine host's name. Every failure counts as false.
bool IsPowerPointRunning(host::Automation& automation);

// True when the run must not go ahead: a host runs and the user answered No.
bool PowerPointBlocksRun(host::Automation& automation, UserInterface& ui);

}  // namespace quorvane::extract
