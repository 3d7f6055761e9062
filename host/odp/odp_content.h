#pragma once
// The content part (content.xml) of an OpenDocument presentation, as the object model shows
// it: the pages of office:presentation in document order, hidden ones included, and each
// page's top-level drawing shapes in document order. Notes pages, forms and animations are not
// shapes and are never read.

#include "host/model/presentation.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

// `walker` stands before the part's root and reads it with its whitespace kept, as paragraphs
// need it (XmlStreamWalker, or XmlTreeWalker for tests). Throws ReadError: Corrupt when the
// part is not the content of an OpenDocument, NotAPresentation when it holds another kind of
// document, TooLarge beyond the caps.
template <class Walker>
Presentation readOdpContent(Walker& walker, const ReadLimits& limits);

}  // namespace quorvane::host
