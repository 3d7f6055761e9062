#pragma once
// What one file's reading has left for the objects embedded in it. An embedded package is
// read under the same caps as a file, and every object of the file, however deep, draws on the
// file's own budgets: the bytes inflated or read from streams (ReadLimits::maxTotalBytes) and
// the text kept (ReadLimits::maxTextBytes). The format reader makes one budget per file, from
// what it has spent itself, and hands the same one to every object it reads.

#include <cstdint>

#include "host/model/read_limits.h"

namespace quorvane::host {

class ObjectReadBudget {
  public:
    // The budgets of a file whose own reading has so far spent `bytesSpent` inflated or stream
    // bytes and kept `textBytesSpent` of text.
    explicit ObjectReadBudget(const ReadLimits& limits, std::uint64_t bytesSpent = 0,
                              std::uint64_t textBytesSpent = 0);

    std::uint64_t bytesLeft() const { return bytesLeft_; }
    std::uint64_t textBytesLeft() const { return textBytesLeft_; }

    // Spends bytes read or inflated; throws ReadError (TooLarge) beyond maxTotalBytes.
    void spendBytes(std::uint64_t bytes);
    // Spends text kept; throws ReadError (TooLarge) beyond maxTextBytes.
    void spendText(std::uint64_t bytes);

    // The limits an embedded file is read under: the file's own caps, with its totals cut to
    // what is left here.
    ReadLimits limitsForObject(const ReadLimits& limits) const;

  private:
    std::uint64_t maxTotalBytes_;
    std::uint64_t maxTextBytes_;
    std::uint64_t bytesLeft_;
    std::uint64_t textBytesLeft_;
};

}  // namespace quorvane::host
