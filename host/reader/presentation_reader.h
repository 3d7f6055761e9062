#pragma once
// Reads a presentation file into the object model. The format is recognised by content,
// never by the file name. Throws ReadError with a description for the user.

#include <cstddef>
#include <span>
#include <string>

#include "host/model/presentation.h"
#include "host/model/read_error.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

Presentation readPresentationFile(const std::string& path, const ReadLimits& limits = {});
Presentation readPresentationBytes(std::span<const std::byte> bytes, const ReadLimits& limits = {});

// True when the first bytes could start a file this reader knows (a zip or compound file).
// Cheap: used to skip plainly foreign files found in folders.
bool looksLikePresentationContainer(std::span<const std::byte> head);

}  // namespace quorvane::host
