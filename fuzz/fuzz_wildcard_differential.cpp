// A wildcard pattern and a file name, split at the first NUL byte, through the Input list's
// matcher (fnmatch) and through our earlier matcher: any disagreement aborts. Names holding a "*"
// are passed over, as the earlier matcher is wrong on exactly those; NUL never occurs in either.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "inputs/folder_walk.h"
#include "tests/reference/wildcard_match_reference.h"

namespace {

// A file name has at most 255 bytes; patterns are short.
constexpr std::size_t kMaxInputBytes = 600;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInputBytes) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    if (split == std::string_view::npos) {
        return 0;
    }
    const std::string pattern(input.substr(0, split));
    const std::string name(input.substr(split + 1));
    if (name.find('*') != std::string::npos || name.find('\0') != std::string::npos) {
        return 0;
    }
    const bool expected = quorvane::inputs::reference::matchesWildcardGreedy(name, pattern);
    if (quorvane::inputs::matchesWildcard(name, pattern) != expected) {
        std::fprintf(stderr, "fnmatch says %s, the earlier matcher says %s\n",
                     expected ? "no" : "yes", expected ? "yes" : "no");
        std::abort();
    }
    return 0;
}
