// The streaming XML walker against the walker over a pugixml tree, on any bytes, at the level of
// the events a reader sees: the elements entered with their resolved names and attributes, the
// text, the elements left, or a refusal of the same kind (tests/reference/xml_walker_events.h
// says what is compared and where the two may differ by design). The first byte's low bit picks
// the whitespace mode; the rest is the part, walked the three ways. Aborts on a disagreement.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/xml/xml_stream_walker.h"
#include "tests/reference/xml_tree_walker.h"
#include "tests/reference/xml_walker_events.h"

namespace {

namespace host = quorvane::host;
namespace reference = quorvane::host::reference;

host::ReadLimits fuzzLimits() {
    host::ReadLimits limits;
    limits.maxPartBytes = 8 << 20;
    limits.maxXmlNodes = 400'000;
    limits.maxXmlDepth = 64;
    limits.maxXmlAttributes = 64;
    limits.maxXmlNameBytes = 64;
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view part = input.substr(1);
    const host::XmlWhitespace whitespace = (static_cast<unsigned char>(input[0]) & 1) != 0
                                               ? host::XmlWhitespace::Keep
                                               : host::XmlWhitespace::DropBetweenElements;
    const host::ReadLimits limits = fuzzLimits();
    for (const reference::Walk walk : reference::kEveryWalk) {
        const std::string stream =
            reference::walkerEvents<host::XmlStreamWalker>(part, whitespace, limits, walk);
        const std::string tree =
            reference::walkerEvents<reference::XmlTreeWalker>(part, whitespace, limits, walk);
        if (!reference::eventsAgree(stream, tree, part, limits)) {
            std::fprintf(stderr, "walk %d\nstreaming walker:\n%s\ntree walker:\n%s\n",
                         static_cast<int>(walk), stream.c_str(), tree.c_str());
            std::abort();
        }
    }
    return 0;
}
