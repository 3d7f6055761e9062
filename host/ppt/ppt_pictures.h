#pragma once
// The text the pictures of a binary PowerPoint deck show, for the wider reading of pictures.
// The drawing group's picture store lists the deck's pictures; each entry holds its picture or
// names where it lies in the "Pictures" stream. A shape names a picture of the store by its
// index (from 1), as the picture it shows or as its picture fill.
//
// A metafile (EMF, WMF) keeps its text as text: its text records are read as drawn, never
// recognised. Any other picture (PNG, JPEG, TIFF, and a bitmap kept without its file header)
// goes to the run's recognition (ReadLimits::pictures), which must be set.
//
// Bounds: an entry's offset and size are checked against the stream, and a picture is held
// only within ReadLimits::maxPartBytes, packed and unpacked, and within the inflate ratio.
// What cannot be read gives no text and leaves the rest of the deck read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/cfb/byte_source.h"
#include "host/model/read_limits.h"
#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_record.h"

namespace quorvane::host {

class PptPictures {
  public:
    // `document` is the document container; it must outlive this object, as must the others.
    // `pictures` is the deck's "Pictures" stream, or nullptr when it has none.
    PptPictures(const PptRecord& document, const ByteSource* pictures, const ReadLimits& limits,
                PptReadBudget& budget);

    // The text picture `index` of the store shows, lines joined by CR; empty for none. Each
    // picture is read once per deck.
    std::string textOf(std::uint32_t index);

  private:
    std::string readText(std::uint32_t index);
    // The recognised text of a raster picture, remembered for `place` when it has one.
    std::string remembered(std::span<const std::uint8_t> bytes, const std::string& place);
    std::vector<std::byte> blipOf(std::uint32_t index);
    // Where picture `index` lies, for remembering its text across runs (PictureTexts): the
    // picture stream's place with the store entry's offset, size and digest. Empty when the
    // deck has no place, or the picture lies in the store entry itself.
    std::string placeOf(std::uint32_t index);

    const ByteSource* pictures_;
    const ReadLimits& limits_;
    PptReadBudget& budget_;
    std::vector<PptRecord> entries_;
    std::unordered_map<std::uint32_t, std::string> read_;
    std::optional<std::string> streamPlace_;
};

}  // namespace quorvane::host
