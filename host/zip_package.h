#pragma once
// A zip package opened read-only, its entries found by part name, and parts inflated whole
// within the caps of ReadLimits. Only the parts asked for are inflated, so pictures and media
// are never decompressed. Every failure is a ReadError.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/read_limits.h"

struct zip;  // libzip's archive handle (zip_t)

namespace quorvane::host {

// The inflated bytes of one part. Mutable, so that the XML parser can work in place.
class PartBytes {
  public:
    // A copy of bytes that come from elsewhere (tests, fuzz targets).
    static PartBytes copyOf(std::string_view bytes);

    char* data() { return data_.get(); }
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }

  private:
    friend class PartInflater;
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0;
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

    bool hasPart(std::string_view partName) const;
    // Inflates a part whole; nothing when the package has no such part. The bytes count against
    // the file's budget.
    std::optional<PartBytes> readPart(std::string_view partName);
    // Inflated bytes read so far, all parts together.
    std::uint64_t bytesRead() const { return bytesRead_; }

  private:
    ZipPackage(zip* archive, const ReadLimits& limits);
    void indexEntries();

    static constexpr std::uint64_t kAmbiguous = ~std::uint64_t{0};

    zip* archive_;
    ReadLimits limits_;
    std::uint64_t bytesRead_ = 0;
    // Part lookup key -> entry index, kAmbiguous when several entries share the key.
    std::unordered_map<std::string, std::uint64_t> entries_;
};

}  // namespace quorvane::host
