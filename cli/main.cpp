// quorvane-extract: the distinct e-mail addresses in the slide text of many presentation files.

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch_run.h"
#include "cli/command_line.h"
#include "cli/merge_runs.h"
#include "cli/show_text.h"
#include "host/picture/picture_reading_setup.h"
#include "inputs/input_files.h"
#include "inputs/path_list.h"

namespace {

constexpr const char* kProgram = "quorvane-extract";

// Usage errors exit with status 2, the same status as an unreadable path list or picture-reading
// setup.
int usageError(const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n"
              << "Try '" << kProgram << " --help' for more information.\n";
    return 2;
}

// Appends the paths of every --files-from list, in order. A list that cannot be read stops the
// command before anything is read: a run over part of what was asked would look complete.
bool addListedPaths(quorvane::cli::CommandLine& command) {
    for (const auto& list : command.pathLists) {
        try {
            std::vector<std::string> paths =
                quorvane::inputs::readPathListFile(list, command.pathListSeparator, std::cin);
            command.paths.insert(command.paths.end(), std::make_move_iterator(paths.begin()),
                                 std::make_move_iterator(paths.end()));
        } catch (const quorvane::inputs::NulByteInLine& error) {
            // A NUL byte inside a line gets its own message, which suggests -0 as the path
            // separator.
            std::cerr << kProgram << ": " << list << ": " << error.what() << "; use -0\n";
            return false;
        } catch (const quorvane::inputs::PathListError& error) {
            std::cerr << kProgram << ": " << list
                      << ": cannot read the list of paths: " << error.what() << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quorvane::cli;
    // Unsyncing iostreams from C stdio speeds up large outputs. Mixing printf-style output with
    // these streams would then be unordered.
    std::ios::sync_with_stdio(false);

    CommandLine command;
    try {
        // hardware_concurrency can return 0 when the count is unknown, so at least one job is the
        // default.
        command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                   std::max(1u, std::thread::hardware_concurrency()));
    } catch (const UsageError& error) {
        return usageError(error.what());
    }
    // Started before any file is read, so that missing language data is named at once.
    std::unique_ptr<quorvane::picture::PictureTextService> pictures;
    // Only Extract and ShowText read presentations, and only when pictures are included, so Help,
    // Version and Merge never start the picture service.
    if ((command.action == CommandLine::Action::Extract ||
         command.action == CommandLine::Action::ShowText) &&
        command.options.include.has(quorvane::host::IncludedKind::Picture)) {
        try {
            pictures = quorvane::picture::startPictureReading(
                {command.options.ocrLanguages, command.options.pictureCache});
        } catch (const std::exception& error) {
            std::cerr << kProgram << ": " << error.what() << '\n';
            return 2;
        }
        // The raw pointer stays valid because pictures owns the service until main returns, after
        // runBatch or showText.
        command.options.pictures = pictures.get();
    }
    switch (command.action) {
        case CommandLine::Action::Help:
            std::cout << kUsage;
            return 0;
        case CommandLine::Action::Version:
            std::cout << kProgram << ' ' << QUORVANE_VERSION << '\n';
            return 0;
        case CommandLine::Action::ShowText:
            return showText(command.showTextFile, command.options.include, std::cout, std::cerr,
                            command.options.pictures);
        case CommandLine::Action::Merge:
            return mergeRuns(command.paths, command.options.format, std::cin, std::cout, std::cerr);
        case CommandLine::Action::Extract:
            break;
    }

    // Listed paths are read only for Extract, after the command-line paths. A failed list ends the
    // run with status 2 before any file is read.
    if (!addListedPaths(command)) {
        return 2;
    }
    bool listingFailed = false;
    const std::vector<quorvane::inputs::InputFile> files = quorvane::inputs::expandInputs(
        command.paths, [&](const std::string& path, const std::string& why) {
            listingFailed = true;
            std::cerr << kProgram << ": " << path << ": cannot list folder: " << why << '\n';
        });
    // Progress is turned on only when standard error is a terminal.
    command.options.progress = isatty(STDERR_FILENO) == 1;
    const BatchSummary summary = runBatch(files, command.options, std::cout, std::cerr);
    // The summary goes to standard error, so standard output holds only the results.
    std::cerr << kProgram << ": " << summary.read << " files read, " << summary.failed
              << " failed, " << summary.skipped << " skipped; " << summary.addresses
              << " addresses\n";
    // A failed write to standard output gets status 1 and its own message, whatever happened to
    // the files.
    if (!std::cout) {
        std::cerr << kProgram << ": cannot write the results\n";
        return 1;
    }
    // Skipped files do not affect the status; a failed file or an unlistable folder gives 1.
    return (summary.failed > 0 || listingFailed) ? 1 : 0;
}
