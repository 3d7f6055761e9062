// quorvane-extract: the distinct e-mail addresses in the slide text of many presentation files.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch_run.h"
#include "cli/show_text.h"
#include "inputs/input_files.h"

namespace {

constexpr const char* kUsage =
    "Usage: quorvane-extract [options] PATH...\n"
    "Prints the distinct e-mail addresses found in the slide text of presentation files,\n"
    "one per line, in the order they are found.\n"
    "\n"
    "A file is read whatever its name. A folder is walked with all its subfolders; of its\n"
    "files, those that are not presentations are counted and left out.\n"
    "\n"
    "Options:\n"
    "  --csv              write one comma-delimited line instead (each address followed by a "
    "comma)\n"
    "  --json             write one JSON object per address, with the file, slide and shape\n"
    "                     where it was first found\n"
    "  --show-text FILE   list each slide's shapes with their kind, text frame and text\n"
    "  -j, --jobs N       read files on N threads (default: all cores)\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 when every file was read, 1 when some failed, 2 for a usage error.\n";

int usageError(const std::string& message) {
    std::cerr << "quorvane-extract: " << message << "\n"
              << "Try 'quorvane-extract --help' for more information.\n";
    return 2;
}

bool parseJobs(const std::string& text, unsigned& jobs) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    jobs = static_cast<unsigned>(std::stoul(text));
    return jobs >= 1;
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
    BatchOptions options;
    options.jobs = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> paths;
    std::string showTextFile;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            paths.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "quorvane-extract " << QUORVANE_VERSION << '\n';
            return 0;
        } else if (arg == "--csv") {
            options.format = OutputFormat::CommaDelimited;
        } else if (arg == "--json") {
            options.format = OutputFormat::Json;
        } else if (arg == "--show-text") {
            if (++i >= argc) {
                return usageError("--show-text needs a FILE");
            }
            showTextFile = argv[i];
        } else if (arg == "--jobs" || arg == "-j") {
            if (++i >= argc || !parseJobs(argv[i], options.jobs)) {
                return usageError(arg + " needs a number of threads from 1 to 9999");
            }
        } else if (arg.starts_with("--jobs=") || (arg.starts_with("-j") && arg.size() > 2)) {
            const std::size_t valueAt = arg.starts_with("--jobs=") ? 7 : 2;
            if (!parseJobs(arg.substr(valueAt), options.jobs)) {
                return usageError("--jobs needs a number of threads from 1 to 9999");
            }
        } else {
            return usageError("unknown option '" + arg + "'");
        }
    }
    if (!showTextFile.empty()) {
        if (!paths.empty()) {
            return usageError("--show-text takes one FILE and no other paths");
        }
        return showText(showTextFile, std::cout, std::cerr);
    }
    if (paths.empty()) {
        return usageError("no PATH given");
    }

    bool listingFailed = false;
    const std::vector<quorvane::inputs::InputFile> files =
        quorvane::inputs::expandInputs(paths, [&](const std::string& path, const std::string& why) {
            listingFailed = true;
            std::cerr << "quorvane-extract: " << path << ": cannot list folder: " << why << '\n';
        });
    options.progress = isatty(STDERR_FILENO) == 1;
    const BatchSummary summary = runBatch(files, options, std::cout, std::cerr);
    std::cerr << "quorvane-extract: " << summary.read << " files read, " << summary.failed
              << " failed, " << summary.skipped << " skipped; " << summary.addresses
              << " addresses\n";
    if (!std::cout) {
        std::cerr << "quorvane-extract: cannot write the results\n";
        return 1;
    }
    return (summary.failed > 0 || listingFailed) ? 1 : 0;
}
