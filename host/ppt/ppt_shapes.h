#pragma once
// The top-level shapes of one slide of a binary PowerPoint document, in z-order, with their
// kind, whether they have a text frame, and their text; and, when the read limits ask for them,
// the texts groups, tables and diagrams hold and the targets of the hyperlinks of shapes and
// text ranges (Slide::included).
//
// A group nested in the slide's drawing is read member by member, at any depth up to a fixed
// bound, each member numbered from 1 in file order. A group marked as a table is a table: its
// member shapes with a text frame are the cells (ppt_table_grid.h says where each stands). A
// group marked with a diagram kind (the organization charts and diagrams PowerPoint 2002-2003
// draws) is a diagram: the texts of its members, at any depth, are its nodes' texts. A diagram
// saved by a later PowerPoint is kept as a plain group (or a picture) and reads as one.

#include <cstdint>
#include <span>
#include <string>

#include "host/model/presentation.h"
#include "host/model/read_limits.h"
#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_hyperlinks.h"
#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_text_records.h"

namespace quorvane::host {

class PptObjects;
class PptPictures;

// What a drawing is read with besides its own records.
struct PptSlideExtras {
    // The deck's embedded objects, for the texts of object shapes; none leaves them out.
    PptObjects* objects = nullptr;
    // A master's drawing: its placeholders hold prompts and formats, not text anyone sees on
    // a slide, so they are no shapes of it.
    bool leaveOutPlaceholders = false;
    // The deck's pictures, for the text of picture shapes, picture fills and the slide's
    // background picture; none leaves them out.
    PptPictures* pictures = nullptr;
};

// `slide` is the slide container; `outlineTexts` are the slide's texts kept in the slide
// list, which placeholders refer to by index; `fields` is what the fields in the slide's texts
// show; `hyperlinks` are the document's hyperlink targets. The container may also be a notes
// page, whose drawing is kept the same way. Throws ReadError (TooLarge) beyond
// `limits.maxShapesPerSlide` top-level shapes, or as many members of groups and tables
// together, or groups nested too deep. Legacy WordArt (the text of a shape's geometry-text
// property) and an object shape's texts (ppt_objects.h) are read when asked for, at the place
// of their shape, top-level or in a group.
Slide readPptSlide(const PptRecord& slide, std::span<const PptTextRecords> outlineTexts,
                   const PptFieldTexts& fields, const ReadLimits& limits, PptReadBudget& budget,
                   const PptHyperlinkTargets& hyperlinks = {}, const PptSlideExtras& extras = {});

}  // namespace quorvane::host
