/*
 * Keeps, for each slide of a deck, the picture texts among its included texts with their indices,
 * and turns that list into bytes and back. addSlide is called once per slide in deck order. encode
 * writes a magic line, then little-endian counts and numbers and length-prefixed strings. decode
 * reads them back through Fields, a cursor that refuses any read past the end, and accepts only
 * bytes that end exactly where the last field ends. putBackPictureTexts later inserts one slide's
 * kept texts into that slide as read without pictures.
 */
#include "host/model/deck_picture_memo.h"

#include <limits>
#include <span>

#include "host/model/little_endian.h"

namespace quorvane::host {
namespace {

constexpr std::string_view kMagic = "QVDECKPICT1\n";

void putU32(std::string& out, std::uint32_t value) {
    // Least significant byte first, matching loadU32 on the way back: 0x0102 is written as 02 01
    // 00 00.
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void putText(std::string& out, const std::string& text) {
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// Reads the memo's fields in turn; every read checks that its bytes are there.
class Fields {
  public:
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> u32() {
        if (!fitsIn(bytes_.size(), at_, 4)) {
            return std::nullopt;
        }
        const std::uint32_t value = loadU32(std::as_bytes(std::span(bytes_)), at_);
        at_ += 4;
        return value;
    }
    // A count of things each taking at least `least` bytes: never more than the bytes left hold.
    std::optional<std::uint32_t> count(std::size_t least) {
        const std::optional<std::uint32_t> value = u32();
        // Dividing the bytes left by the least size stops a damaged count from driving a huge loop
        // or allocation: with 10 bytes left and least 4, any count above 2 fails.
        if (!value || *value > (bytes_.size() - at_) / least) {
            return std::nullopt;
        }
        return value;
    }
    std::optional<std::string> text() {
        // At least one byte per character, so the substr below always gets the whole string.
        const std::optional<std::uint32_t> size = count(1);
        if (!size) {
            return std::nullopt;
        }
        std::string value(bytes_.substr(at_, *size));
        at_ += *size;
        return value;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Each placed text holds at least five 32-bit fields: its place, shape, member count and two
// string lengths, as with an empty group path and empty strings.
constexpr std::size_t kLeastPlacedBytes = 4 * 5;

std::optional<DeckPictureMemo::Placed> decodePlaced(Fields& fields) {
    DeckPictureMemo::Placed placed;
    const std::optional<std::uint32_t> at = fields.u32();
    const std::optional<std::uint32_t> shape = fields.u32();
    const std::optional<std::uint32_t> members = fields.count(4);
    // The shape and members are kept as int, so values above that range are refused.
    if (!at || !shape || !members ||
        *shape > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    placed.at = *at;
    placed.text.kind = IncludedKind::Picture;
    placed.text.shape = static_cast<int>(*shape);
    for (std::uint32_t i = 0; i < *members; ++i) {
        const std::optional<std::uint32_t> member = fields.u32();
        if (!member || *member > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        placed.text.groupPath.push_back(static_cast<int>(*member));
    }
    std::optional<std::string> text = fields.text();
    std::optional<std::string> source = fields.text();
    if (!text || !source) {
        return std::nullopt;
    }
    placed.text.text = std::move(*text);
    placed.text.source = std::move(*source);
    return placed;
}

}  // namespace

void DeckPictureMemo::addSlide(const Slide& slide) {
    // A slide without pictures still gets an empty list, which keeps slide indices aligned with
    // the deck.
    std::vector<Placed>& kept = slides_.emplace_back();
    for (std::size_t i = 0; i < slide.included.size(); ++i) {
        if (slide.included[i].kind == IncludedKind::Picture) {
            // Indices are taken in increasing order, the order putBackPictureTexts relies on.
            kept.push_back({static_cast<std::uint32_t>(i), slide.included[i]});
        }
    }
}

std::string DeckPictureMemo::encode() const {
    std::string out(kMagic);
    putU32(out, static_cast<std::uint32_t>(slides_.size()));
    for (const std::vector<Placed>& slide : slides_) {
        putU32(out, static_cast<std::uint32_t>(slide.size()));
        for (const Placed& placed : slide) {
            putU32(out, placed.at);
            putU32(out, static_cast<std::uint32_t>(placed.text.shape));
            putU32(out, static_cast<std::uint32_t>(placed.text.groupPath.size()));
            for (const int member : placed.text.groupPath) {
                putU32(out, static_cast<std::uint32_t>(member));
            }
            putText(out, placed.text.text);
            putText(out, placed.text.source);
        }
    }
    return out;
}

std::optional<DeckPictureMemo> DeckPictureMemo::decode(std::string_view bytes) {
    if (!bytes.starts_with(kMagic)) {
        return std::nullopt;
    }
    Fields fields(bytes.substr(kMagic.size()));
    const std::optional<std::uint32_t> slides = fields.count(4);
    if (!slides) {
        return std::nullopt;
    }
    DeckPictureMemo memo;
    for (std::uint32_t s = 0; s < *slides; ++s) {
        const std::optional<std::uint32_t> count = fields.count(kLeastPlacedBytes);
        if (!count) {
            return std::nullopt;
        }
        std::vector<Placed>& slide = memo.slides_.emplace_back();
        for (std::uint32_t i = 0; i < *count; ++i) {
            std::optional<Placed> placed = decodePlaced(fields);
            if (!placed) {
                return std::nullopt;
            }
            slide.push_back(std::move(*placed));
        }
    }
    // Trailing bytes mean these are not one whole memo.
    if (!fields.atEnd()) {
        return std::nullopt;
    }
    return memo;
}

bool putBackPictureTexts(const std::vector<DeckPictureMemo::Placed>& kept, Slide& slide) {
    // Kept in increasing places: each lands where it stood once those before it are back.
    std::size_t size = slide.included.size();
    // Every place is checked before any insertion, and each text counted in grows the list by one:
    // with 3 texts and places 1 and 4, 1 fits among 3, then 4 fits among 4.
    for (const DeckPictureMemo::Placed& placed : kept) {
        if (placed.at > size) {
            return false;
        }
        ++size;
    }
    for (const DeckPictureMemo::Placed& placed : kept) {
        // The example inserts at 1, then at 4 of the five texts now present.
        slide.included.insert(slide.included.begin() + static_cast<std::ptrdiff_t>(placed.at),
                              placed.text);
    }
    return true;
}

}  // namespace quorvane::host
