#pragma once
// What the pictures of a whole deck gave, slide by slide, kept so that a later run over the
// unchanged file need neither walk its slides for pictures again nor look each picture up:
// reading the pictures of a deck already read costs one lookup instead of a walk, a
// relationships part and a cache entry per picture.
//
// A slide's picture texts are kept with the places they took in its list of included texts:
// the same file read with the same kinds gives the same list before them, so putting them back
// at those places gives the list a full reading gives.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/included_text.h"
#include "host/model/presentation.h"

namespace quorvane::host {

class DeckPictureMemo {
  public:
    struct Placed {
        std::uint32_t at = 0;  // its index in the slide's included texts
        IncludedText text{};
        bool operator==(const Placed&) const = default;
    };

    // Keeps the picture texts the slide holds, as the next slide of the deck.
    void addSlide(const Slide& slide);
    std::size_t slideCount() const { return slides_.size(); }
    const std::vector<Placed>& slide(std::size_t index) const { return slides_[index]; }

    std::string encode() const;
    // Nothing when the bytes are not a whole memo: a damaged one is read as none.
    static std::optional<DeckPictureMemo> decode(std::string_view bytes);

    bool operator==(const DeckPictureMemo&) const = default;

  private:
    std::vector<std::vector<Placed>> slides_;
};

// Puts a slide's kept picture texts back at their places; false, with the slide unchanged,
// when a place lies beyond its texts (the memo is not of this reading).
bool putBackPictureTexts(const std::vector<DeckPictureMemo::Placed>& kept, Slide& slide);

}  // namespace quorvane::host
