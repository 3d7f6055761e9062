/*
 * Checks and decodes the fixed header at the start of a compound file. parseCfbHeader rejects a
 * file or span shorter than the header, a missing signature or byte order mark, any sector shift
 * but 9 or 12, any mini sector shift but 6 and any mini stream cutoff but 4096. It then copies the
 * table locations and the header's 109 DIFAT entries from their fixed offsets.
 */
#include "host/cfb/cfb_header.h"

#include <algorithm>

#include "host/cfb/cfb_failure.h"
#include "host/model/little_endian.h"

namespace quorvane::host {
namespace {

constexpr std::array<unsigned char, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kRequiredMiniStreamCutoff = 4096;

}  // namespace

bool hasCompoundFileSignature(std::span<const std::byte> bytes) {
    // Fewer bytes than the signature can never match, and std::equal would otherwise read past the
    // span.
    if (bytes.size() < kSignature.size()) {
        return false;
    }
    return std::equal(kSignature.begin(), kSignature.end(), bytes.begin(),
                      [](unsigned char want, std::byte have) {
                          return std::to_integer<unsigned char>(have) == want;
                      });
}

CfbHeader parseCfbHeader(std::span<const std::byte> head, std::uint64_t fileSize) {
    // Both the bytes passed in and the whole file must cover the 512-byte header.
    if (head.size() < kCfbHeaderBytes || fileSize < kCfbHeaderBytes) {
        failCorrupt("the compound file header is cut short");
    }
    if (!hasCompoundFileSignature(head)) {
        failCorrupt("the compound file signature is missing");
    }
    if (loadU16(head, 28) != 0xFFFE) {
        failCorrupt("the compound file header has an unknown byte order");
    }

    CfbHeader header;
    header.majorVersion = loadU16(head, 26);
    const std::uint16_t sectorShift = loadU16(head, 30);
    const std::uint16_t miniSectorShift = loadU16(head, 32);
    if (sectorShift != 9 && sectorShift != 12) {
        failCorrupt("the compound file has an unsupported sector size");
    }
    if (miniSectorShift != 6) {
        failCorrupt("the compound file has an unsupported mini sector size");
    }
    // Shift 9 gives 512-byte sectors and 12 gives 4096; shift 6 gives 64-byte mini sectors.
    header.sectorSize = 1u << sectorShift;
    header.miniSectorSize = 1u << miniSectorShift;
    // A file with large sectors keeps the rest of its first sector as header padding.
    if (fileSize < header.sectorSize) {
        failCorrupt("the compound file header is cut short");
    }

    header.fatSectorCount = loadU32(head, 44);
    header.firstDirectorySector = loadU32(head, 48);
    header.miniStreamCutoff = loadU32(head, 56);
    header.firstMiniFatSector = loadU32(head, 60);
    header.miniFatSectorCount = loadU32(head, 64);
    header.firstDifatSector = loadU32(head, 68);
    header.difatSectorCount = loadU32(head, 72);
    // Entry i sits at byte 76 + 4i, so the 109 entries end at byte 512, the header's end.
    for (std::size_t i = 0; i < kCfbHeaderDifatEntries; ++i) {
        header.headerDifat[i] = loadU32(head, 76 + 4 * i);
    }
    // Any other value fails, so code that splits streams by this cutoff can rely on it being 4096.
    if (header.miniStreamCutoff != kRequiredMiniStreamCutoff) {
        failCorrupt("the compound file has an unsupported mini stream cutoff");
    }
    return header;
}

}  // namespace quorvane::host
