#pragma once
// Reads an entry through libzip's own decoders (zlib for deflate, and the other methods libzip
// knows), which check the CRC-32 when the entry is read to its end. It reads the entries of
// methods the whole-entry reader does not know and the start of a part, and it is the
// reference that the whole-entry reader is tested against: both hold a part to the same caps
// and to the size its directory entry declares.

#include <cstddef>

#include "host/zip/part_bytes.h"
#include "host/zip/zip_entry.h"
#include "host/zip/zip_part_caps.h"

namespace quorvane::host {

// The whole entry; its declared sizes must be within the caps. libzip cannot tell how many
// packed bytes its decoder consumed, so the ratio is taken over the packed size declared.
PartBytes streamEntry(const ZipEntry& entry, const PartCaps& caps);

// At most `limit` bytes from the start of the entry, whatever its declared sizes; fewer when
// the entry is shorter, and then its checksum and size are checked.
PartBytes streamEntryStart(const ZipEntry& entry, std::size_t limit);

}  // namespace quorvane::host
