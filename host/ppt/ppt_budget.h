#pragma once
// One budget for the work and output of reading one binary PowerPoint file. Records can be
// shared (many slides may point at one slide record, many shapes at one text), so the bytes
// walked and the text produced are counted, and the read stops when they exceed the limit.

#include <cstdint>

#include "host/cfb/cfb_failure.h"

namespace quorvane::host {

class PptReadBudget {
  public:
    explicit PptReadBudget(std::uint64_t limit) : limit_(limit), remaining_(limit) {}

    void charge(std::uint64_t bytes) {
        if (bytes > remaining_) {
            failTooLarge("reading it would take more work or memory than the reader allows");
        }
        remaining_ -= bytes;
    }

    std::uint64_t spent() const { return limit_ - remaining_; }

  private:
    std::uint64_t limit_;
    std::uint64_t remaining_;
};

}  // namespace quorvane::host
