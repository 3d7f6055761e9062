// quorvane-picture-recall: the recall, precision and cost of reading the evaluation pictures
// (quorvane-make-pictures) with the recogniser in process, or with one `tesseract` process per
// picture for comparison. Every text goes through the address scanner, as in a run.
//
//   quorvane-picture-recall FOLDER [--psm N] [--upscale PIXELS] [--single-read] [--confidence N]
//                           [--no-straighten] [--no-smoothing]
//                           [--no-turns]
//                           [--inverted] [--jobs N] [--process PSM] [--misses]
// The settings are the programs' own (recognition_settings.h) unless an option changes one.
//
// Prints one table row per category: pictures, addresses, found, recall, reported, false,
// precision, CPU ms per picture; then the engine's start-up cost and the peak memory.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "extract/address_scanner.h"
#include "extract/seen_addresses.h"
#include "host/picture/engine/tesseract_recogniser.h"
#include "host/picture/language_data.h"
#include "host/picture/picture_text_service.h"

namespace {

using namespace quorvane;

// One manifest row: the picture's file, its three category labels and its lower-cased truth
// addresses, then the addresses read from it and the CPU ms the read took, filled in by the one
// worker that takes its index.
struct Sample {
    std::string file, size, background, layout;
    std::set<std::string> truth;
    std::set<std::string> found;
    double cpuMs = 0;
};

// Discards every appended address; the set that ScanTextForEmails returns is what gets counted.
struct NoResults : extract::ResultsList {
    void append(const std::string&) override {}
};

// ASCII-only lower-casing: any byte outside A to Z, including each byte of a multi-byte UTF-8
// character, passes unchanged. Truth and found addresses both go through it, so they compare
// without regard to ASCII case.
std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}

// Each call builds its own seen-addresses dictionary and context, so nothing carries over from one
// picture to the next and concurrent workers share no scanner state. The set drops duplicates
// after lower-casing.
std::set<std::string> addressesIn(const std::string& text) {
    extract::SeenAddressesSlot seen;
    seen.put(std::make_shared<extract::SeenAddresses>());
    NoResults results;
    extract::ScanContext context{seen, results, {}};
    std::set<std::string> found;
    for (const auto& address : extract::ScanTextForEmails(text, context)) {
        found.insert(lower(address));
    }
    return found;
}

// CPU time of the calling thread only, so with several jobs each worker times its own read. For
// example, 2 s and 500000000 ns give 2500 ms.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The second field of statm is resident pages, converted to KB. For example, 1000 pages of 4096
// bytes give 4000 KB. If the file cannot be read, both values stay 0 and the result is 0.
long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The whole file in memory; an unreadable path gives an empty vector.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One `tesseract` process, as a tool that runs the program per picture does; its CPU time is the
// child's user and system time.
std::string processText(const std::string& path, int psm, double& cpuMs) {
    // If the pipe cannot be made, the text is empty and cpuMs is left as it was, which is 0 for a
    // fresh Sample.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t child = fork();
    // In the child, stdout goes to the pipe and stderr to /dev/null, so only recognised text
    // reaches the parent. If execlp fails, _exit(127) ends the child and the text stays empty.
    if (child == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        const std::string mode = std::to_string(psm);
        execlp("tesseract", "tesseract", path.c_str(), "stdout", "--psm", mode.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must close its copy of the write end; otherwise read would never see end-of-file
    // after the child exits.
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and yields its resource use. User and system times are summed; for
    // example, 0.30 s user and 0.05 s system give 350 ms.
    wait4(child, &status, 0, &usage);
    cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

// Recall is found over truth addresses and precision is found over reported, where a reported
// address counts as found only if it is in that picture's truth. For example, 10 truth addresses
// and 8 reported, 6 of them true, give 60.0 % recall, 2 false and 75.0 % precision. With no truth
// addresses recall prints 0, with nothing reported precision prints 100, and an empty group prints
// 0 CPU ms.
void printRow(const std::string& name, const std::vector<const Sample*>& samples) {
    std::size_t truth = 0, found = 0, reported = 0, wrong = 0;
    double cpu = 0;
    for (const Sample* s : samples) {
        truth += s->truth.size();
        reported += s->found.size();
        for (const auto& a : s->found) {
            (s->truth.count(a) ? found : wrong) += 1;
        }
        cpu += s->cpuMs;
    }
    std::printf(
        "| %s | %zu | %zu | %zu | %.1f %% | %zu | %zu | %.1f %% | %.0f |\n", name.c_str(),
        samples.size(), truth, found,
        truth ? 100.0 * static_cast<double>(found) / static_cast<double>(truth) : 0.0, reported,
        wrong,
        reported ? 100.0 * static_cast<double>(found) / static_cast<double>(reported) : 100.0,
        samples.empty() ? 0.0 : cpu / static_cast<double>(samples.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: quorvane-picture-recall FOLDER [--psm N] [--upscale PIXELS] "
                     "[--inverted] [--jobs N] [--process PSM]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    picture::PictureTextService::Options options;
    unsigned jobs = 1;
    int processPsm = -1;
    bool showMisses = false;
    // Options that take a value consume the next argument; unrecognised arguments are ignored.
    // --confirm and --single-read set the same flag opposite ways, so the later one wins.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--psm") {
            options.settings.pageSegmentation = std::stoi(argv[++i]);
        } else if (a == "--upscale") {
            options.settings.upscaleBelowPixels = std::stoull(argv[++i]);
        } else if (a == "--confidence") {
            options.settings.minAddressConfidence = std::stoi(argv[++i]);
        } else if (a == "--confirm") {
            options.settings.confirmAddressLines = true;
        } else if (a == "--no-turns") {
            options.settings.tryQuarterTurns = false;
        } else if (a == "--no-smoothing") {
            options.settings.smoothGrain = false;
        } else if (a == "--no-straighten") {
            options.settings.straighten = false;
        } else if (a == "--single-read") {
            options.settings.confirmAddressLines = false;
        } else if (a == "--inverted") {
            options.settings.invertedSecondRead = true;
        } else if (a == "--jobs") {
            jobs = static_cast<unsigned>(std::stoul(argv[++i]));
        } else if (a == "--misses") {
            showMisses = true;
        } else if (a == "--process") {
            processPsm = std::stoi(argv[++i]);
        }
    }
    // The first manifest line is a header and is skipped. Each row holds tab-separated file, size,
    // background, layout and a comma-separated address list. An empty list gives an empty truth
    // set: a picture without addresses.
    std::vector<Sample> samples;
    std::ifstream manifest(folder / "manifest.tsv");
    std::string line;
    std::getline(manifest, line);
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        Sample s;
        std::string addresses;
        std::getline(fields, s.file, '\t');
        std::getline(fields, s.size, '\t');
        std::getline(fields, s.background, '\t');
        std::getline(fields, s.layout, '\t');
        std::getline(fields, addresses, '\t');
        std::istringstream list(addresses);
        for (std::string a; std::getline(list, a, ',');) {
            s.truth.insert(lower(a));
        }
        samples.push_back(std::move(s));
    }

    // Taken before the service is built, so engineKb counts the resident growth from the service
    // and the engine kept below, including loaded language data.
    const long before = residentKb();
    const std::string data = picture::languageDataFolder();
    picture::PictureTextService service(options, picture::tesseractEngine(options.settings, data));
    double startCpu = 0;
    long engineKb = 0;
    // Measured only in process mode; with --process the reading happens in child processes.
    if (processPsm < 0) {
        // The engine's start-up, on its own: a picture with nothing to read.
        const auto blank = fileBytes(folder / samples.front().file);
        const double t0 = threadCpuMs();
        // The first creation is timed and discarded; its CPU time is the reported start-up cost.
        picture::tesseractEngine(options.settings, data).create();
        startCpu = threadCpuMs() - t0;
        // A second engine is held in `engine` until the block ends, so its memory is still
        // resident when it is measured.
        auto engine = picture::tesseractEngine(options.settings, data).create();
        engineKb = residentKb() - before;
        (void)blank;
    }
    // Each worker takes the next index from the shared counter, so every sample is read by exactly
    // one thread and its fields are written without a lock. All workers use the one service.
    std::atomic<std::size_t> next{0};
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; ++j) {
        workers.emplace_back([&] {
            // next++ returns the old value, so indices 0 to size-1 are each handed out once; then
            // every worker stops.
            for (std::size_t i; (i = next++) < samples.size();) {
                Sample& s = samples[i];
                const std::string path = (folder / s.file).string();
                std::string text;
                if (processPsm >= 0) {
                    text = processText(path, processPsm, s.cpuMs);
                } else {
                    // The file is loaded before the clock starts, so s.cpuMs covers only the
                    // recogniser's read.
                    const auto bytes = fileBytes(path);
                    const double t0 = threadCpuMs();
                    text = service.read(bytes).text;
                    s.cpuMs = threadCpuMs() - t0;
                }
                s.found = addressesIn(text);
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    // Wall time spans all workers, file loading and scanning included.
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
            .count();

    std::printf(
        "| category | pictures | addresses | found | recall | reported | false | precision | CPU "
        "ms/picture |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    // The map keeps groups in name order, so category rows print alphabetically after "all" and
    // "clean"; each sample appears in one size, one background and one layout group.
    std::map<std::string, std::vector<const Sample*>> groups;
    std::vector<const Sample*> all, clean;
    for (const Sample& s : samples) {
        all.push_back(&s);
        groups["size " + s.size].push_back(&s);
        groups["background " + s.background].push_back(&s);
        groups["layout " + s.layout].push_back(&s);
        // Clean leaves out the 8-12px size, photo backgrounds, and turned and card-scanned
        // layouts.
        if (s.size != "8-12px" && s.background != "photo" && s.layout != "turned" &&
            s.layout != "card-scanned") {
            clean.push_back(&s);
        }
    }
    printRow("all", all);
    printRow("clean (15 px and up, no photo, not turned or scanned)", clean);
    for (const auto& [name, members] : groups) {
        printRow(name, members);
    }
    if (showMisses) {
        for (const Sample& s : samples) {
            for (const auto& a : s.truth) {
                if (!s.found.count(a)) {
                    std::printf("missed %s %s\n", s.file.c_str(), a.c_str());
                }
            }
            for (const auto& a : s.found) {
                if (!s.truth.count(a)) {
                    std::printf("false  %s %s\n", s.file.c_str(), a.c_str());
                }
            }
        }
    }
    // Addresses reported from pictures whose truth set is empty: false addresses only.
    std::size_t noAddressFalse = 0;
    for (const Sample& s : samples) {
        if (s.truth.empty()) {
            noAddressFalse += s.found.size();
        }
    }
    rusage self{};
    // ru_maxrss is the process's peak resident size, in KB on Linux.
    getrusage(RUSAGE_SELF, &self);
    std::printf("\naddresses from pictures without one: %zu\n", noAddressFalse);
    std::printf("wall %.0f ms (%.0f ms per picture) on %u thread(s)\n", wallMs,
                wallMs / static_cast<double>(samples.size()), jobs);
    // Start-up and peak memory print only in process mode; with --process the tesseract children's
    // memory is not part of this process.
    if (processPsm < 0) {
        std::printf("engine start-up: %.0f ms CPU, %ld KB resident\n", startCpu, engineKb);
        std::printf("peak resident: %ld KB\n", self.ru_maxrss);
    }
    return 0;
}
