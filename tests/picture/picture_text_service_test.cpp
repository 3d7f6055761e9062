/*
 * Tests PictureTextService, which reads text from picture bytes through recognisers made on demand
 * by a RecognitionEngine factory. A scripted recogniser reports the header width and records how
 * often it is made and used in a Tally. This lets the tests show that identical bytes are
 * recognised once per service, that no more recognisers are made than threads reading at once, and
 * that results persist through an optional disk cache. They also cover places and deck memos
 * remembered by name, header verdicts that need no recogniser, and a factory failure that is
 * reported once and never cached.
 */
#include "host/picture/picture_text_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/picture/picture_bytes.h"

namespace quorvane::picture {
namespace {

namespace fs = std::filesystem;
using Reading = host::PictureReading;

// A recogniser that "reads" the picture's width, and counts its work.
struct Tally {
    // recognised counts calls to recognise and made counts factory calls. Both are atomic because
    // several reading threads update them, and threads, guarded by mutex, collects the ids of the
    // threads that recognised.
    std::atomic<int> recognised{0};
    std::atomic<int> made{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
};

class ScriptedRecogniser final : public Recogniser {
  public:
    explicit ScriptedRecogniser(Tally& tally) : tally_(tally) {}
    Reading recognise(std::span<const std::uint8_t>, const PictureHeader& header) override {
        ++tally_.recognised;
        const std::lock_guard lock(tally_.mutex);
        tally_.threads.insert(std::this_thread::get_id());
        // The pause keeps each recognition running long enough for concurrent reads of the same
        // picture to overlap it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return {Reading::Outcome::Read,
                "ann @ example. com\nwidth " + std::to_string(header.width) + "\n", ""};
    }

  private:
    Tally& tally_;
};

// The factory captures the tally by reference, so the tally must outlive every service built from
// this engine.
RecognitionEngine scripted(Tally& tally) {
    return {"scripted 1", [&tally] {
                ++tally.made;
                return std::unique_ptr<Recogniser>(std::make_unique<ScriptedRecogniser>(tally));
            }};
}

class PictureTextServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cache_ = fs::temp_directory_path() /
                 ("quorvane-service-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(cache_);
    }
    void TearDown() override { fs::remove_all(cache_); }
    // Only options built here enable the disk cache. Services given `{}` are expected not to find
    // what another run stored.
    PictureTextService::Options withCache() const {
        PictureTextService::Options options;
        options.cacheFolder = cache_;
        return options;
    }
    fs::path cache_;
};

// Eight threads read the same bytes from one service. Exactly one recognition must happen, and the
// other seven reads are counted as repeated while all eight get the same cleaned text.
TEST_F(PictureTextServiceTest, TextIsCleanedAndRepeatedBytesAreReadOncePerRun) {
    Tally tally;
    PictureTextService service({}, scripted(tally));
    const auto picture = testing::pngHeader(640, 480);
    std::vector<std::thread> threads;
    std::vector<Reading> readings(8);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        threads.emplace_back([&, i] { readings[i] = service.read(picture); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(tally.recognised, 1);
    for (const Reading& reading : readings) {
        EXPECT_EQ(reading.text, "ann@example.com\rwidth 640\r");
    }
    EXPECT_EQ(service.counts().repeated, 7u);
}

// Widths 100 + 10t + n give twelve distinct pictures (100 to 123), so every read needs a
// recognition. With three threads there must be at most three recognisers. A thread started
// afterwards must reuse one of them rather than make a fourth.
TEST_F(PictureTextServiceTest, NoMoreRecognisersThanThreadsReadingAtOnce) {
    Tally tally;
    PictureTextService service({}, scripted(tally));
    std::vector<std::thread> threads;
    for (std::uint32_t t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            for (std::uint32_t n = 0; n < 4; ++n) {
                service.read(testing::pngHeader(100 + 10 * t + n, 100));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(tally.recognised, 12);
    EXPECT_LE(tally.made, 3);
    // A later run's threads take the recognisers the first one made.
    std::thread([&] { service.read(testing::pngHeader(500, 500)); }).join();
    EXPECT_LE(tally.made, 3);
    EXPECT_EQ(tally.recognised, 13);
}

// The second service shares the first's cache folder and engine name. It must answer from disk,
// counting one cached read, without making or using a recogniser. Changing pageSegmentation alone
// must change the key and force a new recognition.
TEST_F(PictureTextServiceTest, CacheAcrossRunsUnlessTurnedOff) {
    const auto picture = testing::pngHeader(640, 480);
    Tally first;
    PictureTextService(withCache(), scripted(first)).read(picture);
    Tally second;
    {
        PictureTextService service(withCache(), scripted(second));
        EXPECT_EQ(service.read(picture).text, "ann@example.com\rwidth 640\r");
        EXPECT_EQ(service.counts().cached, 1u);
    }
    EXPECT_EQ(second.recognised, 0);
    EXPECT_EQ(second.made, 0);
    Tally uncached;
    PictureTextService({}, scripted(uncached)).read(picture);
    EXPECT_EQ(uncached.recognised, 1);
    // Other settings are other keys.
    Tally otherSettings;
    auto options = withCache();
    options.settings.pageSegmentation = 11;
    PictureTextService(options, scripted(otherSettings)).read(picture);
    EXPECT_EQ(otherSettings.recognised, 1);
}

// readAndRemember ties a reading to a place name, and rememberDeck ties a memo to a deck name. The
// two are looked up separately, so a picture's place is not found as a deck. Both must survive
// into a later service on the same folder without any recogniser being made.
TEST_F(PictureTextServiceTest, PlacesAreRememberedWithinAndAcrossRunsButNotAFailedStart) {
    const auto picture = testing::pngHeader(640, 480);
    Tally first;
    {
        PictureTextService service(withCache(), scripted(first));
        EXPECT_EQ(service.readKnown("deck|card.png"), std::nullopt);
        service.readAndRemember(picture, "deck|card.png");
        EXPECT_EQ(service.readKnown("deck|card.png")->text, "ann@example.com\rwidth 640\r");
        service.rememberDeck("deck|pptx|pictures", "memo");
        EXPECT_EQ(service.readKnownDeck("deck|card.png"), std::nullopt);  // another domain
    }
    Tally second;
    PictureTextService later(withCache(), scripted(second));
    EXPECT_EQ(later.readKnown("deck|card.png")->text, "ann@example.com\rwidth 640\r");
    EXPECT_EQ(later.readKnown("deck|other.png"), std::nullopt);
    EXPECT_EQ(later.counts().placed, 1u);
    EXPECT_EQ(second.made, 0);
    EXPECT_EQ(later.readKnownDeck("deck|pptx|pictures"), "memo");

    // This engine shares the working engine's name, so a change in key cannot explain the missing
    // results. A service whose recogniser cannot start must remember neither the place nor the
    // deck memo.
    RecognitionEngine failing{
        "scripted 1", []() -> std::unique_ptr<Recogniser> { throw std::runtime_error("no data"); }};
    PictureTextService broken(withCache(), failing);
    broken.readAndRemember(testing::pngHeader(700, 480), "deck|new.png");
    EXPECT_EQ(broken.readKnown("deck|new.png"), std::nullopt);
    broken.rememberDeck("deck|pptx|pictures,groups", "memo");
    EXPECT_EQ(broken.readKnownDeck("deck|pptx|pictures,groups"), std::nullopt);
}

// TooSmall and Refused come from the header alone, so no recogniser is made. Both reads count as
// notDecoded, and the refusal text names the declared size.
TEST_F(PictureTextServiceTest, HeaderVerdictsNeedNoRecogniser) {
    Tally tally;
    PictureTextService service(withCache(), scripted(tally));
    EXPECT_EQ(service.read(testing::pngHeader(40, 400)).outcome, Reading::Outcome::TooSmall);
    const Reading huge = service.read(testing::pngHeader(100'000, 100'000));
    EXPECT_EQ(huge.outcome, Reading::Outcome::Refused);
    EXPECT_NE(huge.problem.find("100000 x 100000"), std::string::npos);
    EXPECT_EQ(tally.made, 0);
    EXPECT_EQ(service.counts().notDecoded, 2u);
}

// Three different pictures all get the same refusal, carrying the factory's exception text. The
// factory is tried only once, and nothing reaches the cache folder, so a later run with a working
// engine is not handed the failure.
TEST_F(PictureTextServiceTest, RecogniserThatCannotStartIsReportedOnceAndNotCached) {
    std::atomic<int> attempts{0};
    RecognitionEngine failing{"failing", [&]() -> std::unique_ptr<Recogniser> {
                                  ++attempts;
                                  throw std::runtime_error("no data");
                              }};
    PictureTextService service(withCache(), failing);
    for (std::uint32_t n = 0; n < 3; ++n) {
        const Reading reading = service.read(testing::pngHeader(100 + n, 100));
        EXPECT_EQ(reading.outcome, Reading::Outcome::Refused);
        EXPECT_EQ(reading.problem, "The text recogniser could not start: no data");
    }
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(!fs::exists(cache_) || fs::is_empty(cache_));
}

}  // namespace
}  // namespace quorvane::picture
