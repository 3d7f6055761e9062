// The streaming XML reader against the pugixml tree it replaced, on any bytes: the first byte
// places the rest as a slide part, the presentation part or its relationships, the slide's
// relationships, notes slide or diagram data in an otherwise valid .pptx, or as content.xml of
// an .odp, and both readers must agree, in the exact reading and with every kind of the wider
// reading: the same slides, shapes and texts, or both refusing with the same kind of failure.
// Aborts on a disagreement.
//
// One difference is by design: the streaming reader bounds nesting, attributes and names
// wherever they are, skipped markup included, where the tree parsed whatever it was given and
// the walk bounded only the nesting it entered. A refusal for one of those bounds agrees with
// any outcome of the tree once the part is checked to exceed the bound.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/minimal_deck.h"
#include "fuzz/stored_zip.h"
#include "host/reader/presentation_reader.h"
#include "host/reader/presentation_reader_tree.h"

namespace {

using namespace quorvane::fuzzing;
namespace host = quorvane::host;

constexpr std::string_view kOdpMimetype = "application/vnd.oasis.opendocument.presentation";

host::ReadLimits fuzzLimits() {
    host::ReadLimits limits;
    limits.maxPartBytes = 8 << 20;
    limits.maxTotalBytes = 32 << 20;
    limits.ratioFloorBytes = 256 << 10;
    limits.maxXmlNodes = 400'000;
    limits.maxXmlDepth = 64;
    limits.maxXmlAttributes = 64;
    limits.maxXmlNameBytes = 64;
    return limits;
}

struct Outcome {
    bool refused = false;
    host::ReadFailure kind = host::ReadFailure::Corrupt;
    std::string text;  // the presentation, or the refusal's description
};

Outcome read(const std::string& package, bool tree, bool wider) {
    const auto bytes = std::as_bytes(std::span(package.data(), package.size()));
    host::ReadLimits limits = fuzzLimits();
    limits.include = wider ? host::IncludedKinds::all() : host::IncludedKinds();
    Outcome outcome;
    try {
        const host::Presentation presentation =
            tree ? host::readPresentationBytesWithXmlTree(bytes, limits)
                 : host::readPresentationBytes(bytes, limits);
        for (const auto& slide : presentation.slides) {
            outcome.text += "slide\n";
            for (const auto& shape : slide.shapes) {
                outcome.text += std::string(host::shapeKindName(shape.kind)) +
                                (shape.hasTextFrame ? " [" + shape.text + "]\n" : "\n");
            }
            for (const auto& text : slide.included) {
                outcome.text += std::string(host::includedKindName(text.kind)) + " " +
                                std::to_string(text.shape) + " " +
                                std::to_string(text.groupPath.size()) + " " +
                                std::to_string(text.row) + " " + std::to_string(text.column) +
                                " [" + text.text + "]\n";
            }
        }
    } catch (const host::ReadError& error) {
        outcome.refused = true;
        outcome.kind = error.kind();
        outcome.text = error.what();
    }
    return outcome;
}

bool isStreamingBound(const Outcome& outcome) {
    return outcome.refused && outcome.kind == host::ReadFailure::TooLarge &&
           (outcome.text.find("nested too deeply") != std::string::npos ||
            outcome.text.find("attributes") != std::string::npos ||
            outcome.text.find("XML name longer") != std::string::npos);
}

// Whether the part, parsed as a tree, nests deeper, has more attributes on an element, or
// longer names than the streaming reader allows; true as well when the tree cannot parse it,
// as the streaming reader may meet the bound before the fault.
bool exceedsStreamingBounds(std::string part) {
    const host::ReadLimits limits = fuzzLimits();
    pugi::xml_document document;
    if (!document.load_buffer_inplace(part.data(), part.size(),
                                      pugi::parse_default | pugi::parse_ws_pcdata,
                                      pugi::encoding_auto)) {
        return true;
    }
    struct Check : pugi::xml_tree_walker {
        const host::ReadLimits* limits = nullptr;
        bool exceeded = false;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() != pugi::node_element) {
                return true;
            }
            std::size_t attributes = 0;
            for (pugi::xml_attribute attribute : node.attributes()) {
                ++attributes;
                exceeded |= std::string_view(attribute.name()).size() > limits->maxXmlNameBytes;
            }
            exceeded |= depth() + 1 > static_cast<int>(limits->maxXmlDepth) ||
                        attributes > limits->maxXmlAttributes ||
                        std::string_view(node.name()).size() > limits->maxXmlNameBytes;
            return !exceeded;
        }
    } check;
    check.limits = &limits;
    document.traverse(check);
    return check.exceeded;
}

bool agree(const Outcome& stream, const Outcome& tree, std::string_view part) {
    if (stream.refused != tree.refused) {
        return isStreamingBound(stream) && exceedsStreamingBounds(std::string(part));
    }
    if (!stream.refused) {
        return stream.text == tree.text;
    }
    return stream.kind == tree.kind ||
           (isStreamingBound(stream) && exceedsStreamingBounds(std::string(part)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view part = input.substr(1);
    std::string package;
    const unsigned choice = static_cast<unsigned char>(input[0]) % 7;
    if (choice == 3) {
        package = storedZip({{"mimetype", kOdpMimetype}, {"content.xml", part}});
    } else {
        WiderDeckParts parts;
        std::string_view* const places[] = {
            &parts.slide,     &parts.presentation, &parts.presentationRels, nullptr,
            &parts.slideRels, &parts.notes,        &parts.diagram};
        *places[choice] = part;
        package = widerDeckPackage(parts);
    }
    for (bool wider : {false, true}) {
        const Outcome stream = read(package, false, wider);
        const Outcome tree = read(package, true, wider);
        if (!agree(stream, tree, part)) {
            std::fprintf(stderr, "streaming reader:\n%s\ntree reader:\n%s\n", stream.text.c_str(),
                         tree.text.c_str());
            std::abort();
        }
    }
    return 0;
}
