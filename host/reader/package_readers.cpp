#include "host/reader/package_readers.h"

#include "host/odp/odp_presentation.h"
#include "host/ooxml/ooxml_presentation.h"
#include "host/model/read_failures.h"
#include "host/xml/xml_stream_walker.h"
#include "host/xml/xml_tree_walker.h"

namespace quorvane::host {
namespace {

// OpenDocument first: its `mimetype` entry settles the question at once, while an Office Open
// XML package is told by its relationships.
template <class Walker>
constexpr PackageFormat kPackageFormats[] = {
    {kOdpFormatName, &readOdpPresentation<Walker>},
    {kOoxmlFormatName, &readOoxmlPresentation<Walker>},
};

}  // namespace

template <class Walker>
Presentation readPackagePresentation(ZipPackage& package, const ReadLimits& limits) {
    for (const PackageFormat& format : kPackageFormats<Walker>) {
        if (std::optional<Presentation> presentation = format.read(package, limits)) {
            return std::move(*presentation);
        }
    }
    throw notAPresentationError();
}

template Presentation readPackagePresentation<XmlStreamWalker>(ZipPackage&, const ReadLimits&);
template Presentation readPackagePresentation<XmlTreeWalker>(ZipPackage&, const ReadLimits&);

}  // namespace quorvane::host
