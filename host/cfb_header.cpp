#include "host/cfb_header.h"

#include <algorithm>

#include "host/cfb_failure.h"
#include "host/cfb_little_endian.h"

namespace quorvane::host {
namespace {

constexpr std::array<unsigned char, 8> kSignature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderBytes = 512;
constexpr std::uint32_t kRequiredMiniStreamCutoff = 4096;

}  // namespace

bool hasCompoundFileSignature(std::span<const std::byte> bytes) {
    if (bytes.size() < kSignature.size()) {
        return false;
    }
    return std::equal(kSignature.begin(), kSignature.end(), bytes.begin(),
                      [](unsigned char want, std::byte have) {
                          return std::to_integer<unsigned char>(have) == want;
                      });
}

CfbHeader parseCfbHeader(std::span<const std::byte> file) {
    if (file.size() < kHeaderBytes) {
        failCorrupt("the compound file header is cut short");
    }
    if (!hasCompoundFileSignature(file)) {
        failCorrupt("the compound file signature is missing");
    }
    if (loadU16(file, 28) != 0xFFFE) {
        failCorrupt("the compound file header has an unknown byte order");
    }

    CfbHeader header;
    header.majorVersion = loadU16(file, 26);
    const std::uint16_t sectorShift = loadU16(file, 30);
    const std::uint16_t miniSectorShift = loadU16(file, 32);
    if (sectorShift != 9 && sectorShift != 12) {
        failCorrupt("the compound file has an unsupported sector size");
    }
    if (miniSectorShift != 6) {
        failCorrupt("the compound file has an unsupported mini sector size");
    }
    header.sectorSize = 1u << sectorShift;
    header.miniSectorSize = 1u << miniSectorShift;
    // A file with large sectors keeps the rest of its first sector as header padding.
    if (file.size() < header.sectorSize) {
        failCorrupt("the compound file header is cut short");
    }

    header.fatSectorCount = loadU32(file, 44);
    header.firstDirectorySector = loadU32(file, 48);
    header.miniStreamCutoff = loadU32(file, 56);
    header.firstMiniFatSector = loadU32(file, 60);
    header.miniFatSectorCount = loadU32(file, 64);
    header.firstDifatSector = loadU32(file, 68);
    header.difatSectorCount = loadU32(file, 72);
    for (std::size_t i = 0; i < kCfbHeaderDifatEntries; ++i) {
        header.headerDifat[i] = loadU32(file, 76 + 4 * i);
    }
    if (header.miniStreamCutoff != kRequiredMiniStreamCutoff) {
        failCorrupt("the compound file has an unsupported mini stream cutoff");
    }
    return header;
}

}  // namespace quorvane::host
