#include "host/zip/zip_entry.h"

#include <array>

#include "host/zip/zip_bytes.h"

namespace quorvane::host {
namespace {

constexpr std::uint64_t kLocalHeaderSize = 30;

ReadError endsTooEarly() {
    return corruptError("the file ends too early");
}

}  // namespace

std::uint64_t packedBytesOffset(const ZipEntry& entry) {
    // Only the two lengths are read: the signature and the rest of a local header are not
    // checked, since the directory is what the entry is read by.
    std::array<std::byte, 4> lengths{};
    if (entry.localHeader > entry.fileSize ||
        (*entry.file)(entry.localHeader + 26, lengths) != lengths.size()) {
        throw endsTooEarly();
    }
    return entry.localHeader + kLocalHeaderSize + littleEndian(lengths, 0, 2) +
           littleEndian(lengths, 2, 2);
}

void readPackedBytes(const ZipEntry& entry, std::uint64_t start, std::span<std::byte> into) {
    if (start > entry.fileSize || entry.fileSize - start < into.size() ||
        (*entry.file)(start, into) != into.size()) {
        throw endsTooEarly();
    }
}

}  // namespace quorvane::host
