#pragma once
// The run's PictureTexts: the header check, then the run's own cache (the same bytes are read
// once per run, also when two threads meet them at once), then the cache across runs, and only
// then a recogniser of its own for the calling thread. Its text is cleaned of the recogniser's
// habits before anyone sees it.
//
// Threading: read() may be called from any number of threads at once. A thread takes an idle
// recogniser for one picture and gives it back, so there are never more recognisers than
// threads that read at once, each is initialised once and serves run after run (the window
// keeps one service), and no two threads share one. The service must outlive every call.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "host/model/picture_texts.h"
#include "host/picture/picture_key.h"
#include "host/picture/picture_text_cache.h"
#include "host/picture/recogniser.h"
#include "host/picture/recognition_settings.h"

namespace quorvane::picture {

class PictureTextService final : public host::PictureTexts {
  public:
    struct Options {
        RecognitionSettings settings{};
        // The cache across runs; none with --no-cache.
        std::optional<std::filesystem::path> cacheFolder{};
        std::uint64_t cacheBytes = 64ull << 20;
    };
    struct Counts {
        std::size_t recognised = 0;   // by a recogniser
        std::size_t repeated = 0;     // the run had read the same bytes before
        std::size_t cached = 0;       // from the cache across runs
        std::size_t placed = 0;       // known by their place, their bytes not read
        std::size_t notDecoded = 0;   // too small, or refused by the header check
        std::size_t recognisers = 0;  // made: at most the threads that recognised at once
    };

    PictureTextService(Options options, RecognitionEngine engine);
    ~PictureTextService() override;

    host::PictureReading read(std::span<const std::uint8_t> bytes) override;
    std::optional<host::PictureReading> readKnown(std::string_view place) override;
    host::PictureReading readAndRemember(std::span<const std::uint8_t> bytes,
                                         std::string_view place) override;
    std::optional<std::string> readKnownDeck(std::string_view place) override;
    void rememberDeck(std::string_view place, std::string memo) override;
    Counts counts() const;

  private:
    // The reading, and whether it may be kept: not when the recogniser could not start, which
    // the next run may mend.
    host::PictureReading readBytes(std::span<const std::uint8_t> bytes, bool& lasting);
    // Keys of places, apart from the pictures' own keys: `domain` says what kind of place.
    PictureKey placeKey(std::string_view domain, std::string_view place) const;
    bool engineFailed() const;
    host::PictureReading readUncached(std::span<const std::uint8_t> bytes,
                                      const PictureHeader& header, const PictureKey& key);
    std::unique_ptr<Recogniser> takeRecogniser(std::string& failure);
    void giveBack(std::unique_ptr<Recogniser> recogniser);

    Options options_;
    RecognitionEngine engine_;
    std::string settingsKey_;
    PictureKeyer keyer_;
    mutable std::mutex mutex_;
    std::map<PictureKey, std::shared_future<host::PictureReading>> runCache_;
    // Readings by place key, this run's; the cache across runs keeps them beside the others.
    std::map<PictureKey, host::PictureReading> runPlaces_;
    std::vector<std::unique_ptr<Recogniser>> idle_;
    std::optional<std::string> engineFailure_;
    std::optional<PictureTextCache> diskCache_;
    // Held to store in the cache across runs and to trim it; finding needs no lock.
    std::mutex diskMutex_;
    Counts counts_;
};

}  // namespace quorvane::picture
