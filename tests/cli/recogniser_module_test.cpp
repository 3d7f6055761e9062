#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/picture/engine_loader.h"
#include "host/picture/language_data.h"
#include "host/picture/picture_header.h"

namespace quorvane::picture {
namespace {

std::size_t processThreads() {
    std::size_t threads = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++threads;
    }
    return threads;
}

bool libraryMapped() {
    std::ifstream maps("/proc/self/maps");
    std::ostringstream all;
    all << maps.rdbuf();
    return all.str().find("libtesseract") != std::string::npos;
}

// A run whose pictures are all in the cache never loads the module and its libraries: they are
// loaded when the first recogniser is made; only a missing module is reported before. (First in
// this program: the module stays loaded once it is.)
TEST(RecogniserModule, LoadedWhenTheFirstRecogniserIsMade) {
    if (missingLanguageData({"eng"}, languageDataFolder())) {
        GTEST_SKIP() << "no English data for the recogniser (tesseract-ocr-eng)";
    }
    const std::filesystem::path empty = std::filesystem::temp_directory_path() /
                                        ("quorvane-module-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    RecognitionSettings settings;
    try {
        loadRecognitionEngine(settings, languageDataFolder(), empty);
        ADD_FAILURE() << "a missing module was not reported";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("is missing"), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(empty);
    const RecognitionEngine engine =
        loadRecognitionEngine(settings, languageDataFolder(), QUORVANE_BIN_DIR);
    EXPECT_TRUE(engine.version.starts_with("tesseract 5"));
    EXPECT_FALSE(libraryMapped());
    engine.create();
    EXPECT_TRUE(libraryMapped());
}

// This test program, like the batch command, does not link the recogniser but has the OpenMP
// runtime loaded already (Qt Core brings it through libb2), with no thread limit: the module,
// loaded as a run that asks for pictures loads it, must still recognise on the calling thread.
TEST(RecogniserModule, LoadedOnRequestItRecognisesOnTheCallingThreadOnly) {
    if (missingLanguageData({"eng"}, languageDataFolder())) {
        GTEST_SKIP() << "no English data for the recogniser (tesseract-ocr-eng)";
    }
    std::ifstream in(std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/pictures/clean.png",
                     std::ios::binary);
    const std::vector<std::uint8_t> picture{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
    const std::size_t before = processThreads();
    RecognitionSettings settings;
    const RecognitionEngine engine =
        loadRecognitionEngine(settings, languageDataFolder(), QUORVANE_BIN_DIR);
    EXPECT_TRUE(engine.version.starts_with("tesseract 5"));
    const auto recogniser = engine.create();
    const HeaderCheck check = checkPictureHeader(picture, {});
    const host::PictureReading reading = recogniser->recognise(picture, check.header);
    EXPECT_NE(reading.text.find("ann.weber@example.org"), std::string::npos) << reading.text;
    EXPECT_EQ(processThreads(), before);
}

}  // namespace
}  // namespace quorvane::picture
