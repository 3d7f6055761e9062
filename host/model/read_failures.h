#pragma once
// The failures of the package readers, worded for the user. Each returns the error so that the
// caller's `throw` stays visible where the failure is decided.

#include <string>
#include <string_view>

#include "host/model/read_error.h"

namespace quorvane::host {

inline ReadError corruptError(std::string_view detail) {
    return ReadError(ReadFailure::Corrupt,
                     "The file is truncated or corrupt: " + std::string(detail) + ".");
}

inline ReadError tooLargeError(std::string_view detail) {
    return ReadError(ReadFailure::TooLarge,
                     "The file is too large to read safely: " + std::string(detail) + ".");
}

inline ReadError notAPresentationError() {
    return ReadError(ReadFailure::NotAPresentation,
                     "The file is not a presentation this program can read.");
}

inline ReadError notAPresentationError(std::string_view detail) {
    return ReadError(
        ReadFailure::NotAPresentation,
        "The file is not a presentation this program can read: " + std::string(detail) + ".");
}

inline ReadError passwordProtectedError() {
    return ReadError(ReadFailure::PasswordProtected, "The file is password protected.");
}

}  // namespace quorvane::host
