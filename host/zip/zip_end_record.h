#pragma once
// The end records of a zip package: where its central directory lies, how large it is and how
// many entries it declares, from the zip64 record where the classic one says to look there.
// Only what reading needs is kept; the comment after the record is ignored, as office
// applications ignore it (some writers declare a comment longer than the bytes left).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quorvane::host {

// Reads up to `into.size()` bytes at `offset`; returns how many were read.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::span<std::byte> into)>;

struct ZipEndRecord {
    std::uint64_t entries = 0;
    // Entries on the disk that holds the end record; differs from `entries` only in a package
    // split over several files, as do the disk numbers.
    std::uint64_t entriesOnThisDisk = 0;
    std::uint32_t disk = 0;
    std::uint32_t directoryDisk = 0;
    std::uint64_t directoryOffset = 0;
    std::uint64_t directorySize = 0;
    // Where the classic end record starts: the directory must end at or before it.
    std::uint64_t recordOffset = 0;
};

// Where end records may start in the last bytes of a file, nearest the end first: a record in
// a comment or in a stored entry's bytes may come after or before the package's own.
struct ZipEndRecordCandidates {
    std::vector<std::byte> tail;
    std::uint64_t tailOffset = 0;
    std::vector<std::size_t> offsets;
};

// Searches the last kilobyte, or with `wholeTail` the last 22 bytes plus the longest comment
// and a zip64 locator, which is where an end record can be.
ZipEndRecordCandidates findZipEndRecords(std::uint64_t fileSize, const ReadAt& readAt,
                                         bool wholeTail);

// The record of one candidate, read through its zip64 record when a locator precedes it.
// Throws ReadError when that zip64 record is missing or damaged.
ZipEndRecord readZipEndRecord(const ZipEndRecordCandidates& candidates, std::size_t which,
                              const ReadAt& readAt);

}  // namespace quorvane::host
