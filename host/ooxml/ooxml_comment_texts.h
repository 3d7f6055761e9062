#pragma once
// The texts of a slide's review comments, from its comment part: the older comment list
// (p:cmLst, each p:cm's p:text) or the threaded one (p188:cmLst, each p188:cm's text body
// followed by its replies' text bodies, as they are read in the comment pane). Only what a
// person reads: authors, dates and positions are left alone, and the authors' parts, which
// some writers fill with sign-in addresses, are never read. Empty texts are left out.

#include <cstdint>
#include <string>
#include <vector>

#include "host/model/read_limits.h"

namespace quorvane::host {

class XmlStreamWalker;

// Throws ReadError: TooLarge when the part holds more than limits.maxShapesPerSlide comments
// and replies, or its text passes limits.maxTextBytes counted from `textBytesBefore`;
// Corrupt when the part is no comment list.
std::vector<std::string> readOoxmlCommentTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                               std::uint64_t textBytesBefore);

}  // namespace quorvane::host
