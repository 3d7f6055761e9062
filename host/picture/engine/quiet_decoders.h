#pragma once
// PNG and JPEG pictures decoded with libpng and libjpeg directly, into the Leptonica pictures
// Leptonica's own readers make. Leptonica leaves the libraries' default handlers in place,
// which print warnings and errors on the error stream ("libpng warning: iCCP: known incorrect
// sRGB profile" comes with many a screenshot, "Premature end of JPEG file" with a cut-off
// photo): a run over a folder of decks would show them among its own messages. Here both
// libraries report to us alone.

#include <cstdint>
#include <span>

struct Pix;

namespace quorvane::picture {

// 8-bit grey for a grey picture without transparency, else 32-bit RGB (with its alpha as the
// fourth sample when it has one); null when the picture cannot be decoded whole.
Pix* decodePngQuietly(std::span<const std::uint8_t> bytes);

// Reduced by `reduction` (1, 2, 4 or 8) while decoding: 8-bit grey or 32-bit RGB (CMYK turned
// into RGB). A picture whose data ends early or is damaged past its header is decoded as far
// as it goes, and `warnings` counts what the decoder found; null when it cannot be decoded.
Pix* decodeJpegQuietly(std::span<const std::uint8_t> bytes, int reduction, int& warnings);

}  // namespace quorvane::picture
