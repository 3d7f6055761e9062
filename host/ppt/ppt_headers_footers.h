#pragma once
// The header and footer settings of a binary PowerPoint deck, and what they make the fields
// of one slide's texts show. The document keeps settings for all slides and for notes and
// handouts; a slide may keep its own, which then replace the document's slide settings.

#include <cstdint>
#include <optional>
#include <string>

#include "host/model/date_field.h"
#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_text_records.h"

namespace quorvane::host {

struct PptHeadersFooters {
    std::int32_t dateFormat = 0;
    bool fixedDate = false;  // the date field shows the user's date text, not today's date
    std::optional<std::string> userDate;
    std::optional<std::string> header;
    std::optional<std::string> footer;
};

// The settings in a header and footer container: its first settings atom and text strings.
// Text is charged to the budget.
PptHeadersFooters readPptHeadersFooters(const PptRecord& container, PptReadBudget& budget);

// The settings of the document: for its slides, and for notes and handouts (where the header
// text lives).
struct PptDocumentHeadersFooters {
    std::optional<PptHeadersFooters> slides;
    std::optional<PptHeadersFooters> notes;
};

PptDocumentHeadersFooters readPptDocumentHeadersFooters(const PptRecord& document,
                                                        PptReadBudget& budget);

// The slide container's own settings, if it has them.
std::optional<PptHeadersFooters> readPptSlideHeadersFooters(const PptRecord& slide,
                                                            PptReadBudget& budget);

// What the fields of a slide with these settings show. `slideNumber` is the number the slide
// shows, `now` the current date and time. The texts are copied for each slide, so they are
// charged to the budget: a huge footer cannot be copied for many slides for free.
PptFieldTexts pptFieldTexts(std::int64_t slideNumber,
                            const std::optional<PptHeadersFooters>& slideSettings,
                            const PptDocumentHeadersFooters& document, const FieldDateTime& now,
                            PptReadBudget& budget);

}  // namespace quorvane::host
