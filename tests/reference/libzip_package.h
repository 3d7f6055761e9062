#pragma once
// The zip reading the program replaced, kept as the oracle its own directory reader and
// inflater are held to: libzip reads the central directory (without its consistency check, as
// the program once opened packages) and every entry as a stream through its own decoders
// (zlib for deflate, and the other methods libzip knows), which check the CRC-32 at the end.
// Each entry is held to the same caps, to the size its directory entry declares, and two
// entries of one name are refused when the package is opened.

#include <cstdint>
#include <span>
#include <string>

#include "host/model/read_limits.h"
#include "host/zip/part_bytes.h"
#include "host/zip/zip_part_caps.h"

struct zip;  // libzip's archive handle (zip_t)

namespace quorvane::host::reference {

class LibzipPackage {
  public:
    // Takes ownership of `fd`; it is closed with the package.
    static LibzipPackage openDescriptor(int fd, const ReadLimits& limits);
    // `bytes` must outlive the package.
    static LibzipPackage openBuffer(std::span<const std::byte> bytes, const ReadLimits& limits);

    LibzipPackage(LibzipPackage&& other) noexcept;
    LibzipPackage& operator=(LibzipPackage&&) = delete;
    LibzipPackage(const LibzipPackage&) = delete;
    LibzipPackage& operator=(const LibzipPackage&) = delete;
    ~LibzipPackage();

    std::uint64_t entryCount() const { return entryCount_; }
    std::string entryName(std::uint64_t index) const;
    PartBytes readEntry(std::uint64_t index);

  private:
    LibzipPackage(zip* archive, std::uint64_t fileSize, const ReadLimits& limits);
    void checkNames() const;

    zip* archive_;
    std::uint64_t fileSize_;
    ReadLimits limits_;
    ZipReadTotals totals_;
    std::uint64_t entryCount_ = 0;
};

}  // namespace quorvane::host::reference
