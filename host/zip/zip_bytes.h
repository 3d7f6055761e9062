#pragma once
// The signatures of zip records, read from bytes already in memory.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvane::host {

// "PK" followed by the two bytes that name the record.
inline bool hasZipSignature(std::span<const std::byte> bytes, std::size_t at, unsigned char third,
                            unsigned char fourth) {
    return at + 4 <= bytes.size() && bytes[at] == std::byte{'P'} &&
           bytes[at + 1] == std::byte{'K'} && bytes[at + 2] == std::byte{third} &&
           bytes[at + 3] == std::byte{fourth};
}

}  // namespace quorvane::host
