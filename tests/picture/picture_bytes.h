#pragma once
// Pictures' headers written byte by byte, for the header checks and the decoders' hostile cases.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quorvane::testing {

class PictureBytes {
  public:
    PictureBytes& text(std::string_view s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    PictureBytes& raw(std::initializer_list<std::uint8_t> b) {
        bytes_.insert(bytes_.end(), b);
        return *this;
    }
    PictureBytes& be16(std::uint32_t v) { return raw({byte(v >> 8), byte(v)}); }
    PictureBytes& be32(std::uint32_t v) { return be16(v >> 16).be16(v & 0xFFFF); }
    PictureBytes& le16(std::uint32_t v) { return raw({byte(v), byte(v >> 8)}); }
    PictureBytes& le32(std::uint32_t v) { return le16(v & 0xFFFF).le16(v >> 16); }
    PictureBytes& zeros(std::size_t n) {
        bytes_.insert(bytes_.end(), n, 0);
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    static std::uint8_t byte(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
    std::vector<std::uint8_t> bytes_;
};

// A PNG signature and IHDR chunk (its CRC not filled in: the header check does not need it).
inline std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
    return PictureBytes()
        .text("\x89PNG\r\n\x1a\n")
        .be32(13)
        .text("IHDR")
        .be32(width)
        .be32(height)
        .raw({8, 2, 0, 0, 0})
        .be32(0)
        .bytes();
}

// A GIF with `frames` frames of width x height, each with one empty data block.
inline std::vector<std::uint8_t> gif(std::uint32_t width, std::uint32_t height, int frames) {
    PictureBytes b;
    b.text("GIF89a").le16(width).le16(height).raw({0, 0, 0});
    for (int i = 0; i < frames; ++i) {
        b.raw({0x21, 0xF9, 4, 0, 10, 0, 0, 0});  // graphic control extension
        b.raw({0x2C}).le16(0).le16(0).le16(width).le16(height).raw({0, 2, 1, 0x44, 0});
    }
    b.raw({0x3B});
    return b.bytes();
}

}  // namespace quorvane::testing
