/*
 * Inflates the compressed parts of a binary deck's picture store with libdeflate, refusing sizes
 * above the part cap or beyond the allowed inflation ratio. It also takes the metafile out of EMF
 * and WMF picture records, whose header after the id bytes gives the metafile's size, the bytes
 * stored and whether they are deflated.
 */
#include "host/ppt/ppt_blips.h"

#include <libdeflate.h>

#include <memory>
#include <new>
#include <span>

#include "host/model/little_endian.h"
#include "host/model/read_memory_gauge.h"
#include "host/ppt/ppt_record_types.h"

namespace quorvane::host {
namespace {

// A metafile record's header after its ids: the metafile's size, how many bytes are stored and
// whether they are deflated.
constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kMetafileHeaderBytes = 34;
constexpr std::size_t kStoredBytesAt = 28;
constexpr std::size_t kCompressionAt = 32;
constexpr std::uint8_t kDeflated = 0x00;
// Any other compression byte makes pptMetafileOf give nothing.
constexpr std::uint8_t kStored = 0xFE;

// Frees the decompressor on every exit, including when drawReadMemory or the output vector throws.
struct FreeDecompressor {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

}  // namespace

std::optional<std::vector<std::byte>> pptInflateExactly(std::span<const std::byte> packed,
                                                        std::uint64_t size,
                                                        const ReadLimits& limits) {
    // The ratio test applies only above ratioFloorBytes. With a ratio of 100 and 1,000 packed
    // bytes, a size of 100,099 passes (100,099 / 100 = 1,000) and 100,100 is refused.
    if (size > limits.maxPartBytes ||
        (size > limits.ratioFloorBytes && size / limits.maxInflateRatio > packed.size())) {
        return std::nullopt;
    }
    const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) {
        throw std::bad_alloc();
    }
    drawReadMemory(static_cast<std::size_t>(size));
    std::vector<std::byte> out(static_cast<std::size_t>(size));
    std::size_t produced = 0;
    // The data is tried as zlib first, then as bare deflate into the same buffer. Either way it
    // must fill the buffer exactly, since libdeflate refuses output that would overflow it.
    if (libdeflate_zlib_decompress(decompressor.get(), packed.data(), packed.size(), out.data(),
                                   out.size(), &produced) == LIBDEFLATE_SUCCESS &&
        produced == out.size()) {
        return out;
    }
    if (libdeflate_deflate_decompress(decompressor.get(), packed.data(), packed.size(), out.data(),
                                      out.size(), &produced) == LIBDEFLATE_SUCCESS &&
        produced == out.size()) {
        return out;
    }
    return std::nullopt;
}

std::size_t pptBlipIdBytes(const PptRecord& blip) {
    return (blip.instance & 1u) != 0 ? 2 * kIdBytes : kIdBytes;
}

std::optional<std::vector<std::byte>> pptMetafileOf(const PptRecord& blip,
                                                    const ReadLimits& limits) {
    if (blip.type != ppt::kBlipEmf && blip.type != ppt::kBlipWmf) {
        return std::nullopt;
    }
    // With an even instance the metafile header starts at byte 16 and its data at byte 50; with an
    // odd instance they start at 32 and 66.
    const std::size_t headerAt = pptBlipIdBytes(blip);
    if (!fitsIn(blip.body.size(), headerAt, kMetafileHeaderBytes)) {
        return std::nullopt;
    }
    const std::uint32_t size = loadU32(blip.body, headerAt);
    const std::uint32_t stored = loadU32(blip.body, headerAt + kStoredBytesAt);
    const auto compression = std::to_integer<std::uint8_t>(blip.body[headerAt + kCompressionAt]);
    const std::size_t dataAt = headerAt + kMetafileHeaderBytes;
    if (!fitsIn(blip.body.size(), dataAt, stored)) {
        return std::nullopt;
    }
    const auto data = blip.body.subspan(dataAt, stored);
    // Stored data is copied as it lies; the header's size is not checked against it.
    if (compression == kStored) {
        return std::vector<std::byte>(data.begin(), data.end());
    }
    if (compression != kDeflated) {
        return std::nullopt;
    }
    return pptInflateExactly(data, size, limits);
}

}  // namespace quorvane::host
