#pragma once
// A whole number given on a benchmark tool's command line: decimal digits only, at most
// maxDigits of them, so that the value fits and no sign or space slips through.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane::bench {

inline bool parseDecimalArgument(const std::string& text, std::size_t maxDigits,
                                 std::uint64_t& value) {
    if (text.empty() || text.size() > maxDigits ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    value = std::stoull(text);
    return true;
}

}  // namespace quorvane::bench
