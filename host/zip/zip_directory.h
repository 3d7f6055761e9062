#pragma once
// The central directory of a zip package, read once into one flat table: for each entry its
// name, where its local header lies, its method, its declared sizes and CRC-32. Nothing else of
// the directory is kept (times, attributes, comments), and nothing is allocated per entry.
// The table is what every later read trusts; local headers are read only to find where an
// entry's packed bytes begin.
//
// Refused, with a ReadError a user understands: a file without an end record, a package split
// over several files, a directory that does not lie before its end record or does not hold the
// entries it declares, a directory larger than the caps allow, an entry whose fields run past
// its record. Names are given as zip readers have long
// given them (see zip_name_encoding.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/zip/zip_end_record.h"

namespace quorvane::host {

struct ZipDirectoryEntry {
    std::uint64_t localHeader = 0;
    std::uint64_t size = 0;
    std::uint64_t packed = 0;
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t nameStart = 0;
    std::uint32_t nameSize = 0;

    // Encrypted entries: the classic flag, or the method that stands for AES.
    bool encrypted() const { return (flags & 1u) != 0 || method == 99; }
};

class ZipDirectory {
  public:
    // `maxEntries` bounds the entries a directory may declare.
    static ZipDirectory read(std::uint64_t fileSize, const ReadAt& readAt,
                             std::uint64_t maxEntries);

    std::size_t size() const { return entries_.size(); }
    const ZipDirectoryEntry& entry(std::size_t index) const { return entries_[index]; }
    // All names together, in bytes.
    std::size_t namesSize() const { return names_.size(); }
    std::string_view name(std::size_t index) const {
        const ZipDirectoryEntry& entry = entries_[index];
        return std::string_view(names_).substr(entry.nameStart, entry.nameSize);
    }

  private:
    void readFrom(const ZipEndRecord& end, const ReadAt& readAt, std::uint64_t maxEntries,
                  std::uint64_t& budget);
    void parse(std::span<const std::byte> directory, std::uint64_t declared);

    std::vector<ZipDirectoryEntry> entries_;
    // Every name, one after the other.
    std::string names_;
};

}  // namespace quorvane::host
