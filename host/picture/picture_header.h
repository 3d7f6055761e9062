#pragma once
// A picture's header, read before anything is decoded: its format, the pixels it declares and,
// for a GIF, where its first frame ends. A picture declaring more pixels than the budget is
// refused here, without decoding a byte of it; a tiny one is left out; only the first frame of
// an animation or page of a multi-page file is ever decoded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quorvane::picture {

enum class PictureFormat : std::uint8_t { Unknown, Png, Jpeg, Gif, Bmp, Tiff, WebP };

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Frames of a GIF, pages of a TIFF (counted up to a bound); 1 for the others.
    std::uint32_t frames = 1;
    // GIF: the bytes up to the end of the first frame's data; the decoder reads only those.
    std::size_t firstFrameEnd = 0;
};

struct HeaderCheck {
    enum class Verdict : std::uint8_t { Decode, TooSmall, Refused };
    Verdict verdict = Verdict::Refused;
    PictureHeader header{};
    std::string problem{};  // for the user, when refused
};

struct HeaderBudget {
    std::uint64_t maxPixels = 40'000'000;
    std::uint32_t minSide = 64;
};

// Reads only the header (and a GIF's block structure); never throws.
HeaderCheck checkPictureHeader(std::span<const std::uint8_t> bytes, const HeaderBudget& budget);

}  // namespace quorvane::picture
