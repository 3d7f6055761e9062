/*
 * Gives each shape kind a short lowercase name, such as "graphic-frame" for GraphicFrame; Other,
 * and any value outside the listed enumerators, falls through to "other".
 */
#include "host/model/presentation.h"

namespace quorvane::host {

std::string_view shapeKindName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Shape:
            return "shape";
        case ShapeKind::Group:
            return "group";
        case ShapeKind::GraphicFrame:
            return "graphic-frame";
        case ShapeKind::Picture:
            return "picture";
        case ShapeKind::Connector:
            return "connector";
        case ShapeKind::ContentPart:
            return "content-part";
        case ShapeKind::Other:
            break;
    }
    return "other";
}

}  // namespace quorvane::host
