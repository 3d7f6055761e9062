#pragma once
// Little-endian fields and record signatures of zip headers, read from bytes already in memory.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvane::host {

// The caller has checked that `at + width` bytes are there.
inline std::uint64_t littleEndian(std::span<const std::byte> bytes, std::size_t at,
                                  std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = (value << 8) | std::to_integer<std::uint64_t>(bytes[at + i]);
    }
    return value;
}

// "PK" followed by the two bytes that name the record.
inline bool hasZipSignature(std::span<const std::byte> bytes, std::size_t at, unsigned char third,
                            unsigned char fourth) {
    return at + 4 <= bytes.size() && bytes[at] == std::byte{'P'} &&
           bytes[at + 1] == std::byte{'K'} && bytes[at + 2] == std::byte{third} &&
           bytes[at + 3] == std::byte{fourth};
}

}  // namespace quorvane::host
