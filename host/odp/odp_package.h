#pragma once
// What an OpenDocument package says about itself, before its content is read: the kind of
// document it holds (the `mimetype` entry, or the manifest's entry for the package root when
// that entry is missing) and whether its content is encrypted (the manifest).

#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

enum class OdfPackageKind {
    NotOpenDocument,  // some other zip, such as an Office Open XML package
    Presentation,     // a presentation or a presentation template
    OtherDocument,    // text, spreadsheet, drawing, ...
};

struct OdfPackageInfo {
    OdfPackageKind kind = OdfPackageKind::NotOpenDocument;
    // The manifest lists encryption data for the content (or for the whole package), so the
    // content cannot be read without a password.
    bool contentEncrypted = false;
};

// Reads the start of the `mimetype` entry (no more than a media type can take) and, for
// OpenDocument packages, the manifest.
// Throws ReadError for a package beyond the caps or a damaged `mimetype` entry; a damaged
// manifest is read as no manifest.
OdfPackageInfo inspectOdfPackage(ZipPackage& package, const ReadLimits& limits);

}  // namespace quorvane::host
