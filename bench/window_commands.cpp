// quorvane-window-commands: the Input list's folder scan and the Results list's save and copy
// commands of the real window at scale, for whole-process measurements. It builds Form1 with a
// desktop that answers every dialog at once, shows it (offscreen when there is no display) and
// runs either
//   --scan FOLDER: "Add All PowerPnt File(s) In Folder" with the extension given (default "*"),
//   --save N OUTDIR: N generated addresses in the Results list, then "Save Results As Text
//     File" to OUTDIR/results.txt, "Save As Comma Delimited" to OUTDIR/results.csv and "Copy
//     Results To Clipboard", each checked against the size its rows must give.
// For each command it reports on stderr one line: the wall time, the longest time the event loop
// went without a pass (bench/event_gap_probe.h), the passes, and the peak resident memory.

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/form1.h"
#include "bench/answering_desktop.h"
#include "bench/decimal_argument.h"
#include "bench/event_gap_probe.h"
#include "bench/window_process.h"

namespace {

using namespace quorvane;

constexpr const char* kUsage =
    "Usage: quorvane-window-commands [OPTIONS] --scan FOLDER [--extension EXT] [--print]\n"
    "       quorvane-window-commands [OPTIONS] --save N OUTDIR [--only text|csv|copy]\n"
    "--scan adds the files of FOLDER's tree with the extension (default *) to the Input list\n"
    "and prints how many rows it added (--print: the rows, one per line, on stdout). --save\n"
    "fills the Results list with N generated addresses, saves them to OUTDIR/results.txt and\n"
    "OUTDIR/results.csv and copies them (--only: one of the three), checking each size. One\n"
    "line per command on stderr: wall time, longest event-loop gap, passes, the process's peak\n"
    "memory so far (VmHWM). OPTIONS: --hidden never shows the window; --system-clipboard\n"
    "hands the copy to the platform's clipboard as the window does.\n";

struct Options {
    std::string scanFolder;
    std::string extension = "*";
    bool print = false;
    std::uint64_t saveCount = 0;
    std::string outFolder;
    bool shown = true;
    bool systemClipboard = false;
    // Empty for all three ways out of the Results list, or one of them.
    std::string only;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--scan" && hasValue) {
            options.scanFolder = argv[++i];
        } else if (arg == "--extension" && hasValue) {
            options.extension = argv[++i];
        } else if (arg == "--print") {
            options.print = true;
        } else if (arg == "--save" && i + 2 < argc) {
            if (!bench::parseDecimalArgument(argv[++i], 9, options.saveCount)) {
                return false;
            }
            options.outFolder = argv[++i];
        } else if (arg == "--hidden") {
            options.shown = false;
        } else if (arg == "--only" && hasValue) {
            options.only = argv[++i];
            if (options.only != "text" && options.only != "csv" && options.only != "copy") {
                return false;
            }
        } else if (arg == "--system-clipboard") {
            options.systemClipboard = true;
        } else {
            return false;
        }
    }
    return options.scanFolder.empty() != options.outFolder.empty();
}

// The copy handed to the platform's clipboard, as the window's own desktop hands it, so the
// measurement includes what the clipboard does with a million rows.
class ClipboardDesktop : public bench::AnsweringDesktop {
  public:
    bool setClipboardText(const std::string& text) override {
        AnsweringDesktop::setClipboardText(text);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) {
            return false;
        }
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        return true;
    }
};

long long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(prefix)) {
            return std::stoll(line.substr(prefix.size()));
        }
    }
    return -1;
}

// Runs one command of the window under the gap probe and reports it on stderr.
class CommandMeter {
  public:
    template <typename Command>
    void run(const char* name, Command&& command) {
        QCoreApplication::processEvents();
        bench::GapProbe probe;
        probe.start();
        QElapsedTimer clock;
        clock.start();
        command();
        const double wallS = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        probe.stop();
        std::fprintf(stderr,
                     "window-commands: command=%s wall_s=%.4f gap_ms=%.2f gap_at_s=%.3f "
                     "gaps_over_16ms=%lld gaps_over_100ms=%lld passes=%lld peak_kb=%lld\n",
                     name, wallS, probe.longestMs(), probe.longestEndedAtS(), probe.over16(),
                     probe.over100(), probe.passes(), statusKilobytes("VmHWM"));
    }
    // Each command's detail is only known once it ran: printed on its own line.
    static void note(const std::string& detail) {
        std::fprintf(stderr, "window-commands: %s\n", detail.c_str());
    }
};

// Addresses as a run finds them, all different: 12 to 56 characters, 35 on average over a
// million (a little longer than most real ones, so the figures err on the heavy side).
std::vector<std::string> generatedAddresses(std::uint64_t count) {
    static const char* const firsts[] = {"anna", "j",   "michael",   "li",  "francesca",
                                         "o",    "pat", "sebastian", "kim", "alexandra"};
    static const char* const lasts[] = {"smith", "nguyen",    "oconnor", "garcia", "de.vries",
                                        "wang",  "kowalczyk", "brown",   "ito",    "andersson"};
    static const char* const domains[] = {"example.com",
                                          "mail.example.org",
                                          "cs.university.edu",
                                          "example.co.uk",
                                          "sales.company-name.com",
                                          "ex.de",
                                          "research.institute.example.net"};
    std::mt19937 random(20261207);
    std::vector<std::string> addresses;
    addresses.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint_fast32_t pick = random();
        std::string address = firsts[pick % 10];
        address += (pick >> 4) % 3 == 0 ? "_" : ".";
        address += lasts[(pick >> 8) % 10];
        address += std::to_string(i);
        address += '@';
        address += domains[(pick >> 12) % 7];
        addresses.push_back(std::move(address));
    }
    return addresses;
}

bool sizeIs(const std::string& path, std::uintmax_t expected, const char* what) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error) * (error ? 0 : 1);
    CommandMeter::note(std::string(what) + "_bytes=" + std::to_string(size) +
                       " expected=" + std::to_string(expected));
    if (error || size != expected) {
        std::cerr << "quorvane-window-commands: " << path << " has " << size << " bytes, not "
                  << expected << '\n';
        return false;
    }
    return true;
}

bool runScan(app::Form1& window, bench::AnsweringDesktop& desktop, CommandMeter& meter,
             const Options& options) {
    desktop.inputAnswer = options.extension;
    desktop.folderAnswer = options.scanFolder;
    meter.run("scan", [&] { window.PushButton6_Click(); });
    const std::vector<std::string>& rows = window.inputRows().texts();
    CommandMeter::note("rows=" + std::to_string(rows.size()) + " extension=" + options.extension);
    if (options.print) {
        std::string out;
        for (const std::string& row : rows) {
            out += row;
            out += '\n';
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    return true;
}

bool runSave(app::Form1& window, bench::AnsweringDesktop& desktop, CommandMeter& meter,
             const Options& options) {
    std::error_code error;
    std::filesystem::create_directories(options.outFolder, error);
    std::vector<std::string> addresses = generatedAddresses(options.saveCount);
    std::uintmax_t addressBytes = 0;
    for (const std::string& address : addresses) {
        addressBytes += address.size();
    }
    const std::uintmax_t count = addresses.size();
    CommandMeter::note("results=" + std::to_string(count) + " mean_length=" +
                       std::to_string(count == 0 ? 0.0
                                                 : static_cast<double>(addressBytes) /
                                                       static_cast<double>(count)));
    meter.run("fill", [&] { window.resultRows().appendRows(std::move(addresses)); });

    const std::string textPath = options.outFolder + "/results.txt";
    const std::string linePath = options.outFolder + "/results.csv";
    const std::uintmax_t textBytes = addressBytes + 2 * count;
    const auto chosen = [&](const char* form) {
        return options.only.empty() || options.only == form;
    };
    bool right = true;
    if (chosen("text")) {
        desktop.saveAnswer = textPath;
        meter.run("save_text", [&] { window.PushButton1_Click(); });
        right = sizeIs(textPath, textBytes, "text") && right;
    }
    if (chosen("csv")) {
        desktop.saveAnswer = linePath;
        meter.run("save_csv", [&] { window.PushButton2_Click(); });
        right = sizeIs(linePath, addressBytes + count + 2, "csv") && right;
    }
    if (chosen("copy")) {
        meter.run("copy", [&] { window.PushButton4_Click(); });
        CommandMeter::note("clipboard_bytes=" + std::to_string(desktop.clipboardBytes) +
                           " expected=" + std::to_string(textBytes));
        right = desktop.clipboardBytes == textBytes && right;
    }
    return right;
}

// Every message other than the ones the commands show when they work is a failure told to the
// user: printed, and the tool fails.
bool onlyExpectedMessages(const bench::AnsweringDesktop& desktop) {
    bool expected = true;
    for (const std::string& message : desktop.messages) {
        if (!message.starts_with("Are you sure you wish to overwrite") &&
            !message.starts_with("Results have been copied to the clipboard.")) {
            std::cerr << "quorvane-window-commands: message: " << message << '\n';
            expected = false;
        }
    }
    return expected;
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

    bench::AnsweringDesktop answering;
    ClipboardDesktop clipboard;
    bench::AnsweringDesktop& desktop =
        options.systemClipboard ? static_cast<bench::AnsweringDesktop&>(clipboard) : answering;
    app::Form1 window(desktop);
    window.SetUpMainWindow();
    if (options.shown) {
        window.show();
    }
    QCoreApplication::processEvents();

    CommandMeter meter;
    const bool right = options.scanFolder.empty() ? runSave(window, desktop, meter, options)
                                                  : runScan(window, desktop, meter, options);
    return right && onlyExpectedMessages(desktop) ? 0 : 1;
}
