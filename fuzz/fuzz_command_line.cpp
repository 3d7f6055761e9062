// Argument vectors through the batch command's QCommandLineParser-based parser and the
// hand-written loop it replaced (tests/cli/hand_command_line.h): they must agree. Each byte picks
// an option-like token; 0xFE starts an argument of raw bytes, ended by 0xFF or the input's end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/hand_command_line.h"

namespace {

const std::vector<std::string> kTokens = {
    "--csv",
    "--json",
    "--show-text",
    "-j",
    "--jobs",
    "-h",
    "--help",
    "--version",
    "--",
    "-",
    "",
    "a.pptx",
    "3",
    "0",
    "10000",
    "--jobs=2",
    "-j4",
    "-x",
    "--frob",
    "--csv=1",
    "-jx",
    "--json=",
    "-j=3",
    "--jobs=",
    "--include",
    "tables,notes",
    "--include=all",
    "tabels",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < size && arguments.size() < 32; ++i) {
        if (data[i] == 0xFE) {
            std::string raw;
            while (++i < size && data[i] != 0xFF) {
                raw += static_cast<char>(data[i]);
            }
            arguments.push_back(raw);
        } else {
            arguments.push_back(kTokens[data[i] % kTokens.size()]);
        }
    }
    const std::string difference = quorvane::testing::differenceFromHandParser(arguments);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
