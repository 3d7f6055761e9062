/*
 * Sorts OpenDocument drawing elements by namespace first and local name second.
 * classifyOdpShapeElement says how an element among a page's, group's or notes' children is read,
 * and what kind of shape it yields. odpFrameContentKind says what kind of shape a frame becomes
 * from one of its children. A name from any other namespace gives NotAShape or nothing. A
 * drawing-namespace name that matches no case falls through to a plain shape of kind Other and is
 * not dropped.
 */
#include "host/odp/odp_shape_elements.h"

namespace quorvane::host {
namespace {

// Exactly ten drawing shapes carry their own paragraphs; for example, draw:rect is classified as
// TextShape with kind Shape.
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

}  // namespace

OdpShapeElement classifyOdpShapeElement(const XmlName& name) {
    // A 3D scene counts as a plain shape without text; every other dr3d element is NotAShape.
    if (name.ns == XmlNamespace::OdfDr3d) {
        return name.local == "scene" ? OdpShapeElement{OdpShapeHandling::Plain, ShapeKind::Other}
                                     : OdpShapeElement{};
    }
    if (name.ns != XmlNamespace::OdfDrawing) {
        return {};
    }
    if (name.local == "a") {
        return {OdpShapeHandling::Link, ShapeKind::Other};
    }
    if (name.local == "frame") {
        return {OdpShapeHandling::Frame, ShapeKind::Other};
    }
    if (name.local == "g") {
        return {OdpShapeHandling::Plain, ShapeKind::Group};
    }
    if (name.local == "connector" || name.local == "line") {
        return {OdpShapeHandling::Plain, ShapeKind::Connector};
    }
    if (isDrawingShapeWithText(name.local)) {
        return {OdpShapeHandling::TextShape, ShapeKind::Shape};
    }
    // Form controls, page thumbnails and drawing elements this reader does not know.
    return {OdpShapeHandling::Plain, ShapeKind::Other};
}

std::optional<ShapeKind> odpFrameContentKind(const XmlName& name) {
    // In the table namespace only table:table makes the frame a graphic frame; other table
    // elements give nothing, so they are passed over.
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

}  // namespace quorvane::host
