// Any bytes as a run's --json output to merge: refused with a message naming the line, or
// merged into records whose addresses are distinct by key; merging the same output again
// adds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "output/merged_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    quorvane::output::MergedRuns merged;
    try {
        std::istringstream in(bytes);
        merged.add(in, "fuzz");
    } catch (const quorvane::output::MergeInputError& error) {
        if (std::string(error.what()).rfind("fuzz:", 0) != 0) {
            std::abort();
        }
        return 0;
    }
    std::set<std::string> keys;
    for (const auto& record : merged.records()) {
        if (record.line.find('\n') != std::string::npos ||
            !keys.insert(quorvane::extract::addressKey(record.address)).second) {
            std::abort();
        }
    }
    const std::size_t count = merged.records().size();
    std::istringstream again(bytes);
    merged.add(again, "fuzz");
    if (merged.records().size() != count) {
        std::abort();
    }
    return 0;
}
