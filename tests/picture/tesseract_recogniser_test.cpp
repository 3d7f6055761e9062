/*
 * Checks the Tesseract-backed picture service end to end on fixture pictures and on variants built
 * from clean.png: other formats, a damaged file, turned pictures and grain. Leptonica decodes each
 * fixture, changes it and writes it back as PNG bytes, and zlib supplies the CRC for a hand-built
 * PNG chunk. Each test feeds the bytes to the same service_ and looks for the fixture's address in
 * the text read, or for the outcome and problem expected. The fixture is skipped when the English
 * language data is not installed.
 */
#include "host/picture/engine/tesseract_recogniser.h"

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/picture/language_data.h"
#include "host/picture/picture_text_service.h"
#include "tests/picture/picture_bytes.h"

namespace quorvane::picture {
namespace {

using Reading = host::PictureReading;

// Reads a fixture file whole into bytes; a file that cannot be opened gives an empty vector,
// because both iterators then start at end of stream.
std::vector<std::uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/pictures/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecognitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here keeps each test from running the recogniser without its English data.
        if (missingLanguageData({"eng"}, languageDataFolder())) {
            GTEST_SKIP() << "no English data for the recogniser (tesseract-ocr-eng)";
        }
    }
    PictureTextService service_{{}, tesseractEngine({}, languageDataFolder())};
};

// Each picture shows "Write to" above ann.weber@example.org; the hard forms must still give it,
// or be refused with a reason, and none may stop the reading of the next.
TEST_F(RecognitionTest, ReadsTheAddressInEveryFormThatCanBeDecoded) {
    // Each case gives the outcome, whether the address must appear, and the exact problem text,
    // which is empty when the picture decodes fully.
    const struct {
        const char* file;
        Reading::Outcome outcome;
        bool address;
        const char* problem;
    } cases[] = {
        {"clean.png", Reading::Outcome::Read, true, ""},
        {"cmyk.jpg", Reading::Outcome::Read, true, ""},
        {"sixteen-bit.png", Reading::Outcome::Read, true, ""},
        {"animated.gif", Reading::Outcome::Read, true, ""},
        {"pages.tif", Reading::Outcome::Read, true, ""},
        {"truncated.jpg", Reading::Outcome::Read, false,
         "The picture is damaged; the part that could be decoded was read."},
    };
    for (const auto& c : cases) {
        const Reading reading = service_.read(fixture(c.file));
        EXPECT_EQ(reading.outcome, c.outcome) << c.file;
        EXPECT_EQ(reading.text.find("ann.weber@example.org") != std::string::npos, c.address)
            << c.file << ": " << reading.text;
        EXPECT_EQ(reading.problem, c.problem) << c.file;
        // No reading may hold a line feed, which fits the cleanup turning line ends into '\r' as
        // its own test expects.
        EXPECT_EQ(reading.text.find('\n'), std::string::npos) << c.file;
    }
}

// A chunk inserted before the PNG's first data chunk.
std::vector<std::uint8_t> withChunk(std::vector<std::uint8_t> png, const std::string& type,
                                    const std::string& content) {
    // The PNG chunk's four length bytes come first, big-endian. For the 19-byte iCCP content used
    // below, they are 00 00 00 13.
    std::vector<std::uint8_t> chunk(4);
    for (int i = 0; i < 4; ++i) {
        chunk[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(content.size() >> (24 - 8 * i));
    }
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), content.begin(), content.end());
    // The CRC covers the type and the content but not the length, so the first four bytes are
    // skipped.
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int i = 0; i < 4; ++i) {
        chunk.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
    }
    const std::string data = "IDAT";
    // The IDAT type sits four bytes after the start of its chunk, so stepping back four places the
    // new chunk before that chunk's length field.
    const auto at = std::search(png.begin(), png.end(), data.begin(), data.end()) - 4;
    png.insert(at, chunk.begin(), chunk.end());
    return png;
}

// The decoders' own warnings (a profile they reject, data that ends early) would show among
// the run's messages on the error stream.
TEST_F(RecognitionTest, DecodersSayNothingOnTheErrorStream) {
    // An iCCP chunk holds a profile name, a null separator and a compression-method byte, then
    // compressed data. Here the data is not valid zlib, so the decoder rejects the profile but can
    // still read the picture.
    const std::vector<std::uint8_t> badProfile =
        withChunk(fixture("clean.png"), "iCCP", std::string("sRGB\0\0", 6) + "not a profile");
    std::vector<std::uint8_t> cutTiff = fixture("pages.tif");
    // Cutting the TIFF in half makes its data end early, which is the second kind of warning the
    // test listens for.
    cutTiff.resize(cutTiff.size() / 2);
    ::testing::internal::CaptureStderr();
    const Reading profiled = service_.read(badProfile);
    const Reading truncated = service_.read(fixture("truncated.jpg"));
    service_.read(cutTiff);
    // The comparison covers all three reads at once, so a warning from any decoder fails the test.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(profiled.text.find("ann.weber@example.org"), std::string::npos) << profiled.text;
    EXPECT_EQ(truncated.outcome, Reading::Outcome::Read);
}

TEST_F(RecognitionTest, BytesTheHeaderPassesButTheDecoderCannotReadAreRefused) {
    // The header is well-formed, but the 100 filler bytes after it are no valid PNG data, so only
    // the decoder can find the fault.
    std::vector<std::uint8_t> broken = testing::pngHeader(640, 480);
    broken.resize(broken.size() + 100, 0x5A);
    const Reading reading = service_.read(broken);
    EXPECT_EQ(reading.outcome, Reading::Outcome::Refused);
    EXPECT_EQ(reading.problem, "The picture is damaged and could not be decoded.");
}

// A picture as PNG bytes; the picture is destroyed.
std::vector<std::uint8_t> pngBytesOf(Pix* pix) {
    // Takes ownership of pix and destroys it after encoding. The buffer Leptonica allocates is
    // copied into the vector and then released with lept_free.
    l_uint8* data = nullptr;
    std::size_t size = 0;
    pixWriteMemPng(&data, &size, pix, 0.0f);
    std::vector<std::uint8_t> bytes(data, data + size);
    lept_free(data);
    pixDestroy(&pix);
    return bytes;
}

// The fixture turned by some degrees, as PNG bytes (white brought in at the corners).
std::vector<std::uint8_t> turnedBy(const std::vector<std::uint8_t>& png, float degrees) {
    Pix* pix = pixReadMem(png.data(), png.size());
    // pixRotate takes radians, so the degrees are converted. Area-map rotation fills the uncovered
    // corners with white.
    Pix* turned = pixRotate(pix, degrees * 3.14159265f / 180.0f, L_ROTATE_AREA_MAP,
                            L_BRING_IN_WHITE, 640, 400);
    pixDestroy(&pix);
    return pngBytesOf(turned);
}

// The fixture turned by quarter turns, as PNG bytes.
std::vector<std::uint8_t> turnedByQuarters(const std::vector<std::uint8_t>& png, int quarters) {
    Pix* pix = pixReadMem(png.data(), png.size());
    // pixRotateOrth turns the picture by quarters times 90 degrees.
    Pix* turned = pixRotateOrth(pix, quarters);
    pixDestroy(&pix);
    return pngBytesOf(turned);
}

TEST_F(RecognitionTest, TextUpsideDownOrOnItsSideIsTurnedUpright) {
    // Turns of one, two and three quarters cover both sides and upside down.
    for (const int quarters : {1, 2, 3}) {
        const Reading reading = service_.read(turnedByQuarters(fixture("clean.png"), quarters));
        EXPECT_NE(reading.text.find("ann.weber@example.org"), std::string::npos)
            << quarters << ": " << reading.text;
    }
}

TEST_F(RecognitionTest, TextTurnedBySomeDegreesIsStraightenedFirst) {
    // The angles cover both directions and differ in size.
    for (const float degrees : {-12.0f, 8.0f, 20.0f}) {
        const Reading reading = service_.read(turnedBy(fixture("clean.png"), degrees));
        EXPECT_NE(reading.text.find("ann.weber@example.org"), std::string::npos)
            << degrees << ": " << reading.text;
    }
}

// The fixture on a photograph's grain: every pixel moved by up to 60 levels either way, and
// soft grey blotches (a fixed sequence, so the picture is the same in every run).
std::vector<std::uint8_t> onGrain(const std::vector<std::uint8_t>& png) {
    Pix* pix = pixReadMem(png.data(), png.size());
    // Working in 8-bit grey lets each pixel be read and written as a single level from 0 to 255.
    Pix* grey = pixConvertTo8(pix, 0);
    std::uint32_t state = 15;
    // A linear congruential generator with a fixed seed, so the grain is the same in every run.
    // The top byte of the state gives a value from 0 to 255.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>(state >> 24);
    };
    for (int y = 0; y < pixGetHeight(grey); ++y) {
        for (int x = 0; x < pixGetWidth(grey); ++x) {
            l_uint32 value = 0;
            pixGetPixel(grey, x, y, &value);
            // The picture is cut into 60x40 cells that darken by 0, 35 or 70 levels in turn. For
            // example, x=70, y=10 gives (1+0)%3 = 1, so the cell darkens by 35.
            const int blotch = ((x / 60 + y / 40) % 3) * 35;
            // next() % 121 - 60 spans -60 to 60. The result is clamped to the valid grey range
            // before it is written.
            const int moved = static_cast<int>(value) - blotch + next() % 121 - 60;
            pixSetPixel(grey, x, y, static_cast<l_uint32>(std::clamp(moved, 0, 255)));
        }
    }
    pixDestroy(&pix);
    return pngBytesOf(grey);
}

TEST_F(RecognitionTest, TextOnAPhotographsGrainIsSmoothedFirst) {
    const Reading reading = service_.read(onGrain(fixture("clean.png")));
    EXPECT_NE(reading.text.find("ann.weber@example.org"), std::string::npos) << reading.text;
}

}  // namespace
}  // namespace quorvane::picture
