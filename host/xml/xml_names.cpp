/*
 * Maps namespace URIs to XmlNamespace values and resolves qualified element and attribute names
 * against a stack of prefix bindings. declare pushes one binding for each xmlns attribute of an
 * element, and lookup searches from the newest, so inner declarations shadow outer ones; mark and
 * restore let the caller drop them again. Bindings hold views into the attribute records, so they
 * stay valid only as long as those records do. understandsChoice uses the same scope to decide
 * whether an mc:Choice is read in place of its Fallback.
 */
#include "host/xml/xml_names.h"

#include <cstring>

#include "host/xml/xml_pull_reader.h"

namespace quorvane::host {
namespace {

// Two empty prefixes compare equal, which is how the default-namespace binding is found.
bool samePrefix(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The match is exact and byte for byte, with no case folding, and the table is searched in order.
XmlNamespace classifyNamespace(std::string_view uri) {
    struct Known {
        std::string_view uri;
        XmlNamespace ns;
    };
    // Strict documents use the purl.oclc.org names; markup compatibility and package
    // relationships keep one name in both conformance classes.
    static constexpr Known known[] = {
        {"http://schemas.openxmlformats.org/drawingml/2006/main", XmlNamespace::DrawingML},
        {"http://schemas.openxmlformats.org/presentationml/2006/main",
         XmlNamespace::PresentationML},
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
         XmlNamespace::OfficeRelationships},
        {"http://schemas.openxmlformats.org/markup-compatibility/2006",
         XmlNamespace::MarkupCompatibility},
        {"http://schemas.openxmlformats.org/package/2006/relationships",
         XmlNamespace::PackageRelationships},
        {"http://purl.oclc.org/ooxml/drawingml/main", XmlNamespace::DrawingML},
        {"http://purl.oclc.org/ooxml/presentationml/main", XmlNamespace::PresentationML},
        {"http://purl.oclc.org/ooxml/officeDocument/relationships",
         XmlNamespace::OfficeRelationships},
        {"urn:oasis:names:tc:opendocument:xmlns:office:1.0", XmlNamespace::OdfOffice},
        {"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0", XmlNamespace::OdfDrawing},
        {"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0", XmlNamespace::OdfPresentation},
        {"urn:oasis:names:tc:opendocument:xmlns:text:1.0", XmlNamespace::OdfText},
        {"urn:oasis:names:tc:opendocument:xmlns:table:1.0", XmlNamespace::OdfTable},
        {"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0", XmlNamespace::OdfDr3d},
        {"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0", XmlNamespace::OdfManifest},
        {"http://schemas.microsoft.com/office/drawing/2010/main", XmlNamespace::Drawing2010},
        {"http://schemas.openxmlformats.org/officeDocument/2006/math", XmlNamespace::OfficeMath},
        {"http://www.w3.org/1999/xlink", XmlNamespace::Xlink},
        {"http://schemas.openxmlformats.org/drawingml/2006/diagram", XmlNamespace::DiagramML},
        {"http://purl.oclc.org/ooxml/drawingml/diagram", XmlNamespace::DiagramML},
        {"http://schemas.openxmlformats.org/drawingml/2006/chart", XmlNamespace::ChartML},
        {"http://purl.oclc.org/ooxml/drawingml/chart", XmlNamespace::ChartML},
        {"http://schemas.microsoft.com/office/drawing/2014/chartex", XmlNamespace::ChartEx},
        {"http://schemas.microsoft.com/office/powerpoint/2018/8/main",
         XmlNamespace::PowerPointComments2018},
        {"urn:schemas-microsoft-com:vml", XmlNamespace::Vml},
        {"urn:schemas-microsoft-com:office:office", XmlNamespace::VmlOffice},
        {"http://schemas.openxmlformats.org/spreadsheetml/2006/main", XmlNamespace::SpreadsheetML},
        {"http://purl.oclc.org/ooxml/spreadsheetml/main", XmlNamespace::SpreadsheetML},
        {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
         XmlNamespace::WordprocessingML},
        {"http://purl.oclc.org/ooxml/wordprocessingml/main", XmlNamespace::WordprocessingML},
        {"urn:oasis:names:tc:opendocument:xmlns:config:1.0", XmlNamespace::OdfConfig},
        {"urn:oasis:names:tc:opendocument:xmlns:style:1.0", XmlNamespace::OdfStyle},
        {"urn:oasis:names:tc:opendocument:xmlns:chart:1.0", XmlNamespace::OdfChart},
        {"http://openoffice.org/2009/office", XmlNamespace::OdfOfficeExtension},
    };
    // An empty URI, as in xmlns="", binds to None, so unprefixed elements under it fall back to no
    // namespace.
    if (uri.empty()) {
        return XmlNamespace::None;
    }
    for (const auto& entry : known) {
        if (entry.uri == uri) {
            return entry.ns;
        }
    }
    // Any URI not in the table, including a different version of a listed one, is Other.
    return XmlNamespace::Other;
}

bool understandsChoice(const NamespaceScope& scope, const char* requiredPrefixes) {
    // Without a Requires value the Choice is not taken and the Fallback is read.
    if (requiredPrefixes == nullptr) {
        return false;
    }
    const std::string_view list(requiredPrefixes);
    bool anyPrefix = false;
    std::size_t at = 0;
    while (at < list.size()) {
        // Prefixes are separated by XML whitespace; runs of separators produce empty pieces, which
        // are skipped below.
        const std::size_t end = list.find_first_of(" \t\r\n", at);
        const std::string_view prefix =
            list.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? list.size() : end + 1;
        if (prefix.empty()) {
            continue;
        }
        // Equations in text boxes are the one extension read; the Fallback of any other
        // Choice shows what the base schema can.
        if (scope.prefixNamespace(prefix) != XmlNamespace::Drawing2010) {
            // One prefix bound elsewhere rejects the whole Choice: "a14 p14" fails unless p14 is
            // also bound to the 2010 drawing namespace, and an undeclared prefix resolves to Other
            // and fails too.
            return false;
        }
        anyPrefix = true;
    }
    // A list that is empty or all whitespace is not understood.
    return anyPrefix;
}

void NamespaceScope::declare(const char* attributeRecords) {
    XmlAttributeCursor cursor(attributeRecords);
    std::string_view name;
    const char* value = nullptr;
    while (cursor.next(name, value)) {
        // Checking the first byte first rejects most attributes before the full prefix compare.
        if (name[0] != 'x' || !name.starts_with("xmlns")) {
            continue;
        }
        // Exactly "xmlns" declares the default namespace under the empty prefix; names such as
        // "xmlnsx" match neither branch and are ignored.
        if (name.size() == 5) {
            bindings_.push_back({std::string_view(), classifyNamespace(value)});
        } else if (name[5] == ':') {
            // The prefix is a view into the attribute record, for example "p" from "xmlns:p".
            bindings_.push_back({name.substr(6), classifyNamespace(value)});
        }
    }
}

XmlNamespace NamespaceScope::lookup(std::string_view prefix) const {
    // Prefixes are a few letters long; comparing them inline beats calls to memcmp.
    for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
        if (samePrefix(binding->prefix, prefix)) {
            return binding->ns;
        }
    }
    // An unbound empty prefix means no default namespace, so the name is None; any other unbound
    // prefix is Other.
    if (prefix.empty()) {
        return XmlNamespace::None;
    }
    return XmlNamespace::Other;
}

XmlName NamespaceScope::elementName(const char* qualifiedName) const {
    // Prefixes are short: look for the colon among the first letters, then measure the rest.
    const char* colon = qualifiedName;
    // Only the first colon splits the name, so "a:b:c" gives prefix "a" and local name "b:c".
    while (*colon != ':' && *colon != '\0') {
        ++colon;
    }
    if (*colon == '\0') {
        // Unprefixed element names take the default namespace, unlike attribute names.
        return {lookup(std::string_view()),
                std::string_view(qualifiedName, static_cast<std::size_t>(colon - qualifiedName))};
    }
    std::string_view prefix(qualifiedName, static_cast<std::size_t>(colon - qualifiedName));
    return {lookup(prefix), std::string_view(colon + 1)};
}

XmlName NamespaceScope::attributeName(const char* qualifiedName) const {
    const char* colon = std::strchr(qualifiedName, ':');
    // Unprefixed attributes are always None, even when a default namespace is bound.
    if (colon == nullptr) {
        return {XmlNamespace::None, std::string_view(qualifiedName)};
    }
    std::string_view prefix(qualifiedName, static_cast<std::size_t>(colon - qualifiedName));
    return {lookup(prefix), std::string_view(colon + 1)};
}

const char* NamespaceScope::attribute(const char* attributeRecords, XmlNamespace ns,
                                      std::string_view local) const {
    XmlAttributeCursor cursor(attributeRecords);
    std::string_view name;
    const char* value = nullptr;
    while (cursor.next(name, value)) {
        // name.data() works as a C string because each record's name is NUL-terminated. The first
        // attribute that resolves to (ns, local) wins, and its value points into the records.
        if (attributeName(name.data()).is(ns, local)) {
            return value;
        }
    }
    return nullptr;
}

}  // namespace quorvane::host
