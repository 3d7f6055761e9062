#include "host/objects/ole_native.h"

#include <cstdint>

namespace quorvane::host {
namespace {

std::uint32_t u32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

// The packaged file inside the Object Packager's native data: a 16-bit type (2), the label and
// the source path as NUL-terminated strings, 4 reserved bytes, then the temporary path and the
// file, each behind its 32-bit length.
std::optional<std::string_view> packagedFile(std::string_view data) {
    if (data.size() < 2 || data[0] != '\x02' || data[1] != '\0') {
        return std::nullopt;
    }
    std::size_t at = 2;
    for (int strings = 0; strings < 2; ++strings) {
        const std::size_t end = data.find('\0', at);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        at = end + 1;
    }
    at += 4;
    if (data.size() < 4 || at > data.size() - 4) {
        return std::nullopt;
    }
    const std::uint64_t pathLength = u32(data, at);
    at += 4;
    if (pathLength > data.size() - at || data.size() - at - pathLength < 4) {
        return std::nullopt;
    }
    at += static_cast<std::size_t>(pathLength);
    const std::uint64_t fileLength = u32(data, at);
    at += 4;
    if (fileLength > data.size() - at) {
        return std::nullopt;
    }
    return data.substr(at, static_cast<std::size_t>(fileLength));
}

}  // namespace

std::optional<std::string_view> oleNativeContent(std::string_view stream) {
    if (stream.size() < 4) {
        return std::nullopt;
    }
    const std::uint64_t size = u32(stream, 0);
    if (size > stream.size() - 4) {
        return std::nullopt;
    }
    const std::string_view data = stream.substr(4, static_cast<std::size_t>(size));
    if (const auto file = packagedFile(data)) {
        return file;
    }
    return data;
}

}  // namespace quorvane::host
