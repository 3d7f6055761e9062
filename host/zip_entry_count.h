#pragma once
// The number of entries a zip declares in its end-of-directory records, read before libzip
// opens it: libzip allocates its directory by that number, so a small file declaring millions
// of tiny entries is refused before it can take much memory or time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace quorvane::host {

// Reads up to `into.size()` bytes at `offset`; returns how many were read.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::span<std::byte> into)>;

// The declared entry count, or nothing when no end-of-directory record is found (libzip then
// reports the damage itself).
std::optional<std::uint64_t> declaredZipEntryCount(std::uint64_t fileSize, const ReadAt& readAt);

}  // namespace quorvane::host
