/*
 * Turns one slide part into a Slide: the top-level shapes of the slide's shape tree, each with its
 * kind and, for p:sp shapes, the text of its text body. readOoxmlSlide checks the p:sld root and
 * passes every element the walker reaches to SlideCollector::visit. That method chooses from the
 * depth and the name whether to record the element, descend into it, or skip its children. Because
 * every unwanted element is skipped whole, the depth alone locates the walk. The collector's flags
 * and paragraph count are the only state kept between calls.
 */
#include "host/ooxml_slide.h"

#include <optional>

#include "host/read_failures.h"
#include "host/xml_walker.h"

namespace quorvane::host {
namespace {

// Depths of the elements that matter, counted from the slide's root element. Everything else
// is skipped as soon as it is met, so a depth alone tells where the walk is.
enum Depth : std::uint32_t {
    kCommonSlideData = 2,  // p:cSld
    kShapeTree = 3,        // p:spTree
    kShape = 4,            // p:sp, p:pic, ... (nothing inside a group counts)
    kTextBody = 5,         // p:txBody of a p:sp
    kParagraph = 6,        // a:p
    kRun = 7,              // a:r, a:fld, a:br
    kRunText = 8,          // a:t
};

// Maps a child of p:spTree to its ShapeKind; anything else at that depth, such as p:nvGrpSpPr,
// p:grpSpPr or an element of another namespace, gives nullopt.
std::optional<ShapeKind> shapeKindOf(const XmlName& name) {
    if (name.ns != XmlNamespace::PresentationML) {
        return std::nullopt;
    }
    if (name.local == "sp") {
        return ShapeKind::Shape;
    }
    if (name.local == "grpSp") {
        return ShapeKind::Group;
    }
    if (name.local == "graphicFrame") {
        return ShapeKind::GraphicFrame;
    }
    if (name.local == "pic") {
        return ShapeKind::Picture;
    }
    if (name.local == "cxnSp") {
        return ShapeKind::Connector;
    }
    if (name.local == "contentPart") {
        return ShapeKind::ContentPart;
    }
    return std::nullopt;
}

// Only the direct text and CDATA children of a:t are appended, in order; text inside a nested
// element is not.
void appendText(pugi::xml_node textElement, std::string& text) {
    for (pugi::xml_node child = textElement.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
}

// Collects the shapes of one slide while the walker goes through it.
class SlideCollector {
  public:
    explicit SlideCollector(const ReadLimits& limits) : limits_(limits) {}

    // Called once for each element after the root, in document order. It either lets the walk
    // descend into the element or calls skipChildren, so that the next call sees a sibling or a
    // shallower element.
    void visit(ElementWalker& walker) {
        const XmlName& name = walker.name();
        switch (walker.depth()) {
            case kCommonSlideData:
                enterOnce(walker, name.is(XmlNamespace::PresentationML, "cSld"), seenSlideData_);
                break;
            case kShapeTree:
                enterOnce(walker, name.is(XmlNamespace::PresentationML, "spTree"), seenShapeTree_);
                break;
            case kShape:
                visitShape(walker, name);
                break;
            case kTextBody:
                // seenTextBody_ is reset for each shape, so each p:sp gets its own single
                // p:txBody; p:nvSpPr and p:spPr at this depth are skipped.
                enterOnce(walker, name.is(XmlNamespace::PresentationML, "txBody"), seenTextBody_);
                break;
            case kParagraph:
                if (!name.is(XmlNamespace::DrawingML, "p")) {
                    walker.skipChildren();
                    break;
                }
                // A '\r' goes before every paragraph of the shape but the first: paragraphs a, b
                // and c give "a\rb\rc". An empty paragraph still adds its separator.
                if (paragraphCount_++ > 0) {
                    currentText() += '\r';
                }
                break;
            case kRun:
                // An a:br adds '\v' as a line break within the paragraph. a:r and a:fld are
                // entered so that their a:t is read, and other run-level elements such as a:pPr or
                // a:endParaRPr are skipped.
                if (name.is(XmlNamespace::DrawingML, "br")) {
                    currentText() += '\v';
                    walker.skipChildren();
                } else if (!name.is(XmlNamespace::DrawingML, "r") &&
                           !name.is(XmlNamespace::DrawingML, "fld")) {
                    walker.skipChildren();
                }
                break;
            case kRunText:
                // The text is taken from the a:t element directly and its children are then
                // skipped, so the walk never goes below this depth.
                if (name.is(XmlNamespace::DrawingML, "t")) {
                    appendText(walker.element(), currentText());
                }
                walker.skipChildren();
                break;
            default:
                walker.skipChildren();
                break;
        }
    }

    Slide take() { return std::move(slide_); }

  private:
    // Enters only the first wanted element at its depth; an unwanted one, or a repeat once `seen`
    // is set, is skipped with everything below it.
    static void enterOnce(ElementWalker& walker, bool wanted, bool& seen) {
        if (!wanted || seen) {
            walker.skipChildren();
            return;
        }
        seen = true;
    }

    void visitShape(ElementWalker& walker, const XmlName& name) {
        std::optional<ShapeKind> kind = shapeKindOf(name);
        if (!kind) {
            walker.skipChildren();  // group properties, extension lists, unknown markup
            return;
        }
        // The count is checked before the shape is added: with maxShapesPerSlide 100, the 101st
        // shape throws.
        if (slide_.shapes.size() >= limits_.maxShapesPerSlide) {
            throw tooLargeError("a slide has more than " +
                                std::to_string(limits_.maxShapesPerSlide) + " shapes");
        }
        Shape& shape = slide_.shapes.emplace_back();
        shape.kind = *kind;
        // Only a p:sp can carry text. Every other kind, groups included, has its children skipped,
        // so shapes inside a group are not counted and depth 5 and below is reached only inside a
        // p:sp.
        shape.hasTextFrame = *kind == ShapeKind::Shape;
        // The text state is reset for the new shape before any of its text body is walked.
        seenTextBody_ = false;
        paragraphCount_ = 0;
        if (!shape.hasTextFrame) {
            walker.skipChildren();
        }
    }

    // Text elements are reached only below a p:sp that visitShape has just appended, so shapes is
    // never empty here and back() is the shape being walked.
    std::string& currentText() { return slide_.shapes.back().text; }

    const ReadLimits& limits_;
    Slide slide_;
    bool seenSlideData_ = false;
    bool seenShapeTree_ = false;
    bool seenTextBody_ = false;
    std::size_t paragraphCount_ = 0;
};

}  // namespace

Slide readOoxmlSlide(const XmlPart& part, const ReadLimits& limits) {
    ElementWalker walker(part.document(), limits.maxXmlDepth);
    // The first element must be the p:sld root; a part that is empty or has another root is
    // corrupt.
    if (!walker.next() || !walker.name().is(XmlNamespace::PresentationML, "sld")) {
        throw corruptError("the part " + part.partName() + " is not a slide");
    }
    SlideCollector collector(limits);
    while (walker.next()) {
        collector.visit(walker);
    }
    return collector.take();
}

}  // namespace quorvane::host
