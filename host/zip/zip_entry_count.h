#pragma once
// What a zip's end-of-directory records declare, read before libzip opens it: the number of
// entries (libzip allocates its directory by that number, so a small file declaring millions
// of tiny entries is refused before it can take much memory or time), and whether the comment
// after the end record is shorter than its declared length (libzip 1.7.3 refuses that).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace quorvane::host {

// Reads up to `into.size()` bytes at `offset`; returns how many were read.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::span<std::byte> into)>;

struct ZipEndRecord {
    // The declared entry count, from the zip64 record when there is one.
    std::uint64_t entries = 0;
    // How many bytes the declared comment length reaches beyond the end of the file.
    std::uint64_t missingCommentBytes = 0;
};

// The last end record of the file, or nothing when there is none (libzip then reports the
// damage itself).
std::optional<ZipEndRecord> readZipEndRecord(std::uint64_t fileSize, const ReadAt& readAt);

}  // namespace quorvane::host
