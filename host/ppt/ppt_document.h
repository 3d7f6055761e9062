#pragma once
// Reads a binary PowerPoint 97-2003 document from its two streams into the object model. The
// document stream is read record by record where it lies (ppt_stream.h), so its size is not
// bounded, only what is held of it.

#include <cstddef>
#include <span>

#include "host/cfb/byte_source.h"
#include "host/model/date_field.h"
#include "host/model/presentation.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

inline constexpr const char* kPowerPointFormatName = "PowerPoint 97-2003";

// When the saved edit the current user record names is broken, the newest intact edit in the
// stream is read instead, as PowerPoint recovers such a deck (ppt_document.cpp says what
// intact means). Throws ReadError: PasswordProtected for an encrypted document, Corrupt for
// broken structure, TooLarge beyond `limits`. Date fields that show the current date take it from
// `clock`, once for the whole deck. `pictures` is the deck's picture stream, where the previews
// of embedded objects lie, or nullptr.
Presentation readPowerPointDocument(std::span<const std::byte> currentUserStream,
                                    const ByteSource& documentStream, const ReadLimits& limits,
                                    const FieldClock& clock = localDateTimeNow,
                                    const ByteSource* pictures = nullptr);

// The same for a document stream already in memory.
Presentation readPowerPointDocument(std::span<const std::byte> currentUserStream,
                                    std::span<const std::byte> documentStream,
                                    const ReadLimits& limits,
                                    const FieldClock& clock = localDateTimeNow);

}  // namespace quorvane::host
