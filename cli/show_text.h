#pragma once
// Lists what the reader sees in one file: each slide's shapes with their kind, whether they have
// a text frame, and their text; with the wider reading, also the texts it adds, each under the
// shape whose place it takes (table cells, group members, diagram nodes) or after the slide's
// shapes (notes, links), in the order they are scanned. For anyone asking why an address was or
// was not found.

#include <ostream>
#include <string>

#include "host/model/included_text.h"
#include "host/model/picture_texts.h"
#include "host/model/presentation.h"

namespace quorvane::cli {

// Returns the exit status: 0 when the file was read, 1 when it was not.
int showText(const std::string& path, host::IncludedKinds include, std::ostream& out,
             std::ostream& err, host::PictureTexts* pictures = nullptr);

// The listing of a presentation already read.
void writeTextListing(const std::string& path, const host::Presentation& deck, std::ostream& out);

}  // namespace quorvane::cli
