#pragma once
// The Office Open XML presentation family (.pptx, .pptm, .ppsx, .ppsm, .potx, .potm): the
// package relationships lead to the presentation part, whose slide list and relationships
// lead to the slides. Nothing else is read.

#include "host/presentation.h"
#include "host/read_limits.h"
#include "host/zip_package.h"

namespace quorvane::host {

class XmlStreamWalker;

inline constexpr const char* kOoxmlFormatName = "Office Open XML";

// Throws ReadError: NotAPresentation when the package holds no presentation. Walker:
// XmlStreamWalker, or XmlTreeWalker for tests.
template <class Walker = XmlStreamWalker>
Presentation readOoxmlPresentation(ZipPackage& package, const ReadLimits& limits);

}  // namespace quorvane::host
