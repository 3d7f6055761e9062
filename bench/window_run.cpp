// quorvane-window-run: one "Start Extracting" run of the real window over the files given, for
// whole-process measurements against quorvane-extract. It builds Form1 with a desktop that
// answers every message box at once, shows it (offscreen when there is no display), fills the
// Input list, runs the command, prints the Results rows one per line on stdout (so the output
// diffs against `quorvane-extract` over the same files in the same order) and reports on stderr
// the run's wall time and how long the event loop went without a pass.
//
// The gap is measured from outside the run's own pumping: a 1 ms precise QTimer on the window's
// thread records the largest interval between two consecutive timeouts while the run is in
// progress. A timer is dispatched only by a pass of the event loop that finds it due, so that
// interval is the longest time a click, a repaint or a timer of the window would have waited
// (plus up to the timer's 1 ms). Counting QAbstractEventDispatcher::awake gives the number of
// passes (every processEvents call, waiting or not, emits it once). --no-probe runs without
// both, to show what they cost.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "bench/answering_desktop.h"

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

// Counts the paints of a widget: what each pass costs while rows arrive.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    long long paints = 0;
};

// The longest interval between consecutive timeouts of a 1 ms timer, with the number of
// intervals over a few thresholds and where in the run the longest one ended.
class GapProbe {
  public:
    void start() {
        clock_.start();
        last_ = 0;
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { ++passes_; });
        }
    }
    // Also takes the interval from the last timeout to the run's end, which is just as long a
    // time without a pass.
    void stop() {
        tick();
        timer_.stop();
        QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            QObject::disconnect(dispatcher, &QAbstractEventDispatcher::awake, nullptr, nullptr);
        }
    }
    double longestMs() const { return static_cast<double>(longestNs_) / 1e6; }
    double longestEndedAtS() const { return static_cast<double>(longestEndNs_) / 1e9; }
    long long passes() const { return passes_; }
    long long over16() const { return over16_; }
    long long over100() const { return over100_; }

  private:
    void tick() {
        const qint64 now = clock_.nsecsElapsed();
        const qint64 gap = now - last_;
        last_ = now;
        if (gap > longestNs_) {
            longestNs_ = gap;
            longestEndNs_ = now;
        }
        over16_ += gap > 16'000'000 ? 1 : 0;
        over100_ += gap > 100'000'000 ? 1 : 0;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longestNs_ = 0;
    qint64 longestEndNs_ = 0;
    long long passes_ = 0;
    long long over16_ = 0;
    long long over100_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    // As the window's own main(): without TZ, glibc's mktime() stats /etc/localtime per call.
    setenv("TZ", ":/etc/localtime", 0);
    // Without a display the window is drawn offscreen, as it is under a display.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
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

    PaintCounter resultsPaints;
    window.ListView2->viewport()->installEventFilter(&resultsPaints);
    GapProbe probe;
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
