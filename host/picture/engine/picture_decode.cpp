#include "host/picture/engine/picture_decode.h"

#include <leptonica/allheaders.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "host/picture/engine/quiet_decoders.h"

namespace quorvane::picture {
namespace {

// Leptonica reports on the error stream, through its messages and through its own output
// function (a truncated TIFF says "Bad file: amount too big"); a hostile picture would fill it.
void silenceLeptonica() {
    static std::once_flag once;
    std::call_once(once, [] {
        setMsgSeverity(L_SEVERITY_NONE);
        leptSetStderrHandler([](const char* /*message*/) {});
    });
}

PixPtr take(Pix* pix) {
    return PixPtr(pix);
}

// A reduction JPEG decoding does by itself (1, 2, 4 or 8) that keeps at least the scaling
// budget's pixels, so the scaling that follows still has detail to work with.
int jpegReduction(const PictureHeader& header, std::uint64_t budget) {
    const double pixels = static_cast<double>(header.width) * header.height;
    int reduction = 1;
    while (reduction < 8 && pixels / (4.0 * reduction * reduction) >= static_cast<double>(budget)) {
        reduction *= 2;
    }
    return reduction;
}

PixPtr decode(std::span<const std::uint8_t> bytes, const PictureHeader& header,
              const RecognitionSettings& settings, int& warnings) {
    switch (header.format) {
        case PictureFormat::Jpeg:
            return take(decodeJpegQuietly(bytes, jpegReduction(header, settings.scaleIntoPixels),
                                          warnings));
        case PictureFormat::Png:
            return take(decodePngQuietly(bytes));
        case PictureFormat::Tiff:
            return take(pixReadMemTiff(bytes.data(), bytes.size(), 0));
        case PictureFormat::Gif: {
            // The first frame and the trailer: Leptonica's GIF reading decodes every frame.
            std::vector<std::uint8_t> first(
                bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header.firstFrameEnd));
            first.push_back(0x3B);
            return take(pixReadMem(first.data(), first.size()));
        }
        default:
            return take(pixReadMem(bytes.data(), bytes.size()));
    }
}

// 8-bit grey, with any transparency laid on white (a transparent background is black in the
// colour values, and dark text on it would vanish).
PixPtr grey(PixPtr pix) {
    if (pixGetDepth(pix.get()) == 32 && pixGetSpp(pix.get()) == 4) {
        pix = take(pixAlphaBlendUniform(pix.get(), 0xFFFFFF00));
        if (!pix) {
            return pix;
        }
    }
    if (pixGetDepth(pix.get()) == 8 && pixGetColormap(pix.get()) == nullptr) {
        return pix;
    }
    return take(pixConvertTo8(pix.get(), 0));
}

PixPtr scaled(PixPtr pix, const RecognitionSettings& settings) {
    const double pixels =
        static_cast<double>(pixGetWidth(pix.get())) * static_cast<double>(pixGetHeight(pix.get()));
    const auto budget = static_cast<double>(settings.scaleIntoPixels);
    if (pixels > budget) {
        const auto factor = static_cast<float>(std::sqrt(budget / pixels));
        return take(pixScale(pix.get(), factor, factor));
    }
    if (pixels < static_cast<double>(settings.upscaleBelowPixels) && 4 * pixels <= budget) {
        return take(pixScale(pix.get(), 2.0f, 2.0f));
    }
    return pix;
}

}  // namespace

void PixDeleter::operator()(Pix* pix) const {
    pixDestroy(&pix);
}

DecodedPicture decodeForRecognition(std::span<const std::uint8_t> bytes,
                                    const PictureHeader& header,
                                    const RecognitionSettings& settings) {
    silenceLeptonica();
    int warnings = 0;
    PixPtr pix = decode(bytes, header, settings, warnings);
    if (!pix) {
        return {nullptr, "The picture is damaged and could not be decoded."};
    }
    // What was decoded must be what the header declared (the budget was checked against it).
    if (static_cast<std::uint64_t>(pixGetWidth(pix.get())) *
            static_cast<std::uint64_t>(pixGetHeight(pix.get())) >
        settings.maxDeclaredPixels) {
        return {nullptr,
                "The picture holds more pixels than its header declares; it was not read."};
    }
    pix = grey(std::move(pix));
    if (pix) {
        pix = scaled(std::move(pix), settings);
    }
    if (!pix) {
        return {nullptr, "The picture could not be converted for reading."};
    }
    return {std::move(pix),
            warnings > 0 ? "The picture is damaged; the part that could be decoded was read." : ""};
}

}  // namespace quorvane::picture
