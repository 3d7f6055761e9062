#include "host/odp/odp_presentation.h"

#include <string_view>

#include "host/model/read_failures.h"
#include "host/odp/odp_content.h"
#include "host/odp/odp_package.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {

std::optional<Presentation> readOdpPresentation(ZipPackage& package, const ReadLimits& limits) {
    const OdfPackageInfo info = inspectOdfPackage(package, limits);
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
    XmlStreamWalker walker(std::move(*bytes), kContentPart, limits, XmlWhitespace::Keep);
    Presentation presentation =
        readWholePart(walker, [&] { return readOdpContent(walker, limits); });
    presentation.format = kOdpFormatName;
    return presentation;
}

}  // namespace quorvane::host
