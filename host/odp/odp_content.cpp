#include "host/odp/odp_content.h"

#include <optional>
#include <vector>

#include "host/odp/odp_text.h"
#include "host/model/read_failures.h"
#include "host/xml/xml_stream_walker.h"
#include "host/xml/xml_tree_walker.h"

namespace quorvane::host {
namespace {

// Depths counted from office:document-content. Everything off the path to the shapes is
// skipped as soon as it is met, so a depth alone tells where the walk is.
enum Depth : std::uint32_t {
    kBody = 2,          // office:body
    kDocumentBody = 3,  // office:presentation
    kPage = 4,          // draw:page
    kTopShape = 5,      // a page's shapes; one level deeper inside each draw:a around them
};

// How an element met among a page's children is read.
enum class Handling {
    NotAShape,  // notes page, forms, animations, titles, foreign markup
    Link,       // draw:a: a hyperlink around shapes, which stay shapes of the page
    Frame,      // draw:frame: its first content child decides what it is
    TextShape,  // a drawing shape whose own paragraphs are its text
    Plain,      // a shape without text
};

struct TopLevel {
    Handling handling = Handling::NotAShape;
    ShapeKind kind = ShapeKind::Other;
};

bool isDrawingShapeWithText(std::string_view local) {
    static constexpr std::string_view kNames[] = {
        "custom-shape", "rect",   "ellipse", "polygon", "polyline",
        "path",         "circle", "caption", "measure", "regular-polygon",
    };
    for (std::string_view name : kNames) {
        if (local == name) {
            return true;
        }
    }
    return false;
}

TopLevel classifyTopLevel(const XmlName& name) {
    if (name.ns == XmlNamespace::OdfDr3d) {
        return name.local == "scene" ? TopLevel{Handling::Plain, ShapeKind::Other} : TopLevel{};
    }
    if (name.ns != XmlNamespace::OdfDrawing) {
        return {};
    }
    if (name.local == "a") {
        return {Handling::Link, ShapeKind::Other};
    }
    if (name.local == "frame") {
        return {Handling::Frame, ShapeKind::Other};
    }
    if (name.local == "g") {
        return {Handling::Plain, ShapeKind::Group};
    }
    if (name.local == "connector" || name.local == "line") {
        return {Handling::Plain, ShapeKind::Connector};
    }
    if (isDrawingShapeWithText(name.local)) {
        return {Handling::TextShape, ShapeKind::Shape};
    }
    // Form controls, page thumbnails and drawing elements this reader does not know.
    return {Handling::Plain, ShapeKind::Other};
}

// What a frame is, decided by its first child of a kind an application shows; nothing for
// titles, descriptions, image maps, glue points, contours and unknown markup, which are passed
// over.
std::optional<ShapeKind> frameContentKind(const XmlName& name) {
    if (name.ns == XmlNamespace::OdfTable) {
        return name.local == "table" ? std::optional(ShapeKind::GraphicFrame) : std::nullopt;
    }
    if (name.ns != XmlNamespace::OdfDrawing) {
        return std::nullopt;
    }
    if (name.local == "text-box") {
        return ShapeKind::Shape;
    }
    if (name.local == "image") {
        return ShapeKind::Picture;
    }
    if (name.local == "object" || name.local == "object-ole" || name.local == "plugin" ||
        name.local == "applet" || name.local == "floating-frame") {
        return ShapeKind::GraphicFrame;
    }
    return std::nullopt;
}

template <class Walker>
class ContentCollector {
  public:
    explicit ContentCollector(const ReadLimits& limits) : limits_(limits), budget_(limits) {}

    void visit(Walker& walker) {
        const XmlName& name = walker.name();
        switch (walker.depth()) {
            case kBody:
                walker.enterFirstOnly(name.is(XmlNamespace::OdfOffice, "body"), seenBody_);
                break;
            case kDocumentBody:
                walker.enterFirstOnly(name.is(XmlNamespace::OdfOffice, "presentation"),
                                      seenPresentation_);
                break;
            case kPage:
                visitPage(walker, name);
                break;
            default:
                visitInsidePage(walker, name);
                break;
        }
    }

    bool sawPresentation() const { return seenPresentation_; }
    std::vector<Slide> takeSlides() { return std::move(slides_); }

  private:
    void visitPage(Walker& walker, const XmlName& name) {
        if (!name.is(XmlNamespace::OdfDrawing, "page")) {
            walker.skipChildren();  // presentation settings, declarations
            return;
        }
        if (slides_.size() >= limits_.maxSlides) {
            throw tooLargeError("it has more than " + std::to_string(limits_.maxSlides) +
                                " slides");
        }
        slides_.emplace_back();
        openLinks_.clear();
        inShape_ = false;
    }

    void visitInsidePage(Walker& walker, const XmlName& name) {
        const std::uint32_t depth = walker.depth();
        while (!openLinks_.empty() && openLinks_.back() >= depth) {
            openLinks_.pop_back();
        }
        const std::uint32_t shapeLevel = kTopShape + static_cast<std::uint32_t>(openLinks_.size());
        if (depth == shapeLevel) {
            visitTopLevel(walker, name);
        } else {
            visitInsideShape(walker, name);
        }
    }

    void visitTopLevel(Walker& walker, const XmlName& name) {
        inShape_ = false;
        const TopLevel element = classifyTopLevel(name);
        switch (element.handling) {
            case Handling::NotAShape:
                walker.skipChildren();
                return;
            case Handling::Link:
                openLinks_.push_back(walker.depth());
                return;
            case Handling::Frame:
            case Handling::TextShape:
            case Handling::Plain:
                break;
        }
        Slide& slide = slides_.back();
        if (slide.shapes.size() >= limits_.maxShapesPerSlide) {
            throw tooLargeError("a slide has more than " +
                                std::to_string(limits_.maxShapesPerSlide) + " shapes");
        }
        Shape& shape = slide.shapes.emplace_back();
        shape.kind = element.kind;
        shape.hasTextFrame = element.handling == Handling::TextShape;
        inShape_ = true;
        shapeDepth_ = walker.depth();
        frameUndecided_ = element.handling == Handling::Frame;
        textRootDepth_ = element.handling == Handling::TextShape ? shapeDepth_ : 0;
        paragraphs_ = 0;
        budget_.startShape();
        if (element.handling == Handling::Plain) {
            walker.skipChildren();  // nothing inside a group or a connector is read
        }
    }

    void visitInsideShape(Walker& walker, const XmlName& name) {
        const std::uint32_t depth = walker.depth();
        if (!inShape_) {
            walker.skipChildren();
            return;
        }
        if (frameUndecided_ && depth == shapeDepth_ + 1) {
            std::optional<ShapeKind> kind = frameContentKind(name);
            if (!kind) {
                walker.skipChildren();
                return;
            }
            frameUndecided_ = false;
            Shape& shape = currentShape();
            shape.kind = *kind;
            if (*kind == ShapeKind::Shape) {
                shape.hasTextFrame = true;
                textRootDepth_ = depth;
            } else {
                walker.skipChildren();
            }
            return;
        }
        if (textRootDepth_ == 0 || depth <= textRootDepth_) {
            walker.skipChildren();  // the frame's other content, once its kind is decided
            return;
        }
        if (name.ns != XmlNamespace::OdfText) {
            walker.skipChildren();  // shape geometry, anchored drawings, foreign markup
            return;
        }
        if (name.local == "p" || name.local == "h") {
            Shape& shape = currentShape();
            if (paragraphs_++ > 0) {
                shape.text += '\r';
            }
            // Pages are capped well below what 32 bits hold; hidden pages count.
            const auto pageNumber = static_cast<std::uint32_t>(slides_.size());
            appendOdpParagraph(walker, pageNumber, budget_, shape.text);
            walker.skipChildren();
            return;
        }
        // Lists give their paragraphs in order, nested lists included; so does a numbered
        // paragraph (its number label, text:number, is skipped like any other element).
        if (name.local != "list" && name.local != "list-item" && name.local != "list-header" &&
            name.local != "numbered-paragraph") {
            walker.skipChildren();
        }
    }

    Shape& currentShape() { return slides_.back().shapes.back(); }

    const ReadLimits& limits_;
    OdpTextBudget budget_;
    std::vector<Slide> slides_;
    bool seenBody_ = false;
    bool seenPresentation_ = false;
    // Depths of the draw:a elements around the current position.
    std::vector<std::uint32_t> openLinks_;
    // The shape being read.
    bool inShape_ = false;
    std::uint32_t shapeDepth_ = 0;
    bool frameUndecided_ = false;
    std::uint32_t textRootDepth_ = 0;  // the element whose children are the paragraphs; 0: none
    std::size_t paragraphs_ = 0;
};

}  // namespace

template <class Walker>
Presentation readOdpContent(Walker& walker, const ReadLimits& limits) {
    if (!walker.next() || !walker.name().is(XmlNamespace::OdfOffice, "document-content")) {
        throw corruptError("the part " + walker.partName() + " is not OpenDocument content");
    }
    ContentCollector<Walker> collector(limits);
    while (walker.next()) {
        collector.visit(walker);
    }
    if (!collector.sawPresentation()) {
        throw notAPresentationError("its content holds no presentation");
    }
    Presentation presentation;
    presentation.slides = collector.takeSlides();
    return presentation;
}

template Presentation readOdpContent(XmlStreamWalker&, const ReadLimits&);
template Presentation readOdpContent(XmlTreeWalker&, const ReadLimits&);

}  // namespace quorvane::host
