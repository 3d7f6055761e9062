#pragma once
// The sector allocation tables of a compound file (the FAT, found through the DIFAT, and the
// MiniFAT), the sector chains they describe, and the reading of sectors from the file. Every
// chain is checked for loops and for links outside the file, so a hostile table can neither
// hang the reader nor point it out of bounds; everything held in memory is admitted against
// the reader's limits before it is allocated.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/cfb/byte_source.h"
#include "host/cfb/cfb_header.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

// The file seen as numbered sectors after the header sector, read from its source on demand.
class CfbSectorReader {
  public:
    // `source` must outlive the reader.
    CfbSectorReader(const ByteSource& source, std::uint32_t sectorSize, const ReadLimits& limits);

    std::uint32_t count() const { return count_; }
    std::uint32_t sectorSize() const { return sectorSize_; }
    std::uint64_t fileSize() const { return source_.size(); }
    std::string filePlace() const { return source_.place(); }

    // Accounts for `size` bytes about to be held in memory (a table or a stream). Throws
    // ReadError (TooLarge) when one such read exceeds maxFileBytes or all of them together
    // exceed maxTotalBytes.
    void admit(std::uint64_t size);

    // Fills `into` with the bytes of `sectors` in order; `into` may end inside the last one.
    // Runs of consecutive sector numbers are read at once. Throws ReadError (Corrupt) when a
    // sector number lies outside the file, and with `pastEnd` when the bytes run past its end.
    void read(std::span<const std::uint32_t> sectors, std::span<std::byte> into,
              std::string_view pastEnd) const;
    // Fills `into` from `within` bytes into sector `first` on, through the sectors that follow
    // it in the file. Throws ReadError (Corrupt) as read() does.
    void readRun(std::uint32_t first, std::uint64_t within, std::span<std::byte> into,
                 std::string_view pastEnd) const;

  private:
    const ByteSource& source_;
    std::uint32_t sectorSize_;
    std::uint32_t count_;
    std::uint64_t maxOneRead_;
    std::uint64_t maxTotal_;
    std::uint64_t admitted_ = 0;
};

// Reads the FAT through the header's DIFAT entries and the DIFAT sector chain.
std::vector<std::uint32_t> loadFat(const CfbHeader& header, CfbSectorReader& sectors);

// Follows a chain through `table` from `start`. Every link must be below `limit` (and within
// the table) and appear once. With `wanted`, stops after that many links and fails when the
// chain ends sooner; without it, follows the chain to its end marker.
std::vector<std::uint32_t> followChain(std::span<const std::uint32_t> table, std::uint32_t limit,
                                       std::uint32_t start,
                                       std::optional<std::uint64_t> wanted = std::nullopt);

// Reads the MiniFAT, whose sectors are chained through the FAT.
std::vector<std::uint32_t> loadMiniFat(const CfbHeader& header, CfbSectorReader& sectors,
                                       std::span<const std::uint32_t> fat);

}  // namespace quorvane::host
