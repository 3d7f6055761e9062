#include "host/compound_presentation.h"

namespace quorvane::host {

Presentation readCompoundFilePresentation(std::span<const std::byte>, const ReadLimits&) {
    throw ReadError(ReadFailure::NotAPresentation,
                    "The file is not a presentation this program can read.");
}

}  // namespace quorvane::host
