#pragma once
// The sector allocation tables of a compound file (the FAT, found through the DIFAT, and the
// MiniFAT) and the sector chains they describe. Every chain is checked for loops and for
// links outside the file, so a hostile table can neither hang the reader nor point it out
// of bounds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/cfb_header.h"

namespace quorvane::host {

// The file seen as numbered sectors after the header sector.
class CfbSectorView {
  public:
    CfbSectorView(std::span<const std::byte> file, std::uint32_t sectorSize);

    std::uint32_t count() const { return count_; }
    std::uint32_t sectorSize() const { return sectorSize_; }
    // The bytes of sector `index`; only the file's last sector may be short. Throws
    // ReadError (Corrupt) when the index lies outside the file.
    std::span<const std::byte> sector(std::uint32_t index) const;
    // As `sector`, but the whole sector must be present.
    std::span<const std::byte> fullSector(std::uint32_t index) const;

  private:
    std::span<const std::byte> file_;
    std::uint32_t sectorSize_;
    std::uint32_t count_;
};

// Reads the FAT through the header's DIFAT entries and the DIFAT sector chain.
std::vector<std::uint32_t> loadFat(const CfbHeader& header, const CfbSectorView& sectors);

// Follows a chain through `table` from `start`. Every link must be below `limit` (and within
// the table) and appear once. With `wanted`, stops after that many links and fails when the
// chain ends sooner; without it, follows the chain to its end marker.
std::vector<std::uint32_t> followChain(std::span<const std::uint32_t> table, std::uint32_t limit,
                                       std::uint32_t start,
                                       std::optional<std::uint64_t> wanted = std::nullopt);

// Reads the MiniFAT, whose sectors are chained through the FAT.
std::vector<std::uint32_t> loadMiniFat(const CfbHeader& header, const CfbSectorView& sectors,
                                       std::span<const std::uint32_t> fat);

}  // namespace quorvane::host
