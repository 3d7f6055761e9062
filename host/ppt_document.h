#pragma once
// Reads a binary PowerPoint 97-2003 document from its two streams into the object model.

#include <cstddef>
#include <span>

#include "host/ppt_date_format.h"
#include "host/presentation.h"
#include "host/read_limits.h"

namespace quorvane::host {

inline constexpr const char* kPowerPointFormatName = "PowerPoint 97-2003";

// Throws ReadError: PasswordProtected for an encrypted document, Corrupt for broken
// structure, TooLarge beyond `limits`. Date fields that show the current date take it from
// `clock`, once for the whole deck.
Presentation readPowerPointDocument(std::span<const std::byte> currentUserStream,
                                    std::span<const std::byte> documentStream,
                                    const ReadLimits& limits,
                                    const PptClock& clock = localDateTimeNow);

}  // namespace quorvane::host
