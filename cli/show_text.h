#pragma once
// Lists what the reader sees in one file: each slide's shapes with their kind, whether they have
// a text frame, and their text. For anyone asking why an address was or was not found.

#include <ostream>
#include <string>

namespace quorvane::cli {

// Returns the exit status: 0 when the file was read, 1 when it was not.
int showText(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace quorvane::cli
