#pragma once
// Decoding a checked picture (PNG and JPEG with libpng and libjpeg, the others with Leptonica)
// into what the recogniser reads best: 8-bit grey, transparency laid on white, within the
// scaling budget. Only the first frame of an animation and the first page of a multi-page file
// are decoded; a large JPEG is reduced while it is decoded, so that its full size is never
// held.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "host/picture/picture_header.h"
#include "host/picture/recognition_settings.h"

struct Pix;

namespace quorvane::picture {

struct PixDeleter {
    void operator()(Pix* pix) const;
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

struct DecodedPicture {
    PixPtr pix;             // null when the picture could not be decoded
    std::string problem{};  // why not, or what is missing of a picture decoded in part
};

DecodedPicture decodeForRecognition(std::span<const std::uint8_t> bytes,
                                    const PictureHeader& header,
                                    const RecognitionSettings& settings);

}  // namespace quorvane::picture
