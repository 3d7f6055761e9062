#include "host/zip/zip_part_caps.h"

#include <algorithm>
#include <string>

#include "host/model/read_failures.h"

namespace quorvane::host {
namespace {

std::uint64_t left(std::uint64_t budget, std::uint64_t used) {
    return used >= budget ? 0 : budget - used;
}

std::string megabytes(std::uint64_t bytes) {
    if (bytes >= (1u << 20)) {
        return std::to_string(bytes >> 20) + " MB";
    }
    return std::to_string(bytes) + " bytes";
}

// No deflate encoder needs twice a part's size to pack it (a literal takes at most 15 bits, and
// real encoders stay within an eighth over), so more packed bytes than that are not read.
std::uint64_t packedCapOf(std::uint64_t partCap) {
    return partCap > (~std::uint64_t{0} >> 1) ? partCap : 2 * partCap;
}

}  // namespace

PartCaps::PartCaps(const ReadLimits& limits, const ZipReadTotals& totals)
    : limits_(limits),
      inflatedLeft_(left(limits.maxTotalBytes, totals.inflated)),
      packedLeft_(left(limits.maxTotalBytes, totals.packed)) {}

std::uint64_t PartCaps::maxInflated() const {
    return std::min(limits_.maxPartBytes, inflatedLeft_);
}

std::uint64_t PartCaps::maxPacked() const {
    return std::min(packedCapOf(limits_.maxPartBytes), packedLeft_);
}

void PartCaps::checkDeclared(std::uint64_t size, std::uint64_t packed) const {
    // The decoder consumes at most the packed bytes declared, so a ratio beyond the cap over
    // them is beyond it over what would be consumed.
    checkInflated(size, packed);
    if (packed > packedCapOf(limits_.maxPartBytes)) {
        throw tooLargeError("one of its parts takes more than " +
                            megabytes(packedCapOf(limits_.maxPartBytes)) + " packed");
    }
    if (packed > packedLeft_) {
        throw tooLargeError("its parts take more than " + megabytes(limits_.maxTotalBytes) +
                            " packed together");
    }
}

void PartCaps::checkInflated(std::uint64_t size, std::uint64_t consumed) const {
    if (size > limits_.maxPartBytes) {
        throw tooLargeError("one of its parts unpacks to more than " +
                            megabytes(limits_.maxPartBytes));
    }
    if (size > inflatedLeft_) {
        throw tooLargeError("its parts unpack to more than " + megabytes(limits_.maxTotalBytes) +
                            " together");
    }
    if (size > limits_.ratioFloorBytes &&
        size / std::max(consumed, std::uint64_t{1}) > limits_.maxInflateRatio) {
        throw tooLargeError("a part unpacks to more than " +
                            std::to_string(limits_.maxInflateRatio) + " times its packed size");
    }
}

}  // namespace quorvane::host
