/*
 * Locates and decodes the end records of a zip package. findZipEndRecords reads a tail of the file
 * and lists every end-record signature in it, scanning backward so candidates come nearest the end
 * first. readZipEndRecord decodes one candidate's classic fields. When a zip64 locator sits right
 * before it, readZipEndRecord reads the zip64 end record the locator points to and takes the wide
 * fields from there. Finding never throws: a short file or a short read just yields no candidates.
 * Decoding throws only for a damaged zip64 record.
 */
#include "host/zip/zip_end_record.h"

#include <algorithm>
#include <vector>

#include "host/model/little_endian.h"
#include "host/model/read_failures.h"
#include "host/zip/zip_bytes.h"

namespace quorvane::host {
namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndRecordSize = 56;

ReadError damagedZip64Record() {
    return corruptError("the zip64 end record of its zip directory is missing or damaged");
}

ZipEndRecord classicRecord(std::span<const std::byte> tail, std::size_t at,
                           std::uint64_t tailOffset) {
    // Counts come from 16-bit fields and the directory's offset and size from 32-bit fields;
    // recordOffset is made absolute by adding the tail's file offset.
    return {.entries = loadU16(tail, at + 10),
            .entriesOnThisDisk = loadU16(tail, at + 8),
            .disk = static_cast<std::uint32_t>(loadU16(tail, at + 4)),
            .directoryDisk = static_cast<std::uint32_t>(loadU16(tail, at + 6)),
            .directoryOffset = loadU32(tail, at + 16),
            .directorySize = loadU32(tail, at + 12),
            .recordOffset = tailOffset + at};
}

// The zip64 record the locator before the classic record points to. Its fields replace the
// classic ones, which a zip64 writer may fill with anything.
ZipEndRecord zip64Record(const ZipEndRecord& classic, std::span<const std::byte> locator,
                         const ReadAt& readAt) {
    // Bytes 8 to 15 of the locator give the absolute offset of the zip64 record.
    const std::uint64_t recordOffset = loadU64(locator, 8);
    const std::uint64_t locatorOffset = classic.recordOffset - kZip64LocatorSize;
    // The whole zip64 record must fit before the locator. For example, a locator at 1000 with a
    // record at 950 leaves 50 bytes, fewer than 56, and is refused.
    if (recordOffset > locatorOffset || locatorOffset - recordOffset < kZip64EndRecordSize) {
        throw damagedZip64Record();
    }
    std::vector<std::byte> record(kZip64EndRecordSize);
    if (readAt(recordOffset, record) != record.size() || !hasZipSignature(record, 0, 6, 6)) {
        throw damagedZip64Record();
    }
    // Starts from the classic values so recordOffset can be replaced below.
    ZipEndRecord wide = classic;
    wide.disk = static_cast<std::uint32_t>(loadU32(record, 16));
    wide.directoryDisk = static_cast<std::uint32_t>(loadU32(record, 20));
    wide.entriesOnThisDisk = loadU64(record, 24);
    wide.entries = loadU64(record, 32);
    wide.directorySize = loadU64(record, 40);
    wide.directoryOffset = loadU64(record, 48);
    // The directory ends where the zip64 record begins.
    wide.recordOffset = recordOffset;
    // A nonzero disk in the locator, or a total disk count above one, forces disk to at least 1,
    // so ZipDirectory::readFrom refuses the package as split.
    if (loadU32(locator, 4) != 0 || loadU32(locator, 16) > 1) {
        wide.disk = std::max<std::uint32_t>(wide.disk, 1);
    }
    return wide;
}

}  // namespace

ZipEndRecordCandidates findZipEndRecords(std::uint64_t fileSize, const ReadAt& readAt,
                                         bool wholeTail) {
    // Most packages have no comment, so the last kilobyte holds the end record and the zip64
    // locator before it.
    constexpr std::uint64_t kShortTail = 1024;
    // 22 + 65535 + 20 bytes: a record behind the longest comment, plus room for its locator.
    const std::uint64_t longest = kEndRecordSize + kMaxCommentSize + kZip64LocatorSize;
    const std::uint64_t tailSize = std::min(fileSize, wholeTail ? longest : kShortTail);
    ZipEndRecordCandidates candidates;
    // A file shorter than one record gives no candidates and a tailOffset of 0.
    if (tailSize < kEndRecordSize) {
        return candidates;
    }
    candidates.tailOffset = fileSize - tailSize;
    candidates.tail.resize(static_cast<std::size_t>(tailSize));
    // On a short read, tailOffset is set but no offsets are listed.
    if (readAt(candidates.tailOffset, candidates.tail) != candidates.tail.size()) {
        return candidates;
    }
    // Starts one past the last place a whole record fits and decrements before use: a 1024-byte
    // tail checks 1002 down to 0.
    for (std::size_t at = candidates.tail.size() - kEndRecordSize + 1; at-- > 0;) {
        if (hasZipSignature(candidates.tail, at, 5, 6)) {
            candidates.offsets.push_back(at);
        }
    }
    return candidates;
}

ZipEndRecord readZipEndRecord(const ZipEndRecordCandidates& candidates, std::size_t which,
                              const ReadAt& readAt) {
    const std::span<const std::byte> tail(candidates.tail);
    const std::size_t at = candidates.offsets[which];
    const ZipEndRecord classic = classicRecord(tail, at, candidates.tailOffset);
    // With no room for a locator, or no locator signature, the classic record stands as read.
    if (at < kZip64LocatorSize || !hasZipSignature(tail, at - kZip64LocatorSize, 6, 7)) {
        return classic;
    }
    return zip64Record(classic, tail.subspan(at - kZip64LocatorSize), readAt);
}

}  // namespace quorvane::host
