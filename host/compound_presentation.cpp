#include "host/compound_presentation.h"

#include "host/cfb_failure.h"
#include "host/cfb_file.h"
#include "host/ppt_document.h"

namespace quorvane::host {

Presentation readCompoundFilePresentation(const ByteSource& source, const ReadLimits& limits) {
    CompoundFile file(source, limits);
    // An encrypted Office Open XML package travels inside a compound file.
    if (file.has("EncryptedPackage")) {
        failPasswordProtected();
    }
    if (!file.has("PowerPoint Document")) {
        failNotAPresentation();
    }
    auto document = file.readStream("PowerPoint Document");
    auto currentUser = file.readStream("Current User");
    if (!document) {
        failCorrupt("the presentation stream is missing");
    }
    if (!currentUser) {
        failCorrupt("the current user stream is missing");
    }
    return readPowerPointDocument(*currentUser, *document, limits);
}

Presentation readCompoundFilePresentation(std::span<const std::byte> bytes,
                                          const ReadLimits& limits) {
    const MemoryByteSource source(bytes);
    return readCompoundFilePresentation(source, limits);
}

}  // namespace quorvane::host
