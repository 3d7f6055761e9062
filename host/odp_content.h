#pragma once
// The content part (content.xml) of an OpenDocument presentation, as the object model shows
// it: the pages of office:presentation in document order, hidden ones included, and each
// page's top-level drawing shapes in document order. Notes pages, forms and animations are not
// shapes and are never read.

#include "host/presentation.h"
#include "host/read_limits.h"
#include "host/xml_part.h"

namespace quorvane::host {

// `part` must have been parsed with its whitespace kept, as paragraphs need it. Throws
// ReadError: Corrupt when the part is not the content of an OpenDocument, NotAPresentation
// when it holds another kind of document, TooLarge beyond the caps.
Presentation readOdpContent(const XmlPart& part, const ReadLimits& limits);

}  // namespace quorvane::host
