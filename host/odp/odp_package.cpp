#include "host/odp/odp_package.h"

#include <optional>
#include <string>
#include <string_view>

#include "host/model/read_failures.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

constexpr std::string_view kMimetypePart = "mimetype";
constexpr std::string_view kManifestPart = "META-INF/manifest.xml";
constexpr std::string_view kOdfMediaTypePrefix = "application/vnd.oasis.opendocument.";
// A media type is a short line; anything longer is not the entry we look for.
constexpr std::size_t kMaxMediaTypeBytes = 256;

bool isAsciiWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isAsciiWhitespace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiWhitespace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

OdfPackageKind classifyMediaType(std::string_view mediaType) {
    mediaType = trimmed(mediaType);
    if (!mediaType.starts_with(kOdfMediaTypePrefix)) {
        return OdfPackageKind::NotOpenDocument;
    }
    mediaType.remove_prefix(kOdfMediaTypePrefix.size());
    if (mediaType == "presentation" || mediaType == "presentation-template") {
        return OdfPackageKind::Presentation;
    }
    return OdfPackageKind::OtherDocument;
}

struct Manifest {
    std::string rootMediaType;
    bool contentEncrypted = false;
};

// Entries whose encryption makes the presentation unreadable: the content part, and the single
// encrypted stream of a package encrypted as a whole.
bool guardsContent(std::string_view fullPath) {
    if (fullPath.starts_with("./")) {
        fullPath.remove_prefix(2);
    }
    return fullPath == "content.xml" || fullPath == "encrypted-package";
}

Manifest parseManifest(XmlStreamWalker& walker) {
    Manifest manifest;
    if (!walker.next() || !walker.name().is(XmlNamespace::OdfManifest, "manifest")) {
        return manifest;
    }
    bool entryGuardsContent = false;
    while (walker.next()) {
        const XmlName& name = walker.name();
        if (walker.depth() == 2) {
            entryGuardsContent = false;
            if (!name.is(XmlNamespace::OdfManifest, "file-entry")) {
                walker.skipChildren();
                continue;
            }
            const char* path = walker.attribute(XmlNamespace::OdfManifest, "full-path");
            if (path == nullptr) {
                walker.skipChildren();
                continue;
            }
            if (std::string_view(path) == "/") {
                const char* mediaType = walker.attribute(XmlNamespace::OdfManifest, "media-type");
                if (mediaType != nullptr) {
                    manifest.rootMediaType = mediaType;
                }
            }
            entryGuardsContent = guardsContent(path);
            continue;
        }
        walker.skipChildren();
        if (walker.depth() == 3 && entryGuardsContent &&
            name.is(XmlNamespace::OdfManifest, "encryption-data")) {
            manifest.contentEncrypted = true;
        }
    }
    return manifest;
}

// Nothing when there is no manifest or it cannot be parsed: a damaged manifest does not keep
// readable content from being read.
std::optional<Manifest> readManifest(ZipPackage& package, const ReadLimits& limits) {
    try {
        std::optional<PartBytes> bytes = package.readPart(kManifestPart);
        if (!bytes) {
            return std::nullopt;
        }
        XmlStreamWalker walker(std::move(*bytes), kManifestPart, limits);
        return readWholePart(walker, [&] { return parseManifest(walker); });
    } catch (const ReadError& error) {
        if (error.kind() == ReadFailure::Corrupt) {
            return std::nullopt;
        }
        throw;
    }
}

OdfPackageKind kindFromMimetypeEntry(ZipPackage& package) {
    // One byte more than a media type may take tells an entry too long to be one; the rest of
    // a huge entry is never inflated.
    std::optional<PartBytes> bytes = package.readPartStart(kMimetypePart, kMaxMediaTypeBytes + 1);
    if (!bytes || bytes->size() > kMaxMediaTypeBytes) {
        return OdfPackageKind::NotOpenDocument;
    }
    return classifyMediaType(bytes->view());
}

}  // namespace

OdfPackageInfo inspectOdfPackage(ZipPackage& package, const ReadLimits& limits) {
    OdfPackageInfo info;
    std::optional<Manifest> manifest;
    if (package.hasPart(kMimetypePart)) {
        info.kind = kindFromMimetypeEntry(package);
        if (info.kind != OdfPackageKind::Presentation) {
            return info;
        }
        manifest = readManifest(package, limits);
    } else {
        // The entry is required, but some writers leave it out; the manifest names the
        // package's media type as well.
        if (!package.hasPart(kManifestPart)) {
            return info;
        }
        manifest = readManifest(package, limits);
        if (!manifest) {
            return info;
        }
        info.kind = classifyMediaType(manifest->rootMediaType);
    }
    info.contentEncrypted = manifest && manifest->contentEncrypted;
    return info;
}

}  // namespace quorvane::host
