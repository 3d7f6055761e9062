/*
 * Reads at most `limit` bytes from the start of an entry without unpacking the rest.
 * `readEntryStart` picks a reader by method: stored entries are copied straight from the file, and
 * deflated entries go through a raw zlib stream fed 64 KB pieces of packed bytes until the output
 * is full or the stream ends. The size and CRC-32 are checked by `checkWhole` only when the whole
 * entry was seen. An entry longer than the limit comes back as its first bytes, unchecked.
 */
#include "host/zip/zip_entry_start.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>

namespace quorvane::host {
namespace {

// 64 KB of packed bytes per read; this also sizes the stack buffer in `deflatedStart`.
constexpr std::size_t kPackedPiece = 64 << 10;

// Owns one zlib inflate stream from init to `inflateEnd`; copying is deleted because two copies
// would end the same stream twice.
class RawInflateStream {
  public:
    RawInflateStream() {
        // Negative window bits select raw deflate, the form zip entries store, with no zlib header
        // or trailer.
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) {
            throw tooLargeError("there is not enough memory");
        }
    }
    RawInflateStream(const RawInflateStream&) = delete;
    RawInflateStream& operator=(const RawInflateStream&) = delete;
    ~RawInflateStream() { inflateEnd(&stream_); }

    z_stream* operator->() { return &stream_; }
    int inflateSome() { return inflate(&stream_, Z_NO_FLUSH); }

  private:
    z_stream stream_{};
};

// Called only once the entry's end has been reached: sizes that differ either way are refused
// first, then the checksum is compared.
void checkWhole(const ZipEntry& entry, const PartBytes& bytes) {
    if (bytes.size() != entry.size) {
        throw corruptEntryError(entry, bytes.size() > entry.size
                                           ? "unpacks to more bytes than its zip entry says"
                                           : "unpacks to fewer bytes than its zip entry says");
    }
    if (libdeflate_crc32(0, bytes.data(), bytes.size()) != entry.crc) {
        throw corruptEntryError(entry, "fails its checksum: its bytes are not those written");
    }
}

PartBytes storedStart(const ZipEntry& entry, std::size_t limit) {
    // Sizes are compared only when the whole stored entry fits in the limit; with packed 100, size
    // 90 and limit 50, nothing is refused and 50 bytes are returned.
    if (entry.packed <= limit && entry.packed != entry.size) {
        throw corruptEntryError(entry, "is stored but declares two different sizes");
    }
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(entry.packed, limit));
    PartBytes bytes = PartBytes::withCapacity(count);
    readPackedBytes(entry, packedBytesOffset(entry),
                    std::span(reinterpret_cast<std::byte*>(bytes.data()), count));
    bytes.resize(count);
    // True only when every packed byte was read, so only a whole entry gets its size and checksum
    // checked.
    if (count == entry.packed) {
        checkWhole(entry, bytes);
    }
    return bytes;
}

PartBytes deflatedStart(const ZipEntry& entry, std::size_t limit) {
    PartBytes bytes = PartBytes::withCapacity(limit);
    // Left uninitialised: each piece is read before it is inflated, and zeroing 64 KB would
    // cost more than inflating a picture's first bytes.
    std::array<std::byte, kPackedPiece> piece;
    std::uint64_t offset = packedBytesOffset(entry);
    std::uint64_t packedLeft = entry.packed;
    RawInflateStream stream;
    stream->next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream->avail_out = static_cast<uInt>(limit);
    while (stream->avail_out > 0) {
        if (stream->avail_in == 0) {
            // The input is used up but the stream has neither ended nor filled the limit, so the
            // packed bytes stop short.
            if (packedLeft == 0) {
                throw corruptEntryError(entry, "is damaged: its packed bytes do not unpack");
            }
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(packedLeft, piece.size()));
            readPackedBytes(entry, offset, std::span(piece).first(count));
            offset += count;
            packedLeft -= count;
            stream->next_in = reinterpret_cast<Bytef*>(piece.data());
            stream->avail_in = static_cast<uInt>(count);
        }
        const int status = stream.inflateSome();
        // Keeps the buffer's size equal to the bytes produced so far, so that `checkWhole` sees
        // the exact inflated size.
        bytes.resize(limit - stream->avail_out);
        if (status == Z_STREAM_END) {
            checkWhole(entry, bytes);
            return bytes;
        }
        // `Z_BUF_ERROR` only means no progress on this call; the loop refills the input or stops
        // when the output is full.
        if (status != Z_OK && status != Z_BUF_ERROR) {
            throw corruptEntryError(entry, "is damaged: its packed bytes do not unpack");
        }
    }
    // The limit was reached before the stream ended: the start is returned without any size or
    // checksum check.
    return bytes;
}

}  // namespace

PartBytes readEntryStart(const ZipEntry& entry, std::size_t limit) {
    switch (entry.method) {
        case kZipStored:
            return storedStart(entry, limit);
        case kZipDeflated:
            return deflatedStart(entry, limit);
        default:
            throw notAPresentationError("it uses a compression method this program does not know");
    }
}

}  // namespace quorvane::host
