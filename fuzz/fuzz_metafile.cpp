// Metafile pictures through the text-record reader: the outcome is the texts (or a ReadError
// for text beyond the cap), never a crash, a hang, an out-of-bounds read or runaway memory.
// The first byte picks how the rest is presented, so that mutations reach the records of every
// family: as it is, behind an EMF header, behind a WMF header, or behind a placeable header.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/metafile/metafile_texts.h"
#include "host/model/read_error.h"

namespace {

std::string header(unsigned char choice) {
    switch (choice % 4) {
        case 1: {
            std::string emf(88, '\0');
            emf[0] = 1;
            emf[4] = 88;
            emf.replace(40, 4, " EMF");
            return emf;
        }
        case 2:
            return std::string(
                "\x01\x00\x09\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 18);
        case 3:
            return std::string("\xD7\xCD\xC6\x9A", 4) + std::string(18, '\0') +
                   std::string(
                       "\x01\x00\x09\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",
                       18);
        default:
            return {};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = header(data[0]) + std::string(rest);
    quorvane::host::ReadLimits limits;
    limits.maxTextBytes = 1u << 20;
    try {
        (void)quorvane::host::detectMetafile(bytes);
        (void)quorvane::host::readMetafileTexts(bytes, limits);
    } catch (const quorvane::host::ReadError&) {
    }
    return 0;
}
