#pragma once
// Which parts of a package are slide layouts, slide masters, review comments and chart-extension
// parts, by the content types the package declares for them. The wider reading finds those parts
// through each slide's relationships; once it has met every part of a type the package holds,
// reading more slides' relationships for that type cannot find anything new.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

enum class OoxmlPartType : std::uint8_t { Layout, Master, Comments, ChartEx };

class OoxmlPartTypes {
  public:
    // Reads the package's content types part. A package without one, or with one this reader
    // cannot read, says nothing: every type is then unknown.
    static OoxmlPartTypes read(ZipPackage& package, const ReadLimits& limits);

    // The lookup keys (partLookupKey) of the package's parts of `type`; null when unknown.
    const std::unordered_set<std::string>* partsOf(OoxmlPartType type) const {
        return known_ ? &parts_[static_cast<std::size_t>(type)] : nullptr;
    }

  private:
    bool known_ = false;
    std::array<std::unordered_set<std::string>, 4> parts_{};
};

// Which parts of one type the wider reading has met so far, and whether the package may hold
// others.
class OoxmlPartsMet {
  public:
    // Notes `partName` as met; `parts` as for mayMeetMore.
    void meet(std::string_view partName, const std::unordered_set<std::string>* parts);
    // True while some part of `parts` (a package's parts of one type, OoxmlPartTypes::partsOf)
    // has not been met; always true when `parts` is null (unknown).
    bool mayMeetMore(const std::unordered_set<std::string>* parts) const {
        return parts == nullptr || metOfParts_ < parts->size();
    }

  private:
    std::unordered_set<std::string> met_;
    std::size_t metOfParts_ = 0;
};

}  // namespace quorvane::host
