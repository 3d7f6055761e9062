#include "host/zip/zip_entry_count.h"

#include <algorithm>
#include <vector>

namespace quorvane::host {
namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndRecordSize = 56;

std::uint64_t littleEndian(std::span<const std::byte> bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = (value << 8) | std::to_integer<std::uint64_t>(bytes[at + i]);
    }
    return value;
}

bool hasSignature(std::span<const std::byte> bytes, std::size_t at, unsigned char third,
                  unsigned char fourth) {
    return at + 4 <= bytes.size() && bytes[at] == std::byte{'P'} &&
           bytes[at + 1] == std::byte{'K'} && bytes[at + 2] == std::byte{third} &&
           bytes[at + 3] == std::byte{fourth};
}

// The last end record in the last `tailSize` bytes, found no nearer to their start than
// `firstOffset`.
std::optional<ZipEndRecord> findInTail(std::uint64_t fileSize, std::uint64_t tailSize,
                                       std::size_t firstOffset, const ReadAt& readAt) {
    const std::uint64_t tailOffset = fileSize - tailSize;
    std::vector<std::byte> tail(static_cast<std::size_t>(tailSize));
    if (readAt(tailOffset, tail) != tail.size()) {
        return std::nullopt;
    }

    // libzip takes the last end record in the file, so the search runs backwards.
    for (std::size_t at = tail.size() - kEndRecordSize + 1; at-- > firstOffset;) {
        if (!hasSignature(tail, at, 5, 6)) {
            continue;
        }
        ZipEndRecord record;
        const std::uint64_t commentEnd = at + kEndRecordSize + littleEndian(tail, at + 20, 2);
        record.missingCommentBytes = commentEnd > tail.size() ? commentEnd - tail.size() : 0;
        record.entries = littleEndian(tail, at + 10, 2);
        if (record.entries != 0xFFFF || at < kZip64LocatorSize ||
            !hasSignature(tail, at - kZip64LocatorSize, 6, 7)) {
            return record;
        }
        const std::uint64_t zip64Offset = littleEndian(tail, at - kZip64LocatorSize + 8, 8);
        std::vector<std::byte> zip64(kZip64EndRecordSize);
        if (zip64Offset <= fileSize && readAt(zip64Offset, zip64) == zip64.size() &&
            hasSignature(zip64, 0, 6, 6)) {
            record.entries = littleEndian(zip64, 32, 8);
        }
        return record;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ZipEndRecord> readZipEndRecord(std::uint64_t fileSize, const ReadAt& readAt) {
    if (fileSize < kEndRecordSize) {
        return std::nullopt;
    }
    // Most packages have no comment, so a short tail holds the end record and the zip64 locator
    // before it; only where it does not is the longest tail read.
    constexpr std::uint64_t kShortTail = 1024;
    if (fileSize > kShortTail) {
        if (auto record = findInTail(fileSize, kShortTail, kZip64LocatorSize, readAt)) {
            return record;
        }
    }
    // The end record sits in the last 22 bytes plus at most a 64 KB comment; the zip64 locator,
    // when there is one, just before it.
    return findInTail(
        fileSize,
        std::min<std::uint64_t>(fileSize, kEndRecordSize + kMaxCommentSize + kZip64LocatorSize), 0,
        readAt);
}

}  // namespace quorvane::host
