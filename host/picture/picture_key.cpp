/*
 * Derives cache keys as SHA-256 digests with nettle. The engine version and the settings are
 * hashed first, each followed by its length, and the picture's bytes last. PictureKeyer keeps the
 * context after the first two, so each picture only copies it and hashes its own bytes; sha256
 * hashes bytes alone.
 */
#include "host/picture/picture_key.h"

#include "host/model/hex_digit.h"

namespace quorvane::picture {
namespace {

void update(sha256_ctx& context, std::span<const std::uint8_t> bytes) {
    sha256_update(&context, bytes.size(), bytes.data());
}

void update(sha256_ctx& context, std::string_view text) {
    // Each text ends with its length, so that no two (version, settings) pairs run together.
    sha256_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    // The length is appended as 8 bytes, least significant first: a size of 300 gives 2C 01 00 00
    // 00 00 00 00.
    const std::uint64_t size = text.size();
    std::array<std::uint8_t, 8> length{};
    for (std::size_t i = 0; i < 8; ++i) {
        length[i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    update(context, length);
}

}  // namespace

PictureKey pictureKey(std::span<const std::uint8_t> bytes, std::string_view engineVersion,
                      std::string_view settingsKey) {
    return PictureKeyer(engineVersion, settingsKey).of(bytes);
}

PictureKeyer::PictureKeyer(std::string_view engineVersion, std::string_view settingsKey) {
    sha256_init(&afterSettings_);
    update(afterSettings_, engineVersion);
    update(afterSettings_, settingsKey);
}

PictureKey PictureKeyer::of(std::span<const std::uint8_t> bytes) const {
    // Works on a copy, so the keyer's state never advances and one keyer serves any number of
    // pictures.
    sha256_ctx context = afterSettings_;
    update(context, bytes);
    PictureKey key{};
    sha256_digest(&context, key.size(), key.data());
    return key;
}

PictureKey sha256(std::span<const std::uint8_t> bytes) {
    sha256_ctx context;
    sha256_init(&context);
    update(context, bytes);
    PictureKey digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

std::string hexKey(const PictureKey& key) {
    return host::lowerHex(std::as_bytes(std::span(key)));
}

}  // namespace quorvane::picture
