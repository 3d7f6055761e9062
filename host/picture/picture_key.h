#pragma once
// The key of a picture's text: a SHA-256 of the picture's bytes together with the engine's
// version and the settings, so the same bytes read by another engine or under other settings
// are another picture.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nettle/sha2.h>

namespace quorvane::picture {

using PictureKey = std::array<std::uint8_t, 32>;

PictureKey pictureKey(std::span<const std::uint8_t> bytes, std::string_view engineVersion,
                      std::string_view settingsKey);

// pictureKey for one engine's version and settings, which are hashed once: a run looks up
// every picture it meets, and most of what a short key hashes is those two.
class PictureKeyer {
  public:
    PictureKeyer(std::string_view engineVersion, std::string_view settingsKey);
    PictureKey of(std::span<const std::uint8_t> bytes) const;

  private:
    sha256_ctx afterSettings_;
};

// A SHA-256 of any bytes, for the cache's checksums.
PictureKey sha256(std::span<const std::uint8_t> bytes);

std::string hexKey(const PictureKey& key);

}  // namespace quorvane::picture
