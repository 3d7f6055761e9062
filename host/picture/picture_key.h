#pragma once
// The key of a picture's text: a SHA-256 of the picture's bytes together with the engine's
// version and the settings, so the same bytes read by another engine or under other settings
// are another picture.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::picture {

using PictureKey = std::array<std::uint8_t, 32>;

PictureKey pictureKey(std::span<const std::uint8_t> bytes, std::string_view engineVersion,
                      std::string_view settingsKey);

// A SHA-256 of any bytes, for the cache's checksums.
PictureKey sha256(std::span<const std::uint8_t> bytes);

std::string hexKey(const PictureKey& key);

}  // namespace quorvane::picture
