/*
 * Looks up one property in an FOPT table by walking its fixed entries in order. Complex data is
 * packed after the entries in entry order, so each blob's offset is the running sum of the sizes
 * of earlier complex entries.
 */
#include "host/ppt/ppt_shape_properties.h"

#include "host/model/little_endian.h"

namespace quorvane::host {
namespace {

constexpr std::size_t kEntryBytes = 6;
constexpr std::uint16_t kComplexBit = 0x8000;
// Only the low 14 bits are compared with the wanted id; bit 15 marks complex data.
constexpr std::uint16_t kIdMask = 0x3FFF;

}  // namespace

std::optional<PptProperty> findPptProperty(const PptRecord& table, std::uint16_t id) {
    const std::span<const std::byte> body = table.body;
    // Complex data starts right after the entries, for example at byte 18 for 3 entries.
    std::uint64_t complexAt = std::uint64_t{table.instance} * kEntryBytes;
    for (std::size_t i = 0; i < table.instance; ++i) {
        const std::size_t at = i * kEntryBytes;
        if (!fitsIn(body.size(), at, kEntryBytes)) {
            return std::nullopt;
        }
        const std::uint16_t entry = loadU16(body, at);
        PptProperty property{loadU32(body, at + 2), {}};
        if ((entry & kComplexBit) != 0) {
            if (!fitsIn(body.size(), complexAt, property.value)) {
                return std::nullopt;
            }
            property.data =
                body.subspan(static_cast<std::size_t>(complexAt), std::size_t{property.value});
            // The offset advances for entries that do not match as well, because later blobs
            // follow this one.
            complexAt += property.value;
        }
        if ((entry & kIdMask) == id) {
            return property;
        }
    }
    return std::nullopt;
}

}  // namespace quorvane::host
