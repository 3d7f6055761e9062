#pragma once
// Tells from a file's first bytes which container it is, the one place that knows the
// signatures. Which presentation format a zip package holds is told by the package readers
// (package_readers.h), since only the package's own parts say it.

#include <cstddef>
#include <span>

namespace quorvane::host {

enum class Container {
    Empty,         // no bytes at all
    Zip,           // Office Open XML and OpenDocument packages
    CompoundFile,  // binary PowerPoint, and password-protected Office Open XML
    Unknown,
};

// How many of a file's first bytes detectContainer() looks at.
inline constexpr std::size_t kContainerSignatureBytes = 8;

Container detectContainer(std::span<const std::byte> head);

}  // namespace quorvane::host
