#pragma once
// One slide part of an Office Open XML presentation, as the object model shows it.

#include "host/presentation.h"
#include "host/read_limits.h"
#include "host/xml_part.h"

namespace quorvane::host {

// The top-level shapes of the slide's shape tree in document order, with the text of each
// text-bearing shape. Throws ReadError.
Slide readOoxmlSlide(const XmlPart& part, const ReadLimits& limits);

}  // namespace quorvane::host
