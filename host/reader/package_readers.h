#pragma once
// The readers of the formats that live in zip packages, in the order they are asked. Each one
// answers the same way: nothing when the package is not of its format, so that the next one can
// look; a presentation when it is and reads; a ReadError when it is of its format but cannot be
// read (damaged, encrypted, or a document of that family that is no presentation).

#include <optional>
#include <string_view>

#include "host/model/presentation.h"
#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

using PackageReader = std::optional<Presentation> (*)(ZipPackage&, const ReadLimits&);

struct PackageFormat {
    std::string_view name;
    PackageReader read;
};

// Reads the package with the first reader that takes it. Throws ReadError (NotAPresentation)
// when none does.
Presentation readPackagePresentation(ZipPackage& package, const ReadLimits& limits);

}  // namespace quorvane::host
