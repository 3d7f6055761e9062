#pragma once
// The fixed header at the start of a compound file: geometry and where the allocation tables
// and the directory start.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvane::host {

inline constexpr std::uint32_t kCfbMaxRegularSector = 0xFFFFFFFA;
inline constexpr std::uint32_t kCfbEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kCfbFreeSector = 0xFFFFFFFF;
inline constexpr std::uint32_t kCfbNoEntry = 0xFFFFFFFF;
inline constexpr std::size_t kCfbHeaderDifatEntries = 109;

struct CfbHeader {
    std::uint16_t majorVersion = 0;
    std::uint32_t sectorSize = 0;      // 512 or 4096
    std::uint32_t miniSectorSize = 0;  // 64
    std::uint32_t miniStreamCutoff = 0;
    std::uint32_t fatSectorCount = 0;
    std::uint32_t firstDirectorySector = 0;
    std::uint32_t firstMiniFatSector = 0;
    std::uint32_t miniFatSectorCount = 0;
    std::uint32_t firstDifatSector = 0;
    std::uint32_t difatSectorCount = 0;
    std::array<std::uint32_t, kCfbHeaderDifatEntries> headerDifat{};
};

// True when the bytes start with the compound file signature.
bool hasCompoundFileSignature(std::span<const std::byte> bytes);

// The header's bytes at the start of the file; the file's first sector may be larger.
inline constexpr std::size_t kCfbHeaderBytes = 512;

// Validates and decodes the header from the file's first bytes (up to kCfbHeaderBytes) and the
// file's size; throws ReadError (Corrupt) when it is not a usable one.
CfbHeader parseCfbHeader(std::span<const std::byte> head, std::uint64_t fileSize);

}  // namespace quorvane::host
