/*
 * Loads the recorded address-check cases from a tab-separated data file, where each line holds a
 * hex-encoded word, a tab and a flag, and returns them as test cases.
 */
#include "tests/core/recorded_email_cases.h"

#include <fstream>

#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

std::string unhex(const std::string& hex) {
    std::string bytes;
    // Two hex digits make one byte, and an odd trailing digit is dropped, so "41a" gives "A".
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

}  // namespace

std::vector<RecordedEmailCase> recordedEmailCases() {
    std::vector<RecordedEmailCase> cases;
    std::ifstream file(sourceDir() + "/tests/data/email_cases.tsv");
    std::string line;
    while (std::getline(file, line)) {
        const auto tab = line.find('\t');
        // Lines without a tab are skipped, and only a flag of exactly "1" marks the word valid.
        if (tab != std::string::npos) {
            cases.push_back({unhex(line.substr(0, tab)), line.substr(tab + 1) == "1"});
        }
    }
    return cases;
}

}  // namespace quorvane::testing
