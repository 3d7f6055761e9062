#pragma once
// The start of an entry: enough of a part to tell what it is (a media type, a picture's
// signature) without inflating the rest. Deflated entries are inflated as a stream with zlib,
// which can stop anywhere, reading the packed bytes a piece at a time.

#include <cstddef>

#include "host/zip/part_bytes.h"
#include "host/zip/zip_entry.h"

namespace quorvane::host {

// At most `limit` bytes from the start of the entry, whatever its declared sizes; fewer when
// the entry is shorter, and then its checksum and size are checked.
PartBytes readEntryStart(const ZipEntry& entry, std::size_t limit);

}  // namespace quorvane::host
