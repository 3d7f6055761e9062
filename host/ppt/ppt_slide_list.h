#pragma once
// The document's list of slides in presentation order, with the placeholder texts it keeps
// for each slide (shapes refer to them by index). The texts stay undecoded until the slide is
// read, when what their fields show is known.

#include <cstdint>
#include <vector>

#include "host/model/read_limits.h"
#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_text_records.h"

namespace quorvane::host {

struct PptSlideEntry {
    std::uint32_t persistId = 0;
    std::vector<PptTextRecords> outlineTexts;
    // The id slides name their notes page by (in the notes list); 0 when not given.
    std::uint32_t id = 0;
};

// Reads the slide list of the document container. A document without one has no slides.
// The list is in presentation order, so a slide's number (which slide-number fields in its
// texts show) counts from the deck's first slide number by its position here. Throws
// ReadError (TooLarge) beyond `limits.maxSlides`. With the notes instance it reads the list
// of notes pages the same way.
std::vector<PptSlideEntry> readSlideList(const PptRecord& document, const ReadLimits& limits,
                                         PptReadBudget& budget,
                                         std::uint16_t instance = ppt::kSlideListInstanceSlides);

}  // namespace quorvane::host
