#pragma once
// The bytes libzip reads a package from: our own reads at an offset (pread on the file, a copy
// from a buffer), offered to libzip as a read-only, seekable source, with no stdio buffer
// between. A package whose end record declares a comment longer than the bytes left after it
// is shown with the missing bytes as zeros: libzip 1.7.3 refuses such a package, which other
// readers open.

#include <cstdint>
#include <functional>

#include "host/zip/zip_end_record.h"

struct zip_source;  // libzip's source (zip_source_t)

namespace quorvane::host::reference {

// `release` runs once libzip lets the source go (to close the file), also when this throws.
// Throws ReadError when libzip cannot make the source.
zip_source* makeZipReadSource(ReadAt readAt, std::uint64_t size, std::uint64_t zeroPadding,
                              std::function<void()> release);

}  // namespace quorvane::host::reference
