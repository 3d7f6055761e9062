#include "host/cfb/cfb_allocation.h"

#include <algorithm>
#include <unordered_set>

#include "host/cfb/cfb_failure.h"
#include "host/model/little_endian.h"

namespace quorvane::host {
namespace {

constexpr std::string_view kSectorCutShort = "the last sector of the file is cut short";

// Reads whole sectors holding little-endian 32-bit entries: the FAT and the MiniFAT.
std::vector<std::uint32_t> readTable(CfbSectorReader& sectors,
                                     std::span<const std::uint32_t> tableSectors) {
    const std::uint64_t bytes = std::uint64_t{tableSectors.size()} * sectors.sectorSize();
    sectors.admit(bytes);
    std::vector<std::uint32_t> table(static_cast<std::size_t>(bytes / 4));
    const std::span<std::byte> raw = std::as_writable_bytes(std::span(table));
    sectors.read(tableSectors, raw, kSectorCutShort);
    // Decoded in place: each entry's bytes are loaded before the entry is overwritten.
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = loadU32(raw, 4 * i);
    }
    return table;
}

}  // namespace

CfbSectorReader::CfbSectorReader(const ByteSource& source, std::uint32_t sectorSize,
                                 const ReadLimits& limits)
    : source_(source),
      sectorSize_(sectorSize),
      maxOneRead_(limits.maxFileBytes),
      maxTotal_(limits.maxTotalBytes) {
    const std::uint64_t size = source.size();
    const std::uint64_t body = size > sectorSize ? size - sectorSize : 0;
    const std::uint64_t sectors = (body + sectorSize - 1) / sectorSize;
    // Sector numbers above the largest regular one are markers, never sectors.
    count_ = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(sectors, std::uint64_t{kCfbMaxRegularSector} + 1));
}

void CfbSectorReader::admit(std::uint64_t size) {
    if (size > maxOneRead_) {
        failTooLarge("one of its streams or tables exceeds the reader's limit");
    }
    admitted_ += size;
    if (admitted_ > maxTotal_) {
        failTooLarge("its streams exceed the reader's limit");
    }
}

void CfbSectorReader::read(std::span<const std::uint32_t> sectors, std::span<std::byte> into,
                           std::string_view pastEnd) const {
    std::size_t done = 0;
    std::size_t first = 0;
    while (done < into.size() && first < sectors.size()) {
        if (sectors[first] >= count_) {
            failCorrupt("a sector number points outside the file");
        }
        // The common case is a stream or table written in one piece: one read for all of it.
        std::size_t end = first + 1;
        while (end < sectors.size() && sectors[end] == sectors[end - 1] + 1 &&
               sectors[end] < count_) {
            ++end;
        }
        const std::uint64_t offset = (std::uint64_t{sectors[first]} + 1) * sectorSize_;
        const std::size_t length = static_cast<std::size_t>(
            std::min<std::uint64_t>(std::uint64_t{end - first} * sectorSize_, into.size() - done));
        if (!fitsIn(source_.size(), offset, length)) {
            failCorrupt(pastEnd);
        }
        source_.read(offset, into.subspan(done, length));
        done += length;
        first = end;
    }
    if (done < into.size()) {
        failCorrupt(pastEnd);
    }
}

void CfbSectorReader::readRun(std::uint32_t first, std::uint64_t within, std::span<std::byte> into,
                              std::string_view pastEnd) const {
    const std::uint64_t last = (within + into.size() + sectorSize_ - 1) / sectorSize_;
    if (first >= count_ || last > count_ - first) {
        failCorrupt("a sector number points outside the file");
    }
    const std::uint64_t offset = (std::uint64_t{first} + 1) * sectorSize_ + within;
    if (!fitsIn(source_.size(), offset, into.size())) {
        failCorrupt(pastEnd);
    }
    source_.read(offset, into);
}

std::vector<std::uint32_t> loadFat(const CfbHeader& header, CfbSectorReader& sectors) {
    const std::uint32_t fatSectorCount = header.fatSectorCount;
    if (fatSectorCount > sectors.count()) {
        failCorrupt("the sector allocation table is larger than the file");
    }
    // Before the index is walked, so that the walk is bounded by what may be held.
    sectors.admit(std::uint64_t{fatSectorCount} * sectors.sectorSize());

    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(fatSectorCount);
    // Unused slots are skipped wherever they are: some writers leave gaps.
    auto take = [&](std::uint32_t sector) {
        if (sector <= kCfbMaxRegularSector) {
            fatSectors.push_back(sector);
        }
    };
    for (std::size_t i = 0; i < kCfbHeaderDifatEntries && fatSectors.size() < fatSectorCount; ++i) {
        take(header.headerDifat[i]);
    }

    // The rest of the FAT's sector numbers sit in a chain of DIFAT sectors, each ending with
    // the number of the next one. The sectors met are remembered by number rather than in a
    // map of the whole file, which may be far larger than the tables.
    const std::uint32_t entriesPerDifatSector = sectors.sectorSize() / 4 - 1;
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::byte> difat(sectors.sectorSize());
    std::uint32_t next = header.firstDifatSector;
    while (fatSectors.size() < fatSectorCount) {
        if (next >= sectors.count()) {
            failCorrupt("the sector allocation table is incomplete");
        }
        if (!seen.insert(next).second) {
            failCorrupt("the sector allocation index loops");
        }
        // Each index sector names up to 127 (or 1023) table sectors; even with gaps, more
        // index sectors than table sectors is no index any writer makes.
        if (seen.size() > fatSectorCount) {
            failCorrupt("the sector allocation index is longer than its table");
        }
        sectors.read(std::span(&next, 1), difat, kSectorCutShort);
        for (std::uint32_t j = 0; j < entriesPerDifatSector && fatSectors.size() < fatSectorCount;
             ++j) {
            take(loadU32(difat, 4 * std::size_t{j}));
        }
        next = loadU32(difat, sectors.sectorSize() - 4);
    }
    return readTable(sectors, fatSectors);
}

std::vector<std::uint32_t> followChain(std::span<const std::uint32_t> table, std::uint32_t limit,
                                       std::uint32_t start, std::optional<std::uint64_t> wanted) {
    const std::size_t reachable = std::min<std::size_t>(limit, table.size());
    std::vector<std::uint32_t> chain;
    if (wanted) {
        if (*wanted > reachable) {
            failCorrupt("a stream is longer than its sector chain can be");
        }
        chain.reserve(static_cast<std::size_t>(*wanted));
    }
    std::vector<bool> seen(reachable, false);
    std::uint32_t current = start;
    while (!wanted || chain.size() < *wanted) {
        if (current == kCfbEndOfChain) {
            if (wanted) {
                failCorrupt("a stream's sector chain ends early");
            }
            break;
        }
        if (current >= reachable) {
            failCorrupt("a sector chain points outside the file");
        }
        if (seen[current]) {
            failCorrupt("a sector chain loops");
        }
        seen[current] = true;
        chain.push_back(current);
        current = table[current];
    }
    return chain;
}

std::vector<std::uint32_t> loadMiniFat(const CfbHeader& header, CfbSectorReader& sectors,
                                       std::span<const std::uint32_t> fat) {
    if (header.firstMiniFatSector > kCfbMaxRegularSector) {
        return {};
    }
    const auto chain = followChain(fat, sectors.count(), header.firstMiniFatSector);
    return readTable(sectors, chain);
}

}  // namespace quorvane::host
