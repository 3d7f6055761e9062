#include "host/objects/embedded_object_texts.h"

namespace quorvane::host {

EmbeddedObjectTexts readEmbeddedObjectTexts(std::span<const std::byte> bytes,
                                            const ReadLimits& limits, int depth,
                                            ObjectReadBudget& budget) {
    return readEmbeddedObjectTexts(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), limits, depth,
        budget);
}

EmbeddedObjectTexts readEmbeddedObjectTexts(std::string_view, const ReadLimits&, int,
                                            ObjectReadBudget&) {
    return {};
}

EmbeddedObjectTexts readOdfSubdocumentTexts(ZipPackage&, std::string_view, const ReadLimits&, int,
                                            ObjectReadBudget&) {
    return {};
}

}  // namespace quorvane::host
