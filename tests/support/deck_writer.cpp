/*
 * Builds PresentationML packages in memory for tests, turning DeckPlan, SlidePlan and ShapePlan
 * values (made by the helper functions at the end) into slide, master, layout, theme, notes and
 * diagram XML plus relationships and content types, then zipping them. DeckPackage::write drives
 * the work: it registers each part through add, which fixes the zip order, and renders each slide
 * with a fresh SlideXml whose collected pictures, links and diagrams become that slide's
 * relationships and extra parts. Element prefixes come from the deck, and strict decks switch to
 * the strict namespace URIs. Parts the deck supplies replace or add to generated ones, and omitted
 * parts are left out of the zip.
 */
#include "tests/support/deck_writer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "tests/support/xml_escape.h"
#include "tests/support/zip_writer.h"

namespace quorvane::testing {
namespace {

// Only these four URIs change between strict and transitional decks; relationshipTypes ends in a
// slash so a suffix such as "slide" can be appended to it directly.
struct Namespaces {
    std::string presentation;
    std::string drawing;
    std::string relationships;
    std::string relationshipTypes;  // prefix of the relationship type URIs
};

Namespaces namespacesFor(bool strict) {
    if (strict) {
        return {"http://purl.oclc.org/ooxml/presentationml/main",
                "http://purl.oclc.org/ooxml/drawingml/main",
                "http://purl.oclc.org/ooxml/officeDocument/relationships",
                "http://purl.oclc.org/ooxml/officeDocument/relationships/"};
    }
    return {"http://schemas.openxmlformats.org/presentationml/2006/main",
            "http://schemas.openxmlformats.org/drawingml/2006/main",
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"};
}

constexpr const char* kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Namespace of the .rels parts, used unchanged for strict decks too.
constexpr const char* kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
// Declared on each mc:AlternateContent element itself, as no root element declares it.
constexpr const char* kMarkupCompatibility =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";

// Writes the XML of one slide (or master, or layout) with the deck's prefixes, and collects
// the media its pictures need.
class SlideXml {
  public:
    // The prefix strings hold the colon, so p() and a() only concatenate; an empty presentation or
    // drawing prefix makes those elements unprefixed, while the relationship prefix always gets a
    // colon.
    SlideXml(const DeckPlan& deck, const Namespaces& names)
        : deck_(deck),
          names_(names),
          p_(deck.presentationPrefix.empty() ? "" : deck.presentationPrefix + ":"),
          a_(deck.drawingPrefix.empty() ? "" : deck.drawingPrefix + ":"),
          r_(deck.relationshipPrefix + ":") {}

    // The namespace declarations for a root element.
    std::string declarations() const {
        // An empty prefix produces a plain xmlns declaration, which matches the unprefixed names
        // p() and a() give for that case.
        auto declare = [](const std::string& prefix, const std::string& uri) {
            return " xmlns" + (prefix.empty() ? std::string() : ":" + prefix) + "=\"" + uri + "\"";
        };
        return declare(deck_.drawingPrefix, names_.drawing) +
               declare(deck_.relationshipPrefix, names_.relationships) +
               declare(deck_.presentationPrefix, names_.presentation);
    }

    // Qualified names, e.g. p("sp") is "p:sp" with prefix "p" and just "sp" with an empty prefix.
    std::string p(std::string_view local) const { return p_ + std::string(local); }
    std::string a(std::string_view local) const { return a_ + std::string(local); }
    std::string r(std::string_view local) const { return r_ + std::string(local); }

    // The tree's own group properties take id 1 with an empty name, which raises the id counter to
    // at least 1, so the first shape inside gets id 2.
    std::string shapeTree(const std::vector<ShapePlan>& shapes) {
        std::string xml = "<" + p("spTree") + ">" + groupProperties(1, "");
        for (const auto& shape : shapes) {
            xml += this->shape(shape);
        }
        return xml + "</" + p("spTree") + ">";
    }

    // Dispatches on the plan's kind; groups and alternate content recurse into this same object,
    // so nested shapes share its id counter and its picture, link and diagram lists.
    std::string shape(const ShapePlan& shape) {
        switch (shape.kind) {
            case ShapePlan::Kind::TextBox:
                return textShape(shape.paragraphs, "", shape.link);
            case ShapePlan::Kind::EmptyPlaceholder:
                // An empty placeholder is a title placeholder with one empty paragraph: it has a
                // text body but no text.
                return textShape({Paragraph{}}, "<" + p("ph") + " type=\"title\"/>");
            case ShapePlan::Kind::ShapeWithoutText:
                return "<" + p("sp") + ">" + nonVisual("nvSpPr", "cNvSpPr", "Rectangle", "") +
                       shapeProperties("rect") + "</" + p("sp") + ">";
            case ShapePlan::Kind::Group: {
                // The group takes its id before its members, so every member gets a higher id than
                // the group.
                std::string xml = "<" + p("grpSp") + ">" + groupProperties(nextId(), "Group");
                for (const auto& member : shape.children) {
                    xml += this->shape(member);
                }
                return xml + "</" + p("grpSp") + ">";
            }
            case ShapePlan::Kind::Table:
                return tableFrame(shape.cells);
            case ShapePlan::Kind::Picture:
                return pictureShape(shape.imageBytes, shape.xml, shape.link);
            case ShapePlan::Kind::Connector:
                return "<" + p("cxnSp") + ">" +
                       nonVisual("nvCxnSpPr", "cNvCxnSpPr", "Straight Connector", "") +
                       shapeProperties("line") + "</" + p("cxnSp") + ">";
            case ShapePlan::Kind::AlternateContent:
                return alternateContent(shape);
            case ShapePlan::Kind::Diagram:
                return diagramFrame(shape.nodes);
            case ShapePlan::Kind::Raw:
                // Raw XML is inserted as given: it takes no id and adds no relationships.
                return shape.xml;
        }
        return {};
    }

    // bodyPr and lstStyle are always written before the paragraphs; an empty list gives a body
    // with no paragraph at all.
    std::string textBody(const std::vector<Paragraph>& paragraphs) {
        std::string xml =
            "<" + p("txBody") + "><" + a("bodyPr") + " wrap=\"square\"/><" + a("lstStyle") + "/>";
        for (const auto& paragraph : paragraphs) {
            xml += this->paragraph(paragraph);
        }
        return xml + "</" + p("txBody") + ">";
    }

    // Media named by the slide's relationships, in relationship order from rId2 on.
    const std::vector<std::size_t>& imageSizes() const { return imageSizes_; }
    // Hyperlink targets, named by the relationships rIdLink1 on.
    const std::vector<std::string>& links() const { return links_; }
    // Node texts of the diagrams, whose data parts the relationships rIdData1 on name.
    const std::vector<std::vector<std::string>>& diagrams() const { return diagrams_; }

  private:
    // Pre-increments, so each id is one more than the last one handed out.
    int nextId() { return ++shapeId_; }

    // Each call consumes one id, and the name gets id minus one as its suffix, e.g. the first text
    // box on a slide gets id 2 and the name "TextBox 1". With a link, cNvPr is opened and closed
    // around the hlinkClick so the link belongs to the whole shape.
    std::string nonVisual(std::string_view outer, std::string_view drawingProps,
                          std::string_view name, const std::string& placeholder,
                          const std::string& link = "") {
        int id = nextId();
        std::string properties = "<" + p("cNvPr") + " id=\"" + std::to_string(id) + "\" name=\"" +
                                 std::string(name) + " " + std::to_string(id - 1) + "\"";
        properties += link.empty() ? "/>" : ">" + hyperlink(link) + "</" + p("cNvPr") + ">";
        return "<" + p(outer) + ">" + properties + "<" + p(drawingProps) + "/><" + p("nvPr") + ">" +
               placeholder + "</" + p("nvPr") + "></" + p(outer) + ">";
    }

    // The target is appended before the id is made, so the n-th link on the slide is rIdLink<n>;
    // writeSlide emits the external relationships from links_ in the same order.
    std::string hyperlink(const std::string& target) {
        links_.push_back(target);
        return "<" + a("hlinkClick") + " " + r("id") + "=\"rIdLink" +
               std::to_string(links_.size()) + "\"/>";
    }

    // The offset and size are fixed and do not depend on the shape being written.
    std::string transform(std::string_view element) const {
        return "<" + a(element) + "><" + a("off") + " x=\"838200\" y=\"365125\"/><" + a("ext") +
               " cx=\"10515600\" cy=\"1325563\"/></" + a(element) + ">";
    }

    std::string shapeProperties(std::string_view geometry) const {
        return "<" + p("spPr") + ">" + transform("xfrm") + "<" + a("prstGeom") + " prst=\"" +
               std::string(geometry) + "\"><" + a("avLst") + "/></" + a("prstGeom") + "></" +
               p("spPr") + ">";
    }

    // Only the unnamed call (the tree root) moves the counter, and only upward; a named group
    // passes an id it already took from nextId. The group transform is all zeros.
    std::string groupProperties(int id, std::string_view name) {
        if (name.empty()) {
            shapeId_ = std::max(shapeId_, id);
        }
        return "<" + p("nvGrpSpPr") + "><" + p("cNvPr") + " id=\"" + std::to_string(id) +
               "\" name=\"" + std::string(name) + "\"/><" + p("cNvGrpSpPr") + "/><" + p("nvPr") +
               "/></" + p("nvGrpSpPr") + "><" + p("grpSpPr") + "><" + a("xfrm") + "><" + a("off") +
               " x=\"0\" y=\"0\"/><" + a("ext") + " cx=\"0\" cy=\"0\"/><" + a("chOff") +
               " x=\"0\" y=\"0\"/><" + a("chExt") + " cx=\"0\" cy=\"0\"/></" + a("xfrm") + "></" +
               p("grpSpPr") + ">";
    }

    // A placeholder gets an empty spPr with no transform or geometry; a text box gets a rectangle
    // with the fixed transform.
    std::string textShape(const std::vector<Paragraph>& paragraphs, const std::string& placeholder,
                          const std::string& link = "") {
        const bool isPlaceholder = !placeholder.empty();
        std::string xml =
            "<" + p("sp") + ">" +
            nonVisual("nvSpPr", "cNvSpPr", isPlaceholder ? "Title" : "TextBox", placeholder, link);
        xml += isPlaceholder ? "<" + p("spPr") + "/>" : shapeProperties("rect");
        return xml + textBody(paragraphs) + "</" + p("sp") + ">";
    }

    std::string runProperties() const { return "<" + a("rPr") + " lang=\"en-US\" dirty=\"0\"/>"; }

    // Each piece becomes one child of a:p, and every paragraph ends with endParaRPr, even when it
    // has no pieces.
    std::string paragraph(const Paragraph& pieces) {
        std::string xml = "<" + a("p") + ">";
        for (const auto& piece : pieces) {
            switch (piece.kind) {
                case TextPiece::Kind::Run:
                    // A linked run puts its hlinkClick inside rPr and leaves out the dirty
                    // attribute that plain runs carry.
                    xml +=
                        "<" + a("r") + ">" +
                        (piece.link.empty() ? runProperties()
                                            : "<" + a("rPr") + " lang=\"en-US\">" +
                                                  hyperlink(piece.link) + "</" + a("rPr") + ">") +
                        "<" + a("t") + ">" + escapeXml(piece.text) + "</" + a("t") + "></" +
                        a("r") + ">";
                    break;
                case TextPiece::Kind::Field:
                    // The field id is a constant, so every slide-number field in the deck has the
                    // same id.
                    xml += "<" + a("fld") +
                           " id=\"{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}\" type=\"slidenum\">" +
                           runProperties() + "<" + a("t") + ">" + escapeXml(piece.text) + "</" +
                           a("t") + "></" + a("fld") + ">";
                    break;
                case TextPiece::Kind::Break:
                    xml += "<" + a("br") + ">" + runProperties() + "</" + a("br") + ">";
                    break;
                case TextPiece::Kind::Equation:
                    // The a14 prefix is declared only on the mc:Choice that alternateContent
                    // writes, so an equation has to sit inside such a choice for its prefix to
                    // resolve.
                    xml +=
                        "<a14:m><m:oMathPara xmlns:m=\"http://schemas.openxmlformats.org/"
                        "officeDocument/2006/math\"><m:oMath><m:r><m:t>" +
                        escapeXml(piece.text) + "</m:t></m:r></m:oMath></m:oMathPara></a14:m>";
                    break;
            }
        }
        return xml + "<" + a("endParaRPr") + " lang=\"en-US\" dirty=\"0\"/></" + a("p") + ">";
    }

    // The grid has as many columns as the longest row, and shorter rows are padded with empty
    // cells; e.g. rows {"a","b","c"} and {"d"} give two rows of three cells, the last two of the
    // second row empty.
    std::string tableFrame(const std::vector<std::vector<std::string>>& rows) {
        std::size_t columns = 0;
        for (const auto& row : rows) {
            columns = std::max(columns, row.size());
        }
        std::string xml =
            "<" + p("graphicFrame") + ">" +
            nonVisual("nvGraphicFramePr", "cNvGraphicFramePr", "Table", "") + "<" + p("xfrm") +
            "><" + a("off") + " x=\"838200\" y=\"1825625\"/><" + a("ext") +
            " cx=\"10515600\" cy=\"741680\"/></" + p("xfrm") + "><" + a("graphic") + "><" +
            a("graphicData") + " uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><" +
            a("tbl") + "><" + a("tblPr") + " firstRow=\"1\" bandRow=\"1\"/><" + a("tblGrid") + ">";
        for (std::size_t column = 0; column < columns; ++column) {
            // Every column gets the same fixed width.
            xml += "<" + a("gridCol") + " w=\"2628900\"/>";
        }
        xml += "</" + a("tblGrid") + ">";
        for (const auto& row : rows) {
            xml += "<" + a("tr") + " h=\"370840\">";
            for (std::size_t column = 0; column < columns; ++column) {
                // Cell text goes through paragraphsOf, so "\r" splits it into paragraphs and "\v"
                // puts breaks inside a cell; a missing or empty cell still gets one empty
                // paragraph.
                std::string text = column < row.size() ? row[column] : std::string();
                xml += "<" + a("tc") + ">";
                // A cell's text body has the table's own element name in DrawingML.
                std::string body = textBody(paragraphsOf(text));
                // The search resumes after the inserted text, so a replacement is never scanned
                // again; when both prefixes are equal the tags match and the replacement leaves
                // the body unchanged.
                auto replaceAll = [&body](const std::string& from, const std::string& to) {
                    for (auto at = body.find(from); at != std::string::npos;
                         at = body.find(from, at + to.size())) {
                        body.replace(at, from.size(), to);
                    }
                };
                replaceAll("<" + p("txBody") + ">", "<" + a("txBody") + ">");
                replaceAll("</" + p("txBody") + ">", "</" + a("txBody") + ">");
                xml += body + "<" + a("tcPr") + "/></" + a("tc") + ">";
            }
            xml += "</" + a("tr") + ">";
        }
        return xml + "</" + a("tbl") + "></" + a("graphicData") + "></" + a("graphic") + "></" +
               p("graphicFrame") + ">";
    }

    // The size is recorded before the id is made, so the n-th picture on the slide uses rId<n+1>,
    // with rId1 kept for the slide layout; writeSlide numbers the image relationships the same
    // way. Caller markup gets every "{rId}" replaced by that id and is returned as it then stands,
    // without a generated id or link.
    std::string pictureShape(std::size_t imageBytes, std::string markup, const std::string& link) {
        imageSizes_.push_back(imageBytes);
        const std::string relationship = "rId" + std::to_string(imageSizes_.size() + 1);
        if (!markup.empty()) {
            // The search resumes after the inserted id; 5 is the length of "{rId}".
            for (auto at = markup.find("{rId}"); at != std::string::npos;
                 at = markup.find("{rId}", at + relationship.size())) {
                markup.replace(at, 5, relationship);
            }
            return markup;
        }
        return "<" + p("pic") + ">" + nonVisual("nvPicPr", "cNvPicPr", "Picture", "", link) + "<" +
               p("blipFill") + "><" + a("blip") + " " + r("embed") + "=\"" + relationship +
               "\"/><" + a("stretch") + "><" + a("fillRect") + "/></" + a("stretch") + "></" +
               p("blipFill") + ">" + shapeProperties("rect") + "</" + p("pic") + ">";
    }

    // The frame names its data part only; layout, style and colours are left out, as a reader
    // of the text needs none of them.
    std::string diagramFrame(const std::vector<std::string>& nodes) {
        // The n-th diagram on the slide refers to its data part as rIdData<n>, matching the
        // relationships writeSlide adds from diagrams_.
        diagrams_.push_back(nodes);
        return "<" + p("graphicFrame") + ">" +
               nonVisual("nvGraphicFramePr", "cNvGraphicFramePr", "Diagram", "") + "<" + p("xfrm") +
               "><" + a("off") + " x=\"838200\" y=\"1825625\"/><" + a("ext") +
               " cx=\"10515600\" cy=\"4351338\"/></" + p("xfrm") + "><" + a("graphic") + "><" +
               a("graphicData") +
               " uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"><dgm:relIds "
               "xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" " +
               r("dm") + "=\"rIdData" + std::to_string(diagrams_.size()) + "\" " + r("lo") +
               "=\"\" " + r("qs") + "=\"\" " + r("cs") + "=\"\"/></" + a("graphicData") + "></" +
               a("graphic") + "></" + p("graphicFrame") + ">";
    }

    // The Choice holds the first child and declares the p14 and a14 prefixes; a Fallback is
    // written only when the plan says it has one and a second child exists. Both branches go
    // through shape(), so a picture in each branch adds its own image relationship and each branch
    // takes its own shape ids.
    std::string alternateContent(const ShapePlan& plan) {
        std::string xml = "<mc:AlternateContent xmlns:mc=\"" + std::string(kMarkupCompatibility) +
                          "\"><mc:Choice xmlns:p14=\"http://schemas.microsoft.com/office/"
                          "powerpoint/2010/main\" xmlns:a14=\"http://schemas.microsoft.com/"
                          "office/drawing/2010/main\" Requires=\"" +
                          plan.choiceRequires + "\">";
        if (!plan.children.empty()) {
            xml += shape(plan.children[0]);
        }
        xml += "</mc:Choice>";
        if (plan.hasFallback && plan.children.size() > 1) {
            xml += "<mc:Fallback>" + shape(plan.children[1]) + "</mc:Fallback>";
        }
        return xml + "</mc:AlternateContent>";
    }

    // Held by reference, so a SlideXml must not outlive the deck and namespaces it was built with.
    const DeckPlan& deck_;
    const Namespaces& names_;
    std::string p_;
    std::string a_;
    std::string r_;
    // Last id handed out; shapeTree keeps it at least 1, so shapes start at 2.
    int shapeId_ = 1;
    // Picture sizes in the order the pictures were written; entry i belongs to relationship
    // rId<i+2>.
    std::vector<std::size_t> imageSizes_;
    std::vector<std::string> links_;
    std::vector<std::vector<std::string>> diagrams_;
};

// Writes the relationships part listing (id, type suffix or URI, target).
class RelationshipsXml {
  public:
    // The prefix is completed by the type suffixes passed to add and addExternal.
    explicit RelationshipsXml(std::string typePrefix) : typePrefix_(std::move(typePrefix)) {}
    // A type containing "://" is taken as a full URI and anything else as a suffix, e.g. "slide"
    // becomes typePrefix_ plus "slide"; this lets related parts name types outside the office
    // relationship namespace.
    void add(const std::string& id, const std::string& type, const std::string& target) {
        const std::string fullType =
            type.find("://") == std::string::npos ? typePrefix_ + type : type;
        items_ += "<Relationship Id=\"" + id + "\" Type=\"" + fullType + "\" Target=\"" +
                  escapeXml(target) + "\"/>";
    }
    // Unlike add, the type is always treated as a suffix; the target is marked external.
    void addExternal(const std::string& id, const std::string& type, const std::string& target) {
        items_ += "<Relationship Id=\"" + id + "\" Type=\"" + typePrefix_ + type + "\" Target=\"" +
                  escapeXml(target) + "\" TargetMode=\"External\"/>";
    }
    // The declaration and root element are added only here, so items can be added in any number
    // before str is called.
    std::string str() const {
        return std::string(kXmlDeclaration) + "<Relationships xmlns=\"" + kPackageRelationships +
               "\">" + items_ + "</Relationships>";
    }

  private:
    std::string typePrefix_;
    std::string items_;
};

// Bytes that deflate poorly, like the compressed pictures of real decks.
std::string mediaBytes(std::size_t size, std::uint64_t seed) {
    std::string bytes(size, '\0');
    // The seed is multiplied by a constant and offset by one, so seed 0 still starts from a
    // nonzero state; the same size and seed always give the same bytes. The three shifts below
    // form a xorshift step.
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Only the low byte of each step is kept.
        bytes[i] = static_cast<char>(state & 0xFF);
    }
    // Files shorter than three bytes get no marker.
    if (size >= 3) {
        bytes[0] = static_cast<char>(0xFF);  // a JPEG start-of-image marker
        bytes[1] = static_cast<char>(0xD8);
        bytes[2] = static_cast<char>(0xFF);
    }
    return bytes;
}

// The theme always uses the a: prefix and declares it itself, whatever the deck's drawing prefix;
// only the namespace URI follows strict mode.
std::string themeXml(const Namespaces& names) {
    auto color = [&](const char* name, const char* rgb) {
        return "<a:" + std::string(name) + "><a:srgbClr val=\"" + rgb + "\"/></a:" + name + ">";
    };
    auto fonts = [&](const char* tag, const char* face) {
        return "<a:" + std::string(tag) + "><a:latin typeface=\"" + face +
               "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:" + tag + ">";
    };
    // Each of the four style lists below gets three identical entries built from these pieces.
    std::string fill = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    std::string line = "<a:ln w=\"6350\">" + fill + "</a:ln>";
    std::string effect = "<a:effectStyle><a:effectLst/></a:effectStyle>";
    return std::string(kXmlDeclaration) + "<a:theme xmlns:a=\"" + names.drawing +
           "\" name=\"Plain\"><a:themeElements><a:clrScheme name=\"Plain\">" +
           "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>" +
           "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>" + color("dk2", "44546A") +
           color("lt2", "E7E6E6") + color("accent1", "4472C4") + color("accent2", "ED7D31") +
           color("accent3", "A5A5A5") + color("accent4", "FFC000") + color("accent5", "5B9BD5") +
           color("accent6", "70AD47") + color("hlink", "0563C1") + color("folHlink", "954F72") +
           "</a:clrScheme><a:fontScheme name=\"Plain\">" + fonts("majorFont", "Calibri Light") +
           fonts("minorFont", "Calibri") +
           "</a:fontScheme><a:fmtScheme name=\"Plain\"><a:fillStyleLst>" + fill + fill + fill +
           "</a:fillStyleLst><a:lnStyleLst>" + line + line + line +
           "</a:lnStyleLst><a:effectStyleLst>" + effect + effect + effect +
           "</a:effectStyleLst><a:bgFillStyleLst>" + fill + fill + fill +
           "</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>";
}

// The master's colour map: background and text slots point at the light and dark theme colours,
// and every accent and hyperlink colour at itself.
constexpr const char* kColorMap =
    "bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
    "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
    "hlink=\"hlink\" folHlink=\"folHlink\"";

// The master and its layout carry the prompt text of the title placeholder, which is never a
// slide's own text.
std::string masterOrLayoutXml(const DeckPlan& deck, const Namespaces& names, bool master) {
    // The title is a raw shape, so its fixed id and name are kept as written and it takes nothing
    // from this object's id counter.
    SlideXml xml(deck, names);
    ShapePlan title = rawShape("");
    title.xml = "<" + xml.p("sp") + "><" + xml.p("nvSpPr") + "><" + xml.p("cNvPr") +
                " id=\"2\" name=\"Title Placeholder 1\"/><" + xml.p("cNvSpPr") + "/><" +
                xml.p("nvPr") + "><" + xml.p("ph") + " type=\"title\"/></" + xml.p("nvPr") + "></" +
                xml.p("nvSpPr") + "><" + xml.p("spPr") + "/>" +
                xml.textBody(paragraphsOf("Click to edit the title")) + "</" + xml.p("sp") + ">";
    std::string root = master ? "sldMaster" : "sldLayout";
    std::vector<ShapePlan> shapes = {title};
    // The deck's own master or layout shapes follow the title in the tree.
    for (const ShapePlan& shape : master ? deck.masterShapes : deck.layoutShapes) {
        shapes.push_back(shape);
    }
    std::string body =
        "<" + xml.p("cSld") + ">" + xml.shapeTree(shapes) + "</" + xml.p("cSld") + ">";
    // Only the master lists its layout, as rId1, and carries the colour map; the layout only
    // overrides it with masterClrMapping.
    if (master) {
        body += "<" + xml.p("clrMap") + " " + kColorMap + "/><" + xml.p("sldLayoutIdLst") + "><" +
                xml.p("sldLayoutId") + " id=\"2147483649\" " + xml.r("id") + "=\"rId1\"/></" +
                xml.p("sldLayoutIdLst") + ">";
    } else {
        body += "<" + xml.p("clrMapOvr") + "><" + xml.a("masterClrMapping") + "/></" +
                xml.p("clrMapOvr") + ">";
    }
    // The layout is of type title; showMasterSp="0" goes only on the layout, and only when the
    // deck asks for it.
    std::string attributes = master ? "" : " type=\"title\" preserve=\"1\"";
    if (!master && deck.layoutHidesMasterShapes) {
        attributes += " showMasterSp=\"0\"";
    }
    return std::string(kXmlDeclaration) + "<" + xml.p(root) + xml.declarations() + attributes +
           ">" + body + "</" + xml.p(root) + ">";
}

// Collects every part of one deck and zips them; its part list, overrides and counters are never
// cleared, so one object serves one write.
class DeckPackage {
  public:
    // The namespaces are held by value here while each SlideXml only refers to them, so they stay
    // valid for every SlideXml made during write.
    explicit DeckPackage(const DeckPlan& deck) : deck_(deck), names_(namespacesFor(deck.strict)) {}

    // Parts go into the zip, after the content types, in the order they are registered: master,
    // layout and theme, then each slide with its media, diagrams, notes and rels, then the
    // presentation and package parts. [Content_Types].xml is built last, when every override is
    // known.
    std::string write() {
        // The directory of the presentation part with its trailing slash, or empty when the name
        // has no slash; e.g. "ppt/presentation.xml" gives "ppt/", and the generated parts are
        // placed under it.
        std::string presentationDir =
            deck_.presentationPart.substr(0, deck_.presentationPart.rfind('/') == std::string::npos
                                                 ? 0
                                                 : deck_.presentationPart.rfind('/') + 1);
        RelationshipsXml presentationRels(names_.relationshipTypes);
        std::string slideList;
        std::vector<std::pair<int, std::string>> slideRelationships;

        if (deck_.withMasterAndLayout) {
            writeMasterLayoutAndTheme(presentationDir);
            presentationRels.add("rId1", "slideMaster", "slideMasters/slideMaster1.xml");
            presentationRels.add("rId2", "theme", "theme/theme1.xml");
        }
        for (std::size_t i = 0; i < deck_.slides.size(); ++i) {
            const SlidePlan& slide = deck_.slides[i];
            // A slide may fix its part number; otherwise its 1-based position is used. The
            // relationship id is rId plus 100 plus the number, e.g. part 3 gets rId103, so slide
            // ids stay clear of rId1 and rId2.
            const int number = slide.partNumber > 0 ? slide.partNumber : static_cast<int>(i) + 1;
            const std::string id = "rId" + std::to_string(100 + number);
            // Slide ids start at 256 and follow the list order, not the part numbers.
            slideList += "<" + p("sldId") + " id=\"" + std::to_string(256 + i) + "\" " + r("id") +
                         "=\"" + id + "\"/>";
            slideRelationships.emplace_back(number, id);
            writeSlide(slide, presentationDir, number);
        }
        // The relationships come in part-name order, whatever the order of the slide list.
        std::sort(slideRelationships.begin(), slideRelationships.end());
        for (const auto& [number, id] : slideRelationships) {
            presentationRels.add(id, "slide", "slides/slide" + std::to_string(number) + ".xml");
        }

        // Used only for the root's namespace declarations.
        SlideXml xml(deck_, names_);
        std::string presentation =
            std::string(kXmlDeclaration) + "<" + p("presentation") + xml.declarations() +
            (deck_.strict ? " conformance=\"strict\"" : "") +
            (deck_.firstSlideNumber.empty() ? std::string()
                                            : " firstSlideNum=\"" + deck_.firstSlideNumber + "\"") +
            " saveSubsetFonts=\"1\">";
        if (deck_.withMasterAndLayout) {
            presentation += "<" + p("sldMasterIdLst") + "><" + p("sldMasterId") +
                            " id=\"2147483648\" " + r("id") + "=\"rId1\"/></" +
                            p("sldMasterIdLst") + ">";
        }
        // A deck without slides gets no sldIdLst element at all.
        if (!slideList.empty()) {
            presentation += "<" + p("sldIdLst") + ">" + slideList + "</" + p("sldIdLst") + ">";
        }
        presentation += "<" + p("sldSz") + " cx=\"12192000\" cy=\"6858000\"/><" + p("notesSz") +
                        " cx=\"6858000\" cy=\"9144000\"/></" + p("presentation") + ">";
        // Registered after all slides, so it follows their parts in the zip.
        add(deck_.presentationPart, presentation);
        add(relsOf(deck_.presentationPart), presentationRels.str());
        overrides_ += override(deck_.presentationPart, deck_.presentationContentType);

        RelationshipsXml packageRels(names_.relationshipTypes);
        // The package relationship targets the presentation part by its plain name, relative to
        // the package root.
        packageRels.add("rId1", "officeDocument", deck_.presentationPart);
        add("_rels/.rels", packageRels.str());
        // The defaults cover .rels, .xml and the .jpeg files the media are named with; every other
        // part needs one of the overrides collected while writing.
        add("[Content_Types].xml",
            std::string(kXmlDeclaration) +
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" "
                "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>" +
                overrides_ + "</Types>");

        ZipWriter zip;
        // The content types come first, as in the decks other programs write.
        for (const std::string& name : order_) {
            if (name == "[Content_Types].xml") {
                addEntry(zip, name);
            }
        }
        // Then every other generated part, in registration order.
        for (const std::string& name : order_) {
            if (name != "[Content_Types].xml") {
                addEntry(zip, name);
            }
        }
        // Parts the deck supplies under names not generated here are added after all generated
        // ones.
        for (const auto& [name, content] : deck_.parts) {
            if (!entries_.contains(name) && !deck_.omittedParts.contains(name)) {
                zip.add(name, content);
            }
        }
        return zip.finish();
    }

  private:
    // Same prefixing as SlideXml::p and SlideXml::r, for the elements this class writes itself.
    std::string p(std::string_view local) const {
        return (deck_.presentationPrefix.empty() ? "" : deck_.presentationPrefix + ":") +
               std::string(local);
    }
    std::string r(std::string_view local) const {
        return deck_.relationshipPrefix + ":" + std::string(local);
    }

    // E.g. "ppt/slides/slide1.xml" gives "ppt/slides/_rels/slide1.xml.rels"; a name without a
    // slash gives "_rels/<name>.rels".
    static std::string relsOf(const std::string& part) {
        auto slash = part.rfind('/');
        std::string directory = slash == std::string::npos ? "" : part.substr(0, slash + 1);
        std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
        return directory + "_rels/" + file + ".rels";
    }

    // Part names in overrides get a leading slash, while zip entry names have none.
    static std::string override(const std::string& part, const std::string& type) {
        return "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
    }

    // Adding a name again replaces its content but keeps its first position in order_; store is
    // handed to ZipWriter::add along with the content.
    void add(const std::string& name, std::string content, bool store = false) {
        if (!entries_.contains(name)) {
            order_.push_back(name);
        }
        entries_[name] = {std::move(content), store};
    }

    // An omitted name is skipped and a name the deck supplies is written with the deck's bytes and
    // no store flag; otherwise the generated content is moved out of entries_, so each name can be
    // written only once.
    void addEntry(ZipWriter& zip, const std::string& name) {
        if (deck_.omittedParts.contains(name)) {
            return;
        }
        auto replaced = deck_.parts.find(name);
        if (replaced != deck_.parts.end()) {
            zip.add(name, replaced->second);
            return;
        }
        auto& entry = entries_[name];
        zip.add(name, std::move(entry.first), entry.second);
    }

    // There is one master, one layout and one theme with fixed names; their relationships point at
    // each other with "../" targets, and the slides and presentation refer to the same names.
    void writeMasterLayoutAndTheme(const std::string& directory) {
        add(directory + "slideMasters/slideMaster1.xml", masterOrLayoutXml(deck_, names_, true));
        RelationshipsXml masterRels(names_.relationshipTypes);
        masterRels.add("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml");
        masterRels.add("rId2", "theme", "../theme/theme1.xml");
        add(directory + "slideMasters/_rels/slideMaster1.xml.rels", masterRels.str());
        add(directory + "slideLayouts/slideLayout1.xml", masterOrLayoutXml(deck_, names_, false));
        RelationshipsXml layoutRels(names_.relationshipTypes);
        layoutRels.add("rId1", "slideMaster", "../slideMasters/slideMaster1.xml");
        add(directory + "slideLayouts/_rels/slideLayout1.xml.rels", layoutRels.str());
        add(directory + "theme/theme1.xml", themeXml(names_));
        const std::string base = "application/vnd.openxmlformats-officedocument.";
        overrides_ += override(directory + "slideMasters/slideMaster1.xml",
                               base + "presentationml.slideMaster+xml");
        overrides_ += override(directory + "slideLayouts/slideLayout1.xml",
                               base + "presentationml.slideLayout+xml");
        overrides_ += override(directory + "theme/theme1.xml", base + "theme+xml");
    }

    // The slide is rendered first, because rendering fills xml's picture, link and diagram lists,
    // and the slide's relationships and extra parts are then made from them.
    void writeSlide(const SlidePlan& slide, const std::string& directory, int number) {
        const std::string part = directory + "slides/slide" + std::to_string(number) + ".xml";
        SlideXml xml(deck_, names_);
        std::string content;
        // Raw slide XML is used as given; its SlideXml then renders no shapes, so only the layout,
        // related parts and notes add relationships.
        if (slide.rawXml) {
            content = *slide.rawXml;
        } else {
            content = std::string(kXmlDeclaration) + "<" + p("sld") + xml.declarations() +
                      (slide.hidden ? " show=\"0\"" : "") +
                      (slide.hidesMasterShapes ? " showMasterSp=\"0\"" : "") + "><" + p("cSld") +
                      ">" + xml.shapeTree(slide.shapes) + "</" + p("cSld") + "><" + p("clrMapOvr") +
                      "><" + xml.a("masterClrMapping") + "/></" + p("clrMapOvr") + ">" +
                      slide.trailingXml + "</" + p("sld") + ">";
        }
        add(part, std::move(content));
        overrides_ += override(
            part, "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");

        RelationshipsXml rels(names_.relationshipTypes);
        if (deck_.withMasterAndLayout) {
            rels.add("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml");
        }
        const auto& images = xml.imageSizes();
        for (std::size_t i = 0; i < images.size(); ++i) {
            // Media files are numbered across the whole deck while relationship ids restart on
            // each slide, e.g. the second picture of any slide is rId3 whatever its file number.
            // The deck-wide number also seeds the bytes, so no two images are equal.
            const std::string media = "image" + std::to_string(++mediaCount_) + ".jpeg";
            rels.add("rId" + std::to_string(i + 2), "image", "../media/" + media);
            add(directory + "media/" + media, mediaBytes(images[i], mediaCount_), deck_.storeMedia);
        }
        for (std::size_t i = 0; i < xml.links().size(); ++i) {
            // The n-th link becomes rIdLink<n>, matching the ids SlideXml::hyperlink wrote into
            // the slide.
            rels.addExternal("rIdLink" + std::to_string(i + 1), "hyperlink", xml.links()[i]);
        }
        for (std::size_t i = 0; i < xml.diagrams().size(); ++i) {
            // Diagram data files are numbered across the deck, while rIdData numbers restart on
            // each slide.
            const std::string data = "data" + std::to_string(++diagramCount_) + ".xml";
            rels.add("rIdData" + std::to_string(i + 1), "diagramData", "../diagrams/" + data);
            add(directory + "diagrams/" + data, diagramDataXml(xml.diagrams()[i]));
            overrides_ += override(directory + "diagrams/" + data,
                                   "application/vnd.openxmlformats-officedocument."
                                   "drawingml.diagramData+xml");
        }
        // Related parts are stored under their given name from the package root and targeted with
        // an absolute "/" path, not relative to the slides directory.
        for (const RelatedPart& related : slide.related) {
            rels.add(related.id, related.type, "/" + related.name);
            add(related.name, related.content);
            overrides_ += override(related.name, related.contentType);
        }
        // The notes part takes the slide's number and is linked both ways: rIdNotes from the slide
        // and rId1 from the notes back to it.
        if (slide.notes) {
            const std::string notes = "notesSlide" + std::to_string(number) + ".xml";
            rels.add("rIdNotes", "notesSlide", "../notesSlides/" + notes);
            add(directory + "notesSlides/" + notes, notesXml(*slide.notes, number));
            overrides_ += override(directory + "notesSlides/" + notes,
                                   "application/vnd.openxmlformats-officedocument."
                                   "presentationml.notesSlide+xml");
            RelationshipsXml notesRels(names_.relationshipTypes);
            notesRels.add("rId1", "slide", "../slides/slide" + std::to_string(number) + ".xml");
            add(relsOf(directory + "notesSlides/" + notes), notesRels.str());
        }
        // The slide's relationships are registered last, after the media, diagrams and notes they
        // refer to.
        add(relsOf(part), rels.str());
    }

    // A notes page as presentation programs write it: the slide's image, the speaker's text,
    // the slide number.
    std::string notesXml(const std::string& text, int number) {
        // The placeholders are built as plain strings, so the SlideXml only supplies text bodies
        // and declarations; the slide number goes into a slide-number field.
        SlideXml xml(deck_, names_);
        auto placeholder = [&](const std::string& type, const std::string& body) {
            return "<" + p("sp") + "><" + p("nvSpPr") + "><" + p("cNvPr") + " id=\"2\" name=\"" +
                   type + "\"/><" + p("cNvSpPr") + "/><" + p("nvPr") + "><" + p("ph") + " type=\"" +
                   type + "\"/></" + p("nvPr") + "></" + p("nvSpPr") + "><" + p("spPr") + "/>" +
                   body + "</" + p("sp") + ">";
        };
        const std::string shapes =
            placeholder("sldImg", "") + placeholder("body", xml.textBody(paragraphsOf(text))) +
            placeholder("sldNum", xml.textBody({{field(std::to_string(number))}}));
        return std::string(kXmlDeclaration) + "<" + p("notes") + xml.declarations() + "><" +
               p("cSld") + "><" + p("spTree") + ">" + shapes + "</" + p("spTree") + "></" +
               p("cSld") + "></" + p("notes") + ">";
    }

    // A diagram's data model: the document point, then one node per text.
    std::string diagramDataXml(const std::vector<std::string>& nodes) const {
        // Each text becomes a point {n} joined to the document point {0} by connection {cn}, with
        // srcOrd giving its position; e.g. two texts give points {0}, {1}, {2} and connections
        // {c1}, {c2}.
        const std::string run = "<a:bodyPr/><a:lstStyle/>";
        std::string points = "<dgm:pt modelId=\"{0}\" type=\"doc\"><dgm:prSet/><dgm:spPr/><dgm:t>" +
                             run + "<a:p><a:endParaRPr lang=\"en-US\"/></a:p></dgm:t></dgm:pt>";
        std::string connections;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const std::string id = "{" + std::to_string(i + 1) + "}";
            points += "<dgm:pt modelId=\"" + id + "\"><dgm:prSet/><dgm:spPr/><dgm:t>" + run;
            for (const auto& paragraph : paragraphsOf(nodes[i])) {
                points += "<a:p>";
                for (const auto& piece : paragraph) {
                    // The data part always uses the a: prefix, declared below; "\v" in a text
                    // becomes a break and "\r" starts a new paragraph, as paragraphsOf splits
                    // them.
                    points += piece.kind == TextPiece::Kind::Break
                                  ? "<a:br/>"
                                  : "<a:r><a:rPr lang=\"en-US\"/><a:t>" + escapeXml(piece.text) +
                                        "</a:t></a:r>";
                }
                points += "</a:p>";
            }
            points += "</dgm:t></dgm:pt>";
            connections += "<dgm:cxn modelId=\"{c" + std::to_string(i + 1) +
                           "}\" srcId=\"{0}\" destId=\"" + id + "\" srcOrd=\"" + std::to_string(i) +
                           "\" destOrd=\"0\"/>";
        }
        return std::string(kXmlDeclaration) +
               "<dgm:dataModel xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/"
               "diagram\" xmlns:a=\"" +
               names_.drawing + "\"><dgm:ptLst>" + points + "</dgm:ptLst><dgm:cxnLst>" +
               connections + "</dgm:cxnLst><dgm:bg/><dgm:whole/></dgm:dataModel>";
    }

    const DeckPlan& deck_;
    Namespaces names_;
    // Part names in first-registration order; the zip order follows it.
    std::vector<std::string> order_;
    // Part name to its content and the store flag passed to the zip writer.
    std::map<std::string, std::pair<std::string, bool>> entries_;
    // Override elements for [Content_Types].xml, appended as the parts are registered.
    std::string overrides_;
    // Deck-wide counters, so media and diagram file names stay unique across slides.
    std::uint64_t mediaCount_ = 0;
    std::uint64_t diagramCount_ = 0;
};

}  // namespace

TextPiece run(std::string text) {
    return {TextPiece::Kind::Run, std::move(text)};
}
// The target becomes a hyperlink on the run, an external relationship on its slide.
TextPiece linkedRun(std::string text, std::string target) {
    TextPiece piece = run(std::move(text));
    piece.link = std::move(target);
    return piece;
}

TextPiece field(std::string text) {
    return {TextPiece::Kind::Field, std::move(text)};
}
TextPiece lineBreak() {
    return {TextPiece::Kind::Break, {}};
}

TextPiece equation(std::string text) {
    return {TextPiece::Kind::Equation, std::move(text)};
}

// Splits on "\r" into paragraphs and on "\v" into line breaks, with the other characters gathered
// into runs; there is always at least one paragraph. E.g. "" gives one empty paragraph and
// "a\rb\vc" gives [a] and [b, break, c]; "\n" stays part of the text.
std::vector<Paragraph> paragraphsOf(std::string_view text) {
    std::vector<Paragraph> paragraphs(1);
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) {
            paragraphs.back().push_back(run(std::move(pending)));
            pending.clear();
        }
    };
    for (char c : text) {
        if (c == '\r') {
            flush();
            paragraphs.emplace_back();
        } else if (c == '\v') {
            flush();
            paragraphs.back().push_back(lineBreak());
        } else {
            pending += c;
        }
    }
    flush();
    return paragraphs;
}

ShapePlan textBox(std::string_view text) {
    return textBox(paragraphsOf(text));
}

ShapePlan textBox(std::vector<Paragraph> paragraphs) {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::TextBox;
    shape.paragraphs = std::move(paragraphs);
    return shape;
}

ShapePlan emptyPlaceholder() {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::EmptyPlaceholder;
    return shape;
}

ShapePlan shapeWithoutText() {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::ShapeWithoutText;
    return shape;
}

ShapePlan group(std::vector<ShapePlan> members) {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::Group;
    shape.children = std::move(members);
    return shape;
}

ShapePlan table(std::vector<std::vector<std::string>> rows) {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::Table;
    shape.cells = std::move(rows);
    return shape;
}

// Without markup the standard picture element is written, and the image of the given size becomes
// a media part of its slide.
ShapePlan picture(std::size_t imageBytes) {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::Picture;
    shape.imageBytes = imageBytes;
    return shape;
}

ShapePlan connector() {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::Connector;
    return shape;
}

ShapePlan diagram(std::vector<std::string> nodeTexts) {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::Diagram;
    shape.nodes = std::move(nodeTexts);
    return shape;
}

// Only text boxes and pictures without markup write the link; other kinds leave it out.
ShapePlan linkedShape(ShapePlan shape, std::string target) {
    shape.link = std::move(target);
    return shape;
}

// hasFallback is set only when a fallback is given, so the Fallback element is written only then.
ShapePlan alternateContent(ShapePlan choice, std::optional<ShapePlan> fallback) {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::AlternateContent;
    shape.children.push_back(std::move(choice));
    if (fallback) {
        shape.children.push_back(std::move(*fallback));
        shape.hasFallback = true;
    }
    return shape;
}

// The prefixes go into the Choice's Requires attribute.
ShapePlan alternateContent(std::string requiredPrefixes, ShapePlan choice,
                           std::optional<ShapePlan> fallback) {
    ShapePlan shape = alternateContent(std::move(choice), std::move(fallback));
    shape.choiceRequires = std::move(requiredPrefixes);
    return shape;
}

// The XML is inserted verbatim into the shape tree, with no id and no relationships.
ShapePlan rawShape(std::string xml) {
    ShapePlan shape;
    shape.kind = ShapePlan::Kind::Raw;
    shape.xml = std::move(xml);
    return shape;
}

// A new DeckPackage for each call, because its state builds up during write.
std::string writeDeck(const DeckPlan& deck) {
    return DeckPackage(deck).write();
}

// One slide per inner list and one text box per string, on an otherwise default DeckPlan.
std::string simplePptx(const std::vector<std::vector<std::string>>& slides) {
    DeckPlan deck;
    for (const auto& texts : slides) {
        SlidePlan& slide = deck.slides.emplace_back();
        for (const auto& text : texts) {
            slide.shapes.push_back(textBox(text));
        }
    }
    return writeDeck(deck);
}

// Entries go into the zip in the given order, each through ZipWriter::add with its name and
// content.
std::string writeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    ZipWriter zip;
    for (const auto& [name, content] : entries) {
        zip.add(name, content);
    }
    return zip.finish();
}

// Any existing file is truncated; the stream is checked only after writing, so a failure to open
// and a failure to write both throw.
void writeBinaryFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace quorvane::testing
