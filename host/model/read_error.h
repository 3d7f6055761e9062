#pragma once
// Why a file could not be read as a presentation. The description is meant for the user.

#include <stdexcept>
#include <string>

namespace quorvane::host {

enum class ReadFailure {
    CannotOpen,         // missing, unreadable, not a regular file
    NotAPresentation,   // a format or a package this reader does not know
    Corrupt,            // truncated or damaged
    PasswordProtected,  // encrypted
    TooLarge,           // beyond the reader's safety limits (sizes, counts, nesting, ratios)
};

class ReadError : public std::runtime_error {
  public:
    ReadError(ReadFailure kind, const std::string& description)
        : std::runtime_error(description), kind_(kind) {}
    ReadFailure kind() const { return kind_; }

  private:
    ReadFailure kind_;
};

}  // namespace quorvane::host
