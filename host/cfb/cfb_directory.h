#pragma once
// The directory of a compound file: the root entry and the streams and storages directly
// below it, found by walking the root's red-black tree of children. A storage's own children
// are found the same way, on demand, from the directory bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::host {

enum class CfbEntryType : std::uint8_t {
    Unused = 0,
    Storage = 1,
    Stream = 2,
    Root = 5,
};

struct CfbEntry {
    std::u16string name;
    CfbEntryType type = CfbEntryType::Unused;
    std::uint32_t startSector = 0;
    std::uint64_t size = 0;
    // The root of a storage's tree of children (0xFFFFFFFF when it has none).
    std::uint32_t childTree = 0xFFFFFFFF;
};

struct CfbDirectory {
    CfbEntry root;                   // the root entry, or the storage these children are in
    std::vector<CfbEntry> children;  // its streams and storages

    // The child with this name, compared without regard to ASCII case; nullptr when absent.
    const CfbEntry* find(std::string_view asciiName) const;
};

// Decodes the directory from its sector bytes (concatenated in chain order). `majorVersion`
// decides whether a stream size has 32 or 64 meaningful bits.
CfbDirectory parseCfbDirectory(std::span<const std::byte> directoryBytes,
                               std::uint16_t majorVersion);

// The children of `storage` (an entry of the same directory). Each tree is walked on its own,
// so a damaged storage that nobody asks for never fails the file.
CfbDirectory parseCfbStorage(std::span<const std::byte> directoryBytes, std::uint16_t majorVersion,
                             const CfbEntry& storage);

}  // namespace quorvane::host
