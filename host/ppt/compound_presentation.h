#pragma once
// Reads a presentation stored in a compound file: a binary PowerPoint 97-2003 deck (also the
// PowerPoint 97 copy a PowerPoint 95 dual-format file keeps in a storage), or recognises an
// encrypted Office Open XML package wrapped in one, or a deck saved by PowerPoint 95 or 4.0,
// which is not read. Throws ReadError.

#include <cstddef>
#include <span>

#include "host/cfb/byte_source.h"
#include "host/model/presentation.h"
#include "host/model/read_error.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

// `source` is the whole file, starting with the compound file signature. Only the tables and
// the records of the two streams the deck's text lives in are read from it.
Presentation readCompoundFilePresentation(const ByteSource& source, const ReadLimits& limits);

// The same for a file already in memory.
Presentation readCompoundFilePresentation(std::span<const std::byte> bytes,
                                          const ReadLimits& limits);

}  // namespace quorvane::host
