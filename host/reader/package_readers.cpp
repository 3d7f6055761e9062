#include "host/reader/package_readers.h"

#include "host/model/read_failures.h"
#include "host/odp/odp_presentation.h"
#include "host/ooxml/ooxml_presentation.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// OpenDocument first: its `mimetype` entry settles the question at once, while an Office Open
// XML package is told by its relationships.
constexpr PackageFormat kPackageFormats[] = {
    {kOdpFormatName, &readOdpPresentation},
    {kOoxmlFormatName, &readOoxmlPresentation},
};

}  // namespace

Presentation readPackagePresentation(ZipPackage& package, const ReadLimits& limits) {
    for (const PackageFormat& format : kPackageFormats) {
        if (std::optional<Presentation> presentation = format.read(package, limits)) {
            return std::move(*presentation);
        }
    }
    throw notAPresentationError();
}

}  // namespace quorvane::host
