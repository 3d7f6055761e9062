#include "host/odp/odp_presentation.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "host/metafile/metafile_texts.h"
#include "host/model/read_failures.h"
#include "host/objects/embedded_object_texts.h"
#include "host/odp/odp_chart.h"
#include "host/odp/odp_content.h"
#include "host/odp/odp_package.h"
#include "host/reader/package_picture_text.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// "./Object 1" and "Object 1/" name the same entry or folder of the package.
std::string packagePath(std::string_view href) {
    while (href.starts_with("./")) {
        href.remove_prefix(2);
    }
    while (href.ends_with("/")) {
        href.remove_suffix(1);
    }
    return std::string(href);
}

std::vector<OdpMasterPage> readMasterPages(ZipPackage& package, const ReadLimits& limits,
                                           const OdpPictureReader& pictures) {
    constexpr std::string_view kStylesPart = "styles.xml";
    std::optional<PartBytes> bytes = package.readPart(kStylesPart);
    if (!bytes) {
        return {};
    }
    XmlStreamWalker walker(std::move(*bytes), kStylesPart, limits, XmlWhitespace::Keep);
    return readWholePart(walker, [&] { return readOdpMasterPages(walker, limits, pictures); });
}

// A chart's texts, when the object is a chart; a damaged chart shows nothing.
std::optional<std::vector<std::string>> chartTexts(ZipPackage& package, const std::string& folder,
                                                   const ReadLimits& limits) {
    try {
        return readOdfChartTexts(package, folder, limits);
    } catch (const ReadError& error) {
        if (error.kind() == ReadFailure::Corrupt) {
            return std::nullopt;
        }
        throw;
    }
}

// The texts of a frame's object: a chart's, an embedded document's, or where the document
// cannot be read, those its replacement picture draws.
std::optional<OdpObjectTexts> readObject(ZipPackage& package, const ReadLimits& limits,
                                         ObjectReadBudget& budget, std::string_view href, bool ole,
                                         std::string_view previewHref) {
    const std::string path = packagePath(href);
    if (!ole) {
        if (std::optional<std::vector<std::string>> chart = chartTexts(package, path, limits)) {
            if (!limits.include.has(IncludedKind::Chart)) {
                return std::nullopt;  // a chart is no embedded document
            }
            return OdpObjectTexts{IncludedKind::Chart, path, std::move(*chart)};
        }
    }
    if (!limits.include.has(IncludedKind::Object)) {
        return std::nullopt;
    }
    EmbeddedObjectTexts object;
    if (ole) {
        if (std::optional<PartBytes> bytes = package.readPart(path)) {
            object = readEmbeddedObjectTexts(bytes->view(), limits, 1, budget);
        }
    } else {
        object = readOdfSubdocumentTexts(package, path, limits, 1, budget);
    }
    if (object.read && !object.previewFirst) {
        return OdpObjectTexts{IncludedKind::Object, path, std::move(object.texts)};
    }
    // A workbook that names no shown range gave every cell: its preview, when it draws text,
    // shows what the slide does.
    std::optional<OdpObjectTexts> content;
    if (object.read) {
        content = OdpObjectTexts{IncludedKind::Object, path, std::move(object.texts)};
    }
    const std::string preview = packagePath(previewHref);
    std::optional<PartBytes> bytes = preview.empty() ? std::nullopt : package.readPart(preview);
    if (!bytes || detectMetafile(bytes->view()) == MetafileKind::None) {
        return content;
    }
    std::vector<std::string> drawn = readMetafileTexts(bytes->view(), limits);
    if (content && drawn.empty()) {
        return content;
    }
    return OdpObjectTexts{IncludedKind::Object, preview, std::move(drawn)};
}

}  // namespace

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
    // The master pages come first: a page shows its master page's texts before its notes.
    std::vector<OdpMasterPage> masters;
    OdpContentSources sources;
    if (limits.include.has(IncludedKind::Picture) && limits.pictures != nullptr) {
        sources.pictures = [&](std::string_view href) {
            return packagePictureText(package, packagePath(href), limits);
        };
    }
    if (limits.include.has(IncludedKind::Master)) {
        masters = readMasterPages(package, limits, sources.pictures);
        sources.masters = &masters;
    }
    ObjectReadBudget budget(limits);
    if (limits.include.has(IncludedKind::Object) || limits.include.has(IncludedKind::Chart)) {
        sources.objects = [&](std::string_view href, bool ole, std::string_view preview) {
            return readObject(package, limits, budget, href, ole, preview);
        };
    }
    constexpr std::string_view kContentPart = "content.xml";
    std::optional<PartBytes> bytes = package.readPart(kContentPart);
    if (!bytes) {
        throw corruptError("the part content.xml is missing");
    }
    // Whitespace between elements inside paragraphs separates words, so it is kept.
    XmlStreamWalker walker(std::move(*bytes), kContentPart, limits, XmlWhitespace::Keep);
    Presentation presentation =
        readWholePart(walker, [&] { return readOdpContent(walker, limits, sources); });
    presentation.format = kOdpFormatName;
    return presentation;
}

}  // namespace quorvane::host
