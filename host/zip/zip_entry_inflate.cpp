#include "host/zip/zip_entry_inflate.h"

#include <libdeflate.h>

namespace quorvane::host {
namespace {

// The entry's packed bytes as they lie in the file.
void readPacked(const ZipEntry& entry, void* into) {
    readPackedBytes(
        entry, packedBytesOffset(entry),
        std::span(static_cast<std::byte*>(into), static_cast<std::size_t>(entry.packed)));
}

}  // namespace

namespace {

// One decompressor for each thread, whatever the packages it reads: making one zeroes about
// 11 KB of tables, which for a deck of small parts costs as much as inflating one of them.
libdeflate_decompressor* threadDecompressor() {
    struct Owner {
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        Owner() = default;
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        ~Owner() { libdeflate_free_decompressor(decompressor); }
    };
    thread_local Owner owner;
    if (owner.decompressor == nullptr) {
        throw tooLargeError("there is not enough memory");
    }
    return owner.decompressor;
}

}  // namespace

bool WholeEntryInflater::reads(std::uint16_t method) {
    return method == kZipStored || method == kZipDeflated;
}

PartBytes WholeEntryInflater::read(const ZipEntry& entry, const PartCaps& caps) {
    const auto size = static_cast<std::size_t>(entry.size);
    PartBytes bytes = PartBytes::withCapacity(size);
    std::uint64_t consumed = entry.packed;
    if (entry.method == kZipStored) {
        if (entry.packed != entry.size) {
            throw corruptEntryError(entry, "is stored but declares two different sizes");
        }
        readPacked(entry, bytes.data());
    } else if (entry.packed == 0) {
        // Some writers give an empty part no packed bytes at all, not even an empty block.
        if (size != 0) {
            throw corruptEntryError(entry, "unpacks to fewer bytes than its zip entry says");
        }
    } else {
        const std::size_t start = readLocalHeaderAndPackedBytes(entry, packed_);
        std::size_t in = 0;
        std::size_t out = 0;
        switch (libdeflate_deflate_decompress_ex(threadDecompressor(), packed_.data() + start,
                                                 static_cast<std::size_t>(entry.packed),
                                                 bytes.data(), size, &in, &out)) {
            case LIBDEFLATE_SUCCESS:
                break;
            case LIBDEFLATE_INSUFFICIENT_SPACE:
                throw corruptEntryError(entry, "unpacks to more bytes than its zip entry says");
            default:
                throw corruptEntryError(entry, "is damaged: its packed bytes do not unpack");
        }
        if (out != size) {
            throw corruptEntryError(entry, "unpacks to fewer bytes than its zip entry says");
        }
        consumed = in;
    }
    bytes.resize(size);
    caps.checkInflated(size, consumed);
    if (libdeflate_crc32(0, bytes.data(), size) != entry.crc) {
        throw corruptEntryError(entry, "fails its checksum: its bytes are not those written");
    }
    return bytes;
}

}  // namespace quorvane::host
