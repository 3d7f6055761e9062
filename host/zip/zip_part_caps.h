#pragma once
// The caps one part read from a zip package stays within, whichever decoder reads it: its own
// inflated size, what is left of the file's two budgets (inflated bytes, and packed bytes read
// for them), and the inflate ratio over the packed bytes the decoder actually consumed. The
// sizes an entry declares are checked before anything is read, so a part declared beyond the
// caps costs nothing; what the decoder then produces is held to the same caps, since a
// declared size may lie.

#include <cstdint>

#include "host/model/read_limits.h"

namespace quorvane::host {

// What one file has given so far, all parts together.
struct ZipReadTotals {
    std::uint64_t inflated = 0;
    std::uint64_t packed = 0;
};

class PartCaps {
  public:
    PartCaps(const ReadLimits& limits, const ZipReadTotals& totals);

    // The most inflated bytes the part may have.
    std::uint64_t maxInflated() const;
    // The most packed bytes that may be read for it.
    std::uint64_t maxPacked() const;

    // Refuses a part whose declared sizes are beyond the caps.
    void checkDeclared(std::uint64_t size, std::uint64_t packed) const;
    // Refuses `size` inflated bytes made from `consumed` packed bytes.
    void checkInflated(std::uint64_t size, std::uint64_t consumed) const;

  private:
    const ReadLimits& limits_;
    std::uint64_t inflatedLeft_;
    std::uint64_t packedLeft_;
};

}  // namespace quorvane::host
