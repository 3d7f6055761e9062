#pragma once
// One entry of an open zip package as its central directory describes it: what the entry
// readers start from. Local headers are never trusted for sizes or checksums; the readers use
// them only to find where the packed bytes begin.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_failures.h"
#include "host/zip/zip_end_record.h"

namespace quorvane::host {

struct ZipEntry {
    // Where the package's bytes are read from, and how many there are.
    const ReadAt* file = nullptr;
    std::uint64_t fileSize = 0;
    std::uint64_t localHeader = 0;
    std::string_view name{};
    std::uint16_t method = 0;
    // What the directory declares: the inflated size, the packed size and the inflated
    // bytes' CRC-32.
    std::uint64_t size = 0;
    std::uint64_t packed = 0;
    std::uint32_t crc = 0;
};

// Zip methods the readers know: those office applications write.
inline constexpr std::uint16_t kZipStored = 0;
inline constexpr std::uint16_t kZipDeflated = 8;

// Where the entry's packed bytes begin: after its local header, whose name and extra field
// may differ in length from the directory's.
std::uint64_t packedBytesOffset(const ZipEntry& entry);

// Reads the entry's local header and its packed bytes into `buffer`, in one read unless the
// local header's name and extra field are much longer than the directory's; returns where in
// `buffer` the packed bytes begin. Refuses a file that ends first.
std::size_t readLocalHeaderAndPackedBytes(const ZipEntry& entry,
                                          std::vector<unsigned char>& buffer);

// Reads `into.size()` packed bytes of the entry from its start; refuses a file that ends first.
void readPackedBytes(const ZipEntry& entry, std::uint64_t start, std::span<std::byte> into);

// A damaged entry, named as the user would look for it.
inline ReadError corruptEntryError(const ZipEntry& entry, std::string_view what) {
    std::string name(entry.name);
    if (!name.starts_with('/')) {
        name.insert(name.begin(), '/');
    }
    return corruptError("its part " + name + " " + std::string(what));
}

}  // namespace quorvane::host
