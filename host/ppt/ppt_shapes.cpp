#include "host/ppt/ppt_shapes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/cfb/cfb_failure.h"
#include "host/model/little_endian.h"
#include "host/ppt/ppt_objects.h"
#include "host/ppt/ppt_pictures.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_shape_properties.h"
#include "host/ppt/ppt_table_grid.h"
#include "host/ppt/ppt_text.h"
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

// Group properties: the lowest bit of the first marks a group that is a table; the second
// names the kind of a diagram (organization chart, cycle, pyramid ...) drawn as a group, with
// one value for none.
constexpr std::uint16_t kPropertyTableFlags = 0x039F;
constexpr std::uint16_t kPropertyDiagramType = 0x0500;
constexpr std::uint32_t kNoDiagram = 0x0FFF;
constexpr std::size_t kPropertyEntryBytes = 6;

// A shape's fill: its kind, and the picture of a picture or texture fill.
constexpr std::uint16_t kPropertyFillType = 0x0180;
constexpr std::uint16_t kPropertyFillBlip = 0x0186;
constexpr std::uint32_t kFillTexture = 2;
constexpr std::uint32_t kFillPicture = 3;

// Groups nest in the file as deep as their records do; the wider reading goes this deep and
// no deeper, as a deck made by hand hardly nests groups ten deep.
constexpr std::size_t kMostGroupDepth = 64;

struct ShapeRecords {
    std::optional<std::uint16_t> shapeType;
    std::uint32_t flags = 0;
    std::optional<PptRecord> textbox;
    std::optional<PptRecord> clientData;
    std::optional<PptCellCorner> corner;
    bool childAnchor = false;
    bool tableFlag = false;
    bool diagram = false;
    bool placeholder = false;
    std::optional<std::string> wordArt;
    std::optional<std::uint32_t> objectId;
    std::uint32_t pictureIndex = 0;
    std::optional<std::uint32_t> fillType;
    std::uint32_t fillIndex = 0;
};

// The property tables of a shape also hold the text of legacy WordArt and the picture an
// object's preview is; they are looked up only when the wider reading asks for them.
struct PropertyWants {
    bool wordArt = false;
    bool objects = false;
    bool pictures = false;
};

void readShapeProperties(const PptRecord& properties, const PropertyWants& wants,
                         ShapeRecords& records) {
    if (wants.wordArt && !records.wordArt) {
        if (const auto text = findPptProperty(properties, kPptPropertyWordArtText);
            text && !text->data.empty()) {
            records.wordArt = pptUtf16ToUtf8(text->data);
        }
    }
    if ((wants.objects || wants.pictures) && records.pictureIndex == 0) {
        if (const auto picture = findPptProperty(properties, kPptPropertyPicture)) {
            records.pictureIndex = picture->value;
        }
    }
    if (wants.pictures) {
        if (const auto fill = findPptProperty(properties, kPropertyFillType);
            fill && !records.fillType) {
            records.fillType = fill->value;
        }
        if (const auto blip = findPptProperty(properties, kPropertyFillBlip);
            blip && records.fillIndex == 0) {
            records.fillIndex = blip->value;
        }
    }
}

// The picture a shape's fill shows, 0 for none.
std::uint32_t fillPictureOf(const ShapeRecords& records) {
    return records.fillType == kFillPicture || records.fillType == kFillTexture ? records.fillIndex
                                                                                : 0;
}

// What a shape's client data says besides its hyperlinks: whether it is a placeholder, and
// which embedded object it shows.
void readClientData(const PptRecord& clientData, ShapeRecords& records) {
    PptChildren children(clientData);
    while (auto child = children.next()) {
        if (child->type == ppt::kPlaceholderAtom) {
            records.placeholder = true;
        } else if (child->type == ppt::kExObjRefAtom && child->body.size() >= 4 &&
                   !records.objectId) {
            records.objectId = loadU32(child->body, 0);
        }
    }
}

// The table flag and the diagram kind among the property entries, in one pass: most shapes
// carry many properties and neither of these.
void readGroupProperties(const PptRecord& properties, ShapeRecords& records) {
    // The instance counts the fixed-size property entries at the start of the body.
    bool tableSeen = false;
    bool diagramSeen = false;
    for (std::size_t i = 0; i < properties.instance; ++i) {
        const std::size_t at = i * kPropertyEntryBytes;
        if (!fitsIn(properties.body.size(), at, kPropertyEntryBytes)) {
            break;
        }
        const std::uint16_t id = loadU16(properties.body, at) & 0x3FFF;
        if (id == kPropertyTableFlags && !tableSeen) {
            tableSeen = true;
            records.tableFlag = records.tableFlag || (loadU32(properties.body, at + 2) & 1u) != 0;
        } else if (id == kPropertyDiagramType && !diagramSeen) {
            diagramSeen = true;
            records.diagram = records.diagram || loadU32(properties.body, at + 2) != kNoDiagram;
        }
    }
}

// The top-left corner of a shape inside a group (left, top, right, bottom as 32 bits), or of
// one on the slide (top, left, right, bottom as 16 bits).
std::optional<PptCellCorner> cornerOf(const PptRecord& anchor) {
    if (anchor.type == ppt::kChildAnchor && anchor.body.size() >= 16) {
        return PptCellCorner{static_cast<std::int32_t>(loadU32(anchor.body, 0)),
                             static_cast<std::int32_t>(loadU32(anchor.body, 4))};
    }
    if (anchor.type == ppt::kClientAnchor && anchor.body.size() >= 8) {
        return PptCellCorner{static_cast<std::int16_t>(loadU16(anchor.body, 2)),
                             static_cast<std::int16_t>(loadU16(anchor.body, 0))};
    }
    return std::nullopt;
}

// The table and diagram marks count only on a group's own shape record, so only its
// properties are looked through.
ShapeRecords collectShapeRecords(const PptRecord& shape, bool groupRecord = false,
                                 const PropertyWants& wants = {}) {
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
            case ppt::kClientData:
                if (!records.clientData) {
                    records.clientData = child;
                    readClientData(*child, records);
                }
                break;
            case ppt::kChildAnchor:
                // Inside a group the position in the group's units is the one that counts.
                if (const auto corner = cornerOf(*child); corner && !records.childAnchor) {
                    records.corner = corner;
                    records.childAnchor = true;
                }
                break;
            case ppt::kClientAnchor:
                if (!records.corner) {
                    records.corner = cornerOf(*child);
                }
                break;
            case ppt::kFopt:
            case ppt::kTertiaryFopt:
                if (groupRecord) {
                    readGroupProperties(*child, records);
                }
                readShapeProperties(*child, wants, records);
                break;
            default:
                break;
        }
    }
    return records;
}

bool isConnectorType(std::uint16_t type) {
    return type == kShapeTypeLine ||
           (type >= kShapeTypeFirstConnector && type <= kShapeTypeLastConnector);
}

enum class GroupKind { Group, Table, Diagram };

// The group's own properties sit in its first child, the group shape record.
std::optional<PptRecord> groupShapeRecord(const PptRecord& group) {
    PptChildren children(group);
    auto first = children.next();
    if (first && first->type == ppt::kSpContainer) {
        return first;
    }
    return std::nullopt;
}

GroupKind groupKindOf(const PptRecord& group) {
    const auto own = groupShapeRecord(group);
    if (!own) {
        return GroupKind::Group;
    }
    const ShapeRecords records = collectShapeRecords(*own, true);
    if (records.tableFlag) {
        return GroupKind::Table;
    }
    return records.diagram ? GroupKind::Diagram : GroupKind::Group;
}

std::optional<PptRecord> slideDrawing(const PptRecord& slide) {
    const auto drawing = findPptChild(slide, ppt::kDrawing);
    if (!drawing) {
        return std::nullopt;
    }
    return findPptChild(*drawing, ppt::kDgContainer);
}

// Reads the shapes of one slide: the top-level ones always, and when the wider reading asks,
// what groups, tables and diagrams hold, legacy WordArt, embedded objects and the hyperlinks
// of all of them.
class SlideShapeReader {
  public:
    SlideShapeReader(std::span<const PptTextRecords> outlineRecords, const PptFieldTexts& fields,
                     const ReadLimits& limits, const PptHyperlinkTargets& hyperlinks,
                     PptReadBudget& budget, const PptSlideExtras& extras)
        : outlineRecords_(outlineRecords),
          fields_(fields),
          limits_(limits),
          hyperlinks_(hyperlinks),
          budget_(budget),
          extras_(extras) {
        const IncludedKinds& include = limits.include;
        wants_.wordArt = include.has(IncludedKind::WordArt);
        wants_.objects = include.has(IncludedKind::Object) && extras.objects != nullptr;
        wants_.pictures = include.has(IncludedKind::Picture) && extras.pictures != nullptr;
        walksGroups_ = include.has(IncludedKind::Group) || include.has(IncludedKind::Table) ||
                       include.has(IncludedKind::Diagram) || include.has(IncludedKind::Link);
        outlineTexts_.reserve(outlineRecords.size());
        for (const PptTextRecords& text : outlineRecords) {
            outlineTexts_.push_back(text.decode(fields, budget));
        }
    }

    Slide read(const PptRecord& tree, const std::optional<PptRecord>& background) {
        PptChildren children(tree);
        // The first child is the shape of the slide's top group itself, not a shape on the
        // slide.
        bool first = true;
        while (auto child = children.next()) {
            const bool patriarch = first && child->type == ppt::kSpContainer;
            first = false;
            if (!patriarch) {
                readTopLevel(*child);
            }
        }
        // The background's picture comes after the shapes, before the links.
        if (background && wants_.pictures && !extras_.leaveOutPlaceholders) {
            const ShapeRecords records = collectShapeRecords(*background, false, wants_);
            addPictureText(0, fillPictureOf(records), {});
        }
        // The hyperlinks come after everything the shapes hold.
        for (IncludedText& link : links_) {
            slide_.included.push_back(std::move(link));
        }
        return std::move(slide_);
    }

  private:
    struct ReadShape {
        Shape shape;
        std::optional<PptCellCorner> corner;
        std::vector<std::uint32_t> hyperlinkIds;
        bool placeholder = false;
        std::optional<std::string> wordArt;
        std::optional<std::uint32_t> objectId;  // an object shape's object
        std::uint32_t pictureIndex = 0;
        std::uint32_t shownPicture = 0;  // the picture a picture shape shows
        std::uint32_t fillPicture = 0;   // the picture of a picture or texture fill
    };

    void readTopLevel(const PptRecord& child) {
        if (child.type == ppt::kSpContainer) {
            auto read = readShape(child);
            if (!read || (extras_.leaveOutPlaceholders && read->placeholder)) {
                return;
            }
            addShape(std::move(read->shape));
            addShapeTexts(*read, {});
            addLinks(read->hyperlinkIds);
        } else if (child.type == ppt::kSpgrContainer) {
            const GroupKind kind = groupKindOf(child);
            Shape shape;
            shape.kind = kind == GroupKind::Table ? ShapeKind::GraphicFrame : ShapeKind::Group;
            addShape(std::move(shape));
            if (walksGroups_) {
                std::vector<int> path;
                readGroup(child, kind, IncludedKind::Group, path);
            }
        }
    }

    void addShape(Shape shape) {
        if (slide_.shapes.size() >= limits_.maxShapesPerSlide) {
            failTooLarge(extras_.leaveOutPlaceholders
                             ? "a master has more shapes than the reader allows"
                             : "a slide has more shapes than the reader allows");
        }
        slide_.shapes.push_back(std::move(shape));
    }

    // What a shape shows besides its text frame, at its place: legacy WordArt, and an
    // embedded object's texts.
    void addShapeTexts(const ReadShape& read, const std::vector<int>& path) {
        if (read.wordArt && !read.wordArt->empty() && limits_.include.has(IncludedKind::WordArt)) {
            addText(IncludedKind::WordArt, path, *read.wordArt, {});
        }
        if (read.objectId && wants_.objects) {
            PptObjectTexts object = extras_.objects->textsOf(*read.objectId, read.pictureIndex);
            for (const std::string& text : object.texts) {
                addText(IncludedKind::Object, path, text, object.source);
            }
        }
        if (wants_.pictures) {
            const int shape = static_cast<int>(slide_.shapes.size());
            addPictureText(shape, read.shownPicture, path);
            if (read.fillPicture != read.shownPicture) {
                addPictureText(shape, read.fillPicture, path);
            }
        }
    }

    void addPictureText(int shape, std::uint32_t index, const std::vector<int>& path) {
        if (index == 0) {
            return;
        }
        std::string text = extras_.pictures->textOf(index);
        if (text.empty()) {
            return;
        }
        IncludedText included;
        included.kind = IncludedKind::Picture;
        included.shape = shape;
        included.groupPath = path;
        included.source = "picture " + std::to_string(index);
        budget_.charge(text.size() + included.source.size() + path.size() * sizeof(int));
        included.text = std::move(text);
        slide_.included.push_back(std::move(included));
    }

    void addText(IncludedKind kind, const std::vector<int>& path, const std::string& text,
                 const std::string& source) {
        IncludedText included;
        included.kind = kind;
        included.shape = static_cast<int>(slide_.shapes.size());
        included.groupPath = path;
        included.text = text;
        included.source = source;
        budget_.charge(text.size() + source.size() + path.size() * sizeof(int));
        slide_.included.push_back(std::move(included));
    }

    // A group, table or diagram at `path` (empty for a top-level one); `memberKind` is what
    // the members of a plain group count as (a group inside a diagram is part of it).
    void readGroup(const PptRecord& group, GroupKind kind, IncludedKind memberKind,
                   std::vector<int>& path) {
        if (path.size() >= kMostGroupDepth) {
            failTooLarge("groups are nested deeper than the reader allows");
        }
        if (kind == GroupKind::Table) {
            readTable(group, path);
            return;
        }
        if (kind == GroupKind::Diagram) {
            memberKind = IncludedKind::Diagram;
        }
        int member = 0;
        forEachMember(group, [&](const PptRecord& child) {
            if (child.type == ppt::kSpContainer) {
                auto read = readShape(child);
                if (!read) {
                    return;
                }
                countMember();
                path.push_back(++member);
                addIncluded(memberKind, path, 0, 0, read->shape);
                addShapeTexts(*read, path);
                addLinks(read->hyperlinkIds);
                path.pop_back();
            } else if (child.type == ppt::kSpgrContainer) {
                countMember();
                path.push_back(++member);
                readGroup(child, groupKindOf(child), memberKind, path);
                path.pop_back();
            }
        });
    }

    // The members of a group or table, in order, after its own shape record, whose links are
    // those of the whole group.
    template <class Visit>
    void forEachMember(const PptRecord& group, Visit&& visit) {
        PptChildren children(group);
        bool first = true;
        while (auto child = children.next()) {
            const bool own = first && child->type == ppt::kSpContainer;
            first = false;
            if (own) {
                addOwnLinks(*child);
            } else {
                visit(*child);
            }
        }
    }

    // The cells of a table: its member shapes with a text frame. Lines (its borders) and
    // anything else in it hold no text of the table.
    void readTable(const PptRecord& table, const std::vector<int>& path) {
        std::vector<Shape> cells;
        std::vector<std::optional<PptCellCorner>> corners;
        forEachMember(table, [&](const PptRecord& child) {
            if (child.type != ppt::kSpContainer) {
                return;
            }
            auto read = readShape(child);
            if (!read) {
                return;
            }
            countMember();
            addLinks(read->hyperlinkIds);
            if (read->shape.hasTextFrame) {
                cells.push_back(std::move(read->shape));
                corners.push_back(read->corner);
            }
        });
        const std::vector<PptCellPlace> places = pptTableCellPlaces(corners);
        std::vector<std::size_t> order(cells.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::pair{places[a].row, places[a].column} <
                   std::pair{places[b].row, places[b].column};
        });
        for (const std::size_t i : order) {
            addIncluded(IncludedKind::Table, path, places[i].row, places[i].column, cells[i]);
        }
    }

    void countMember() {
        if (++members_ > limits_.maxShapesPerSlide) {
            failTooLarge("a slide has more shapes in groups and tables than the reader allows");
        }
    }

    void addIncluded(IncludedKind kind, const std::vector<int>& path, int row, int column,
                     const Shape& shape) {
        if (!limits_.include.has(kind) || !shape.hasTextFrame || shape.text.empty()) {
            return;
        }
        IncludedText text;
        text.kind = kind;
        text.shape = static_cast<int>(slide_.shapes.size());
        // A table's cells carry the table's own path: empty at the top, its place in a group.
        text.groupPath = path;
        text.row = row;
        text.column = column;
        text.text = shape.text;
        budget_.charge(text.text.size() + path.size() * sizeof(int));
        slide_.included.push_back(std::move(text));
    }

    // The hyperlinks of a group's own shape record (a click on the whole group).
    void addOwnLinks(const PptRecord& own) {
        const ShapeRecords records = collectShapeRecords(own);
        if (records.clientData && limits_.include.has(IncludedKind::Link)) {
            std::vector<std::uint32_t> ids;
            collectPptHyperlinkIds(*records.clientData, ids);
            addLinks(ids);
        }
    }

    // One link text per hyperlink target a shape names, however often it names it (a link
    // over text cut into differently formatted runs is named once per run).
    void addLinks(std::vector<std::uint32_t> ids) {
        if (!limits_.include.has(IncludedKind::Link) || ids.empty()) {
            return;
        }
        std::vector<const std::string*> targets;
        for (const std::uint32_t id : ids) {
            const auto found = hyperlinks_.find(id);
            if (found == hyperlinks_.end() ||
                std::find(targets.begin(), targets.end(), &found->second) != targets.end()) {
                continue;
            }
            targets.push_back(&found->second);
            IncludedText link;
            link.kind = IncludedKind::Link;
            link.text = linkText(found->second);
            if (link.text.empty()) {
                continue;
            }
            budget_.charge(link.text.size());
            links_.push_back(std::move(link));
        }
    }

    // A shape's text: its own text atom with the fields after it, or a reference to the slide
    // list's text; and the hyperlinks of ranges of it.
    std::string shapeText(const PptRecord& textbox, std::vector<std::uint32_t>& hyperlinkIds) {
        PptTextRecords text;
        PptChildren children(textbox);
        while (auto child = children.next()) {
            if (child->type == ppt::kOutlineTextRefAtom && !text.hasCharacters()) {
                if (child->body.size() < 4) {
                    return {};
                }
                const std::uint32_t index = loadU32(child->body, 0);
                if (index >= outlineTexts_.size()) {
                    return {};
                }
                const auto& linked = outlineRecords_[index].hyperlinkIds();
                hyperlinkIds.insert(hyperlinkIds.end(), linked.begin(), linked.end());
                budget_.charge(outlineTexts_[index].size());
                return outlineTexts_[index];
            }
            if (child->type == ppt::kTextHeaderAtom && text.hasCharacters()) {
                break;  // a second text, which the shape never shows
            }
            text.add(*child);
        }
        const auto& linked = text.hyperlinkIds();
        hyperlinkIds.insert(hyperlinkIds.end(), linked.begin(), linked.end());
        return text.decode(fields_, budget_);
    }

    // Nothing for records that are not shapes of the slide (deleted or background shapes).
    std::optional<ReadShape> readShape(const PptRecord& container) {
        ShapeRecords records = collectShapeRecords(container, false, wants_);
        if ((records.flags & (kFlagDeleted | kFlagBackground)) != 0) {
            return std::nullopt;
        }
        ReadShape read;
        read.corner = records.corner;
        read.placeholder = records.placeholder;
        read.wordArt = std::move(records.wordArt);
        if ((records.flags & kFlagOleShape) != 0) {
            read.objectId = records.objectId;
            read.pictureIndex = records.pictureIndex;
        } else if (wants_.pictures) {
            read.shownPicture = records.pictureIndex;
        }
        if (wants_.pictures) {
            read.fillPicture = fillPictureOf(records);
        }
        Shape& shape = read.shape;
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
            // Text boxes, placeholders and autoshapes all can hold text, with or without any
            // yet, as the presentation object model reports them.
            shape.kind = ShapeKind::Shape;
            shape.hasTextFrame = true;
            if (records.textbox) {
                shape.text = shapeText(*records.textbox, read.hyperlinkIds);
            }
        }
        if (records.clientData && limits_.include.has(IncludedKind::Link)) {
            collectPptHyperlinkIds(*records.clientData, read.hyperlinkIds);
        }
        return read;
    }

    std::span<const PptTextRecords> outlineRecords_;
    std::vector<std::string> outlineTexts_;
    const PptFieldTexts& fields_;
    const ReadLimits& limits_;
    const PptHyperlinkTargets& hyperlinks_;
    PptReadBudget& budget_;
    const PptSlideExtras& extras_;
    PropertyWants wants_;
    bool walksGroups_ = false;
    Slide slide_;
    std::vector<IncludedText> links_;
    std::uint64_t members_ = 0;
};

}  // namespace

Slide readPptSlide(const PptRecord& slide, std::span<const PptTextRecords> outlineRecords,
                   const PptFieldTexts& fields, const ReadLimits& limits, PptReadBudget& budget,
                   const PptHyperlinkTargets& hyperlinks, const PptSlideExtras& extras) {
    budget.charge(kPptRecordHeaderBytes + slide.body.size());
    const auto dg = slideDrawing(slide);
    const auto tree = dg ? findPptChild(*dg, ppt::kSpgrContainer) : std::nullopt;
    if (!tree) {
        return {};
    }
    // The background shape stands beside the shape tree, not in it.
    const auto background = findPptChild(*dg, ppt::kSpContainer);
    return SlideShapeReader(outlineRecords, fields, limits, hyperlinks, budget, extras)
        .read(*tree, background);
}

}  // namespace quorvane::host
