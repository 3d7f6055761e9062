#include "host/metafile/metafile_texts.h"

#include <cstddef>
#include <span>

#include "host/metafile/metafile_records.h"
#include "host/model/little_endian.h"
#include "host/model/read_failures.h"

namespace quorvane::host {
namespace {

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderBytes = 22;

std::span<const std::byte> asBytes(std::string_view bytes) {
    return std::as_bytes(std::span(bytes.data(), bytes.size()));
}

bool isWmfHeader(std::span<const std::byte> bytes) {
    if (bytes.size() < 18) {
        return false;
    }
    const std::uint16_t type = loadU16(bytes, 0);
    const std::uint16_t version = loadU16(bytes, 4);
    return (type == 1 || type == 2) && loadU16(bytes, 2) == 9 &&
           (version == 0x0100 || version == 0x0300);
}

}  // namespace

MetafileKind detectMetafile(std::string_view text) {
    const std::span<const std::byte> bytes = asBytes(text);
    if (bytes.size() >= 44 && loadU32(bytes, 0) == kEmrHeader &&
        loadU32(bytes, 40) == kEmfSignature) {
        return MetafileKind::Emf;
    }
    if (bytes.size() >= 4 && loadU32(bytes, 0) == kPlaceableKey &&
        isWmfHeader(bytes.subspan(std::min(bytes.size(), kPlaceableHeaderBytes)))) {
        return MetafileKind::PlaceableWmf;
    }
    return isWmfHeader(bytes) ? MetafileKind::Wmf : MetafileKind::None;
}

std::vector<std::string> readMetafileTexts(std::string_view text, const ReadLimits& limits) {
    const std::span<const std::byte> bytes = asBytes(text);
    const MetafilePieceCheck check = [&limits](const MetafileLines& lines) {
        if (lines.bytes() > limits.maxTextBytes) {
            throw tooLargeError("a picture draws more than " + std::to_string(limits.maxTextBytes) +
                                " bytes of text");
        }
    };
    switch (detectMetafile(text)) {
        case MetafileKind::Emf:
            return readEmfTexts(bytes, check);
        case MetafileKind::Wmf:
            return readWmfTexts(bytes, check);
        case MetafileKind::PlaceableWmf:
            return readWmfTexts(bytes.subspan(kPlaceableHeaderBytes), check);
        case MetafileKind::None:
            break;
    }
    return {};
}

}  // namespace quorvane::host
