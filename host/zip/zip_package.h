#pragma once
// A zip package opened read-only, its entries found by part name, and parts inflated whole
// within the caps of ReadLimits. Only the parts asked for are inflated, so pictures and media
// are never decompressed. Every failure is a ReadError.
//
// libzip reads the central directory, without its consistency check: that check refuses
// packages every office application opens (a line feed appended after the end record, a local
// header whose time differs from the directory's). What the check guarded is kept here: two
// entries of one name are refused when the package is opened, every part read is checked
// against its CRC-32 and held to the size its directory entry declares, and no entry, however
// its headers lie or overlap, makes us read or inflate beyond the caps.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/zip/part_bytes.h"
#include "host/model/read_limits.h"
#include "host/zip/zip_part_caps.h"

struct zip;  // libzip's archive handle (zip_t)

namespace quorvane::host {

class WholeEntryInflater;
struct ZipEntry;

// How an entry's bytes are decoded.
enum class ZipDecoder {
    // Stored and deflated entries whole with libdeflate, others through libzip.
    Fastest,
    // Every entry through libzip and zlib, as streams: the reference for tests.
    Libzip,
};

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

    // Every entry by its index in the directory, for tests that compare the decoders.
    std::uint64_t entryCount() const { return entryCount_; }
    std::string entryName(std::uint64_t index) const;
    PartBytes readEntry(std::uint64_t index, ZipDecoder decoder = ZipDecoder::Fastest);

    // Inflated bytes read so far, all parts together.
    std::uint64_t bytesRead() const { return totals_.inflated; }

  private:
    ZipPackage(zip* archive, std::uint64_t fileSize, const ReadLimits& limits);
    void indexEntries();
    std::optional<std::uint64_t> findPart(std::string_view partName) const;
    ZipEntry describe(std::uint64_t index) const;

    static constexpr std::uint64_t kAmbiguous = ~std::uint64_t{0};

    zip* archive_;
    std::uint64_t fileSize_;
    ReadLimits limits_;
    ZipReadTotals totals_;
    std::uint64_t entryCount_ = 0;
    // Part lookup key -> entry index, kAmbiguous when several entries share the key.
    std::unordered_map<std::string, std::uint64_t> entries_;
    // Made when the first part is read.
    std::unique_ptr<WholeEntryInflater> inflater_;
};

}  // namespace quorvane::host
