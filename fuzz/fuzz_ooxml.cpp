// Office Open XML packages through the reader: a ReadError or a presentation, never a crash, a
// hang, an out-of-bounds read or runaway memory.
//
// Input starting with "PK" is a whole package. Mutated packages mostly fail their checksums
// before any XML is parsed, so other input is one part placed in an otherwise valid package
// with correct checksums: the first byte picks the slide, the presentation part or its
// relationships, the slide's relationships, its notes slide, its diagram's data, its layout or
// master, its chart or chart-extension part, its comment parts, its legacy drawing, or its
// embedded object's bytes or preview picture, and the rest is that part's content. Each input
// is read in the exact reading and with every kind of the wider reading.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/minimal_deck.h"
#include "fuzz/stored_zip.h"
#include "host/reader/presentation_reader.h"

namespace {

using namespace quorvane::fuzzing;

void read(std::string_view bytes) {
    // Smaller caps than the defaults, so that the fuzzer meets them instead of its memory limit.
    quorvane::host::ReadLimits limits;
    limits.maxPartBytes = 8 << 20;
    limits.maxTotalBytes = 32 << 20;
    limits.ratioFloorBytes = 256 << 10;
    limits.maxXmlNodes = 400'000;
    limits.maxXmlDepth = 64;
    for (bool wider : {false, true}) {
        limits.include =
            wider ? quorvane::host::IncludedKinds::all() : quorvane::host::IncludedKinds();
        try {
            quorvane::host::readPresentationBytes(
                std::as_bytes(std::span(bytes.data(), bytes.size())), limits);
        } catch (const quorvane::host::ReadError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.size() < 1 || input.substr(0, 2) == "PK") {
        read(input);
        return 0;
    }
    const std::string_view part = input.substr(1);
    quorvane::fuzzing::WiderDeckParts parts;
    std::string_view* const places[] = {
        &parts.slide,      &parts.presentation, &parts.presentationRels, &parts.slideRels,
        &parts.notes,      &parts.diagram,      &parts.layout,           &parts.master,
        &parts.chart,      &parts.chartEx,      &parts.comments,         &parts.modernComments,
        &parts.vmlDrawing, &parts.object,       &parts.preview};
    *places[static_cast<unsigned char>(input[0]) % std::size(places)] = part;
    read(quorvane::fuzzing::widerDeckPackage(parts));
    return 0;
}
