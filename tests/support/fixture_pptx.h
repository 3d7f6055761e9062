#pragma once
// The LibreOffice fixtures' .pptx as the other formats of the same deck read. LibreOffice saves
// the fields deck's date, fixed in its source, as it saves any date in a .pptx: an automatic
// date field, which shows the day's date where the .ppt and the .odp keep the date as typed.
// Read at a fixed moment, the field's text is known, and the typed date is put back in its place.

#include <string>

#include "host/model/date_field.h"
#include "host/model/presentation.h"

namespace quorvane::testing {

inline constexpr host::FieldDateTime kFixtureMoment{2026, 7, 4, 6, 13, 5, 9};

// Throws ReadError, or std::runtime_error when the file is no Office Open XML presentation.
host::Presentation readFixturePptx(const std::string& path);

}  // namespace quorvane::testing
