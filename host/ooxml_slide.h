#pragma once
// One slide part of an Office Open XML presentation, as the object model shows it.

#include <cstdint>

#include "host/presentation.h"
#include "host/read_limits.h"
#include "host/xml_part.h"

namespace quorvane::host {

// The top-level shapes of the slide's shape tree in document order, with the text of each
// text-bearing shape. `slideNumber` is the slide's 1-based position in the presentation;
// slide-number fields show it instead of the number the file caches. Throws ReadError.
Slide readOoxmlSlide(const XmlPart& part, const ReadLimits& limits, std::uint32_t slideNumber = 1);

}  // namespace quorvane::host
