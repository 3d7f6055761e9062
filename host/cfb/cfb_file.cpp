/*
 * Opens a compound file from a byte source and serves its streams on request. The constructor
 * reads the header, then the FAT and the MiniFAT, then follows the directory's FAT chain and keeps
 * the raw directory bytes beside the parsed root, so storages can be parsed later. A stream below
 * the header's mini stream cutoff is copied out of the mini stream, which is loaded whole on first
 * need and cached. A larger stream is read, or opened, through its own FAT chain. Each size is
 * checked against the file's size and admitted to the sector reader before memory is taken for it.
 */
#include "host/cfb/cfb_file.h"

#include <algorithm>
#include <array>

#include "host/cfb/cfb_failure.h"
#include "host/model/read_memory_gauge.h"

namespace quorvane::host {
namespace {

// Rounds up: 5000 bytes in 512-byte units need 10 units.
std::uint64_t unitsFor(std::uint64_t size, std::uint32_t unit) {
    return (size + unit - 1) / unit;
}

// Copies at most kCfbHeaderBytes from the start of the source. A shorter file yields a shorter
// span, which parseCfbHeader rejects as cut short.
CfbHeader readHeader(const ByteSource& source) {
    std::array<std::byte, kCfbHeaderBytes> head{};
    const auto length =
        static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), source.size()));
    source.read(0, std::span(head).first(length));
    return parseCfbHeader(std::span(head).first(length), source.size());
}

}  // namespace

// header_ is declared before sectors_, so the sector size is known when the reader is built. The
// FAT must be loaded before the MiniFAT, whose chain runs through it.
CompoundFile::CompoundFile(const ByteSource& source, const ReadLimits& limits)
    : header_(readHeader(source)), sectors_(source, header_.sectorSize, limits) {
    fat_ = loadFat(header_, sectors_);
    miniFat_ = loadMiniFat(header_, sectors_, fat_);

    // The directory has no stored length, so its chain is followed to the end marker and its size
    // is whole sectors: 3 sectors of 512 bytes give 1536 bytes.
    const auto directoryChain = followChain(fat_, sectors_.count(), header_.firstDirectorySector);
    const std::uint64_t directorySize = std::uint64_t{directoryChain.size()} * header_.sectorSize;
    // Held to the read limits before the buffer is allocated.
    sectors_.admit(directorySize);
    directoryBytes_.resize(static_cast<std::size_t>(directorySize));
    sectors_.read(directoryChain, directoryBytes_, "the last sector of the file is cut short");
    directory_ = parseCfbDirectory(directoryBytes_, header_.majorVersion);
}

std::optional<CfbDirectory> CompoundFile::storage(std::string_view name) const {
    const CfbEntry* entry = directory_.find(name);
    // Only a Storage entry counts; a stream of that name gives nothing.
    if (entry == nullptr || entry->type != CfbEntryType::Storage) {
        return std::nullopt;
    }
    // The storage's tree is parsed now, from the kept directory bytes, so damage in it surfaces
    // only when that storage is asked for.
    return parseCfbStorage(directoryBytes_, header_.majorVersion, *entry);
}

std::optional<std::vector<std::byte>> CompoundFile::readStream(std::string_view name) {
    return readStream(directory_, name);
}

std::optional<std::vector<std::byte>> CompoundFile::readStream(const CfbDirectory& within,
                                                               std::string_view name) {
    const CfbEntry* entry = within.find(name);
    if (entry == nullptr || entry->type != CfbEntryType::Stream) {
        return std::nullopt;
    }
    // A size larger than the whole file fails as corrupt before it is held to the limits.
    if (entry->size > sectors_.fileSize()) {
        failCorrupt("a stream claims to be larger than the file");
    }
    sectors_.admit(entry->size);
    // parseCfbHeader requires a cutoff of 4096, so a 4095-byte stream comes from the mini stream
    // and a 4096-byte one from regular sectors.
    if (entry->size < header_.miniStreamCutoff) {
        return readMini(entry->startSector, entry->size);
    }
    return readRegular(entry->startSector, entry->size);
}

std::optional<CfbStreamSource> CompoundFile::openStream(const CfbDirectory& within,
                                                        std::string_view name) {
    const CfbEntry* entry = within.find(name);
    if (entry == nullptr || entry->type != CfbEntryType::Stream) {
        return std::nullopt;
    }
    if (entry->size > sectors_.fileSize()) {
        failCorrupt("a stream claims to be larger than the file");
    }
    // Only a mini stream is copied whole into the source, so only it is admitted here; a regular
    // stream keeps just its chain.
    if (entry->size < header_.miniStreamCutoff) {
        sectors_.admit(entry->size);
        return CfbStreamSource(readMini(entry->startSector, entry->size), &sectors_,
                               entry->startSector);
    }
    // The chain takes four bytes for every sector of the stream, far less than the FAT that
    // was admitted already and holds it.
    return CfbStreamSource(sectors_,
                           followChain(fat_, sectors_.count(), entry->startSector,
                                       unitsFor(entry->size, header_.sectorSize)),
                           entry->size);
}

// The chain is cut to the sectors the size needs: 1000 bytes in 512-byte sectors take two links,
// even if the FAT chain runs on.
std::vector<std::byte> CompoundFile::readRegular(std::uint32_t start, std::uint64_t size) {
    const auto chain =
        followChain(fat_, sectors_.count(), start, unitsFor(size, header_.sectorSize));
    drawReadMemory(static_cast<std::size_t>(size));
    std::vector<std::byte> data(static_cast<std::size_t>(size));
    sectors_.read(chain, data, "a stream runs past the end of the file");
    return data;
}

std::vector<std::byte> CompoundFile::readMini(std::uint32_t start, std::uint64_t size) {
    // The first call caches the mini stream in miniStream_ and later calls reuse it. An empty root
    // stream is kept as an empty buffer, so no chain is followed for it.
    if (!miniStream_) {
        // The mini stream is the root entry's own stream, stored in regular sectors. It holds
        // only small streams and is read once, whole.
        const std::uint64_t miniSize = directory_.root.size;
        if (miniSize > sectors_.fileSize()) {
            failCorrupt("the mini stream claims to be larger than the file");
        }
        sectors_.admit(miniSize);
        miniStream_ = miniSize == 0 ? std::vector<std::byte>{}
                                    : readRegular(directory_.root.startSector, miniSize);
    }
    const std::span<const std::byte> mini(*miniStream_);
    const std::uint32_t unit = header_.miniSectorSize;
    // The limit for the MiniFAT chain is the number of mini sectors the loaded mini stream holds:
    // 640 bytes give 10 mini sectors of 64 bytes, and any link of 10 or more fails.
    const auto miniSectorCount = static_cast<std::uint32_t>(unitsFor(mini.size(), unit));
    const auto chain = followChain(miniFat_, miniSectorCount, start, unitsFor(size, unit));
    drawReadMemory(static_cast<std::size_t>(size));
    std::vector<std::byte> data;
    data.reserve(static_cast<std::size_t>(size));
    // Each mini sector gives at most the bytes still needed, so 100 bytes take 64 and then 36.
    for (const std::uint32_t index : chain) {
        const std::size_t offset = std::size_t{index} * unit;
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(unit, size - data.size()));
        // Still needed after the chain's limit, because the last mini sector is short when the
        // mini stream's size is not a multiple of the unit.
        if (offset + wanted > mini.size()) {
            failCorrupt("a stream runs past the end of the mini stream");
        }
        const auto bytes = mini.subspan(offset, wanted);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return data;
}

}  // namespace quorvane::host
