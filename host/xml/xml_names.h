#pragma once
// Namespace-aware names over the XML readers, which keep prefixes as written: a scope of prefix
// bindings resolves "p:sp" to (PresentationML, "sp") whatever prefix the writer chose.
// Transitional and Strict namespaces of a vocabulary resolve to the same value.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvane::host {

enum class XmlNamespace : std::uint8_t {
    None,   // no namespace: unprefixed names without a default namespace
    Other,  // any namespace this reader does not use, or an undeclared prefix
    PresentationML,
    DrawingML,
    OfficeRelationships,  // the r: attributes that name relationships
    MarkupCompatibility,
    PackageRelationships,  // the .rels parts
    // OpenDocument vocabularies.
    OdfOffice,
    OdfDrawing,
    OdfPresentation,
    OdfText,
    OdfTable,
    OdfDr3d,
    OdfManifest,
    // Office 2010 drawing extensions (a14), which carry equations in text, and Office Math.
    Drawing2010,
    OfficeMath,
    // Link targets of OpenDocument (xlink:href).
    Xlink,
    // DrawingML diagrams (SmartArt): the frame's reference to its data part, and that part.
    DiagramML,
    // The content of embedded workbooks and documents, and an OpenDocument object's view
    // settings and column and row sizes.
    SpreadsheetML,
    WordprocessingML,
    OdfConfig,
    OdfStyle,
    // DrawingML charts (c:) and the chart-extension parts (cx:), the threaded review comments
    // (p188:), and the legacy drawing parts that keep an embedded object's preview (v:, o:).
    ChartML,
    ChartEx,
    PowerPointComments2018,
    Vml,
    VmlOffice,
    // OpenDocument charts, and the review comments (annotations) presentation writers keep in
    // the office namespace of their own extensions.
    OdfChart,
    OdfOfficeExtension,
};

XmlNamespace classifyNamespace(std::string_view uri);

struct XmlName {
    XmlNamespace ns = XmlNamespace::None;
    std::string_view local;

    bool is(XmlNamespace wanted, std::string_view wantedLocal) const {
        return ns == wanted && local == wantedLocal;
    }
};

class NamespaceScope;

// Whether an mc:Choice with this Requires value ("a14", "a14 p14") asks only for namespaces this
// reader understands, so that it is read instead of the Fallback. `scope` is the Choice's.
bool understandsChoice(const NamespaceScope& scope, const char* requiredPrefixes);

class NamespaceScope {
  public:
    // Bindings pushed after a mark are dropped by restore(mark).
    std::size_t mark() const { return bindings_.size(); }
    void restore(std::size_t mark) { bindings_.resize(mark); }

    // Pushes the xmlns declarations among the attribute records the pull reader leaves in the
    // part's buffer. The scope refers to those records, so it must not outlive them.
    void declare(const char* attributeRecords);

    XmlName elementName(const char* qualifiedName) const;
    // The namespace bound to `prefix` ("" for the default namespace).
    XmlNamespace prefixNamespace(std::string_view prefix) const { return lookup(prefix); }
    // Unprefixed attributes are in no namespace, whatever the default namespace.
    XmlName attributeName(const char* qualifiedName) const;
    // The value of the attribute with the given name among the records; null when absent.
    const char* attribute(const char* attributeRecords, XmlNamespace ns,
                          std::string_view local) const;

  private:
    struct Binding {
        std::string_view prefix;
        XmlNamespace ns;
    };
    XmlNamespace lookup(std::string_view prefix) const;

    std::vector<Binding> bindings_;
};

}  // namespace quorvane::host
