/*
 * Rebuilds a complete .bmp file from a bare DIB by putting the 14-byte file header in front of it.
 * Most of the work is finding where the pixels start, which the file header must state. That
 * offset is the DIB header's size plus the length of its colour table and masks, worked out from
 * the header's own fields.
 */
#include "host/model/picture_texts.h"

#include <algorithm>
#include <cstddef>

namespace quorvane::host {
namespace {

std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void putLittleEndian32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

std::vector<std::uint8_t> bitmapFileOfDib(std::span<const std::uint8_t> dib) {
    constexpr std::size_t kFileHeader = 14;
    // At least 16 bytes so that the fields read below exist, and small enough that the total fits
    // the file header's 32-bit size field.
    if (dib.size() < 16 || dib.size() > 0xFFFF'FFFFu - kFileHeader) {
        return {};
    }
    const std::uint32_t headerSize = littleEndian32(dib, 0);
    if (headerSize < 12 || headerSize > dib.size()) {
        return {};
    }
    // The pixels follow the header and the colour table; the table's length depends on the
    // header's kind, its bit count and its declared colour count.
    std::uint32_t paletteBytes = 0;
    if (headerSize == 12) {  // BITMAPCOREHEADER: 3-byte entries, always full for <= 8 bits
        const unsigned bits = static_cast<unsigned>(dib[10]) | static_cast<unsigned>(dib[11]) << 8;
        // Eight bits give 3 * 256 = 768 table bytes; more than eight bits have no table.
        paletteBytes = bits <= 8 ? 3u * (1u << bits) : 0u;
    } else if (dib.size() >= 36) {
        const unsigned bits = static_cast<unsigned>(dib[14]) | static_cast<unsigned>(dib[15]) << 8;
        const std::uint32_t compression = littleEndian32(dib, 16);
        std::uint32_t colours = littleEndian32(dib, 32);
        // A zero count means the full table for eight bits or fewer.
        if (colours == 0 && bits <= 8) {
            colours = 1u << bits;
        }
        if (colours > 256 && bits <= 8) {
            return {};
        }
        // Capped at 65536 entries so the sum stays well inside 32 bits.
        paletteBytes = 4u * std::min<std::uint32_t>(colours, 1u << 16);
        // BI_BITFIELDS with the small header keeps its three masks after it.
        if (headerSize == 40 && (compression == 3 || compression == 6)) {
            // Twelve bytes hold three masks, sixteen hold four.
            paletteBytes += compression == 3 ? 12u : 16u;
        }
    } else {
        return {};
    }
    // For a 40-byte header at 8 bits with a zero count: 14 + 40 + 4 * 256 = 1078.
    const std::uint64_t pixelOffset = kFileHeader + std::uint64_t{headerSize} + paletteBytes;
    if (pixelOffset > kFileHeader + dib.size()) {
        return {};
    }
    // Bytes 6 to 9 of the file header stay zero from the vector's initialisation.
    std::vector<std::uint8_t> file(kFileHeader + dib.size());
    file[0] = 'B';
    file[1] = 'M';
    putLittleEndian32(file, 2, static_cast<std::uint32_t>(file.size()));
    putLittleEndian32(file, 10, static_cast<std::uint32_t>(pixelOffset));
    std::copy(dib.begin(), dib.end(), file.begin() + kFileHeader);
    return file;
}

}  // namespace quorvane::host
