#pragma once
// What a presentation file holds, as far as the host's object model shows it: slides in
// presentation order, each slide's top-level shapes in z-order, and each shape's text.

#include <string>
#include <string_view>
#include <vector>

#include "host/model/included_text.h"

namespace quorvane::host {

enum class ShapeKind {
    Shape,  // text box, placeholder, autoshape: the only kind with a text frame
    Group,
    GraphicFrame,  // table, chart, diagram, OLE object
    Picture,
    Connector,
    ContentPart,
    Other,
};

std::string_view shapeKindName(ShapeKind kind);

struct Shape {
    ShapeKind kind = ShapeKind::Other;
    bool hasTextFrame = false;
    // Paragraphs joined by CR (U+000D), no trailing CR; a line break inside a paragraph is
    // U+000B. UTF-8.
    std::string text;
};

struct Slide {
    std::vector<Shape> shapes;
    // The wider reading's texts, when asked for (ReadLimits::include): in the order they are
    // scanned, those of each top-level shape in shape order, then those after all shapes.
    std::vector<IncludedText> included;
};

struct Presentation {
    std::string format;  // short name of the file format, e.g. "Office Open XML"
    std::vector<Slide> slides;
};

}  // namespace quorvane::host
