#pragma once
// Random access to the bytes of a file, so that a reader can fetch the few parts it needs
// instead of loading the whole file: a compound file's tables and one or two of its streams,
// never its pictures.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quorvane::host {

class ByteSource {
  public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t size() const = 0;
    // Fills `into` with the bytes from `offset` on. Throws ReadError: Corrupt ("truncated")
    // when the source ends first, CannotOpen when the bytes cannot be fetched.
    virtual void read(std::uint64_t offset, std::span<std::byte> into) const = 0;
    // Where the bytes are kept (file_place.h), such that the same place holds the same bytes;
    // empty for bytes that have no such place.
    virtual std::string place() const { return {}; }
};

// Bytes already in memory; they must outlive the source.
class MemoryByteSource final : public ByteSource {
  public:
    explicit MemoryByteSource(std::span<const std::byte> bytes) : bytes_(bytes) {}

    std::uint64_t size() const override { return bytes_.size(); }
    void read(std::uint64_t offset, std::span<std::byte> into) const override;

  private:
    std::span<const std::byte> bytes_;
};

// An open file read with pread, so reads need no shared file position. `size` is the size the
// file had when it was opened; a file that shrinks afterwards reads as truncated. The
// descriptor stays owned by the caller and must outlive the source.
class FileByteSource final : public ByteSource {
  public:
    FileByteSource(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

    std::uint64_t size() const override { return size_; }
    void read(std::uint64_t offset, std::span<std::byte> into) const override;
    std::string place() const override;

  private:
    int descriptor_;
    std::uint64_t size_;
};

}  // namespace quorvane::host
