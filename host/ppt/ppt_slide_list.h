#pragma once
// The document's list of slides in presentation order, with the placeholder texts it keeps
// for each slide (shapes refer to them by index). The texts stay undecoded until the slide is
// read, when what their fields show is known.

#include <cstdint>
#include <vector>

#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_text_records.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

struct PptSlideEntry {
    std::uint32_t persistId = 0;
    std::vector<PptTextRecords> outlineTexts;
};

// Reads the slide list of the document container. A document without one has no slides.
// The list is in presentation order, so a slide's number (which slide-number fields in its
// texts show) counts from the deck's first slide number by its position here. Throws
// ReadError (TooLarge) beyond `limits.maxSlides`.
std::vector<PptSlideEntry> readSlideList(const PptRecord& document, const ReadLimits& limits,
                                         PptReadBudget& budget);

}  // namespace quorvane::host
