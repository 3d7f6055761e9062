// Skipping an element against pulling each of its tokens, on any bytes: the first byte picks
// which start tag's element is skipped and how whitespace is kept, the rest is the part. Both
// ways must leave the same tokens around the element and end the same way, refusing with the
// same error word for word. The bounds are small, so that skipped markup meets them often.
// Aborts on a disagreement.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/xml_skip_outcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto choice = static_cast<unsigned char>(input[0]);
    const std::size_t skipped = 1 + (choice & 0x3F);
    const auto whitespace = (choice & 0x40) != 0
                                ? quorvane::host::XmlWhitespace::Keep
                                : quorvane::host::XmlWhitespace::DropBetweenElements;
    quorvane::host::ReadLimits limits;
    limits.maxXmlNodes = 2'000;
    limits.maxXmlDepth = (choice & 0x80) != 0 ? 8 : 64;
    limits.maxXmlAttributes = 6;
    limits.maxXmlNameBytes = 12;
    const std::string_view part = input.substr(1);
    const std::string skipping =
        quorvane::testing::xmlSkipOutcome(part, skipped, true, limits, whitespace);
    const std::string pulling =
        quorvane::testing::xmlSkipOutcome(part, skipped, false, limits, whitespace);
    if (skipping != pulling) {
        std::fprintf(stderr, "skipping:\n%s\npulling:\n%s\n", skipping.c_str(), pulling.c_str());
        std::abort();
    }
    return 0;
}
