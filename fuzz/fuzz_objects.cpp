// Embedded objects through their reader: whatever the bytes (a package, a compound file, a
// wrapper around either), the outcome is the object's texts, nothing, or a ReadError for a
// cap; never a crash, a hang, an out-of-bounds read or runaway memory. A zip input is also
// read as a package holding OpenDocument sub-documents, as a presentation's objects are kept.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "host/model/read_error.h"
#include "host/objects/embedded_object_texts.h"
#include "host/zip/zip_package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    quorvane::host::ReadLimits limits;
    limits.maxTotalBytes = 64u << 20;
    limits.maxPartBytes = 16u << 20;
    limits.maxTextBytes = 4u << 20;
    quorvane::host::ObjectReadBudget budget(limits);
    try {
        (void)quorvane::host::readEmbeddedObjectTexts(bytes, limits, 1, budget);
    } catch (const quorvane::host::ReadError&) {
    }
    try {
        auto package = quorvane::host::ZipPackage::openBuffer(bytes, limits);
        quorvane::host::ObjectReadBudget folderBudget(limits);
        for (const std::string_view folder : {"Object 1", "./Object 2/"}) {
            (void)quorvane::host::readOdfSubdocumentTexts(package, folder, limits, 2, folderBudget);
        }
    } catch (const quorvane::host::ReadError&) {
    }
    return 0;
}
