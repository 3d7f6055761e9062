#pragma once
// OpenDocument presentations and presentation templates (.odp, .otp): a zip package whose
// `mimetype` entry names the kind of document, and whose content.xml holds the pages. Styles,
// master pages, settings and pictures are never read.

#include <optional>

#include "host/model/presentation.h"
#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

inline constexpr const char* kOdpFormatName = "OpenDocument";

// Nothing when the package is not an OpenDocument package, so that other readers can try it.
// Throws ReadError: NotAPresentation for an OpenDocument text, spreadsheet or drawing,
// PasswordProtected for encrypted content, Corrupt when the content is missing or damaged.
std::optional<Presentation> readOdpPresentation(ZipPackage& package, const ReadLimits& limits);

}  // namespace quorvane::host
