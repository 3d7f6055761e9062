/*
 * Recognises a picture's format from its leading bytes and reads the size it declares without
 * decoding any pixels, then judges whether it may be decoded. checkPictureHeader tries the readers
 * in turn. A reader returns nothing when its signature does not match, throws the private Damaged
 * marker when the signature matches but the structure is short or inconsistent, and otherwise
 * returns a header. Damaged is caught only in checkPictureHeader, which turns every outcome into a
 * verdict and a message for the user.
 */
#include "host/picture/picture_header.h"

#include <algorithm>
#include <optional>

namespace quorvane::picture {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Caps the GIF frames or TIFF pages that are counted, so a file with a huge number of blocks or
// directories ends the walk early.
constexpr std::uint32_t kMaxPagesCounted = 10'000;

// These helpers do no bounds checks, so each caller tests the size first; be32 of 00 00 01 F4 is
// 500.
std::uint32_t be16(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 8 | b[at + 1];
}
std::uint32_t le16(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at + 1]) << 8 | b[at];
}
std::uint32_t be32(Bytes b, std::size_t at) {
    return be16(b, at) << 16 | be16(b, at + 2);
}
std::uint32_t le32(Bytes b, std::size_t at) {
    return le16(b, at + 2) << 16 | le16(b, at);
}

bool startsWith(Bytes b, std::string_view magic) {
    return b.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), b.begin(),
                      [](char m, std::uint8_t c) { return static_cast<std::uint8_t>(m) == c; });
}

// The header could be read but is wrong or cut short.
struct Damaged {};

std::optional<PictureHeader> readPng(Bytes b) {
    if (!startsWith(b, "\x89PNG\r\n\x1a\n")) {
        return std::nullopt;
    }
    // IHDR must be the first chunk after the 8-byte signature, with its length at 8, type at 12,
    // and width and height at 16 and 20, all big-endian; 33 bytes covers the signature plus the
    // whole chunk and its CRC.
    if (b.size() < 33 || !std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) {
        throw Damaged{};
    }
    return PictureHeader{PictureFormat::Png, be32(b, 16), be32(b, 20), 1, 0};
}

std::optional<PictureHeader> readJpeg(Bytes b) {
    if (!startsWith(b, "\xFF\xD8")) {
        return std::nullopt;
    }
    std::size_t at = 2;
    // Walks the marker segments: each is a 2-byte marker followed by a big-endian length that
    // counts itself but not the marker, hence at += 2 + length.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) {
            throw Damaged{};
        }
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        const std::size_t length = be16(b, at + 2);
        if (length < 2) {
            throw Damaged{};
        }
        // The start-of-frame markers are C0 to CF except C4, C8 and CC, which share the range but
        // hold other segments; a frame header has height at +5 and width at +7.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 10 > b.size() || length < 8) {
                throw Damaged{};
            }
            return PictureHeader{PictureFormat::Jpeg, be16(b, at + 7), be16(b, at + 5), 1, 0};
        }
        if (marker == 0xDA || marker == 0xD9) {  // scan or end before any frame header
            throw Damaged{};
        }
        at += 2 + length;
    }
    throw Damaged{};
}

// Skips a GIF's data sub-blocks from `at`; returns the offset after the terminating block.
std::size_t skipSubBlocks(Bytes b, std::size_t at) {
    while (true) {
        if (at >= b.size()) {
            throw Damaged{};
        }
        // A block is a size byte and then that many bytes, and a zero size ends the run: sizes 3
        // and then 0 starting at `at` return at + 5.
        const std::size_t size = b[at];
        at += 1 + size;
        if (size == 0) {
            return at;
        }
    }
}

std::optional<PictureHeader> readGif(Bytes b) {
    if (!startsWith(b, "GIF87a") && !startsWith(b, "GIF89a")) {
        return std::nullopt;
    }
    if (b.size() < 13) {
        throw Damaged{};
    }
    PictureHeader header{PictureFormat::Gif, le16(b, 6), le16(b, 8), 0, 0};
    std::size_t at = 13;
    // When the top flag bit is set, a global colour table follows the 13-byte screen descriptor,
    // holding 2 << n entries of 3 bytes each; n = 7 gives 768 bytes.
    if ((b[10] & 0x80) != 0) {
        at += 3u * (2u << (b[10] & 7));
    }
    while (at < b.size() && b[at] != 0x3B) {
        if (b[at] == 0x21) {  // extension: label, then sub-blocks
            at = skipSubBlocks(b, at + 2);
        } else if (b[at] == 0x2C) {  // image: descriptor, colour table, code size, data
            if (at + 11 > b.size()) {
                throw Damaged{};
            }
            const std::uint32_t frameWidth = le16(b, at + 5);
            const std::uint32_t frameHeight = le16(b, at + 7);
            const std::uint8_t packed = b[at + 9];
            // The descriptor is 10 bytes. A local colour table follows it when its flag is set,
            // then one byte of LZW minimum code size, which data + 1 steps over.
            std::size_t data = at + 10;
            if ((packed & 0x80) != 0) {
                data += 3u * (2u << (packed & 7));
            }
            at = skipSubBlocks(b, data + 1);
            if (header.frames == 0) {
                // The decoder sees the first frame on its own: a frame larger than the screen
                // decodes at its own size.
                header.width = std::max(header.width, frameWidth);
                header.height = std::max(header.height, frameHeight);
                header.firstFrameEnd = at;
            }
            if (++header.frames == kMaxPagesCounted) {
                break;
            }
        } else {
            throw Damaged{};
        }
    }
    if (header.frames == 0) {
        throw Damaged{};
    }
    return header;
}

std::optional<PictureHeader> readBmp(Bytes b) {
    if (!startsWith(b, "BM")) {
        return std::nullopt;
    }
    if (b.size() < 26) {
        throw Damaged{};
    }
    // A 12-byte info header is the old core form, whose width and height are 16-bit; the other
    // forms hold signed 32-bit values at 18 and 22.
    if (le32(b, 14) == 12) {
        return PictureHeader{PictureFormat::Bmp, le16(b, 18), le16(b, 20), 1, 0};
    }
    // A negative height marks rows stored top-down, and only the size matters here, so -256 reads
    // as 256; widening to 64 bits first keeps the negation of the smallest 32-bit value from
    // overflowing.
    const auto magnitude = [](std::uint32_t value) {
        const auto signedValue = static_cast<std::int64_t>(static_cast<std::int32_t>(value));
        return static_cast<std::uint32_t>(signedValue < 0 ? -signedValue : signedValue);
    };
    return PictureHeader{PictureFormat::Bmp, magnitude(le32(b, 18)), magnitude(le32(b, 22)), 1, 0};
}

std::optional<PictureHeader> readTiff(Bytes b) {
    const bool little = startsWith(b, std::string_view("II*\0", 4));
    if (!little && !startsWith(b, std::string_view("MM\0*", 4))) {
        return std::nullopt;
    }
    const auto u16 = [&](std::size_t at) { return little ? le16(b, at) : be16(b, at); };
    const auto u32 = [&](std::size_t at) { return little ? le32(b, at) : be32(b, at); };
    if (b.size() < 8) {
        throw Damaged{};
    }
    PictureHeader header{PictureFormat::Tiff, 0, 0, 0, 0};
    std::size_t ifd = u32(4);
    // Each directory must lie after the one before: no loops, and the walk ends.
    std::size_t previous = 0;
    while (ifd != 0 && header.frames < kMaxPagesCounted) {
        // Past the first page, a bad or backward directory only ends the count; on the first page
        // it is damage, since no size has been read yet.
        if (ifd <= previous || ifd + 2 > b.size()) {
            if (header.frames == 0) {
                throw Damaged{};
            }
            break;
        }
        const std::size_t entries = u16(ifd);
        if (ifd + 2 + entries * 12 + 4 > b.size()) {
            if (header.frames == 0) {
                throw Damaged{};
            }
            break;
        }
        if (header.frames == 0) {
            // Width and height come only from tags 256 and 257 of the first directory. Type 3 is a
            // 16-bit value in the first two bytes of the value field, and any other type is read
            // as 32 bits. If the tags are missing, the sizes stay 0 and are refused later as
            // declaring no pixels.
            for (std::size_t e = 0; e < entries; ++e) {
                const std::size_t entry = ifd + 2 + e * 12;
                const std::uint32_t tag = u16(entry);
                const std::uint32_t type = u16(entry + 2);
                const std::uint32_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
                if (tag == 256) {
                    header.width = value;
                } else if (tag == 257) {
                    header.height = value;
                }
            }
        }
        ++header.frames;
        previous = ifd;
        ifd = u32(ifd + 2 + entries * 12);
    }
    return header;
}

std::optional<PictureHeader> readWebP(Bytes b) {
    if (b.size() < 12 || !startsWith(b, "RIFF") ||
        !std::equal(b.begin() + 8, b.begin() + 12, "WEBP")) {
        return std::nullopt;
    }
    if (b.size() < 30) {
        throw Damaged{};
    }
    const auto le24 = [&](std::size_t at) {
        return le16(b, at) | static_cast<std::uint32_t>(b[at + 2]) << 16;
    };
    // An extended header holds the canvas size minus one, in 24 bits at 24 and 27, so FF 03 00
    // means a width of 1024.
    if (std::equal(b.begin() + 12, b.begin() + 16, "VP8X")) {
        return PictureHeader{PictureFormat::WebP, le24(24) + 1, le24(27) + 1, 1, 0};
    }
    if (std::equal(b.begin() + 12, b.begin() + 16, "VP8L")) {
        const std::uint32_t bits = le32(b, 21);
        return PictureHeader{PictureFormat::WebP, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1,
                             1, 0};
    }
    if (std::equal(b.begin() + 12, b.begin() + 16, "VP8 ")) {
        // A lossy header's 14-bit sizes follow the key-frame start code; the top two bits of each
        // hold a scale and are masked off.
        return PictureHeader{PictureFormat::WebP, le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF, 1, 0};
    }
    throw Damaged{};
}

std::string pixelText(std::uint64_t pixels) {
    // Rounds to the nearest whole megapixel: 40'000'000 gives 40 and 2'600'000 gives 3.
    return std::to_string((pixels + 500'000) / 1'000'000) + " megapixels";
}

}  // namespace

HeaderCheck checkPictureHeader(std::span<const std::uint8_t> bytes, const HeaderBudget& budget) {
    HeaderCheck check;
    std::optional<PictureHeader> header;
    try {
        for (const auto reader : {readPng, readJpeg, readGif, readBmp, readTiff, readWebP}) {
            if ((header = reader(bytes))) {
                break;
            }
        }
    } catch (const Damaged&) {
        check.problem = "The picture is damaged: its header is cut short or wrong.";
        return check;
    }
    if (!header) {
        check.problem =
            "The picture is in a format that is not read (PNG, JPEG, GIF, BMP, TIFF and WebP are).";
        return check;
    }
    check.header = *header;
    const std::uint64_t pixels = std::uint64_t{header->width} * header->height;
    if (header->width == 0 || header->height == 0) {
        check.problem = "The picture is damaged: it declares no pixels.";
    } else if (pixels > budget.maxPixels) {
        check.problem = "The picture declares " + std::to_string(header->width) + " x " +
                        std::to_string(header->height) + " pixels, more than the " +
                        pixelText(budget.maxPixels) + " a picture may have; it was not read.";
    } else if (header->width < budget.minSide || header->height < budget.minSide) {
        check.verdict = HeaderCheck::Verdict::TooSmall;
    } else {
        check.verdict = HeaderCheck::Verdict::Decode;
    }
    return check;
}

}  // namespace quorvane::picture
