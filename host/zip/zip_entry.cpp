#include "host/zip/zip_entry.h"

#include <algorithm>
#include <array>

#include "host/model/little_endian.h"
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
    return entry.localHeader + kLocalHeaderSize + loadU16(lengths, 0) + loadU16(lengths, 2);
}

std::size_t readLocalHeaderAndPackedBytes(const ZipEntry& entry,
                                          std::vector<unsigned char>& buffer) {
    // Room for the local header's name (most often the directory's) and a short extra field.
    constexpr std::uint64_t kExtraFieldRoom = 256;
    if (entry.localHeader > entry.fileSize) {
        throw endsTooEarly();
    }
    const std::uint64_t wanted =
        std::min(kLocalHeaderSize + entry.name.size() + kExtraFieldRoom + entry.packed,
                 entry.fileSize - entry.localHeader);
    if (buffer.size() < wanted) {
        buffer.resize(static_cast<std::size_t>(wanted));
    }
    const std::span<std::byte> head =
        std::as_writable_bytes(std::span(buffer).first(static_cast<std::size_t>(wanted)));
    const std::size_t got = (*entry.file)(entry.localHeader, head);
    if (got < kLocalHeaderSize) {
        throw endsTooEarly();
    }
    const std::uint64_t start = kLocalHeaderSize + loadU16(head, 26) + loadU16(head, 28);
    if (start + entry.packed <= got) {
        return static_cast<std::size_t>(start);
    }
    // A longer extra field than guessed: the packed bytes are read again, where they lie.
    if (buffer.size() < entry.packed) {
        buffer.resize(static_cast<std::size_t>(entry.packed));
    }
    readPackedBytes(
        entry, entry.localHeader + start,
        std::as_writable_bytes(std::span(buffer).first(static_cast<std::size_t>(entry.packed))));
    return 0;
}

void readPackedBytes(const ZipEntry& entry, std::uint64_t start, std::span<std::byte> into) {
    if (start > entry.fileSize || entry.fileSize - start < into.size() ||
        (*entry.file)(start, into) != into.size()) {
        throw endsTooEarly();
    }
}

}  // namespace quorvane::host
