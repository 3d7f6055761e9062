#pragma once
// One entry of an open zip package as its central directory describes it: what the entry
// readers start from. Local headers are never trusted for sizes or checksums; the readers use
// them only to find where the packed bytes begin.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/model/read_failures.h"

struct zip;  // libzip's archive handle (zip_t)

namespace quorvane::host {

struct ZipEntry {
    zip* archive = nullptr;
    std::uint64_t index = 0;
    std::string_view name{};
    std::uint16_t method = 0;
    // What the directory declares: the inflated size, the packed size and the inflated
    // bytes' CRC-32.
    std::uint64_t size = 0;
    std::uint64_t packed = 0;
    std::uint32_t crc = 0;
};

// A damaged entry, named as the user would look for it.
inline ReadError corruptEntryError(const ZipEntry& entry, std::string_view what) {
    std::string name(entry.name);
    if (!name.starts_with('/')) {
        name.insert(name.begin(), '/');
    }
    return corruptError("its part " + name + " " + std::string(what));
}

}  // namespace quorvane::host
