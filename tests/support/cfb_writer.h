#pragma once
// A minimal compound file writer for tests: streams at the root or one storage deep, small
// streams in the mini stream, the FAT reached through the header and (optionally) DIFAT sectors.
// The image it returns tells where its structures are, so tests can break them on purpose.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvane::testing {

using Bytes = std::vector<std::byte>;

// Stream content that differs at every offset and from seed to seed, so a sector read from the
// wrong place shows.
Bytes patternBytes(std::size_t size, unsigned seed);

struct CfbStreamPlan {
    std::string name;  // ASCII; "Storage/Stream" puts the stream into that root storage
    Bytes data;
};

struct CfbWriterOptions {
    std::uint16_t majorVersion = 3;  // 3: 512-byte sectors; 4: 4096-byte sectors
    // How many FAT sector numbers go into the header; the rest go into DIFAT sectors.
    std::size_t headerDifatEntries = 109;
    // Lay regular streams out in the order given rather than in directory order, e.g. to put
    // a picture stream at the end of the file.
    bool layoutInGivenOrder = false;
};

struct CfbImage {
    Bytes bytes;
    std::uint32_t sectorSize = 0;
    std::vector<std::uint32_t> fatSectors;
    std::vector<std::uint32_t> difatSectors;
    std::uint32_t firstDirectorySector = 0;
    std::uint32_t firstMiniFatSector = 0;
    // Directory entry index (storages too) and first sector (a mini sector for a small stream)
    // by name, "Storage/Stream" for a stream in a storage.
    std::map<std::string, std::uint32_t> entryIndex;
    std::map<std::string, std::uint32_t> firstSector;

    std::size_t sectorOffset(std::uint32_t sector) const;
    std::size_t fatEntryOffset(std::uint32_t sector) const;
    // The directory sectors are written one after another.
    std::size_t directoryEntryOffset(std::uint32_t index) const;
    std::size_t miniFatEntryOffset(std::uint32_t miniSector) const;
    void putU32(std::size_t offset, std::uint32_t value);
    void putU64(std::size_t offset, std::uint64_t value);
};

CfbImage writeCompoundFile(const std::vector<CfbStreamPlan>& streams,
                           const CfbWriterOptions& options = {});

// Header field offsets tests patch.
inline constexpr std::size_t kCfbHeaderSectorShift = 30;
inline constexpr std::size_t kCfbHeaderFatSectorCount = 44;
inline constexpr std::size_t kCfbHeaderFirstDifatSector = 68;
// Directory entry field offsets.
inline constexpr std::size_t kCfbEntryLeft = 68;
inline constexpr std::size_t kCfbEntryRight = 72;
inline constexpr std::size_t kCfbEntryChild = 76;
inline constexpr std::size_t kCfbEntryStart = 116;
inline constexpr std::size_t kCfbEntrySize = 120;

}  // namespace quorvane::testing
