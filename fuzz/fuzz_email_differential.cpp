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
#include "tests/reference/email_validation_reference.h"

namespace {

constexpr std::size_t kMaxWordBytes = 4096;

// Both matchers live in libraries without coverage instrumentation, so the fuzzer would steer
// blind. These counters (a section libFuzzer reads as coverage) give it the word's shape to steer
// by: each pair of neighbouring character classes the pattern tells apart, counted apart for
// words accepted and words refused.
enum CharacterClass : std::uint8_t {
    kLetter,
    kDigit0,
    kDigit1,
    kDigit2,
    kDigit5,
    kOtherDigit,
    kDot,
    kAt,
    kOpen,
    kClose,
    kHyphen,
    kUnderscore,
    kLineFeed,
    kOtherAscii,
    kNonAscii,
    kClassCount
};
constexpr std::size_t kPairCount = std::size_t{kClassCount} * kClassCount;

__attribute__((section("__libfuzzer_extra_counters"), used))
std::uint8_t shapeCounters[2][kPairCount];

CharacterClass classOf(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return kLetter;
    }
    switch (c) {
        case '0':
            return kDigit0;
        case '1':
            return kDigit1;
        case '2':
            return kDigit2;
        case '5':
            return kDigit5;
        case '.':
            return kDot;
        case '@':
            return kAt;
        case '[':
            return kOpen;
        case ']':
            return kClose;
        case '-':
            return kHyphen;
        case '_':
            return kUnderscore;
        case '\n':
            return kLineFeed;
        default:
            break;
    }
    if (c >= '0' && c <= '9') {
        return kOtherDigit;
    }
    return c < 0x80 ? kOtherAscii : kNonAscii;
}

void countShape(std::string_view word, bool valid) {
    CharacterClass previous = kOtherAscii;
    for (char c : word) {
        const CharacterClass current = classOf(static_cast<unsigned char>(c));
        std::uint8_t& counter =
            shapeCounters[valid ? 1 : 0][previous * std::size_t{kClassCount} + current];
        if (counter < 255) {
            ++counter;
        }
        previous = current;
    }
}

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
    countShape(word, expected);
    return 0;
}
