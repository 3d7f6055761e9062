// The picture path before recognition: the header check, then Leptonica's decoding, grey
// conversion and scaling, within budgets small enough that any input runs quickly. Whatever the
// bytes, nothing may crash, and no picture decodes to more pixels than its header declared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "host/picture/engine/picture_decode.h"
#include "host/picture/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::picture;
    RecognitionSettings settings;
    settings.maxDeclaredPixels = 2'000'000;
    settings.scaleIntoPixels = 500'000;
    settings.upscaleBelowPixels = 100'000;
    const std::span<const std::uint8_t> bytes(data, size);
    const HeaderCheck check =
        checkPictureHeader(bytes, {settings.maxDeclaredPixels, settings.minSide});
    if (check.verdict != HeaderCheck::Verdict::Decode) {
        if (check.verdict == HeaderCheck::Verdict::Refused && check.problem.empty()) {
            std::abort();  // every refusal says why
        }
        return 0;
    }
    if (check.header.format == PictureFormat::Gif && check.header.firstFrameEnd > size) {
        std::abort();
    }
    decodeForRecognition(bytes, check.header, settings);
    return 0;
}
