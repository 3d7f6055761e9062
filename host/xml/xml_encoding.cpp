/*
 * Picks an XML part's encoding from its first bytes and, through Utf8Part, rewrites any part not
 * in UTF-8 as UTF-8. detectXmlEncoding checks byte order marks first, then the zero bytes a
 * leading '<' leaves in UTF-16 and UTF-32, and only then parses the declaration for a Latin-1
 * name. The Utf8Part constructor runs convert twice: once with a null buffer to measure, then to
 * write into an allocation one byte longer for a NUL. Both passes must therefore keep and drop
 * exactly the same units.
 */
#include "host/xml/xml_encoding.h"

#include <cstdint>
#include <cstring>

#include "host/model/utf8.h"

namespace quorvane::host {
namespace {

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar(unsigned char c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-' || c == '.';
}

// The value of encoding="..." in a declaration at the very start; empty when there is none.
std::string_view declaredEncoding(std::string_view bytes) {
    // The declaration needs "<?xml" followed by a whitespace byte, so "<?xml-stylesheet" or input
    // under 6 bytes yields no encoding.
    if (bytes.size() < 6 || bytes.substr(0, 5) != "<?xml" ||
        !isSpace(static_cast<unsigned char>(bytes[5]))) {
        return {};
    }
    // Stopping at the first '?' keeps the search inside the declaration; i + 1 < size keeps
    // bytes[i + 1] in range.
    for (std::size_t i = 6; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == '?') {
            return {};
        }
        if (bytes[i] != 'e' || bytes[i + 1] != 'n') {
            continue;
        }
        // The version comes first and cannot hold "en", so this is the encoding field.
        std::size_t at = i;
        auto take = [&](char c) {
            if (at >= bytes.size() || bytes[at] != c) {
                return false;
            }
            ++at;
            return true;
        };
        auto skipSpace = [&] {
            while (at < bytes.size() && isSpace(static_cast<unsigned char>(bytes[at]))) {
                ++at;
            }
        };
        // The first "en" must spell "encoding"; any other match ends the lookup empty rather than
        // searching on.
        for (char c : std::string_view("encoding")) {
            if (!take(c)) {
                return {};
            }
        }
        skipSpace();
        if (!take('=')) {
            return {};
        }
        skipSpace();
        // A double quote is taken when present, otherwise a single quote is required, so take()
        // fails on any other byte.
        const char quote = at < bytes.size() && bytes[at] == '"' ? '"' : '\'';
        if (!take(quote)) {
            return {};
        }
        const std::size_t start = at;
        // Only name characters form the value, so encoding="latin 1" stops at the space, the
        // closing-quote check fails and the result is empty.
        while (at < bytes.size() && isNameChar(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        }
        const std::string_view value = bytes.substr(start, at - start);
        return take(quote) ? value : std::string_view();
    }
    return {};
}

bool isLatin1Name(std::string_view name) {
    // OR with 0x20 folds ASCII capitals to lower case, so "ISO-8859-1" and "LATIN1" match while
    // the digits and hyphens must match exactly; "Latin-1", at 7 bytes, does not.
    auto lower = [](char c) { return static_cast<char>(c | ' '); };
    if (name.size() == 10) {
        return lower(name[0]) == 'i' && lower(name[1]) == 's' && lower(name[2]) == 'o' &&
               name.substr(3) == "-8859-1";
    }
    if (name.size() == 6) {
        return lower(name[0]) == 'l' && lower(name[1]) == 'a' && lower(name[2]) == 't' &&
               lower(name[3]) == 'i' && lower(name[4]) == 'n' && name[5] == '1';
    }
    return false;
}

std::size_t writeUtf8(std::uint32_t c, char* out) {
    // The measuring pass depends on utf8Length giving the same count putUtf8 writes, or the second
    // pass would overrun the buffer.
    return out ? static_cast<std::size_t>(putUtf8(c, out) - out) : utf8Length(c);
}

std::uint32_t unit16(const unsigned char* at, bool bigEndian) {
    // Bytes 3C 00 read as 0x003C little-endian and 0x3C00 big-endian.
    return bigEndian ? (std::uint32_t{at[0]} << 8) | at[1] : (std::uint32_t{at[1]} << 8) | at[0];
}

std::uint32_t unit32(const unsigned char* at, bool bigEndian) {
    return bigEndian ? (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                           (std::uint32_t{at[2]} << 8) | at[3]
                     : (std::uint32_t{at[3]} << 24) | (std::uint32_t{at[2]} << 16) |
                           (std::uint32_t{at[1]} << 8) | at[0];
}

// Converts to UTF-8; with `out` null, only measures. Unpaired surrogates are dropped, and so is
// a trailing partial code unit.
std::size_t convert(XmlEncoding encoding, const unsigned char* in, std::size_t size, char* out) {
    std::size_t written = 0;
    // Advancing written on both passes keeps the offsets equal; with out null nothing is stored.
    auto put = [&](std::uint32_t c) { written += writeUtf8(c, out ? out + written : nullptr); };
    switch (encoding) {
        case XmlEncoding::Utf16Le:
        case XmlEncoding::Utf16Be: {
            // A byte order mark is converted like any other character, becoming EF BB BF, which
            // the pull reader steps over.
            const bool big = encoding == XmlEncoding::Utf16Be;
            // An odd trailing byte is ignored: 7 bytes give 3 units.
            const std::size_t units = size / 2;
            for (std::size_t i = 0; i < units;) {
                const std::uint32_t lead = unit16(in + 2 * i, big);
                if (lead < 0xD800 || lead >= 0xE000) {
                    put(lead);
                    ++i;
                } else if (lead < 0xDC00 && i + 1 < units) {
                    const std::uint32_t trail = unit16(in + 2 * (i + 1), big);
                    if (trail >= 0xDC00 && trail < 0xE000) {
                        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                        put(0x10000 + ((lead & 0x3FF) << 10) + (trail & 0x3FF));
                        i += 2;
                    } else {
                        // The lead is dropped and the unit after it is read again on its own.
                        ++i;
                    }
                } else {
                    // A lone trail surrogate, or a lead in the last unit, is dropped.
                    ++i;
                }
            }
            break;
        }
        case XmlEncoding::Utf32Le:
        case XmlEncoding::Utf32Be:
            // Up to 3 trailing bytes that do not fill a unit are ignored.
            for (std::size_t i = 0; i + 4 <= size; i += 4) {
                put(unit32(in + i, encoding == XmlEncoding::Utf32Be));
            }
            break;
        case XmlEncoding::Latin1:
            for (std::size_t i = 0; i < size; ++i) {
                // Each byte is its own code point, so bytes 0x80–0xFF become two UTF-8 bytes each.
                put(in[i]);
            }
            break;
        case XmlEncoding::Utf8:
            // The constructor returns before converting UTF-8, so this case only gives 0.
            break;
    }
    return written;
}

}  // namespace

XmlEncoding detectXmlEncoding(std::string_view bytes) {
    // Fewer than 4 bytes cannot be classified and are read as UTF-8.
    if (bytes.size() < 4) {
        return XmlEncoding::Utf8;
    }
    const auto d0 = static_cast<unsigned char>(bytes[0]);
    const auto d1 = static_cast<unsigned char>(bytes[1]);
    const auto d2 = static_cast<unsigned char>(bytes[2]);
    const auto d3 = static_cast<unsigned char>(bytes[3]);
    // Byte order marks.
    if (d0 == 0 && d1 == 0 && d2 == 0xFE && d3 == 0xFF) {
        return XmlEncoding::Utf32Be;
    }
    if (d0 == 0xFF && d1 == 0xFE && d2 == 0 && d3 == 0) {
        return XmlEncoding::Utf32Le;
    }
    if (d0 == 0xFE && d1 == 0xFF) {
        return XmlEncoding::Utf16Be;
    }
    if (d0 == 0xFF && d1 == 0xFE) {
        return XmlEncoding::Utf16Le;
    }
    // The bytes are kept as they are; the mark itself is skipped later by the pull reader.
    if (d0 == 0xEF && d1 == 0xBB && d2 == 0xBF) {
        return XmlEncoding::Utf8;
    }
    // "<" and "<?" in the wide encodings.
    if (d0 == 0 && d1 == 0 && d2 == 0 && d3 == '<') {
        return XmlEncoding::Utf32Be;
    }
    if (d0 == '<' && d1 == 0 && d2 == 0 && d3 == 0) {
        return XmlEncoding::Utf32Le;
    }
    if (d0 == 0 && d1 == '<') {
        return XmlEncoding::Utf16Be;
    }
    if (d0 == '<' && d1 == 0) {
        return XmlEncoding::Utf16Le;
    }
    // A declaration naming any other encoding is still read as UTF-8.
    if (isLatin1Name(declaredEncoding(bytes))) {
        return XmlEncoding::Latin1;
    }
    return XmlEncoding::Utf8;
}

// size_ can be initialised from bytes_ because bytes_ is declared, and therefore constructed,
// first.
Utf8Part::Utf8Part(PartBytes bytes) : bytes_(std::move(bytes)), size_(bytes_.size()) {
    const XmlEncoding encoding = detectXmlEncoding(bytes_.view());
    if (encoding == XmlEncoding::Utf8) {
        return;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes_.data());
    const std::size_t size = convert(encoding, in, bytes_.size(), nullptr);
    // The extra byte holds the terminating NUL; the buffer starts uninitialised because the second
    // pass fills all of it.
    converted_ = std::make_unique_for_overwrite<char[]>(size + 1);
    convert(encoding, in, bytes_.size(), converted_.get());
    converted_[size] = '\0';
    size_ = size;
    // The original is released only after the second pass has read it; from here on data() returns
    // converted_.
    bytes_ = PartBytes();
}

}  // namespace quorvane::host
