/*
 * Decodes an in-memory JPEG with libjpeg into a Leptonica picture, reduced during decoding when
 * asked. decodeJpegQuietly installs the QuietErrors handlers, creates the decompressor and hands
 * it to decodeInto, which holds the setjmp that fatal errors jump back to. The decompressor is
 * destroyed whichever way decoding ends. Warnings are counted and never printed, and a failed
 * decode yields null.
 */
#include <leptonica/allheaders.h>

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "host/picture/engine/quiet_decoders.h"

namespace quorvane::picture {
namespace {

// The manager must stay the first member: libjpeg hands it back as info->err, and the handlers
// cast that pointer to the whole struct to reach the jump buffer and the counter.
struct QuietErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    int warnings = 0;
};

// libjpeg's error_exit must not return, so this jumps back to the setjmp in decodeInto, which then
// reports failure.
[[noreturn]] void fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<QuietErrors*>(info->err)->jump, 1);
}

// Level -1 is a warning, such as damaged or missing data that libjpeg works around. Levels of 0
// and up are trace messages and are not counted.
void count(j_common_ptr info, int level) {
    if (level < 0) {
        ++reinterpret_cast<QuietErrors*>(info->err)->warnings;
    }
}

void ignore(j_common_ptr /*info*/) {}

// One decoded row into the picture's line: grey, RGB, or CMYK as Adobe writes it (inverted).
void putRow(const JSAMPLE* row, int components, bool cmyk, l_int32 width, l_uint32* line) {
    for (l_int32 x = 0; x < width; ++x) {
        const JSAMPLE* sample = row + static_cast<std::ptrdiff_t>(x) * components;
        if (components == 1) {
            SET_DATA_BYTE(line, x, sample[0]);
        } else if (!cmyk) {
            composeRGBPixel(sample[0], sample[1], sample[2], line + x);
        } else {
            // Adobe CMYK is stored inverted, so 255 minus a sample is the ink. With samples 255,
            // 0, 255 and 55, black is 200. Cyan gives 255 - 0 - 200 = 55 and magenta gives 255 -
            // 55 - 200 = 0, so the pixel is (55, 0, 55).
            const int black = 255 - sample[3];
            const auto channel = [black](int value) {
                const int ink = 255 - value;
                const int level = 255 - (ink * (255 - black)) / 255 - black;
                return level < 0 ? 0 : level;
            };
            composeRGBPixel(channel(sample[0]), channel(sample[1]), channel(sample[2]), line + x);
        }
    }
}

// Everything libjpeg might jump out of; `pix` is what was decoded so far, null until the
// picture's size is known.
bool decodeInto(jpeg_decompress_struct& info, QuietErrors& errors,
                std::span<const std::uint8_t> bytes, int reduction, Pix*& pix) {
    // A longjmp from fail lands here; pix may already hold a partly filled picture, which the
    // caller destroys.
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    // libjpeg rounds the reduced size up: a picture 1000 pixels wide comes out 125 wide at
    // reduction 8.
    info.scale_denom = static_cast<unsigned int>(reduction);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // libjpeg converts YCCK to CMYK, so both come out as four samples. Grey stays one sample, and
    // everything else is asked for as RGB.
    info.out_color_space = cmyk                                     ? JCS_CMYK
                           : info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE
                                                                    : JCS_RGB;
    jpeg_start_decompress(&info);
    const auto width = static_cast<l_int32>(info.output_width);
    const auto height = static_cast<l_int32>(info.output_height);
    const int components = info.output_components;
    if (width <= 0 || height <= 0 || (components != 1 && components != 3 && components != 4)) {
        return false;
    }
    pix = pixCreate(width, height, components == 1 ? 8 : 32);
    if (pix == nullptr) {
        return false;
    }
    // The recogniser takes the picture's resolution into account, as Leptonica's reader sets it.
    if (info.density_unit == 1) {
        pixSetResolution(pix, info.X_density, info.Y_density);
    } else if (info.density_unit == 2) {
        // Unit 2 is dots per centimetre: 118 becomes 118 × 2.54 + 0.5 = 300.2, so 300 per inch.
        pixSetResolution(pix, static_cast<l_int32>(info.X_density * 2.54 + 0.5),
                         static_cast<l_int32>(info.Y_density * 2.54 + 0.5));
    }
    // Freed with the decompressor, however the decoding ends.
    JSAMPARRAY row =
        (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                  info.output_width * static_cast<JDIMENSION>(components), 1);
    l_uint32* data = pixGetData(pix);
    const l_int32 wpl = pixGetWpl(pix);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, since jpeg_read_scanlines advances output_scanline.
        const auto y = static_cast<l_int32>(info.output_scanline);
        if (jpeg_read_scanlines(&info, row, 1) != 1) {
            return false;
        }
        putRow(row[0], components, cmyk, width, data + static_cast<std::ptrdiff_t>(y) * wpl);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

Pix* decodeJpegQuietly(std::span<const std::uint8_t> bytes, int reduction, int& warnings) {
    jpeg_decompress_struct info{};
    QuietErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = fail;
    errors.manager.emit_message = count;
    errors.manager.output_message = ignore;
    jpeg_create_decompress(&info);
    Pix* pix = nullptr;
    const bool whole = decodeInto(info, errors, bytes, reduction, pix);
    jpeg_destroy_decompress(&info);
    warnings = errors.warnings;
    if (!whole) {
        pixDestroy(&pix);
    }
    return pix;
}

}  // namespace quorvane::picture
