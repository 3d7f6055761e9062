/*
 * Decodes the compound file directory, an array of 128-byte entries whose first is the root.
 * parseCfbDirectory checks that root and gathers its children, while parseCfbStorage does the same
 * for a storage entry already found. Both walk the children's binary tree through readChildren,
 * which keeps only stream and storage entries. find then looks a child up by a case-insensitive
 * ASCII name.
 */
#include "host/cfb/cfb_directory.h"

#include "host/cfb/cfb_failure.h"
#include "host/cfb/cfb_header.h"
#include "host/model/little_endian.h"

namespace quorvane::host {
namespace {

constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kNameBytes = 64;

struct RawEntry {
    CfbEntry entry;
    std::uint32_t left = kCfbNoEntry;
    std::uint32_t right = kCfbNoEntry;
    std::uint32_t child = kCfbNoEntry;
};

RawEntry decodeEntry(std::span<const std::byte> bytes, std::uint16_t majorVersion) {
    RawEntry raw;
    // The name length counts bytes including the terminating NUL.
    const std::uint16_t nameLength = loadU16(bytes, 64);
    // Example: nameLength 10 is five UTF-16 units including the NUL, so four characters are read.
    // A length below 2 or above 64 gives an empty name rather than a read past the 64-byte name
    // field.
    const std::size_t units = nameLength >= 2 && nameLength <= kNameBytes ? nameLength / 2 - 1 : 0;
    raw.entry.name.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        raw.entry.name.push_back(static_cast<char16_t>(loadU16(bytes, 2 * i)));
    }
    // Any byte value is stored as is; readChildren keeps only entries whose type is Stream or
    // Storage.
    raw.entry.type = static_cast<CfbEntryType>(std::to_integer<std::uint8_t>(bytes[66]));
    raw.left = loadU32(bytes, 68);
    raw.right = loadU32(bytes, 72);
    raw.child = loadU32(bytes, 76);
    raw.entry.childTree = raw.child;
    raw.entry.startSector = loadU32(bytes, 116);
    raw.entry.size = loadU64(bytes, 120);
    // Version 3 files may leave garbage in the high half of the size.
    if (majorVersion == 3) {
        raw.entry.size &= 0xFFFFFFFFu;
    }
    return raw;
}

char16_t asciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

const CfbEntry* CfbDirectory::find(std::string_view asciiName) const {
    for (const CfbEntry& child : children) {
        // Names compare by length first, then unit by unit with only a to z folded, so non-ASCII
        // units must match exactly.
        if (child.name.size() != asciiName.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < asciiName.size() && same; ++i) {
            // Going through unsigned char turns bytes above 0x7F into 0x80 to 0xFF instead of
            // sign-extended values.
            same = asciiUpper(child.name[i]) ==
                   asciiUpper(static_cast<char16_t>(static_cast<unsigned char>(asciiName[i])));
        }
        if (same) {
            return &child;
        }
    }
    return nullptr;
}

namespace {

// The entries of one tree of children. The root entry is never anybody's child.
std::vector<CfbEntry> readChildren(std::span<const std::byte> directoryBytes,
                                   std::uint16_t majorVersion, std::uint32_t firstChild) {
    const std::size_t entryCount = directoryBytes.size() / kEntryBytes;
    auto entryAt = [&](std::size_t index) {
        return decodeEntry(directoryBytes.subspan(index * kEntryBytes, kEntryBytes), majorVersion);
    };
    // The children form a binary tree through the left and right links. Walk it with an
    // explicit stack; every entry may be met once, so a looping tree fails instead of hanging.
    std::vector<CfbEntry> children;
    std::vector<bool> seen(entryCount, false);
    // Marking entry 0 as seen makes any link back to the root fail as a loop.
    seen[0] = true;
    std::vector<std::uint32_t> pending{firstChild};
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        if (index == kCfbNoEntry) {
            continue;
        }
        if (index >= entryCount) {
            failCorrupt("a directory entry points outside the directory");
        }
        if (seen[index]) {
            failCorrupt("the compound file directory loops");
        }
        seen[index] = true;
        RawEntry raw = entryAt(index);
        // Pushing right before left visits each node, then its left subtree, then its right one,
        // so children come out in that pre-order rather than sorted.
        pending.push_back(raw.right);
        pending.push_back(raw.left);
        // Unused or unknown entries still have their links followed but are not returned.
        if (raw.entry.type == CfbEntryType::Stream || raw.entry.type == CfbEntryType::Storage) {
            children.push_back(std::move(raw.entry));
        }
    }
    return children;
}

}  // namespace

CfbDirectory parseCfbDirectory(std::span<const std::byte> directoryBytes,
                               std::uint16_t majorVersion) {
    if (directoryBytes.size() < kEntryBytes) {
        failCorrupt("the compound file directory is empty");
    }
    const RawEntry root = decodeEntry(directoryBytes.first(kEntryBytes), majorVersion);
    if (root.entry.type != CfbEntryType::Root) {
        failCorrupt("the compound file directory has no root entry");
    }
    CfbDirectory directory;
    directory.root = root.entry;
    directory.children = readChildren(directoryBytes, majorVersion, root.child);
    return directory;
}

CfbDirectory parseCfbStorage(std::span<const std::byte> directoryBytes, std::uint16_t majorVersion,
                             const CfbEntry& storage) {
    CfbDirectory directory;
    directory.root = storage;
    // Uses childTree, which decodeEntry copied from the child link, so a storage's children are
    // read by the same walk as the root's.
    directory.children = readChildren(directoryBytes, majorVersion, storage.childTree);
    return directory;
}

}  // namespace quorvane::host
