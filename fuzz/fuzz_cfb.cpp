// Compound files through our container reader: every root stream and every stream of a root
// storage is read; the outcome is a ReadError or the streams, never a crash, a hang, an
// out-of-bounds read or runaway memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "host/cfb/byte_source.h"
#include "host/cfb/cfb_file.h"
#include "host/model/read_error.h"

namespace {

std::string asciiName(const std::u16string& name) {
    std::string ascii;
    for (const char16_t unit : name) {
        ascii.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return ascii;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    quorvane::host::ReadLimits limits;
    limits.maxTotalBytes = 64u << 20;
    try {
        const quorvane::host::MemoryByteSource source(bytes);
        quorvane::host::CompoundFile file(source, limits);
        const auto children = file.directory().children;
        for (const auto& child : children) {
            const std::string name = asciiName(child.name);
            (void)file.readStream(name);
            if (const auto storage = file.storage(name)) {
                for (const auto& inner : storage->children) {
                    (void)file.readStream(*storage, asciiName(inner.name));
                }
            }
        }
    } catch (const quorvane::host::ReadError&) {
    }
    return 0;
}
