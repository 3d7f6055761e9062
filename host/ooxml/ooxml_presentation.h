#pragma once
// The Office Open XML presentation family (.pptx, .pptm, .ppsx, .ppsm, .potx, .potm): the
// package relationships lead to the presentation part, whose slide list and relationships
// lead to the slides. Nothing else is read.

#include <optional>

#include "host/model/date_field.h"
#include "host/model/presentation.h"
#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

inline constexpr const char* kOoxmlFormatName = "Office Open XML";

// Nothing when the package is no Office Open XML document (it names no main part), so that
// other readers can try it. Throws ReadError: NotAPresentation for a word processing document,
// a workbook or another document of the family, Corrupt when the presentation is damaged.
// Date fields show the local date and time of the reading.
std::optional<Presentation> readOoxmlPresentation(ZipPackage& package, const ReadLimits& limits);

// The same, with date fields showing what `clock` gives, asked once for the whole deck.
std::optional<Presentation> readOoxmlPresentation(ZipPackage& package, const ReadLimits& limits,
                                                  const FieldClock& clock);

}  // namespace quorvane::host
