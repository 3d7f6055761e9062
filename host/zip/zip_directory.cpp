#include "host/zip/zip_directory.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "host/model/little_endian.h"
#include "host/model/read_failures.h"
#include "host/zip/zip_bytes.h"
#include "host/zip/zip_name_encoding.h"

namespace quorvane::host {
namespace {

constexpr std::size_t kEntryRecordSize = 46;
// Room for the most entries we take, with long names; the names, turned into UTF-8, may take
// three times as much again.
constexpr std::uint64_t kMaxDirectoryBytes = 48 << 20;
constexpr std::uint16_t kZip64Field = 0x0001;
constexpr std::uint16_t kUnicodePathField = 0x7075;

ReadError damagedDirectory() {
    return corruptError("its zip directory is damaged");
}

// An entry's extra fields: (id, size, bytes) records. A few zero bytes may pad the end, as
// aligning writers leave them; anything else that does not make a record is damage.
class ExtraFields {
  public:
    explicit ExtraFields(std::span<const std::byte> bytes) : bytes_(bytes) {
        std::size_t at = 0;
        while (bytes_.size() - at >= 4) {
            const std::uint64_t size = loadU16(bytes_, at + 2);
            if (bytes_.size() - at - 4 < size) {
                throw damagedDirectory();
            }
            at += 4 + size;
        }
        for (; at < bytes_.size(); ++at) {
            if (bytes_[at] != std::byte{0}) {
                throw damagedDirectory();
            }
        }
    }

    std::optional<std::span<const std::byte>> find(std::uint16_t id) const {
        for (std::size_t at = 0; bytes_.size() - at >= 4;) {
            const std::uint64_t size = loadU16(bytes_, at + 2);
            if (loadU16(bytes_, at) == id) {
                return bytes_.subspan(at + 4, size);
            }
            at += 4 + size;
        }
        return std::nullopt;
    }

  private:
    std::span<const std::byte> bytes_;
};

std::string_view asText(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The 64-bit values a zip64 field holds for the classic fields that are all ones, in their
// fixed order; a field too short for them is damage.
void readZip64Values(const ExtraFields& extra, ZipDirectoryEntry& entry, bool diskNeedsZip64) {
    constexpr std::uint64_t kAllOnes = 0xFFFF'FFFF;
    const bool sizeWide = entry.size == kAllOnes;
    const bool packedWide = entry.packed == kAllOnes;
    const bool offsetWide = entry.localHeader == kAllOnes;
    if (!sizeWide && !packedWide && !offsetWide) {
        return;
    }
    const std::optional<std::span<const std::byte>> field = extra.find(kZip64Field);
    if (!field) {
        return;
    }
    std::size_t at = 0;
    auto next = [&](std::size_t width) {
        if (field->size() - at < width) {
            throw damagedDirectory();
        }
        at += width;
        return width == 8 ? loadU64(*field, at - width) : loadU32(*field, at - width);
    };
    if (sizeWide) {
        entry.size = next(8);
    }
    if (packedWide) {
        entry.packed = next(8);
    }
    if (offsetWide) {
        entry.localHeader = next(8);
    }
    if (diskNeedsZip64) {
        next(4);
    }
}

}  // namespace

ZipDirectory ZipDirectory::read(std::uint64_t fileSize, const ReadAt& readAt,
                                std::uint64_t maxEntries) {
    // The package's end record is the last one whose directory reads: one found after it may
    // sit in the comment, and one found before it in a stored entry (an embedded package).
    // Each costs a read of the directory it points to, so all of them together may read no
    // more than a few of the largest directories.
    constexpr std::size_t kLocatorRoom = 20;
    std::uint64_t budget = 2 * kMaxDirectoryBytes;
    std::optional<ReadError> firstFailure;
    std::uint64_t searchedFrom = fileSize;
    for (const bool wholeTail : {false, true}) {
        const ZipEndRecordCandidates candidates = findZipEndRecords(fileSize, readAt, wholeTail);
        for (std::size_t i = 0; i < candidates.offsets.size(); ++i) {
            const std::uint64_t offset = candidates.tailOffset + candidates.offsets[i];
            // In the short tail, a record too near its start to show a zip64 locator is left
            // to the whole tail.
            if (offset >= searchedFrom ||
                (!wholeTail && candidates.tailOffset > 0 && candidates.offsets[i] < kLocatorRoom)) {
                continue;
            }
            try {
                ZipDirectory table;
                table.readFrom(readZipEndRecord(candidates, i, readAt), readAt, maxEntries, budget);
                return table;
            } catch (const ReadError& failure) {
                if (!firstFailure) {
                    firstFailure = failure;
                }
            }
        }
        if (candidates.tailOffset == 0) {
            break;
        }
        searchedFrom = candidates.tailOffset + kLocatorRoom;
    }
    if (firstFailure) {
        throw *firstFailure;
    }
    throw corruptError("the directory at the end of the zip package is missing");
}

void ZipDirectory::readFrom(const ZipEndRecord& end, const ReadAt& readAt, std::uint64_t maxEntries,
                            std::uint64_t& budget) {
    if (end.disk != 0 || end.directoryDisk != 0 || end.entries != end.entriesOnThisDisk) {
        throw notAPresentationError("it is one piece of a zip archive split into several files");
    }
    if (end.entries > maxEntries) {
        throw tooLargeError("its zip directory lists more than " + std::to_string(maxEntries) +
                            " entries");
    }
    if (end.directoryOffset > end.recordOffset ||
        end.directorySize > end.recordOffset - end.directoryOffset) {
        throw corruptError("the zip package is inconsistent");
    }
    if (end.directorySize > std::min(kMaxDirectoryBytes, budget)) {
        throw tooLargeError("its zip directory is larger than 48 MB");
    }
    budget -= end.directorySize;
    std::vector<std::byte> directory(static_cast<std::size_t>(end.directorySize));
    if (readAt(end.directoryOffset, directory) != directory.size()) {
        throw corruptError("the file ends too early");
    }
    parse(directory, end.entries);
}

void ZipDirectory::parse(std::span<const std::byte> directory, std::uint64_t declared) {
    entries_.reserve(static_cast<std::size_t>(declared));
    names_.reserve(static_cast<std::size_t>(declared) * 32);
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < declared; ++i) {
        if (directory.size() - at < kEntryRecordSize || !hasZipSignature(directory, at, 1, 2)) {
            throw damagedDirectory();
        }
        const std::span<const std::byte> record = directory.subspan(at);
        const std::size_t nameSize = loadU16(record, 28);
        const std::size_t extraSize = loadU16(record, 30);
        const std::size_t commentSize = loadU16(record, 32);
        if (record.size() - kEntryRecordSize < nameSize + extraSize + commentSize) {
            throw damagedDirectory();
        }
        ZipDirectoryEntry entry{.localHeader = loadU32(record, 42),
                                .size = loadU32(record, 24),
                                .packed = loadU32(record, 20),
                                .crc = static_cast<std::uint32_t>(loadU32(record, 16)),
                                .method = static_cast<std::uint16_t>(loadU16(record, 10)),
                                .flags = static_cast<std::uint16_t>(loadU16(record, 8))};
        const std::string_view rawName = asText(record.subspan(kEntryRecordSize, nameSize));
        const ExtraFields extra(record.subspan(kEntryRecordSize + nameSize, extraSize));
        std::optional<std::string_view> unicodePath;
        if (auto field = extra.find(kUnicodePathField)) {
            unicodePath = asText(*field);
        }
        readZip64Values(extra, entry, loadU16(record, 34) == 0xFFFF);
        if (entry.localHeader >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw damagedDirectory();
        }
        entry.nameStart = static_cast<std::uint32_t>(names_.size());
        appendZipEntryName(rawName, unicodePath, names_);
        entry.nameSize = static_cast<std::uint32_t>(names_.size() - entry.nameStart);
        entries_.push_back(entry);
        at += kEntryRecordSize + nameSize + extraSize + commentSize;
    }
    // The declared size and count describe the same records, or one of them lies.
    if (at != directory.size()) {
        throw damagedDirectory();
    }
}

}  // namespace quorvane::host
