// Any bytes through format recognition and whichever reader claims them: a ReadError or a
// presentation, never a crash, a hang or an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/reader/presentation_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        quorvane::host::readPresentationBytes(
            std::as_bytes(std::span<const std::uint8_t>(data, size)));
    } catch (const quorvane::host::ReadError&) {
    }
    return 0;
}
