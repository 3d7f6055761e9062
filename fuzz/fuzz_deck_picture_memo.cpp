// Any bytes as a deck's remembered picture texts, as the cache across runs hands them back: a
// memo decodes only when it is whole, encodes to the same bytes, and goes back onto a slide
// without reading past its texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/model/deck_picture_memo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto memo = quorvane::host::DeckPictureMemo::decode(bytes);
    if (!memo) {
        return 0;
    }
    if (memo->encode() != bytes) {
        std::abort();
    }
    for (std::size_t index = 0; index < memo->slideCount(); ++index) {
        quorvane::host::Slide slide;
        slide.included.resize(index % 3);
        const std::size_t before = slide.included.size();
        if (!quorvane::host::putBackPictureTexts(memo->slide(index), slide) &&
            slide.included.size() != before) {
            std::abort();
        }
    }
    return 0;
}
