/*
 * Builds a compound file in memory from named streams, with at most one storage level written
 * "Storage/Stream". Sectors are laid out in a fixed order: FAT, DIFAT, directory, MiniFAT, mini
 * stream, then the regular streams. The image keeps those positions and each path's entry index
 * and first sector, so that tests can patch bytes through the offset helpers and
 * putU32()/putU64(). Streams of 1 to 4095 bytes go into the mini stream in 64-byte units, larger
 * ones into whole sectors. Siblings are sorted and linked as a chain of right siblings.
 */
#include "tests/support/cfb_writer.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane::testing {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
// Streams of 1 to 4095 bytes are stored in 64-byte mini sectors, and each directory entry takes
// 128 bytes.
constexpr std::uint32_t kMiniSector = 64;
constexpr std::uint32_t kMiniCutoff = 4096;
constexpr std::uint32_t kEntryBytes = 128;

// This is a ceiling division: 4097 bytes in 512-byte sectors need 9, and 0 bytes need 0.
std::uint32_t unitsFor(std::size_t size, std::uint32_t unit) {
    return static_cast<std::uint32_t>((size + unit - 1) / unit);
}

// Values are written little-endian, low byte first.
void put16(Bytes& out, std::size_t at, std::uint16_t value) {
    out[at] = std::byte(value & 0xFF);
    out[at + 1] = std::byte(value >> 8);
}

void put32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = std::byte((value >> (8 * i)) & 0xFF);
    }
}

// Chains `count` consecutive units starting at `first` in `table`.
void chainRun(std::vector<std::uint32_t>& table, std::uint32_t first, std::uint32_t count) {
    // With first 5 and count 3, the table gets [5]=6, [6]=7 and [7]=kEndOfChain. A count of 0
    // writes nothing.
    for (std::uint32_t i = 0; i < count; ++i) {
        table[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
    }
}

// Each char becomes one 16-bit unit, and the zero-filled buffer supplies the terminator. The
// length field counts that terminator in bytes, so "Root Entry" (10 chars) gives 22. The left link
// is always kNoEntry, and the size is written as two 32-bit halves.
void writeEntry(Bytes& out, std::size_t at, const std::string& name, std::uint8_t type,
                std::uint32_t right, std::uint32_t child, std::uint32_t start, std::uint64_t size) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        put16(out, at + 2 * i, static_cast<unsigned char>(name[i]));
    }
    put16(out, at + 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
    out[at + 66] = std::byte(type);
    out[at + 67] = std::byte(1);  // black
    put32(out, at + kCfbEntryLeft, kNoEntry);
    put32(out, at + kCfbEntryRight, right);
    put32(out, at + kCfbEntryChild, child);
    put32(out, at + kCfbEntryStart, start);
    put32(out, at + kCfbEntrySize, static_cast<std::uint32_t>(size));
    put32(out, at + kCfbEntrySize + 4, static_cast<std::uint32_t>(size >> 32));
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        // Only ASCII letters change case.
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return text;
}

// The order readers search siblings in: shorter names first, then by upper-case name.
bool siblingOrder(const std::string& a, const std::string& b) {
    // A shorter name always sorts first, so "Zz" comes before "aaa"; names of equal length compare
    // upper-cased.
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return upper(a) < upper(b);
}

// "Storage/Stream" splits into the storage and the name inside it; a root-level name has no
// storage.
std::pair<std::string, std::string> splitPath(const std::string& path) {
    // The split happens at the first slash only: "A/B/C" gives storage "A" and name "B/C".
    const auto slash = path.find('/');
    if (slash == std::string::npos) {
        return {"", path};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// One directory entry to write: a stream (an index into the streams) or a storage.
struct DirectoryItem {
    std::string path;
    std::string name;
    bool storage = false;
    std::size_t stream = 0;
    std::vector<std::uint32_t> children;  // entry indices, a storage's only
};

}  // namespace

// The output is deterministic for a size and seed. The i / 251 term makes the byte at i + 256
// differ from the byte at i, so the pattern does not repeat every 256 bytes.
Bytes patternBytes(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = std::byte(static_cast<unsigned char>((i * 31 + seed * 7 + i / 251) & 0xFF));
    }
    return bytes;
}

// The header fills the first sector-sized slot, so with 512-byte sectors, sector 3 starts at 2048.
std::size_t CfbImage::sectorOffset(std::uint32_t sector) const {
    return (std::size_t{sector} + 1) * sectorSize;
}

// With 512-byte sectors, each FAT sector holds 128 entries, so sector 300's entry sits in
// fatSectors[2] at byte 176. at() throws past the last FAT sector.
std::size_t CfbImage::fatEntryOffset(std::uint32_t sector) const {
    const std::uint32_t perSector = sectorSize / 4;
    return sectorOffset(fatSectors.at(sector / perSector)) + 4 * std::size_t{sector % perSector};
}

// This relies on the directory's sectors being contiguous, as writeCompoundFile lays them out.
std::size_t CfbImage::directoryEntryOffset(std::uint32_t index) const {
    return sectorOffset(firstDirectorySector) + std::size_t{index} * kEntryBytes;
}

// Like the directory, the MiniFAT is written in contiguous sectors.
std::size_t CfbImage::miniFatEntryOffset(std::uint32_t miniSector) const {
    return sectorOffset(firstMiniFatSector) + 4 * std::size_t{miniSector};
}

void CfbImage::putU32(std::size_t offset, std::uint32_t value) {
    put32(bytes, offset, value);
}

void CfbImage::putU64(std::size_t offset, std::uint64_t value) {
    put32(bytes, offset, static_cast<std::uint32_t>(value));
    put32(bytes, offset + 4, static_cast<std::uint32_t>(value >> 32));
}

CfbImage writeCompoundFile(const std::vector<CfbStreamPlan>& unsortedStreams,
                           const CfbWriterOptions& options) {
    // Version 3 means 512-byte sectors and version 4 means 4096-byte sectors; any other version is
    // refused before any work is done.
    if (options.majorVersion != 3 && options.majorVersion != 4) {
        throw std::invalid_argument("compound file version must be 3 or 4");
    }
    // The sorted copy fixes the directory order and the mini-stream placement. The given order
    // matters only for laying out regular streams when layoutInGivenOrder is set.
    std::vector<CfbStreamPlan> streams = unsortedStreams;
    std::sort(streams.begin(), streams.end(),
              [](const auto& a, const auto& b) { return siblingOrder(a.name, b.name); });

    // Directory entries: the root, the root's children in sibling order, then each storage's
    // children after it.
    std::vector<DirectoryItem> items(1);  // the root
    // A storage is first marked with 0 as "seen", and its real entry index is filled in when it is
    // placed.
    std::map<std::string, std::uint32_t> storageIndex;
    std::vector<std::pair<std::string, std::size_t>> rootLevel;  // name, stream or npos
    // Each storage joins the root level once, marked by npos in place of a stream index.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const auto [storage, name] = splitPath(streams[i].name);
        if (storage.empty()) {
            rootLevel.emplace_back(name, i);
        } else if (!storageIndex.count(storage)) {
            storageIndex[storage] = 0;
            rootLevel.emplace_back(storage, std::string::npos);
        }
    }
    std::sort(rootLevel.begin(), rootLevel.end(),
              [](const auto& a, const auto& b) { return siblingOrder(a.first, b.first); });
    // The root's children take indices from 1 up, in sibling order.
    for (const auto& [name, stream] : rootLevel) {
        const auto index = static_cast<std::uint32_t>(items.size());
        items[0].children.push_back(index);
        DirectoryItem item{name, name, stream == std::string::npos, stream, {}};
        if (item.storage) {
            storageIndex[name] = index;
        }
        items.push_back(item);
    }
    // Storage children follow every root-level entry. They share the storage prefix, so sorting by
    // full path put them in the order their inner names would sort.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const auto [storage, name] = splitPath(streams[i].name);
        if (!storage.empty()) {
            items[storageIndex[storage]].children.push_back(
                static_cast<std::uint32_t>(items.size()));
            items.push_back(DirectoryItem{streams[i].name, name, false, i, {}});
        }
    }

    CfbImage image;
    // Version 3 uses 512-byte sectors and version 4 uses 4096-byte sectors.
    image.sectorSize = options.majorVersion == 3 ? 512 : 4096;
    const std::uint32_t sectorSize = image.sectorSize;
    const std::uint32_t perFatSector = sectorSize / 4;

    // Mini stream placement.
    std::vector<std::uint32_t> miniStart(streams.size(), kEndOfChain);
    std::uint32_t miniSectors = 0;
    // Empty streams take no mini sectors and keep kEndOfChain as their start. Sizes 100 and 64
    // give starts 0 and 2, for 3 mini sectors in all.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::size_t size = streams[i].data.size();
        if (size < kMiniCutoff && size > 0) {
            miniStart[i] = miniSectors;
            miniSectors += unitsFor(size, kMiniSector);
        }
    }
    // Each MiniFAT entry is 4 bytes, so 3 mini sectors need 12 bytes, which is one sector.
    const std::uint32_t miniFatSectorCount = unitsFor(std::size_t{miniSectors} * 4, sectorSize);
    const std::uint32_t miniStreamSectorCount =
        unitsFor(std::size_t{miniSectors} * kMiniSector, sectorSize);
    const std::uint32_t directorySectorCount = unitsFor(items.size() * kEntryBytes, sectorSize);
    std::uint32_t bigSectors = 0;
    for (const auto& stream : streams) {
        if (stream.data.size() >= kMiniCutoff) {
            bigSectors += unitsFor(stream.data.size(), sectorSize);
        }
    }
    const std::uint32_t dataSectors =
        directorySectorCount + miniFatSectorCount + miniStreamSectorCount + bigSectors;

    // The FAT must also describe its own sectors and the DIFAT sectors.
    std::uint32_t fatCount = 1;
    std::uint32_t difatCount = 0;
    while (true) {
        // headerDifatEntries below 109 moves FAT sector numbers into DIFAT sectors sooner than
        // needed.
        const std::size_t inHeader = std::min<std::size_t>(options.headerDifatEntries, 109);
        difatCount = fatCount > inHeader ? unitsFor(fatCount - inHeader, perFatSector - 1) : 0;
        if (std::size_t{fatCount} * perFatSector >= dataSectors + fatCount + difatCount) {
            break;
        }
        ++fatCount;
    }
    const std::uint32_t totalSectors = fatCount + difatCount + dataSectors;

    // The FAT is sized in whole sectors, and every entry not chained below stays free.
    std::vector<std::uint32_t> fat(std::size_t{fatCount} * perFatSector, kFreeSector);
    std::uint32_t next = 0;
    // FAT sectors take sector numbers from 0, and DIFAT sectors follow them.
    for (std::uint32_t i = 0; i < fatCount; ++i) {
        image.fatSectors.push_back(next);
        fat[next++] = kFatSector;
    }
    for (std::uint32_t i = 0; i < difatCount; ++i) {
        image.difatSectors.push_back(next);
        fat[next++] = kDifatSector;
    }
    image.firstDirectorySector = next;
    chainRun(fat, next, directorySectorCount);
    next += directorySectorCount;
    // kEndOfChain stands in for the start when there is no MiniFAT, and likewise for the mini
    // stream.
    image.firstMiniFatSector = miniFatSectorCount > 0 ? next : kEndOfChain;
    chainRun(fat, next, miniFatSectorCount);
    next += miniFatSectorCount;
    const std::uint32_t miniStreamStart = miniStreamSectorCount > 0 ? next : kEndOfChain;
    chainRun(fat, next, miniStreamSectorCount);
    next += miniStreamSectorCount;
    std::vector<std::size_t> layout;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        layout.push_back(i);
    }
    // Each given stream is mapped to its sorted index by name. The regular streams then sit on
    // disk in the caller's order, while the directory stays sorted.
    if (options.layoutInGivenOrder) {
        layout.clear();
        for (const auto& given : unsortedStreams) {
            const auto at = std::find_if(streams.begin(), streams.end(),
                                         [&](const auto& s) { return s.name == given.name; });
            layout.push_back(static_cast<std::size_t>(at - streams.begin()));
        }
    }
    std::vector<std::uint32_t> bigStart(streams.size(), kEndOfChain);
    for (const std::size_t i : layout) {
        if (streams[i].data.size() >= kMiniCutoff) {
            const std::uint32_t count = unitsFor(streams[i].data.size(), sectorSize);
            bigStart[i] = next;
            chainRun(fat, next, count);
            next += count;
        }
    }

    Bytes& out = image.bytes;
    // The image has one sector-sized slot more than totalSectors, which holds the header.
    out.assign((std::size_t{totalSectors} + 1) * sectorSize, std::byte{0});

    // Header.
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (std::size_t i = 0; i < 8; ++i) {
        out[i] = std::byte(signature[i]);
    }
    put16(out, 24, 0x003E);
    put16(out, 26, options.majorVersion);
    put16(out, 28, 0xFFFE);
    put16(out, kCfbHeaderSectorShift, options.majorVersion == 3 ? 9 : 12);
    put16(out, 32, 6);
    // Version 3 writes 0 in this field, and version 4 the directory's sector count.
    put32(out, 40, options.majorVersion == 3 ? 0 : directorySectorCount);
    put32(out, kCfbHeaderFatSectorCount, fatCount);
    put32(out, 48, image.firstDirectorySector);
    put32(out, 56, kMiniCutoff);
    put32(out, 60, image.firstMiniFatSector);
    put32(out, 64, miniFatSectorCount);
    put32(out, kCfbHeaderFirstDifatSector, difatCount > 0 ? image.difatSectors[0] : kEndOfChain);
    put32(out, 72, difatCount);
    // The header lists at most 109 FAT sectors, and no more than there are.
    const std::size_t inHeader =
        std::min<std::size_t>({options.headerDifatEntries, 109, std::size_t{fatCount}});
    // Header slots past the listed FAT sectors are marked free.
    for (std::size_t i = 0; i < 109; ++i) {
        put32(out, 76 + 4 * i, i < inHeader ? image.fatSectors[i] : kFreeSector);
    }

    // DIFAT sectors: the remaining FAT sector numbers, each sector ending with the next one.
    std::size_t fatIndex = inHeader;
    // Each DIFAT sector continues the FAT sector list from where the header stopped. Its last slot
    // links to the next DIFAT sector, or ends the chain.
    for (std::uint32_t d = 0; d < difatCount; ++d) {
        const std::size_t base = image.sectorOffset(image.difatSectors[d]);
        for (std::uint32_t j = 0; j < perFatSector - 1; ++j) {
            put32(out, base + 4 * std::size_t{j},
                  fatIndex < fatCount ? image.fatSectors[fatIndex++] : kFreeSector);
        }
        put32(out, base + sectorSize - 4,
              d + 1 < difatCount ? image.difatSectors[d + 1] : kEndOfChain);
    }

    // FAT.
    for (std::size_t i = 0; i < fat.size(); ++i) {
        // FAT entry i goes into FAT sector i / perFatSector at slot i % perFatSector.
        const std::size_t sector = image.fatSectors[i / perFatSector];
        put32(out, image.sectorOffset(static_cast<std::uint32_t>(sector)) + 4 * (i % perFatSector),
              fat[i]);
    }

    // MiniFAT and mini stream.
    std::vector<std::uint32_t> miniFat(std::size_t{miniFatSectorCount} * perFatSector, kFreeSector);
    // Each mini stream gets its chain in the MiniFAT, and its data is copied to 64 × its start
    // within the mini stream. The rest of its last mini sector stays zero.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (miniStart[i] == kEndOfChain) {
            continue;
        }
        chainRun(miniFat, miniStart[i], unitsFor(streams[i].data.size(), kMiniSector));
        const std::size_t base =
            image.sectorOffset(miniStreamStart) + std::size_t{miniStart[i]} * kMiniSector;
        std::copy(streams[i].data.begin(), streams[i].data.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(base));
    }
    // MiniFAT entries that no stream uses keep kFreeSector.
    for (std::size_t i = 0; i < miniFat.size(); ++i) {
        put32(out, image.miniFatEntryOffset(static_cast<std::uint32_t>(i)), miniFat[i]);
    }

    // Regular streams.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        // Only regular streams have a bigStart, and the rest of their last sector stays zero.
        if (bigStart[i] != kEndOfChain) {
            std::copy(streams[i].data.begin(), streams[i].data.end(),
                      out.begin() + static_cast<std::ptrdiff_t>(image.sectorOffset(bigStart[i])));
        }
    }

    // Directory: each entry's children as a chain of right siblings under it.
    const std::size_t directoryBase = image.sectorOffset(image.firstDirectorySector);
    const auto firstChild = [&](const DirectoryItem& item) {
        return item.children.empty() ? kNoEntry : item.children.front();
    };
    // Within each parent, a child's right link points to the next child, and the last keeps
    // kNoEntry.
    std::vector<std::uint32_t> rightSibling(items.size(), kNoEntry);
    for (const DirectoryItem& item : items) {
        for (std::size_t c = 0; c + 1 < item.children.size(); ++c) {
            rightSibling[item.children[c]] = item.children[c + 1];
        }
    }
    // The root's start and size describe the mini stream as whole mini sectors: 3 mini sectors
    // give 192 bytes.
    writeEntry(out, directoryBase, "Root Entry", 5, kNoEntry, firstChild(items[0]), miniStreamStart,
               std::uint64_t{miniSectors} * kMiniSector);
    for (std::uint32_t index = 1; index < items.size(); ++index) {
        const DirectoryItem& item = items[index];
        const std::size_t at = directoryBase + std::size_t{index} * kEntryBytes;
        // entryIndex and firstSector let tests find an entry or a stream's first sector. An empty
        // stream counts as a mini stream and records kEndOfChain.
        image.entryIndex[item.path] = index;
        if (item.storage) {
            writeEntry(out, at, item.name, 1, rightSibling[index], firstChild(item), 0, 0);
            continue;
        }
        const std::size_t i = item.stream;
        const bool inMini = streams[i].data.size() < kMiniCutoff;
        const std::uint32_t start = inMini ? miniStart[i] : bigStart[i];
        writeEntry(out, at, item.name, 2, rightSibling[index], kNoEntry, start,
                   streams[i].data.size());
        image.firstSector[item.path] = start;
    }
    // Unused slots in the last directory sector get no-entry links and keep zeros elsewhere. With
    // 3 entries in a 512-byte sector, one slot is left unused.
    const std::size_t usedEntries = items.size();
    const std::size_t allEntries = std::size_t{directorySectorCount} * sectorSize / kEntryBytes;
    for (std::size_t i = usedEntries; i < allEntries; ++i) {
        const std::size_t at = directoryBase + i * kEntryBytes;
        put32(out, at + kCfbEntryLeft, kNoEntry);
        put32(out, at + kCfbEntryRight, kNoEntry);
        put32(out, at + kCfbEntryChild, kNoEntry);
    }
    return image;
}

}  // namespace quorvane::testing
