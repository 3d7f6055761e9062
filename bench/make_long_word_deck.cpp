// quorvane-make-long-word-deck: writes a small .pptx whose slides hold very long words, the
// address check's worst case in practice: one-letter labels that fail only at their last
// character ("xx@a.a.a.…a.1"). Deflate packs millions of such characters into a few KB, so a
// deck of 10 KB can hand the check words of millions of characters. Every word sits between two
// addresses on its slide, so a run shows whether the addresses after a long word are still found.

#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "bench/decimal_argument.h"
#include "tests/support/deck_writer.h"

namespace {

constexpr const char* kUsage =
    "Usage: quorvane-make-long-word-deck [--words K] [--chars N] FILE.pptx\n"
    "Writes K words (default 2) of N characters each (default 4000000, at least 4), one a slide.\n";

struct Options {
    std::uint64_t words = 2;
    std::uint64_t chars = 4'000'000;
    std::string file;
};

bool parseNumber(const std::string& text, std::uint64_t& value) {
    return quorvane::bench::parseDecimalArgument(text, 10, value);
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--words" && hasValue) {
            if (!parseNumber(argv[++i], options.words) || options.words == 0) {
                return false;
            }
        } else if (arg == "--chars" && hasValue) {
            if (!parseNumber(argv[++i], options.chars) || options.chars < 4) {
                return false;
            }
        } else if (!arg.starts_with("-") && options.file.empty()) {
            options.file = arg;
        } else {
            return false;
        }
    }
    return !options.file.empty();
}

// "xx@", one-letter labels, and a final "1" that no domain ending accepts; an odd length gets
// one more "x" in front.
std::string failingLabelWord(std::uint64_t chars) {
    const std::uint64_t labels = (chars - 4) / 2;
    std::string word(chars - 4 - 2 * labels, 'x');
    word.reserve(chars);
    word += "xx@";
    for (std::uint64_t i = 0; i < labels; ++i) {
        word += "a.";
    }
    word += '1';
    return word;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string word = failingLabelWord(options.chars);
    std::vector<std::vector<std::string>> slides;
    for (std::uint64_t i = 1; i <= options.words; ++i) {
        const std::string n = std::to_string(i);
        slides.push_back({"before" + n + "@example.com " + word + " after" + n + "@example.com"});
    }
    const std::string bytes = quorvane::testing::simplePptx(slides);
    try {
        quorvane::testing::writeBinaryFile(options.file, bytes);
    } catch (const std::exception& failure) {
        std::cerr << "quorvane-make-long-word-deck: " << failure.what() << '\n';
        return 1;
    }
    std::cout << "wrote " << options.file << ": " << options.words << " words of " << word.size()
              << " characters, " << bytes.size() << " bytes\n";
    return 0;
}
