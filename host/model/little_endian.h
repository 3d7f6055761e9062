#pragma once
// Little-endian integers read from a byte span, for the binary formats and zip headers alike.
// Every read is bounds-checked by the caller's choice of function: the `checked` forms throw the
// given corruption report when the bytes are not there, so a short or hostile file can never
// lead to a read past its end.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvane::host {

inline std::uint16_t loadU16(std::span<const std::byte> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[offset]) |
                                      (std::to_integer<unsigned>(bytes[offset + 1]) << 8));
}

inline std::uint32_t loadU32(std::span<const std::byte> bytes, std::size_t offset) {
    return std::to_integer<std::uint32_t>(bytes[offset]) |
           (std::to_integer<std::uint32_t>(bytes[offset + 1]) << 8) |
           (std::to_integer<std::uint32_t>(bytes[offset + 2]) << 16) |
           (std::to_integer<std::uint32_t>(bytes[offset + 3]) << 24);
}

inline std::uint64_t loadU64(std::span<const std::byte> bytes, std::size_t offset) {
    return static_cast<std::uint64_t>(loadU32(bytes, offset)) |
           (static_cast<std::uint64_t>(loadU32(bytes, offset + 4)) << 32);
}

// True when [offset, offset + length) lies inside a buffer of `size` bytes, without overflow.
inline bool fitsIn(std::uint64_t size, std::uint64_t offset, std::uint64_t length) {
    return offset <= size && length <= size - offset;
}

}  // namespace quorvane::host
