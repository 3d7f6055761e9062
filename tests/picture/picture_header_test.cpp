/*
 * Checks that checkPictureHeader judges a picture from its declared header alone, before any
 * decoder runs. For hand-built PNG, JPEG, GIF, TIFF and BMP headers it must report width, height
 * and frame count and pick Decode, TooSmall or Refused against the limits it is given. Refusals
 * must carry their user-facing text, a GIF's first frame must be located, and bitmapFileOfDib must
 * turn a bare DIB into a file the same check reads as BMP. The bytes come from the PictureBytes
 * builders plus the local jpeg, tiff and bmp helpers.
 */
#include "host/picture/picture_header.h"

#include <gtest/gtest.h>

#include "host/model/picture_texts.h"
#include "tests/picture/picture_bytes.h"

namespace quorvane::picture {
namespace {

using testing::gif;
using testing::PictureBytes;
using testing::pngHeader;
using Verdict = HeaderCheck::Verdict;

// One expectation: the bytes, the verdict, and the width, height and frame count the check must
// report. The dimensions are checked even for refused pictures, so a refusal still has to parse
// the header.
struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    Verdict verdict;
    std::uint32_t width, height, frames;
};

// Height is written before width in the frame header, so a reader that swaps them fails the 1024 x
// 768 case rather than passing by symmetry.
std::vector<std::uint8_t> jpeg(std::uint32_t width, std::uint32_t height) {
    return PictureBytes()
        .raw({0xFF, 0xD8, 0xFF, 0xE0})
        .be16(4)
        .raw({0, 0})
        .raw({0xFF, 0xFF, 0xC2})  // a fill byte, then a progressive frame header
        .be16(11)
        .raw({8})
        .be16(height)
        .be16(width)
        .raw({1, 1, 0x11, 0})
        .bytes();
}

// The second directory's offset 38 is the end of the first: 8 bytes of file header, then 2 for the
// count, two 12-byte entries and 4 for the next offset (8 + 30). The second page has no entries
// and a next offset of 0. With loop set, the next offset is 8, pointing back at the same
// directory, and the check must still count one frame and stop.
std::vector<std::uint8_t> tiff(std::uint32_t width, std::uint32_t height, bool secondPage,
                               bool loop) {
    PictureBytes b;
    b.text(std::string_view("II*\0", 4)).le32(8);
    // IFD at 8: two entries, then the next directory's offset.
    b.le16(2).le16(256).le16(3).le32(1).le16(width).le16(0);
    b.le16(257).le16(4).le32(1).le32(height);
    // The loop case wins over secondPage when both are set.
    b.le32(loop ? 8 : secondPage ? 38 : 0);
    if (secondPage) {
        b.le16(0).le32(0);
    }
    return b.bytes();
}

// Width and height are signed here so a negative height can be passed. The cast stores its
// two's-complement bits, which the check must read back as a positive height (bmp(320, -240)
// expects 240).
std::vector<std::uint8_t> bmp(std::int32_t width, std::int32_t height) {
    return PictureBytes()
        .text("BM")
        .zeros(12)
        .le32(40)
        .le32(static_cast<std::uint32_t>(width))
        .le32(static_cast<std::uint32_t>(height))
        .zeros(28)
        .bytes();
}

// Each verdict here comes from sizes alone. 100,000 x 100,000 is 10^10 pixels and 65535 x 65535 is
// about 4.3 x 10^9, both far over the 40,000,000 cap, so they are Refused. 2000 x 40 falls under
// the second limit of 64, so it is TooSmall. A zero width is Refused rather than TooSmall.
TEST(PictureHeader, DeclaredSizesDecideBeforeDecoding) {
    const Case cases[] = {
        {"png", pngHeader(640, 480), Verdict::Decode, 640, 480, 1},
        {"png of 100,000 x 100,000", pngHeader(100'000, 100'000), Verdict::Refused, 100'000,
         100'000, 1},
        {"png banner under 64 px high", pngHeader(2000, 40), Verdict::TooSmall, 2000, 40, 1},
        {"png of no pixels", pngHeader(0, 100), Verdict::Refused, 0, 100, 1},
        {"jpeg, frame after other segments", jpeg(1024, 768), Verdict::Decode, 1024, 768, 1},
        {"jpeg of 65535 x 65535", jpeg(65535, 65535), Verdict::Refused, 65535, 65535, 1},
        {"animated gif", gif(300, 200, 3), Verdict::Decode, 300, 200, 3},
        {"gif whose frame is huge", gif(65535, 65535, 1), Verdict::Refused, 65535, 65535, 1},
        {"two-page tiff", tiff(800, 600, true, false), Verdict::Decode, 800, 600, 2},
        {"tiff whose directory points at itself", tiff(800, 600, false, true), Verdict::Decode, 800,
         600, 1},
        {"bmp stored top-down", bmp(320, -240), Verdict::Decode, 320, 240, 1},
    };
    for (const Case& c : cases) {
        // The first limit is the pixel cap the refusal message calls 40 megapixels. The second is
        // the 64 that the banner case falls under.
        const HeaderCheck check = checkPictureHeader(c.bytes, {40'000'000, 64});
        EXPECT_EQ(check.verdict, c.verdict) << c.what;
        EXPECT_EQ(check.header.width, c.width) << c.what;
        EXPECT_EQ(check.header.height, c.height) << c.what;
        EXPECT_EQ(check.header.frames, c.frames) << c.what;
    }
}

TEST(PictureHeader, RefusalsSayWhy) {
    // Cutting this header to 20 bytes keeps the signature (8), chunk length (4), type (4) and
    // width (4), but loses the height, so it is "cut short".
    const std::vector<std::uint8_t> png = pngHeader(640, 480);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"too large", pngHeader(100'000, 100'000),
         "The picture declares 100000 x 100000 pixels, more than the 40 megapixels a picture may "
         "have; it was not read."},
        {"cut short", std::vector<std::uint8_t>(png.begin(), png.begin() + 20),
         "The picture is damaged: its header is cut short or wrong."},
        {"jpeg without a frame", PictureBytes().raw({0xFF, 0xD8, 0xFF, 0xDA}).be16(2).bytes(),
         "The picture is damaged: its header is cut short or wrong."},
        {"a metafile", PictureBytes().le32(1).le32(108).zeros(100).bytes(),
         "The picture is in a format that is not read (PNG, JPEG, GIF, BMP, TIFF and WebP are)."},
    };
    for (const auto& c : cases) {
        const HeaderCheck check = checkPictureHeader(c.bytes, {40'000'000, 64});
        EXPECT_EQ(check.verdict, Verdict::Refused) << c.what;
        EXPECT_EQ(check.problem, c.message) << c.what;
    }
}

// The GIF frames are identical, so the first frame of the three-frame file ends where the
// one-frame file's trailer sits. That is 13 bytes of screen header plus 22 for one frame: offset
// 35. Passing `{}` means default limits, which must still allow 300 x 200.
TEST(PictureHeader, AnimationDecodesItsFirstFrameOnly) {
    const std::vector<std::uint8_t> three = gif(300, 200, 3);
    const std::vector<std::uint8_t> one = gif(300, 200, 1);
    const HeaderCheck check = checkPictureHeader(three, {});
    // The first frame ends where a one-frame GIF's trailer stands.
    EXPECT_EQ(check.header.firstFrameEnd, one.size() - 1);
}

// bitmapFileOfDib takes header and pixels without a file header and must prepend 14 bytes. The
// pixel offset at byte 10 is then those 14 plus the 40-byte header.
TEST(PictureHeader, DibGetsTheBitmapFileHeaderItsDecoderNeeds) {
    // A 2 x 2 picture of 24 bits: 40 bytes of header, two rows of 8 bytes (padded).
    const std::vector<std::uint8_t> dib =
        PictureBytes().le32(40).le32(2).le32(2).le16(1).le16(24).zeros(24).zeros(16).bytes();
    const std::vector<std::uint8_t> file = host::bitmapFileOfDib(dib);
    ASSERT_EQ(file.size(), dib.size() + 14);
    EXPECT_EQ(file[10], 54);  // pixels after both headers
    // The second limit is 1 here so a 2 x 2 picture is not judged TooSmall before its format and
    // width are checked.
    const HeaderCheck check = checkPictureHeader(file, {40'000'000, 1});
    EXPECT_EQ(check.header.format, PictureFormat::Bmp);
    EXPECT_EQ(check.header.width, 2u);
    // Input whose first field declares 400 bytes, while only 24 follow, must give an empty result
    // rather than a file.
    EXPECT_TRUE(host::bitmapFileOfDib(PictureBytes().le32(400).zeros(20).bytes()).empty());
}

}  // namespace
}  // namespace quorvane::picture
