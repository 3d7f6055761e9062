#pragma once
// The failures the compound file and binary PowerPoint readers report, worded for the user.

#include <string>
#include <string_view>

#include "host/model/read_error.h"

namespace quorvane::host {

[[noreturn]] inline void failCorrupt(std::string_view detail) {
    throw ReadError(ReadFailure::Corrupt,
                    "The file is truncated or corrupt: " + std::string(detail) + ".");
}

[[noreturn]] inline void failTooLarge(std::string_view detail) {
    throw ReadError(ReadFailure::TooLarge,
                    "The file is too large to read safely: " + std::string(detail) + ".");
}

[[noreturn]] inline void failPasswordProtected() {
    throw ReadError(ReadFailure::PasswordProtected, "The file is password protected.");
}

[[noreturn]] inline void failNotAPresentation() {
    throw ReadError(ReadFailure::NotAPresentation,
                    "The file is not a presentation this program can read.");
}

// PowerPoint 4.0 and 95 files: a format of its own, which current PowerPoint no longer opens
// either. Telling the user which one it is says how to get it read.
[[noreturn]] inline void failSavedByOldPowerPoint() {
    throw ReadError(ReadFailure::NotAPresentation,
                    "The file is not a presentation this program can read: it was saved by "
                    "PowerPoint 95 or earlier, whose format is not read; saved again by a later "
                    "version it can be read.");
}

}  // namespace quorvane::host
