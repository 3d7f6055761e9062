/*
 * Decodes an in-memory PNG with libpng into a Leptonica picture. decodePngQuietly sets up the read
 * with a memory reader and error handlers that jump instead of printing. readImage asks libpng for
 * 8-bit samples and reads every row into a buffer owned by the caller. pixOfRows copies that
 * buffer into a picture once libpng's structures are freed. An error anywhere makes the result
 * null.
 */
#include <leptonica/allheaders.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "host/picture/engine/quiet_decoders.h"

namespace quorvane::picture {
namespace {

// A read cursor over the caller's bytes; at grows by each request readInput serves.
struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void readInput(png_structp png, png_bytep into, png_size_t length) {
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    // Subtracting keeps the test from overflowing: at never exceeds size, so the difference is the
    // bytes left. A short read raises a libpng error, which ends in fail.
    if (input->size - input->at < length) {
        png_error(png, "the picture ends early");
    }
    std::memcpy(into, input->data + input->at, length);
    input->at += length;
}

[[noreturn]] void fail(png_structp png, png_const_charp /*message*/) {
    // libpng's error function must not return; this jumps back to the setjmp in readImage.
    png_longjmp(png, 1);
}

void ignore(png_structp /*png*/, png_const_charp /*message*/) {}

// What libpng gives once asked for 8-bit samples: grey, grey and alpha, RGB or RGBA.
Pix* pixOfRows(const std::vector<png_byte>& image, png_uint_32 width, png_uint_32 height,
               std::size_t rowBytes, int channels) {
    const auto w = static_cast<l_int32>(width);
    const auto h = static_cast<l_int32>(height);
    Pix* pix = pixCreate(w, h, channels == 1 ? 8 : 32);
    if (pix == nullptr) {
        return nullptr;
    }
    // Two and four channels carry alpha, kept as the fourth sample; grey with alpha repeats the
    // grey level into all three colours.
    if (channels == 2 || channels == 4) {
        pixSetSpp(pix, 4);
    }
    l_uint32* data = pixGetData(pix);
    const l_int32 wpl = pixGetWpl(pix);
    for (l_int32 y = 0; y < h; ++y) {
        const png_byte* row = image.data() + static_cast<std::size_t>(y) * rowBytes;
        l_uint32* line = data + static_cast<std::ptrdiff_t>(y) * wpl;
        for (l_int32 x = 0; x < w; ++x) {
            const png_byte* sample =
                row + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
            switch (channels) {
                case 1:
                    SET_DATA_BYTE(line, x, sample[0]);
                    break;
                case 2:
                    composeRGBAPixel(sample[0], sample[0], sample[0], sample[1], line + x);
                    break;
                case 3:
                    composeRGBPixel(sample[0], sample[1], sample[2], line + x);
                    break;
                default:
                    composeRGBAPixel(sample[0], sample[1], sample[2], sample[3], line + x);
                    break;
            }
        }
    }
    return pix;
}

// Everything libpng might jump out of, kept apart from any object with a destructor.
bool readImage(png_structp png, png_infop info, std::vector<png_byte>& image,
               std::vector<png_bytep>& rows, png_uint_32& width, png_uint_32& height,
               std::size_t& rowBytes, int& channels) {
    // The vectors live in the caller, so a longjmp from here skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // These transforms turn every picture into 8-bit grey, grey and alpha, RGB or RGBA. A palette
    // with a tRNS chunk, for instance, comes out as four channels, with rowBytes four times the
    // width.
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    }
    // Lets png_read_image run all seven passes of an interlaced picture and return the finished
    // rows.
    png_set_interlace_handling(png);
    // Must come after the transforms, so that rowbytes and channels below describe the transformed
    // rows.
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    rowBytes = png_get_rowbytes(png, info);
    channels = png_get_channels(png, info);
    if (width == 0 || height == 0 || channels < 1 || channels > 4 ||
        rowBytes < static_cast<std::size_t>(width) * static_cast<std::size_t>(channels)) {
        return false;
    }
    image.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = image.data() + static_cast<std::size_t>(y) * rowBytes;
    }
    png_read_image(png, rows.data());
    return true;
}

}  // namespace

Pix* decodePngQuietly(std::span<const std::uint8_t> bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
    if (png == nullptr) {
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    MemoryInput input{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &input, readInput);
    std::vector<png_byte> image;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::size_t rowBytes = 0;
    int channels = 0;
    const bool read = readImage(png, info, image, rows, width, height, rowBytes, channels);
    png_uint_32 xPerMetre = 0;
    png_uint_32 yPerMetre = 0;
    int unit = 0;
    // Read before the structures are destroyed below; only the metre unit gives a real resolution.
    const bool resolution = read && png_get_pHYs(png, info, &xPerMetre, &yPerMetre, &unit) != 0 &&
                            unit == PNG_RESOLUTION_METER;
    png_destroy_read_struct(&png, &info, nullptr);
    Pix* pix = read ? pixOfRows(image, width, height, rowBytes, channels) : nullptr;
    // The recogniser takes the picture's resolution into account, as Leptonica's reader sets it.
    if (pix != nullptr && resolution) {
        // A metre is 39.37 inches: 11811 pixels per metre gives 11811 / 39.37 + 0.5 = 300.5, so
        // 300 per inch.
        pixSetResolution(pix, static_cast<l_int32>(xPerMetre / 39.37 + 0.5),
                         static_cast<l_int32>(yPerMetre / 39.37 + 0.5));
    }
    return pix;
}

}  // namespace quorvane::picture
