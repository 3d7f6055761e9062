#pragma once
// One slide part of an Office Open XML presentation, as the object model shows it.

#include <cstdint>

#include "host/model/presentation.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

// The top-level shapes of the slide's shape tree in document order, with the text of each
// text-bearing shape, read with a walker standing before the part's root (XmlStreamWalker, or
// XmlTreeWalker for tests). `slideNumber` is the slide's number as the presentation shows it
// (its position counted from the deck's first slide number);
// slide-number fields show it instead of the number the file caches. `textBytesBefore` is the
// text the file's earlier slides hold, which counts against limits.maxTextBytes. Throws ReadError.
template <class Walker>
Slide readOoxmlSlide(Walker& walker, const ReadLimits& limits, std::int64_t slideNumber = 1,
                     std::uint64_t textBytesBefore = 0);

}  // namespace quorvane::host
