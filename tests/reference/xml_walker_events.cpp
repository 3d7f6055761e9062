/*
 * Decides when a streaming refusal still agrees with the tree walker. That holds when the refusal
 * is a TooLarge whose description names a nesting, attribute or name-length bound, and a fresh
 * pugixml parse of the part shows that one of those bounds is exceeded.
 */
#include "tests/reference/xml_walker_events.h"

#include <pugixml.hpp>

namespace quorvane::host::reference {

// The bound is recognized by the description's wording, so rewording those errors stops them from
// matching.
bool isStreamingBound(const ReadError& error) {
    const std::string_view description = error.what();
    return error.kind() == ReadFailure::TooLarge &&
           (description.find("nested too deeply") != std::string_view::npos ||
            description.find("attributes") != std::string_view::npos ||
            description.find("XML name longer") != std::string_view::npos);
}

bool exceedsStreamingBounds(std::string_view xml, const ReadLimits& limits) {
    // The bytes are copied because load_buffer_inplace parses inside the buffer it is given.
    std::string part(xml);
    pugi::xml_document document;
    if (!document.load_buffer_inplace(part.data(), part.size(),
                                      pugi::parse_default | pugi::parse_ws_pcdata,
                                      pugi::encoding_auto)) {
        // A part the tree cannot parse counts as exceeding, since the stream may meet a bound
        // before the fault.
        return true;
    }
    struct Check : pugi::xml_tree_walker {
        const ReadLimits* limits = nullptr;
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
            // pugixml's depth() is 0 for the root element, hence the +1 to match the walker's
            // depth of 1.
            exceeded |= depth() + 1 > static_cast<int>(limits->maxXmlDepth) ||
                        attributes > limits->maxXmlAttributes ||
                        std::string_view(node.name()).size() > limits->maxXmlNameBytes;
            // Returning false stops the traversal at the first element found over a bound.
            return !exceeded;
        }
    } check;
    check.limits = &limits;
    document.traverse(check);
    return check.exceeded;
}

bool eventsAgree(const std::string& stream, const std::string& tree, std::string_view xml,
                 const ReadLimits& limits) {
    return stream == tree || (stream.starts_with("refused") && stream.ends_with("(bound)") &&
                              exceedsStreamingBounds(xml, limits));
}

}  // namespace quorvane::host::reference
