// Arbitrary words through the address check and through the backtracking matcher it replaced:
// any disagreement aborts. Words stay within a few KB, where the backtracking matcher answers
// quickly; a word it cannot finish is passed over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "extract/email_validation.h"
#include "extract/email_validation_reference.h"

namespace {

constexpr std::size_t kMaxWordBytes = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxWordBytes) {
        return 0;
    }
    const std::string_view word(reinterpret_cast<const char*>(data), size);
    bool expected = false;
    try {
        expected = quorvane::extract::reference::IsValidEmailBacktracking(word);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (quorvane::extract::IsValidEmail(word) != expected) {
        std::fprintf(stderr, "address check says %s, backtracking matcher says %s\n",
                     expected ? "no" : "yes", expected ? "yes" : "no");
        std::abort();
    }
    return 0;
}
