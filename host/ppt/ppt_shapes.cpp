#include "host/ppt/ppt_shapes.h"

#include <cstdint>
#include <optional>

#include "host/cfb/cfb_failure.h"
#include "host/cfb/cfb_little_endian.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_text_records.h"

namespace quorvane::host {
namespace {

// Shape types that decide the kind of a shape.
constexpr std::uint16_t kShapeTypeLine = 20;
constexpr std::uint16_t kShapeTypeFirstConnector = 32;  // straight, bent and curved connectors
constexpr std::uint16_t kShapeTypeLastConnector = 40;
constexpr std::uint16_t kShapeTypePictureFrame = 75;
constexpr std::uint16_t kShapeTypeHostControl = 201;

// Shape flags.
constexpr std::uint32_t kFlagDeleted = 1u << 3;
constexpr std::uint32_t kFlagOleShape = 1u << 4;
constexpr std::uint32_t kFlagConnector = 1u << 8;
constexpr std::uint32_t kFlagBackground = 1u << 10;

// The group property whose lowest bit marks a group that is a table.
constexpr std::uint16_t kPropertyTableFlags = 0x039F;
constexpr std::size_t kPropertyEntryBytes = 6;

struct ShapeRecords {
    std::optional<std::uint16_t> shapeType;
    std::uint32_t flags = 0;
    std::optional<PptRecord> textbox;
    bool tableFlag = false;
};

bool hasTableFlag(const PptRecord& properties) {
    // The instance counts the fixed-size property entries at the start of the body.
    for (std::size_t i = 0; i < properties.instance; ++i) {
        const std::size_t at = i * kPropertyEntryBytes;
        if (!fitsIn(properties.body.size(), at, kPropertyEntryBytes)) {
            break;
        }
        const std::uint16_t id = loadU16(properties.body, at) & 0x3FFF;
        if (id == kPropertyTableFlags) {
            return (loadU32(properties.body, at + 2) & 1u) != 0;
        }
    }
    return false;
}

ShapeRecords collectShapeRecords(const PptRecord& shape) {
    ShapeRecords records;
    PptChildren children(shape);
    while (auto child = children.next()) {
        switch (child->type) {
            case ppt::kFsp:
                if (child->body.size() >= 8 && !records.shapeType) {
                    records.shapeType = child->instance;
                    records.flags = loadU32(child->body, 4);
                }
                break;
            case ppt::kClientTextbox:
                if (!records.textbox) {
                    records.textbox = child;
                }
                break;
            case ppt::kFopt:
            case ppt::kTertiaryFopt:
                records.tableFlag = records.tableFlag || hasTableFlag(*child);
                break;
            default:
                break;
        }
    }
    return records;
}

// A shape's text: its own text atom with the fields after it, or a reference to the slide
// list's text.
std::string shapeText(const PptRecord& textbox, std::span<const std::string> outlineTexts,
                      const PptFieldTexts& fields, PptReadBudget& budget) {
    PptTextRecords text;
    PptChildren children(textbox);
    while (auto child = children.next()) {
        if (child->type == ppt::kOutlineTextRefAtom && !text.hasCharacters()) {
            if (child->body.size() < 4) {
                return {};
            }
            const std::uint32_t index = loadU32(child->body, 0);
            if (index >= outlineTexts.size()) {
                return {};
            }
            budget.charge(outlineTexts[index].size());
            return outlineTexts[index];
        }
        if (child->type == ppt::kTextHeaderAtom && text.hasCharacters()) {
            break;  // a second text, which the shape never shows
        }
        text.add(*child);
    }
    return text.decode(fields, budget);
}

bool isConnectorType(std::uint16_t type) {
    return type == kShapeTypeLine ||
           (type >= kShapeTypeFirstConnector && type <= kShapeTypeLastConnector);
}

// Nothing for records that are not shapes of the slide (deleted or background shapes).
std::optional<Shape> readShape(const PptRecord& container,
                               std::span<const std::string> outlineTexts,
                               const PptFieldTexts& fields, PptReadBudget& budget) {
    const ShapeRecords records = collectShapeRecords(container);
    if ((records.flags & (kFlagDeleted | kFlagBackground)) != 0) {
        return std::nullopt;
    }
    Shape shape;
    if ((records.flags & kFlagOleShape) != 0) {
        shape.kind = ShapeKind::GraphicFrame;
    } else if (records.shapeType == kShapeTypePictureFrame) {
        shape.kind = ShapeKind::Picture;
    } else if ((records.flags & kFlagConnector) != 0 ||
               (records.shapeType && isConnectorType(*records.shapeType))) {
        shape.kind = ShapeKind::Connector;
    } else if (records.shapeType == kShapeTypeHostControl ||
               (!records.shapeType && !records.textbox)) {
        shape.kind = ShapeKind::Other;
    } else {
        // Text boxes, placeholders and autoshapes all can hold text, with or without any yet,
        // as the presentation object model reports them.
        shape.kind = ShapeKind::Shape;
        shape.hasTextFrame = true;
        if (records.textbox) {
            shape.text = shapeText(*records.textbox, outlineTexts, fields, budget);
        }
    }
    return shape;
}

Shape readGroup(const PptRecord& group) {
    // The group's own properties sit in its first child, the group shape record.
    PptChildren children(group);
    auto first = children.next();
    const bool table =
        first && first->type == ppt::kSpContainer && collectShapeRecords(*first).tableFlag;
    Shape shape;
    shape.kind = table ? ShapeKind::GraphicFrame : ShapeKind::Group;
    return shape;
}

std::optional<PptRecord> slideShapeTree(const PptRecord& slide) {
    const auto drawing = findPptChild(slide, ppt::kDrawing);
    if (!drawing) {
        return std::nullopt;
    }
    const auto dg = findPptChild(*drawing, ppt::kDgContainer);
    if (!dg) {
        return std::nullopt;
    }
    return findPptChild(*dg, ppt::kSpgrContainer);
}

}  // namespace

Slide readPptSlide(const PptRecord& slide, std::span<const PptTextRecords> outlineRecords,
                   const PptFieldTexts& fields, const ReadLimits& limits, PptReadBudget& budget) {
    budget.charge(kPptRecordHeaderBytes + slide.body.size());
    Slide result;
    const auto tree = slideShapeTree(slide);
    if (!tree) {
        return result;
    }
    std::vector<std::string> outlineTexts;
    outlineTexts.reserve(outlineRecords.size());
    for (const PptTextRecords& text : outlineRecords) {
        outlineTexts.push_back(text.decode(fields, budget));
    }
    PptChildren children(*tree);
    // The first child is the shape of the slide's top group itself, not a shape on the slide.
    bool first = true;
    while (auto child = children.next()) {
        const bool patriarch = first && child->type == ppt::kSpContainer;
        first = false;
        if (patriarch) {
            continue;
        }
        std::optional<Shape> shape;
        if (child->type == ppt::kSpContainer) {
            shape = readShape(*child, outlineTexts, fields, budget);
        } else if (child->type == ppt::kSpgrContainer) {
            shape = readGroup(*child);
        }
        if (!shape) {
            continue;
        }
        if (result.shapes.size() >= limits.maxShapesPerSlide) {
            failTooLarge("a slide has more shapes than the reader allows");
        }
        result.shapes.push_back(std::move(*shape));
    }
    return result;
}

}  // namespace quorvane::host
