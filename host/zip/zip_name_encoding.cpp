/*
 * Decides how a zip entry's name bytes are encoded and turns them into the UTF-8 name to show.
 * `guessZipTextEncoding` scans the bytes once: printable ASCII with tab, CR and LF stays ASCII,
 * complete lead/continuation sequences make it UTF-8, and anything else makes it code page 437,
 * which two tables turn into UTF-8. `appendZipEntryName` first turns NULs into spaces, then
 * prefers a UTF-8 path extra field when its CRC-32 matches the raw name and the field reads as
 * UTF-8, and otherwise falls back on the guessed encoding of the raw bytes.
 */
#include "host/zip/zip_name_encoding.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "host/model/utf8.h"

namespace quorvane::host {
namespace {

// Code page 437 as Unicode: the DOS glyphs of the control codes (NUL, which names never reach
// here with, as a space), then the upper half.
constexpr std::array<char16_t, 32> kControlGlyphs = {
    0x0020, 0x263a, 0x263b, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25d8, 0x25cb, 0x25d9,
    0x2642, 0x2640, 0x266a, 0x266b, 0x263c, 0x25ba, 0x25c4, 0x2195, 0x203c, 0x00b6, 0x00a7,
    0x25ac, 0x21a8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221f, 0x2194, 0x25b2, 0x25bc};
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00c7, 0x00fc, 0x00e9, 0x00e2, 0x00e4, 0x00e0, 0x00e5, 0x00e7, 0x00ea, 0x00eb, 0x00e8, 0x00ef,
    0x00ee, 0x00ec, 0x00c4, 0x00c5, 0x00c9, 0x00e6, 0x00c6, 0x00f4, 0x00f6, 0x00f2, 0x00fb, 0x00f9,
    0x00ff, 0x00d6, 0x00dc, 0x00a2, 0x00a3, 0x00a5, 0x20a7, 0x0192, 0x00e1, 0x00ed, 0x00f3, 0x00fa,
    0x00f1, 0x00d1, 0x00aa, 0x00ba, 0x00bf, 0x2310, 0x00ac, 0x00bd, 0x00bc, 0x00a1, 0x00ab, 0x00bb,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255d, 0x255c, 0x255b, 0x2510, 0x2514, 0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x255e, 0x255f,
    0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256c, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256b, 0x256a, 0x2518, 0x250c, 0x2588, 0x2584, 0x258c, 0x2590, 0x2580,
    0x03b1, 0x00df, 0x0393, 0x03c0, 0x03a3, 0x03c3, 0x00b5, 0x03c4, 0x03a6, 0x0398, 0x03a9, 0x03b4,
    0x221e, 0x03c6, 0x03b5, 0x2229, 0x2261, 0x00b1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00f7, 0x2248,
    0x00b0, 0x2219, 0x00b7, 0x221a, 0x207f, 0x00b2, 0x25a0, 0x00a0};

// Bytes below 0x20 go through the control table and 0x7f gets its own glyph; the rest of the lower
// half maps to itself, and the upper half is looked up by `byte - 0x80`.
char16_t cp437ToUnicode(unsigned char byte) {
    if (byte < 0x20) {
        return kControlGlyphs[byte];
    }
    if (byte == 0x7f) {
        return 0x2302;
    }
    return byte < 0x80 ? char16_t{byte} : kUpperHalf[byte - 0x80u];
}

// 127 counts as plain here, while other control bytes do not; a byte such as 0x01 then fails to
// lead a sequence, so the text is taken as code page 437.
bool isPlainAscii(unsigned char byte) {
    return (byte > 31 && byte < 128) || byte == '\r' || byte == '\n' || byte == '\t';
}

// How many continuation bytes a lead byte asks for; nothing when it cannot lead.
std::optional<std::size_t> continuationBytes(unsigned char byte) {
    // Lead patterns 110xxxxx, 1110xxxx and 11110xxx ask for one, two and three continuation bytes;
    // 0xC3 asks for one, while 0x80 to 0xBF and 0xF8 and above cannot lead.
    if ((byte & 0xe0) == 0xc0) {
        return 1;
    }
    if ((byte & 0xf0) == 0xe0) {
        return 2;
    }
    if ((byte & 0xf8) == 0xf0) {
        return 3;
    }
    return std::nullopt;
}

// ASCII text reads the same in every encoding, so it counts as matching any of them.
bool readsAs(std::string_view text, ZipTextEncoding encoding) {
    const ZipTextEncoding guessed = guessZipTextEncoding(text);
    return guessed == ZipTextEncoding::Ascii || guessed == encoding;
}

}  // namespace

ZipTextEncoding guessZipTextEncoding(std::string_view text) {
    ZipTextEncoding encoding = ZipTextEncoding::Ascii;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (isPlainAscii(byte)) {
            continue;
        }
        encoding = ZipTextEncoding::Utf8;
        const std::optional<std::size_t> more = continuationBytes(byte);
        // A sequence that would run past the end is refused: in a 3-byte text with a lead byte at
        // index 2 that asks for one more byte, 2 + 1 >= 3 gives code page 437.
        if (!more || i + *more >= text.size()) {
            return ZipTextEncoding::Cp437;
        }
        for (std::size_t j = 1; j <= *more; ++j) {
            if ((static_cast<unsigned char>(text[i + j]) & 0xc0) != 0x80) {
                return ZipTextEncoding::Cp437;
            }
        }
        // Skips the continuation bytes just checked, so the next pass looks at the byte after the
        // sequence.
        i += *more;
    }
    return encoding;
}

std::string cp437ToUtf8(std::string_view text) {
    std::string utf8;
    // Only an initial guess: upper-half glyphs take two or three UTF-8 bytes, and `appendUtf8`
    // grows the string past it when needed.
    utf8.reserve(text.size() * 2);
    for (char c : text) {
        appendUtf8(utf8, cp437ToUnicode(static_cast<unsigned char>(c)));
    }
    return utf8;
}

namespace {

void appendCp437AsUtf8(std::string_view text, std::string& into) {
    for (char c : text) {
        appendUtf8(into, cp437ToUnicode(static_cast<unsigned char>(c)));
    }
}

}  // namespace

void appendZipEntryName(std::string_view raw, std::optional<std::string_view> unicodePath,
                        std::string& into) {
    // A NUL in a name is read as a space, so that no name is cut short where it is handed on
    // as a C string.
    std::string withoutNul;
    // The name is copied only when it holds a NUL; otherwise `raw` stays a view of the caller's
    // bytes.
    if (raw.find('\0') != std::string_view::npos) {
        withoutNul = raw;
        std::replace(withoutNul.begin(), withoutNul.end(), '\0', ' ');
        raw = withoutNul;
    }
    // Version 1 only, and more than the 5 header bytes so that the field holds a name of at least
    // one byte.
    if (unicodePath && unicodePath->size() > 5 && (*unicodePath)[0] == 1) {
        std::uint32_t crc = 0;
        // Builds the stored CRC from bytes 4 down to 1, so byte 1 ends up least significant; the
        // field holds it little-endian.
        for (std::size_t i = 4; i >= 1; --i) {
            crc = (crc << 8) | static_cast<unsigned char>((*unicodePath)[i]);
        }
        const std::string_view name = unicodePath->substr(5);
        // The field's CRC is compared with the CRC of `raw` as it now stands, after any NUL has
        // become a space.
        if (libdeflate_crc32(0, raw.data(), raw.size()) == crc &&
            readsAs(name, ZipTextEncoding::Utf8)) {
            into += name;
            return;
        }
    }
    // ASCII and UTF-8 names are appended unchanged; only code page 437 names are converted.
    if (guessZipTextEncoding(raw) != ZipTextEncoding::Cp437) {
        into += raw;
    } else {
        appendCp437AsUtf8(raw, into);
    }
}

}  // namespace quorvane::host
