#include "host/odp/odp_presentation.h"

#include <string_view>

#include "host/odp/odp_content.h"
#include "host/odp/odp_package.h"
#include "host/model/read_failures.h"
#include "host/xml/xml_stream_walker.h"
#include "host/xml/xml_tree_walker.h"

namespace quorvane::host {

template <class Walker>
std::optional<Presentation> readOdpPresentation(ZipPackage& package, const ReadLimits& limits) {
    const OdfPackageInfo info = inspectOdfPackage<Walker>(package, limits);
    switch (info.kind) {
        case OdfPackageKind::NotOpenDocument:
            return std::nullopt;
        case OdfPackageKind::OtherDocument:
            throw notAPresentationError("it is an OpenDocument file, but not a presentation");
        case OdfPackageKind::Presentation:
            break;
    }
    if (info.contentEncrypted) {
        throw passwordProtectedError();
    }
    constexpr std::string_view kContentPart = "content.xml";
    std::optional<PartBytes> bytes = package.readPart(kContentPart);
    if (!bytes) {
        throw corruptError("the part content.xml is missing");
    }
    // Whitespace between elements inside paragraphs separates words, so it is kept.
    Walker walker(std::move(*bytes), kContentPart, limits, XmlWhitespace::Keep);
    Presentation presentation =
        readWholePart(walker, [&] { return readOdpContent(walker, limits); });
    presentation.format = kOdpFormatName;
    return presentation;
}

template std::optional<Presentation> readOdpPresentation<XmlStreamWalker>(ZipPackage&,
                                                                          const ReadLimits&);
template std::optional<Presentation> readOdpPresentation<XmlTreeWalker>(ZipPackage&,
                                                                        const ReadLimits&);

}  // namespace quorvane::host
