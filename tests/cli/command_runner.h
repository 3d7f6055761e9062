#pragma once
// Runs the batch command as a user would, capturing its outputs and exit status.

#include <string>
#include <vector>

namespace quorvane::testing {

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs bin/quorvane-extract with the arguments (each quoted for the shell) and the given bytes
// on its standard input.
CommandResult runExtract(const std::vector<std::string>& arguments, const std::string& input = {});

std::vector<std::string> linesOf(const std::string& text);

}  // namespace quorvane::testing
