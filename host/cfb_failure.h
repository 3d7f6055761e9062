/*
 * Helpers that throw ReadError with a failure kind and a message for the user. Each one is
 * [[noreturn]], so callers need no code after the call. failCorrupt and failTooLarge wrap the
 * caller's detail: failCorrupt("a sector chain loops") gives "The file is truncated or corrupt: a
 * sector chain loops."
 */
#pragma once
// The failures the compound file and binary PowerPoint readers report, worded for the user.

#include <string>
#include <string_view>

#include "host/read_error.h"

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

}  // namespace quorvane::host
