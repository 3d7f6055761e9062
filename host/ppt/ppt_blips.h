#pragma once
// The picture store of a binary deck, as its records keep pictures: where an entry keeps its
// picture, how many id bytes open a picture record, the metafile a metafile record holds, and
// the inflating that compressed pictures and object storages share.
// Both the picture reading and the embedded objects' previews take their pictures from here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/model/read_limits.h"
#include "host/ppt/ppt_record.h"

namespace quorvane::host {

// A picture store entry: a fixed part, the entry's name, then the picture itself unless the
// picture lies in the "Pictures" stream at the offset the entry gives.
inline constexpr std::size_t kPptStoreEntryFixedBytes = 36;
inline constexpr std::size_t kPptStoreEntryDigestAt = 2;
inline constexpr std::size_t kPptStoreEntryDigestBytes = 16;
inline constexpr std::size_t kPptStoreEntrySizeAt = 20;
inline constexpr std::size_t kPptStoreEntryOffsetAt = 28;
inline constexpr std::size_t kPptStoreEntryNameLengthAt = 33;

// `packed` inflated to exactly `size` bytes, as a zlib stream or bare deflate data, as the deck
// keeps compressed pictures and object storages; nothing when it is neither, or when `size`
// breaks the part and inflation caps.
std::optional<std::vector<std::byte>> pptInflateExactly(std::span<const std::byte> packed,
                                                        std::uint64_t size,
                                                        const ReadLimits& limits);

// The bytes of the id (or two ids, where the record's instance is the odd one of its pair) that
// open a picture record.
std::size_t pptBlipIdBytes(const PptRecord& blip);

// The metafile an EMF or WMF picture record holds, as stored or inflated to the size its header
// gives; nothing for any other record, for one whose header or data do not hold up, or when the
// metafile would break the part and inflation caps.
std::optional<std::vector<std::byte>> pptMetafileOf(const PptRecord& blip,
                                                    const ReadLimits& limits);

}  // namespace quorvane::host
