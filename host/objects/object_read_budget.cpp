/*
 * Holds what remains of the file's byte and text caps once the caller's earlier spending is taken
 * off, throws TooLarge when a spend passes either remainder, and gives embedded-object readers
 * limits set to those remainders.
 */
#include "host/objects/object_read_budget.h"

#include <algorithm>
#include <string>

#include "host/model/read_failures.h"

namespace quorvane::host {
namespace {

std::string sizeText(std::uint64_t bytes) {
    // Whole megabytes, rounded down, from 1 MB up: 64 << 20 reads "64 MB".
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB"
                               : std::to_string(bytes) + " bytes";
}

// Saturates at zero: 600 MB spent against a 512 MB cap leaves 0, not a wrapped value.
std::uint64_t left(std::uint64_t limit, std::uint64_t spent) {
    return limit - std::min(limit, spent);
}

}  // namespace

ObjectReadBudget::ObjectReadBudget(const ReadLimits& limits, std::uint64_t bytesSpent,
                                   std::uint64_t textBytesSpent)
    : maxTotalBytes_(limits.maxTotalBytes),
      maxTextBytes_(limits.maxTextBytes),
      bytesLeft_(left(limits.maxTotalBytes, bytesSpent)),
      textBytesLeft_(left(limits.maxTextBytes, textBytesSpent)) {}

void ObjectReadBudget::spendBytes(std::uint64_t bytes) {
    // A failed spend empties the remainder, so any later nonzero spend throws too.
    if (bytes > bytesLeft_) {
        bytesLeft_ = 0;
        throw tooLargeError("its parts and embedded objects take more than " +
                            sizeText(maxTotalBytes_) + " together");
    }
    bytesLeft_ -= bytes;
}

void ObjectReadBudget::spendText(std::uint64_t bytes) {
    if (bytes > textBytesLeft_) {
        textBytesLeft_ = 0;
        throw tooLargeError("its slides and embedded objects hold more than " +
                            sizeText(maxTextBytes_) + " of text");
    }
    textBytesLeft_ -= bytes;
}

ReadLimits ObjectReadBudget::limitsForObject(const ReadLimits& limits) const {
    ReadLimits inner = limits;
    // Each object is read under what the whole file has left, not a fresh allowance of its own.
    inner.maxTotalBytes = bytesLeft_;
    inner.maxTextBytes = textBytesLeft_;
    // An embedded presentation is read as the exact reading reads a file.
    inner.include = IncludedKinds{};
    return inner;
}

}  // namespace quorvane::host
