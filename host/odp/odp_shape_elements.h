#pragma once
// What an OpenDocument drawing element met where shapes stand (a page, a group, the notes) is,
// and what a frame holds: the one place that says which elements are shapes, which of them
// carry text of their own, and which are links around shapes.

#include <optional>
#include <string_view>

#include "host/model/presentation.h"
#include "host/xml/xml_names.h"

namespace quorvane::host {

// How an element met among a page's (or a group's, or the notes') children is read.
enum class OdpShapeHandling {
    NotAShape,  // notes page, forms, animations, titles, foreign markup
    Link,       // draw:a: a hyperlink around shapes, which stay shapes of the page
    Frame,      // draw:frame: its first content child decides what it is
    TextShape,  // a drawing shape whose own paragraphs are its text
    Plain,      // a shape without text of its own (a group's members are read apart)
};

struct OdpShapeElement {
    OdpShapeHandling handling = OdpShapeHandling::NotAShape;
    ShapeKind kind = ShapeKind::Other;
};

OdpShapeElement classifyOdpShapeElement(const XmlName& name);

// What a frame is, decided by its first child of a kind an application shows; nothing for
// titles, descriptions, image maps, glue points, contours and unknown markup, which are passed
// over.
std::optional<ShapeKind> odpFrameContentKind(const XmlName& name);

}  // namespace quorvane::host
