#pragma once
// What the batch command's arguments ask for. Qt's QCommandLineParser splits them into options
// and paths; this file holds what it cannot know: the help text, which options go together, and
// the messages of a usage error (exit status 2).

#include <stdexcept>
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "inputs/path_list.h"

namespace quorvane::cli {

extern const char* const kUsage;

struct CommandLine {
    enum class Action { Extract, ShowText, Help, Version, Merge };
    Action action = Action::Extract;
    BatchOptions options;
    // The paths to read; for Merge, the runs' --json outputs ("-" is standard input).
    std::vector<std::string> paths;
    std::string showTextFile;
    // Lists of more paths (--files-from; "-" is standard input), read after the command line's.
    std::vector<std::string> pathLists;
    inputs::PathSeparator pathListSeparator = inputs::PathSeparator::Newline;
};

// What is wrong with the command line; what() is the message, without the program's name.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// arguments come without the program's name; defaultJobs is what --jobs leaves out means.
// Throws UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, unsigned defaultJobs);

}  // namespace quorvane::cli
