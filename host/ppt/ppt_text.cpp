/*
 * Converts the characters of text atoms to UTF-8, dropping NUL code points. The UTF-16 path joins
 * surrogate pairs into one code point and turns an unpaired surrogate into U+FFFD; the 8-bit path
 * maps 0x80 to 0x9F through the Windows-1252 table and passes other bytes through as the code
 * point of the same value.
 */
#include "host/ppt/ppt_text.h"

#include <array>
#include <cstdint>

#include "host/model/little_endian.h"
#include "host/model/utf8.h"

namespace quorvane::host {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 code points for bytes 0x80-0x9F.
constexpr std::array<char32_t, 32> kWindows1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string pptUtf16ToUtf8(std::span<const std::byte> bytes) {
    std::string out;
    out.reserve(bytes.size());
    // A trailing odd byte makes no whole unit and is ignored.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t unit = loadU16(bytes, 2 * i);
        if (isHighSurrogate(unit)) {
            // At the end of the text 0 stands in for the next unit; it is no low surrogate, so the
            // high one becomes U+FFFD.
            const char32_t low = i + 1 < units ? loadU16(bytes, 2 * (i + 1)) : 0;
            if (isLowSurrogate(low)) {
                // For units D83D and DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                unit = kReplacement;
            }
        } else if (isLowSurrogate(unit)) {
            unit = kReplacement;
        }
        if (unit != 0) {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string pptWindows1252ToUtf8(std::span<const std::byte> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const std::byte b : bytes) {
        const auto value = std::to_integer<char32_t>(b);
        if (value == 0) {
            continue;
        }
        // Windows-1252 agrees with Unicode below 0x80 and from 0xA0 up, so only 0x80 to 0x9F need
        // the table.
        appendUtf8(out, value >= 0x80 && value < 0xA0 ? kWindows1252High[value - 0x80] : value);
    }
    return out;
}

}  // namespace quorvane::host
