#include "host/presentation_reader.h"

namespace quorvane::host {

Presentation readPresentationFile(const std::string&, const ReadLimits&) {
    throw ReadError(ReadFailure::NotAPresentation, "The file is not a presentation this program can read.");
}

Presentation readPresentationBytes(std::span<const std::byte>, const ReadLimits&) {
    throw ReadError(ReadFailure::NotAPresentation, "The file is not a presentation this program can read.");
}

bool looksLikePresentationContainer(std::span<const std::byte>) { return false; }

}  // namespace quorvane::host
