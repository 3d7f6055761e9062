// quorvane-window-run: one "Start Extracting" run of the real window over the files given, for
// whole-process measurements against quorvane-extract. It builds Form1 with a desktop that
// answers every message box at once, shows it (offscreen when there is no display), fills the
// Input list, runs the command, prints the Results rows one per line on stdout (so the output
// diffs against `quorvane-extract` over the same files in the same order) and reports on stderr
// the run's wall time and how long the event loop went without a pass (bench/event_gap_probe.h).
// --no-probe runs without the probe, to show what it costs.

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "bench/answering_desktop.h"
#include "bench/event_gap_probe.h"
#include "bench/window_process.h"

namespace {

using namespace quorvane;

constexpr const char* kUsage =
    "Usage: quorvane-window-run [--files-from FILE] [--no-probe] [--hidden] [FILE...]\n"
    "Runs \"Start Extracting\" in the window over the files (in the order given, --files-from\n"
    "first) and prints the Results rows one per line. Reports the run's wall time, the longest\n"
    "time the event loop went without a pass and the number of passes on stderr. --hidden\n"
    "never shows the window (nothing is painted), --no-probe runs without the gap timer.\n";

struct Options {
    std::vector<std::string> files;
    bool probe = true;
    bool shown = true;
};

bool readList(const std::string& listFile, std::vector<std::string>& files) {
    std::ifstream in(listFile);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            files.push_back(line);
        }
    }
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    std::vector<std::string> named;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--files-from" && i + 1 < argc) {
            if (!readList(argv[++i], options.files)) {
                std::cerr << "quorvane-window-run: cannot read " << argv[i] << '\n';
                return false;
            }
        } else if (arg == "--no-probe") {
            options.probe = false;
        } else if (arg == "--hidden") {
            options.shown = false;
        } else if (arg == "--") {
            named.insert(named.end(), argv + i + 1, argv + argc);
            break;
        } else if (arg.starts_with("-")) {
            return false;
        } else {
            named.push_back(arg);
        }
    }
    options.files.insert(options.files.end(), named.begin(), named.end());
    return !options.files.empty();
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    bench::prepareWindowProcess();
    QApplication application(argc, argv);

    bench::AnsweringDesktop desktop;
    app::Form1 window(desktop);
    window.SetUpMainWindow();
    if (options.shown) {
        window.show();
    }
    QCoreApplication::processEvents();

    QElapsedTimer filling;
    filling.start();
    window.inputRows().appendRows(options.files);
    QCoreApplication::processEvents();
    const double fillS = static_cast<double>(filling.nsecsElapsed()) / 1e9;

    bench::PaintCounter resultsPaints;
    window.ListView2->viewport()->installEventFilter(&resultsPaints);
    bench::GapProbe probe;
    if (options.probe) {
        probe.start();
    }
    QElapsedTimer run;
    run.start();
    window.PushButton8_Click();
    const double runS = static_cast<double>(run.nsecsElapsed()) / 1e9;
    if (options.probe) {
        probe.stop();
    }

    std::string out;
    for (const std::string& row : window.resultRows().texts()) {
        out += row;
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);

    bool done = false;
    for (const std::string& message : desktop.messages) {
        if (message == "Done.") {
            done = true;
        } else {
            std::cerr << "quorvane-window-run: message: " << message << '\n';
        }
    }
    std::fprintf(stderr, "window-run: files=%zu results=%zu fill_s=%.4f run_s=%.4f",
                 options.files.size(), window.resultRows().size(), fillS, runS);
    if (options.probe) {
        std::fprintf(stderr,
                     " gap_ms=%.2f gap_at_s=%.3f gaps_over_16ms=%lld gaps_over_100ms=%lld "
                     "passes=%lld",
                     probe.longestMs(), probe.longestEndedAtS(), probe.over16(), probe.over100(),
                     probe.passes());
    }
    std::fprintf(stderr, " results_paints=%lld done=%s\n", resultsPaints.paints,
                 done ? "yes" : "no");
    return done ? 0 : 1;
}
