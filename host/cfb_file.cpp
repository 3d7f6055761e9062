#include "host/cfb_file.h"

#include <algorithm>

#include "host/cfb_allocation.h"
#include "host/cfb_failure.h"

namespace quorvane::host {
namespace {

std::uint64_t unitsFor(std::uint64_t size, std::uint32_t unit) {
    return (size + unit - 1) / unit;
}

}  // namespace

CompoundFile::CompoundFile(std::span<const std::byte> file, const ReadLimits& limits)
    : file_(file), limits_(limits) {
    if (file.size() > limits.maxFileBytes) {
        failTooLarge("the file is larger than the reader's limit");
    }
    header_ = parseCfbHeader(file);
    const CfbSectorView sectors(file, header_.sectorSize);
    fat_ = loadFat(header_, sectors);
    miniFat_ = loadMiniFat(header_, sectors, fat_);

    const auto directoryChain = followChain(fat_, sectors.count(), header_.firstDirectorySector);
    std::vector<std::byte> directoryBytes;
    directoryBytes.reserve(directoryChain.size() * header_.sectorSize);
    for (const std::uint32_t index : directoryChain) {
        const auto bytes = sectors.fullSector(index);
        directoryBytes.insert(directoryBytes.end(), bytes.begin(), bytes.end());
    }
    directory_ = parseCfbDirectory(directoryBytes, header_.majorVersion);
}

std::optional<std::vector<std::byte>> CompoundFile::readStream(std::string_view name) {
    const CfbEntry* entry = directory_.find(name);
    if (entry == nullptr || entry->type != CfbEntryType::Stream) {
        return std::nullopt;
    }
    if (entry->size > file_.size()) {
        failCorrupt("a stream claims to be larger than the file");
    }
    chargeBudget(entry->size);
    if (entry->size < header_.miniStreamCutoff) {
        return readMini(entry->startSector, entry->size);
    }
    return readRegular(entry->startSector, entry->size);
}

void CompoundFile::chargeBudget(std::uint64_t size) {
    bytesRead_ += size;
    if (bytesRead_ > limits_.maxTotalBytes) {
        failTooLarge("its streams exceed the reader's limit");
    }
}

std::vector<std::byte> CompoundFile::readRegular(std::uint32_t start, std::uint64_t size) const {
    const CfbSectorView sectors(file_, header_.sectorSize);
    const auto chain =
        followChain(fat_, sectors.count(), start, unitsFor(size, sectors.sectorSize()));
    std::vector<std::byte> data;
    data.reserve(static_cast<std::size_t>(size));
    for (const std::uint32_t index : chain) {
        const auto bytes = sectors.sector(index);
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(sectors.sectorSize(), size - data.size()));
        if (bytes.size() < wanted) {
            failCorrupt("a stream runs past the end of the file");
        }
        data.insert(data.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(wanted));
    }
    return data;
}

std::vector<std::byte> CompoundFile::readMini(std::uint32_t start, std::uint64_t size) {
    if (!miniStream_) {
        // The mini stream is the root entry's own stream, stored in regular sectors.
        const std::uint64_t miniSize = directory_.root.size;
        if (miniSize > file_.size()) {
            failCorrupt("the mini stream claims to be larger than the file");
        }
        miniStream_ = miniSize == 0 ? std::vector<std::byte>{}
                                    : readRegular(directory_.root.startSector, miniSize);
    }
    const std::span<const std::byte> mini(*miniStream_);
    const std::uint32_t unit = header_.miniSectorSize;
    const auto miniSectorCount = static_cast<std::uint32_t>(unitsFor(mini.size(), unit));
    const auto chain = followChain(miniFat_, miniSectorCount, start, unitsFor(size, unit));
    std::vector<std::byte> data;
    data.reserve(static_cast<std::size_t>(size));
    for (const std::uint32_t index : chain) {
        const std::size_t offset = std::size_t{index} * unit;
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(unit, size - data.size()));
        if (offset + wanted > mini.size()) {
            failCorrupt("a stream runs past the end of the mini stream");
        }
        const auto bytes = mini.subspan(offset, wanted);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return data;
}

}  // namespace quorvane::host
