#include "tests/reference/xml_tree_part.h"

#include <cstring>

#include "host/model/read_failures.h"

namespace quorvane::host::reference {
namespace {

// Every element starts with '<', so counting them bounds the tree before it is built.
std::uint64_t countTagOpenings(const char* data, std::size_t size) {
    std::uint64_t count = 0;
    const char* end = data + size;
    for (const char* at = data; at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)));
        if (at == nullptr) {
            break;
        }
        ++count;
    }
    return count;
}

}  // namespace

XmlTreePart::XmlTreePart(PartBytes bytes, std::string_view partName, const ReadLimits& limits,
                         XmlWhitespace whitespace)
    : bytes_(std::move(bytes)), partName_(partName) {
    if (countTagOpenings(bytes_.data(), bytes_.size()) > limits.maxXmlNodes) {
        throw tooLargeError("the part " + partName_ + " holds more than " +
                            std::to_string(limits.maxXmlNodes) + " XML elements");
    }
    // The defaults leave DOCTYPE declarations unprocessed and expand only the predefined
    // entities. A run holding one space ("<a:t> </a:t>") is text, so a lone whitespace
    // child is kept; whitespace between elements is dropped unless the caller keeps it.
    const unsigned options =
        pugi::parse_default |
        (whitespace == XmlWhitespace::Keep ? pugi::parse_ws_pcdata : pugi::parse_ws_pcdata_single);
    pugi::xml_parse_result result =
        document_.load_buffer_inplace(bytes_.data(), bytes_.size(), options, pugi::encoding_auto);
    if (!result) {
        throw corruptError("the part " + partName_ + " is not well-formed XML (" +
                           result.description() + " at byte " + std::to_string(result.offset) +
                           ")");
    }
}

}  // namespace quorvane::host::reference
