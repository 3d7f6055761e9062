// quorvane-make-corpus: writes the benchmark corpus, N decks of realistic size, deterministic
// for a given seed. With --expected it also writes what quorvane-extract must print for the
// folder: the distinct addresses of the decks' text frames in discovery order, found by the
// address scanner over the texts the generator put there. With --expected-include KINDS=FILE
// (repeatable) it writes what `quorvane-extract --include KINDS` must print: the same scan over
// the texts that reading adds (table cells, group members, diagram nodes, charts and objects
// where their shape stands, then the master's texts, notes, comments, then link targets),
// planted addresses included.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/corpus_deck.h"
#include "bench/corpus_realistic.h"
#include "bench/decimal_argument.h"
#include "extract/address_scanner.h"

namespace {

namespace fs = std::filesystem;
using namespace quorvane;

// Printed to stderr whenever parseOptions returns false, after which main exits with status 2. The
// realistic style with the ppt format is one such failure, because parseOptions rejects that pair.
constexpr const char* kUsage =
    "Usage: quorvane-make-corpus [--count N] [--format pptx|ppt] [--style synthetic|realistic]\n"
    "                            [--seed N] [--expected FILE] [--expected-include KINDS=FILE]...\n"
    "                            FOLDER\n"
    "Writes N decks (default 1000) named deck-NNNNNN.EXT into FOLDER. The realistic style\n"
    "(.pptx only) writes slide XML as PowerPoint does, about 12 KB a slide. KINDS is what\n"
    "quorvane-extract --include takes: tables, groups, diagrams, notes, links, masters, charts,\n"
    "objects, comments, wordart (commas between), or all. WordArt is planted in .ppt decks only;\n"
    "a .ppt deck's chart is an object of another program, found with objects.\n";

// Collects the addresses as quorvane-extract prints them, one per line.
class AddressLines : public extract::ResultsList {
  public:
    // Each address gets its own newline, so a non-empty result ends with a newline and a scan that
    // finds nothing leaves the string empty.
    void append(const std::string& address) override { lines += address + '\n'; }
    std::string lines;
};

// One expected output: the scan of a run reading `kinds`, with its own seen addresses.
struct Expectation {
    host::IncludedKinds kinds;
    std::string file;
    // Each expectation keeps its own seen set, so an address counted by the plain frame scan or by
    // another --expected-include run still appears once in this run's output.
    extract::SeenAddressesSlot seen{};
    AddressLines lines{};
    // Built only in start(). Each Expectation lives behind a unique_ptr in Options, so seen and
    // lines keep their places in memory while this context is in use.
    std::unique_ptr<extract::ScanContext> scan{};

    // Must run before any text is scanned into this expectation, since scan is empty until then;
    // main calls it once for each expectation before the deck loop.
    void start() {
        seen.put(std::make_shared<extract::SeenAddresses>());
        scan = std::make_unique<extract::ScanContext>(extract::ScanContext{seen, lines, {}});
    }
};

struct Options {
    std::size_t count = 1000;
    std::string format = "pptx";
    bench::CorpusStyle style = bench::CorpusStyle::Synthetic;
    std::uint64_t seed = bench::kDefaultCorpusSeed;
    std::string expectedFile;
    std::vector<std::unique_ptr<Expectation>> included;
    std::string folder;
};

// Both --count and --seed go through this parser.
bool parseNumber(const std::string& text, std::uint64_t& value) {
    return bench::parseDecimalArgument(text, 19, value);
}

// Any unknown flag, flag without a value, rejected value or second positional argument returns
// false. For example, "--count 0" has already consumed its value when number > 0 fails, so
// "--count" reaches the final else, because it starts with '-'.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        std::uint64_t number = 0;
        if (arg == "--count" && hasValue && parseNumber(argv[++i], number) && number > 0) {
            options.count = static_cast<std::size_t>(number);
        } else if (arg == "--format" && hasValue) {
            options.format = argv[++i];
            if (options.format != "pptx" && options.format != "ppt") {
                return false;
            }
        } else if (arg == "--style" && hasValue) {
            const std::string style = argv[++i];
            if (style == "realistic") {
                options.style = bench::CorpusStyle::Realistic;
            } else if (style != "synthetic") {
                return false;
            }
        } else if (arg == "--seed" && hasValue && parseNumber(argv[++i], number)) {
            options.seed = number;
        } else if (arg == "--expected" && hasValue) {
            options.expectedFile = argv[++i];
        } else if (arg == "--expected-include" && hasValue) {
            const std::string value = argv[++i];
            const std::size_t equals = value.find('=');
            // Rejects a value with no '=' or with nothing after it. The kinds before '=' are
            // checked by IncludedKinds::parse, which signals a bad list by throwing
            // std::invalid_argument.
            if (equals == std::string::npos || equals + 1 == value.size()) {
                return false;
            }
            auto expectation = std::make_unique<Expectation>();
            try {
                expectation->kinds = host::IncludedKinds::parse(value.substr(0, equals));
            } catch (const std::invalid_argument&) {
                return false;
            }
            expectation->file = value.substr(equals + 1);
            options.included.push_back(std::move(expectation));
        } else if (!arg.starts_with("-") && options.folder.empty()) {
            // The first argument that does not start with '-' becomes the folder.
            options.folder = arg;
        } else {
            return false;
        }
    }
    // Our .ppt writer has no markup to make heavier.
    return !options.folder.empty() &&
           !(options.style == bench::CorpusStyle::Realistic && options.format == "ppt");
}

// Numbers from one and pads them to six digits: index 0 gives deck-000001.pptx. Index 1234566
// gives deck-1234567.pptx, with no padding and no truncation.
std::string deckName(std::size_t index, const std::string& extension) {
    std::string number = std::to_string(index + 1);
    return "deck-" + std::string(number.size() < 6 ? 6 - number.size() : 0, '0') + number + "." +
           extension;
}

bool writeFile(const std::string& path, const std::string& text) {
    // A file that cannot be opened also leaves the stream failed, so the check after the write
    // covers both open and write errors.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::cerr << "quorvane-make-corpus: cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    std::error_code error;
    // Uses the error_code overload so a failure is reported instead of thrown; a folder that
    // already exists is not an error.
    fs::create_directories(options.folder, error);
    if (error) {
        std::cerr << "quorvane-make-corpus: " << options.folder << ": " << error.message() << '\n';
        return 1;
    }

    // The frame-text scan behind --expected. It runs even without that flag, because the summary
    // line reports its count of distinct addresses.
    extract::SeenAddressesSlot seen;
    seen.put(std::make_shared<extract::SeenAddresses>());
    AddressLines expected;
    extract::ScanContext scan{seen, expected, {}};
    for (auto& expectation : options.included) {
        expectation->start();
    }

    std::uintmax_t totalBytes = 0;
    std::size_t totalSlides = 0;
    for (std::size_t i = 0; i < options.count; ++i) {
        // Each deck is built from the seed, its index and the style.
        const bench::CorpusDeck deck = bench::makeCorpusDeck(options.seed, i, options.style);
        // The ppt format always takes the .ppt writer, since parseOptions already refuses it with
        // the realistic style. The pptx format picks the realistic or synthetic writer by style.
        const std::string bytes = options.format == "ppt" ? bench::writeCorpusPpt(deck)
                                  : options.style == bench::CorpusStyle::Realistic
                                      ? bench::writeRealisticPptx(deck)
                                      : bench::writeCorpusPptx(deck);
        const fs::path path = fs::path(options.folder) / deckName(i, options.format);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // An error here stops the run with status 1. Decks written so far stay in the folder, and
        // no expectation file is written.
        if (!out) {
            std::cerr << "quorvane-make-corpus: cannot write " << path.string() << '\n';
            return 1;
        }
        totalBytes += bytes.size();
        totalSlides += deck.slides.size();
        // Slides are scanned deck by deck in index order and slide by slide. That order is the
        // discovery order the expected files record.
        for (const bench::CorpusSlide& slide : deck.slides) {
            for (const std::string& text : bench::textFrameTexts(slide)) {
                extract::ScanTextForEmails(text, scan);
            }
            for (auto& expectation : options.included) {
                for (const std::string& text :
                     bench::scannedTexts(slide, expectation->kinds, options.format == "ppt")) {
                    extract::ScanTextForEmails(text, *expectation->scan);
                }
            }
        }
    }

    // Expectation files are written only after every deck has been scanned, since each one holds
    // the whole corpus's distinct addresses.
    if (!options.expectedFile.empty() && !writeFile(options.expectedFile, expected.lines)) {
        return 1;
    }
    for (const auto& expectation : options.included) {
        if (!writeFile(expectation->file, expectation->lines.lines)) {
            return 1;
        }
    }
    std::cout << "wrote " << options.count << " ." << options.format << " decks to "
              << options.folder << ": " << totalSlides << " slides, " << totalBytes << " bytes ("
              << (totalBytes / options.count / 1024) << " KB a deck), " << seen.current().size()
              << " distinct addresses\n";
    return 0;
}
