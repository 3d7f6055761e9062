/*
 * Reads an OpenDocument presentation package. inspectOdfPackage first sorts the package by kind.
 * Then content.xml is parsed with its whitespace kept and handed to readOdpContent, and the result
 * is tagged with the OpenDocument format name. A package that is not OpenDocument gives nothing,
 * so other readers can try it; each other failure ends in a thrown ReadError.
 */
#include "host/odp_presentation.h"

#include <string_view>

#include "host/odp_content.h"
#include "host/odp_package.h"
#include "host/read_failures.h"
#include "host/xml_part.h"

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
    // Encryption is checked only after the kind, so an encrypted text document is still reported
    // as not a presentation.
    if (info.contentEncrypted) {
        throw passwordProtectedError();
    }
    constexpr std::string_view kContentPart = "content.xml";
    std::optional<PartBytes> bytes = package.readPart(kContentPart);
    if (!bytes) {
        throw corruptError("the part content.xml is missing");
    }
    // Whitespace between elements inside paragraphs separates words, so it is kept.
    XmlPart part(std::move(*bytes), kContentPart, limits, XmlWhitespace::Keep);
    Presentation presentation = readOdpContent(part, limits);
    presentation.format = kOdpFormatName;
    return presentation;
}

}  // namespace quorvane::host
