#pragma once
// What recognises a picture's text: one Recogniser per worker thread, made by the engine's
// factory the first time that thread reads a picture and used by that thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "host/model/picture_texts.h"
#include "host/picture/picture_header.h"

namespace quorvane::picture {

class Recogniser {
  public:
    virtual ~Recogniser() = default;
    // Decodes a picture whose header passed the check and recognises its text, as the
    // recogniser gives it (LF line ends, not cleaned). A picture that cannot be decoded is
    // Refused with the reason. Never throws for what the bytes hold.
    virtual host::PictureReading recognise(std::span<const std::uint8_t> bytes,
                                           const PictureHeader& header) = 0;
};

struct RecognitionEngine {
    // The recogniser's version, part of every cache key.
    std::string version;
    // Makes one recogniser; throws std::runtime_error when it cannot start (its data missing).
    std::function<std::unique_ptr<Recogniser>()> create;
};

}  // namespace quorvane::picture
