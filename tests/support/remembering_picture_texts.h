/*
 * Wraps a scripted PictureTexts: read and readAndRemember always ask the wrapped recognition,
 * while readKnown and readKnownDeck answer only from the public maps, which a test may inspect or
 * fill in advance.
 */
#pragma once
// A recognition that remembers readings by place and decks whole, as the run's service does
// across runs, in front of the recognition a test scripts.

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/model/picture_texts.h"

namespace quorvane::testing {

class RememberingPictureTexts final : public host::PictureTexts {
  public:
    explicit RememberingPictureTexts(host::PictureTexts& recognition) : recognition_(recognition) {}

    host::PictureReading read(std::span<const std::uint8_t> bytes) override {
        return recognition_.read(bytes);
    }
    std::optional<host::PictureReading> readKnown(std::string_view place) override {
        // Counts every call, hit or miss; deck lookups are not counted.
        ++lookups;
        const auto found = places.find(std::string(place));
        return found == places.end() ? std::nullopt : std::optional(found->second);
    }
    host::PictureReading readAndRemember(std::span<const std::uint8_t> bytes,
                                         std::string_view place) override {
        // Overwrites any earlier reading for the place and returns a copy of the stored one.
        return places[std::string(place)] = recognition_.read(bytes);
    }
    std::optional<std::string> readKnownDeck(std::string_view place) override {
        const auto found = decks.find(std::string(place));
        return found == decks.end() ? std::nullopt : std::optional(found->second);
    }
    void rememberDeck(std::string_view place, std::string memo) override {
        // A later memo for the same place replaces the earlier one.
        decks[std::string(place)] = std::move(memo);
    }

    std::size_t lookups = 0;
    std::map<std::string, host::PictureReading> places;
    std::map<std::string, std::string> decks;

  private:
    // A reference, so the wrapped recognition must outlive this wrapper.
    host::PictureTexts& recognition_;
};

}  // namespace quorvane::testing
