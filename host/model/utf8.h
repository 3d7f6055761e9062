#pragma once
// Code points written as UTF-8, for every reader that turns another encoding into text: XML in
// UTF-16 and character references, binary decks' UTF-16 and code pages, zip entry names. Values
// past U+10FFFF keep their low bits in four bytes, as the tree parser once wrote them; nothing
// a reader compares depends on those bytes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane::host {

inline std::size_t utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes `c` at `out`, which has room for utf8Length(c) bytes; returns the end.
inline char* putUtf8(char32_t c, char* out) {
    auto byte = [](char32_t v) { return static_cast<char>(static_cast<std::uint8_t>(v)); };
    if (c < 0x80) {
        *out++ = byte(c);
    } else if (c < 0x800) {
        *out++ = byte(0xC0 | (c >> 6));
        *out++ = byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = byte(0xE0 | (c >> 12));
        *out++ = byte(0x80 | ((c >> 6) & 0x3F));
        *out++ = byte(0x80 | (c & 0x3F));
    } else {
        *out++ = byte(0xF0 | (c >> 18));
        *out++ = byte(0x80 | ((c >> 12) & 0x3F));
        *out++ = byte(0x80 | ((c >> 6) & 0x3F));
        *out++ = byte(0x80 | (c & 0x3F));
    }
    return out;
}

inline void appendUtf8(std::string& into, char32_t c) {
    char bytes[4];
    into.append(bytes, putUtf8(c, bytes));
}

}  // namespace quorvane::host
