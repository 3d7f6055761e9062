#pragma once
// The document's list of slides in presentation order, with the placeholder texts it keeps
// for each slide (shapes refer to them by index).

#include <cstdint>
#include <string>
#include <vector>

#include "host/ppt_budget.h"
#include "host/ppt_record.h"
#include "host/read_limits.h"

namespace quorvane::host {

struct PptSlideEntry {
    std::uint32_t persistId = 0;
    std::vector<std::string> outlineTexts;  // UTF-8
};

// Reads the slide list of the document container. A document without one has no slides.
// Throws ReadError (TooLarge) beyond `limits.maxSlides`.
std::vector<PptSlideEntry> readSlideList(const PptRecord& document, const ReadLimits& limits,
                                         PptReadBudget& budget);

// The text of a TextCharsAtom or TextBytesAtom as UTF-8, charged to the budget.
std::string decodePptTextAtom(const PptRecord& atom, PptReadBudget& budget);

}  // namespace quorvane::host
