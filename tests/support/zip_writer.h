#pragma once
// Our own zip writer, for tests, benchmarks and fuzz targets: an archive in memory, written
// byte by byte so that a test can also make the entries other programs write (data
// descriptors, local headers that differ from the directory) and the lies a hostile file
// tells (sizes, checksums, packed bytes that do not match).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::testing {

// How one entry is written. The defaults make a well-formed entry.
struct ZipEntryOptions {
    bool store = false;
    // Checksum and sizes in a data descriptor after the packed bytes, zero in the local header.
    bool dataDescriptor = false;
    // The local header's modification time is not the directory's.
    bool localTimeDiffers = false;
    // An extra field in the local header that the directory entry does not have.
    std::string localExtraField{};
    // Bytes after the packed bytes, counted in the packed size the headers declare.
    std::string packedPadding{};
    // What the headers declare instead of the truth.
    std::optional<std::uint32_t> declaredSize{};
    std::optional<std::uint32_t> declaredPackedSize{};
    std::optional<std::uint32_t> declaredCrc{};
};

class ZipWriter {
  public:
    // Adds an entry; `store` keeps it uncompressed instead of deflated.
    void add(const std::string& name, const std::string& content, bool store = false);
    void add(const std::string& name, const std::string& content, const ZipEntryOptions& options);
    // Adds an entry whose packed bytes are given as they are, declaring the given method,
    // inflated size and checksum.
    void addPacked(const std::string& name, const std::string& packed, std::uint16_t method,
                   std::uint32_t size, std::uint32_t crc);
    // The archive's bytes: the entries, their directory and its end record.
    std::string finish() const;

  private:
    struct Header {
        std::string name{};
        std::uint16_t method = 0;
        std::uint16_t flags = 0;
        std::uint32_t crc = 0;
        std::uint32_t packedSize = 0;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
    };
    void append(Header header, const std::string& packed, const ZipEntryOptions& options);

    std::string entries_;
    std::vector<Header> directory_;
};

// A raw deflate stream of `content`, as a zip entry holds it.
std::string deflateRaw(const std::string& content);

}  // namespace quorvane::testing
