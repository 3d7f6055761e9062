/*
 * Builds the FAT and the MiniFAT over a view of the file as numbered sectors, and follows chains
 * through them. CfbSectorView numbers the sectors after the header block and bounds each access.
 * loadFat gathers the FAT's sector numbers from the header's DIFAT and then the DIFAT chain, and
 * reads those sectors. loadMiniFat follows the MiniFAT's chain through that FAT. followChain marks
 * each link it visits, so a loop or an out-of-range link fails as corrupt instead of running on.
 */
#include "host/cfb_allocation.h"

#include <algorithm>

#include "host/cfb_failure.h"
#include "host/cfb_little_endian.h"

namespace quorvane::host {

CfbSectorView::CfbSectorView(std::span<const std::byte> file, std::uint32_t sectorSize)
    : file_(file), sectorSize_(sectorSize) {
    // The first sector-sized block is the header. A 2000-byte file with 512-byte sectors has 1488
    // body bytes, which round up to 3 sectors, the last of them short.
    const std::uint64_t body = file.size() > sectorSize ? file.size() - sectorSize : 0;
    const std::uint64_t sectors = (body + sectorSize - 1) / sectorSize;
    // Sector numbers above the largest regular one are markers, never sectors.
    count_ = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(sectors, std::uint64_t{kCfbMaxRegularSector} + 1));
}

std::span<const std::byte> CfbSectorView::sector(std::uint32_t index) const {
    if (index >= count_) {
        failCorrupt("a sector number points outside the file");
    }
    // Sector n starts one sector in: with 512-byte sectors, sector 0 starts at byte 512.
    const std::uint64_t start = (std::uint64_t{index} + 1) * sectorSize_;
    // The index check keeps start below the file's size, so the subtraction cannot wrap; only the
    // last sector comes out shorter.
    const std::uint64_t length = std::min<std::uint64_t>(sectorSize_, file_.size() - start);
    return file_.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

std::span<const std::byte> CfbSectorView::fullSector(std::uint32_t index) const {
    const auto bytes = sector(index);
    if (bytes.size() != sectorSize_) {
        failCorrupt("the last sector of the file is cut short");
    }
    return bytes;
}

std::vector<std::uint32_t> loadFat(const CfbHeader& header, const CfbSectorView& sectors) {
    const std::uint32_t fatSectorCount = header.fatSectorCount;
    // Each FAT sector is one of the file's sectors, so a larger count fails before anything is
    // reserved.
    if (fatSectorCount > sectors.count()) {
        failCorrupt("the sector allocation table is larger than the file");
    }

    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(fatSectorCount);
    // Unused slots are skipped wherever they are: some writers leave gaps.
    auto take = [&](std::uint32_t sector) {
        // Marker values above kCfbMaxRegularSector, such as free slots, are dropped and do not
        // count toward fatSectorCount.
        if (sector <= kCfbMaxRegularSector) {
            fatSectors.push_back(sector);
        }
    };
    for (std::size_t i = 0; i < kCfbHeaderDifatEntries && fatSectors.size() < fatSectorCount; ++i) {
        take(header.headerDifat[i]);
    }

    // The rest of the FAT's sector numbers sit in a chain of DIFAT sectors, each ending with
    // the number of the next one.
    const std::uint32_t entriesPerDifatSector = sectors.sectorSize() / 4 - 1;
    std::vector<bool> seen(sectors.count(), false);
    std::uint32_t next = header.firstDifatSector;
    while (fatSectors.size() < fatSectorCount) {
        if (next >= sectors.count()) {
            failCorrupt("the sector allocation table is incomplete");
        }
        // One flag per sector, so a DIFAT chain that comes back to a sector fails instead of
        // looping forever.
        if (seen[next]) {
            failCorrupt("the sector allocation index loops");
        }
        seen[next] = true;
        const auto difat = sectors.fullSector(next);
        for (std::uint32_t j = 0; j < entriesPerDifatSector && fatSectors.size() < fatSectorCount;
             ++j) {
            take(loadU32(difat, 4 * std::size_t{j}));
        }
        // Read even when the inner loop stopped early; the loop only follows it if more FAT
        // sectors are still needed.
        next = loadU32(difat, sectors.sectorSize() - 4);
    }

    const std::uint32_t entriesPerSector = sectors.sectorSize() / 4;
    std::vector<std::uint32_t> fat;
    // A 512-byte FAT sector gives 128 entries.
    fat.reserve(std::size_t{fatSectorCount} * entriesPerSector);
    for (const std::uint32_t fatSector : fatSectors) {
        const auto bytes = sectors.fullSector(fatSector);
        for (std::uint32_t j = 0; j < entriesPerSector; ++j) {
            fat.push_back(loadU32(bytes, 4 * std::size_t{j}));
        }
    }
    return fat;
}

std::vector<std::uint32_t> followChain(std::span<const std::uint32_t> table, std::uint32_t limit,
                                       std::uint32_t start, std::optional<std::uint64_t> wanted) {
    // A link is valid only when it is below both the caller's limit and the table's length.
    const std::size_t reachable = std::min<std::size_t>(limit, table.size());
    std::vector<std::uint32_t> chain;
    if (wanted) {
        // No link may repeat, so a chain cannot hold more links than there are reachable sectors.
        // This rejects a huge claimed size before reserving.
        if (*wanted > reachable) {
            failCorrupt("a stream is longer than its sector chain can be");
        }
        chain.reserve(static_cast<std::size_t>(*wanted));
    }
    std::vector<bool> seen(reachable, false);
    std::uint32_t current = start;
    while (!wanted || chain.size() < *wanted) {
        // Without `wanted`, the end marker ends the chain normally. Every other marker is at or
        // above `reachable`, so it fails below as outside the file.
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

std::vector<std::uint32_t> loadMiniFat(const CfbHeader& header, const CfbSectorView& sectors,
                                       std::span<const std::uint32_t> fat) {
    std::vector<std::uint32_t> miniFat;
    // A start above the largest regular sector (the end marker or a free slot) means there is no
    // MiniFAT, and the table is empty.
    if (header.firstMiniFatSector > kCfbMaxRegularSector) {
        return miniFat;
    }
    // The MiniFAT has no stored length here, so its chain is followed to the end marker.
    const auto chain = followChain(fat, sectors.count(), header.firstMiniFatSector);
    const std::uint32_t entriesPerSector = sectors.sectorSize() / 4;
    miniFat.reserve(chain.size() * entriesPerSector);
    for (const std::uint32_t index : chain) {
        const auto bytes = sectors.fullSector(index);
        for (std::uint32_t j = 0; j < entriesPerSector; ++j) {
            miniFat.push_back(loadU32(bytes, 4 * std::size_t{j}));
        }
    }
    return miniFat;
}

}  // namespace quorvane::host
