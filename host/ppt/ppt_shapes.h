#pragma once
// The top-level shapes of one slide of a binary PowerPoint document, in z-order, with their
// kind, whether they have a text frame, and their text.

#include <cstdint>
#include <span>
#include <string>

#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_text_records.h"
#include "host/model/presentation.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

// `slide` is the slide container; `outlineTexts` are the slide's texts kept in the slide
// list, which placeholders refer to by index; `fields` is what the fields in the slide's texts
// show. Throws ReadError (TooLarge) beyond `limits.maxShapesPerSlide`.
Slide readPptSlide(const PptRecord& slide, std::span<const PptTextRecords> outlineTexts,
                   const PptFieldTexts& fields, const ReadLimits& limits, PptReadBudget& budget);

}  // namespace quorvane::host
