#pragma once
// The presentation reader with the XML of zip packages read into pugixml trees, as it was read
// before the streaming reader: the reference that differential tests and the differential fuzz
// target hold the program's reader to. Not for use by the program.

#include <cstddef>
#include <span>

#include "host/model/presentation.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

Presentation readPresentationBytesWithXmlTree(std::span<const std::byte> bytes,
                                              const ReadLimits& limits = {});

}  // namespace quorvane::host
