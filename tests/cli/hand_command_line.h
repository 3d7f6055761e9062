#pragma once
// The batch command's hand-written argument loop from before it used QCommandLineParser
// (cli/command_line.h), kept as the oracle of a differential test and a fuzz target. It knows
// only the options it had then.

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace quorvane::testing {

// As parseCommandLine; throws cli::UsageError.
cli::CommandLine handParsedCommandLine(const std::vector<std::string>& arguments,
                                       unsigned defaultJobs);

// Empty when both parsers agree on the arguments, otherwise what differs. Where they differ by
// design the new answer is accepted: --help or --version beside a usage error (the old loop
// stopped at whichever came first), "-j=N" and "--show-text=FILE" (the new parser takes these
// forms), an empty
// --show-text value (the old loop took it for none), compacted short options ("-hj4"), and the
// options it did not have (--files-from, -0, --null, --include).
std::string differenceFromHandParser(const std::vector<std::string>& arguments);

}  // namespace quorvane::testing
