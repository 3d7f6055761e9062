#pragma once
// A zip package opened read-only, its entries found by part name, and parts inflated whole
// within the caps of ReadLimits. Only the parts asked for are inflated, so pictures and media
// are never decompressed. Every failure is a ReadError.
//
// The central directory is read once into a flat table (zip_directory.h), and nothing more of
// the file is read until a part is. There is no consistency check between the directory and
// the local headers: office applications open packages that such a check refuses (a line feed
// appended after the end record, a local header whose time differs from the directory's).
// What such a check guards is kept here: two entries of one name are refused when the package
// is opened, every part read is checked against its CRC-32 and held to the size its directory
// entry declares, and no entry, however its headers lie or overlap, makes us read or inflate
// beyond the caps.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/model/read_limits.h"
#include "host/zip/part_bytes.h"
#include "host/zip/zip_directory.h"
#include "host/zip/zip_part_caps.h"

namespace quorvane::host {

class WholeEntryInflater;
struct ZipEntry;

class ZipPackage {
  public:
    // Takes ownership of `fd`, which must be an open regular file; it is closed with the package.
    static ZipPackage openDescriptor(int fd, const ReadLimits& limits);
    // `bytes` must outlive the package.
    static ZipPackage openBuffer(std::span<const std::byte> bytes, const ReadLimits& limits);

    ZipPackage(ZipPackage&& other) noexcept;
    ZipPackage& operator=(ZipPackage&&) = delete;
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;
    ~ZipPackage();

    // Part names are compared as partLookupKey compares them. Several entries may answer to
    // one part name (differing in case, say): the package is still read, but such a part is
    // refused when it is read, since nothing tells which entry its writer meant.
    bool hasPart(std::string_view partName) const;
    // Inflates a part whole; nothing when the package has no such part. The bytes count against
    // the file's budget.
    std::optional<PartBytes> readPart(std::string_view partName);
    // At most `limit` bytes from the start of a part, whatever sizes it declares; only those
    // are inflated. Its checksum is checked when that is the whole part.
    std::optional<PartBytes> readPartStart(std::string_view partName, std::size_t limit);

    // Where a part is kept, for remembering what was read from it across runs: the file's
    // device, inode, size and modification time with the entry's name, method, sizes and
    // CRC-32, so that the same place holds the same bytes. Nothing for a package read from
    // memory or without such a part.
    std::optional<std::string> partPlace(std::string_view partName) const;
    // Counts a part against the file's budget as reading it would, for a reader that knows
    // what the part gives without reading it: the same caps refuse it.
    void countPartAsRead(std::string_view partName);
    // The file's own part of every part's place; empty for a package read from memory.
    const std::string& filePlace() const { return filePlace_; }

    // Every entry by its index in the directory.
    std::uint64_t entryCount() const { return directory_.size(); }
    std::string entryName(std::uint64_t index) const;
    PartBytes readEntry(std::uint64_t index);

    // Inflated bytes read so far, all parts together.
    std::uint64_t bytesRead() const { return totals_.inflated; }

  private:
    ZipPackage(ReadAt readAt, int fd, std::uint64_t fileSize, const ReadLimits& limits,
               std::string filePlace = {});
    void indexEntries();
    std::optional<std::uint64_t> findPart(std::string_view partName) const;
    // The lookup key of a part name, in a buffer kept for the purpose.
    std::string_view lookupKey(std::string_view partName) const;
    ZipEntry describe(std::uint64_t index) const;

    static constexpr std::uint64_t kAmbiguous = ~std::uint64_t{0};

    // The file the package is read from (closed with the package when it is ours), or -1.
    int fd_;
    // Boxed, so that the entries handed to the readers keep pointing at it when the package
    // moves.
    std::unique_ptr<ReadAt> readAt_;
    std::uint64_t fileSize_;
    // The file's part of every part's place; empty for a package read from memory.
    std::string filePlace_;
    ReadLimits limits_;
    ZipReadTotals totals_;
    ZipDirectory directory_;
    // Every entry's lookup key, one after the other, boxed so that views of them outlive a move.
    std::unique_ptr<std::string> keys_;
    // Part lookup key -> entry index, kAmbiguous when several entries share the key.
    std::unordered_map<std::string_view, std::uint64_t> entries_;
    mutable std::string lookupKey_;
    // Made when the first part is read.
    std::unique_ptr<WholeEntryInflater> inflater_;
};

}  // namespace quorvane::host
