// quorvane-extract: the distinct e-mail addresses in the slide text of many presentation files.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch_run.h"
#include "cli/command_line.h"
#include "cli/show_text.h"
#include "inputs/input_files.h"

namespace {

constexpr const char* kProgram = "quorvane-extract";

int usageError(const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n"
              << "Try '" << kProgram << " --help' for more information.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvane::cli;
    std::ios::sync_with_stdio(false);
    // libzip turns the DOS time of every zip entry it reads into a time_t with mktime(), and
    // glibc's mktime() stats /etc/localtime on every call while TZ is unset: about a hundred
    // system calls per deck. Naming the same zone explicitly lets glibc keep what it has read.
    // Set before any thread starts; a TZ the user chose is left alone.
    setenv("TZ", ":/etc/localtime", 0);

    CommandLine command;
    try {
        command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                   std::max(1u, std::thread::hardware_concurrency()));
    } catch (const UsageError& error) {
        return usageError(error.what());
    }
    switch (command.action) {
        case CommandLine::Action::Help:
            std::cout << kUsage;
            return 0;
        case CommandLine::Action::Version:
            std::cout << kProgram << ' ' << QUORVANE_VERSION << '\n';
            return 0;
        case CommandLine::Action::ShowText:
            return showText(command.showTextFile, std::cout, std::cerr);
        case CommandLine::Action::Extract:
            break;
    }

    bool listingFailed = false;
    const std::vector<quorvane::inputs::InputFile> files = quorvane::inputs::expandInputs(
        command.paths, [&](const std::string& path, const std::string& why) {
            listingFailed = true;
            std::cerr << kProgram << ": " << path << ": cannot list folder: " << why << '\n';
        });
    command.options.progress = isatty(STDERR_FILENO) == 1;
    const BatchSummary summary = runBatch(files, command.options, std::cout, std::cerr);
    std::cerr << kProgram << ": " << summary.read << " files read, " << summary.failed
              << " failed, " << summary.skipped << " skipped; " << summary.addresses
              << " addresses\n";
    if (!std::cout) {
        std::cerr << kProgram << ": cannot write the results\n";
        return 1;
    }
    return (summary.failed > 0 || listingFailed) ? 1 : 0;
}
