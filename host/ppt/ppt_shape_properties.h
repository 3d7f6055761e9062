#pragma once
// A shape's property table (its OfficeArt FOPT records): fixed six-byte entries, the instance
// counting them, followed by the data of the complex ones in entry order.

#include <cstdint>
#include <optional>
#include <span>

#include "host/ppt/ppt_record.h"

namespace quorvane::host {

// The text of legacy WordArt, kept as a complex property: UTF-16, NUL-terminated.
inline constexpr std::uint16_t kPptPropertyWordArtText = 0x00C0;
// The picture a picture frame or an object's preview shows: an index into the deck's picture
// store, from 1.
inline constexpr std::uint16_t kPptPropertyPicture = 0x0104;

struct PptProperty {
    std::uint32_t value = 0;            // a complex property: the size of its data
    std::span<const std::byte> data{};  // a complex property's data
};

// The first entry of property `id` in `table`; nothing when there is none, or when the data of
// a complex one (or of one before it) runs past the record.
std::optional<PptProperty> findPptProperty(const PptRecord& table, std::uint16_t id);

}  // namespace quorvane::host
