#include "host/ooxml/ooxml_slide.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "host/model/read_failures.h"
#include "host/xml/xml_role_stack.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// The parts read with the same walk: they keep text in the same DrawingML text bodies.
enum class PartKind : std::uint8_t { Slide, Notes, DiagramData, Master };

// What an entered element is. The walk keeps the role of each open element by its depth, so an
// element is judged by its parent's role; everything without a role is skipped when met.
enum class Role : std::uint8_t {
    Root,
    CommonSlideData,        // p:cSld
    ShapeTree,              // p:spTree: its shapes are the slide's top-level shapes
    Group,                  // p:grpSp, entered for its members
    TextShape,              // p:sp
    OtherShape,             // p:pic, p:cxnSp, p:contentPart: entered for their hyperlinks only
    NonVisual,              // p:nvSpPr and its kin
    DrawingProperties,      // p:cNvPr, which may carry the shape's hyperlinks
    ApplicationProperties,  // p:nvPr, which says whether a shape is a placeholder
    Frame,                  // p:graphicFrame
    Graphic,                // a:graphic
    GraphicData,            // a:graphicData
    Table,                  // a:tbl
    TableRow,               // a:tr
    TableCell,              // a:tc
    TextBody,               // p:txBody, a:txBody, dgm:t
    Paragraph,              // a:p
    Run,                    // a:r, a:fld
    RunProperties,          // a:rPr, which may carry the run's hyperlinks
    Equation,               // a14:m: its characters are read as a run of the paragraph
    PointList,              // dgm:ptLst
    Point,                  // dgm:pt, a diagram node
    OleObject,              // p:oleObj, entered for its preview picture
    OlePicture,             // its p:pic
    OleBlipFill,            // the picture's p:blipFill, whose a:blip names the preview
};

// What a layout or master shows of the wider reading: its tables and groups; its diagrams,
// charts and objects are not read there.
IncludedKinds includedKindsOf(PartKind part, const IncludedKinds& asked) {
    switch (part) {
        case PartKind::Slide:
            return asked;
        case PartKind::Master: {
            IncludedKinds kinds;
            for (IncludedKind kind : {IncludedKind::Table, IncludedKind::Group}) {
                if (asked.has(kind)) {
                    kinds.add(kind);
                }
            }
            return kinds;
        }
        case PartKind::Notes:
        case PartKind::DiagramData:
            break;
    }
    return {};
}

std::optional<ShapeKind> shapeKindOf(const XmlStreamWalker& walker) {
    struct Kind {
        std::string_view local;
        ShapeKind kind;
    };
    static constexpr Kind kinds[] = {
        {"sp", ShapeKind::Shape},
        {"grpSp", ShapeKind::Group},
        {"graphicFrame", ShapeKind::GraphicFrame},
        {"pic", ShapeKind::Picture},
        {"cxnSp", ShapeKind::Connector},
        {"contentPart", ShapeKind::ContentPart},
    };
    for (const auto& entry : kinds) {
        if (walker.is(XmlNamespace::PresentationML, entry.local)) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

bool isNonVisualProperties(const XmlStreamWalker& walker) {
    static constexpr std::string_view names[] = {
        "nvSpPr", "nvGrpSpPr", "nvPicPr", "nvGraphicFramePr", "nvCxnSpPr", "nvContentPartPr"};
    for (std::string_view local : names) {
        if (walker.is(XmlNamespace::PresentationML, local)) {
            return true;
        }
    }
    return false;
}

// The format of a date field's type: "datetime" shows the first, "datetime1" to "datetime13"
// the formats in the order the date dialog lists them; nothing for any other type.
std::optional<std::int32_t> dateFieldFormat(std::string_view type) {
    constexpr std::string_view kDate = "datetime";
    if (!type.starts_with(kDate)) {
        return std::nullopt;
    }
    const std::string_view number = type.substr(kDate.size());
    if (number.empty()) {
        return 0;
    }
    if (number.size() > 2 || number.front() == '0' ||
        number.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const int value =
        number.size() == 1 ? number[0] - '0' : (number[0] - '0') * 10 + number[1] - '0';
    return value <= 13 ? std::optional<std::int32_t>(value - 1) : std::nullopt;
}

// What a field shows instead of the text it caches: a slide-number field caches whatever number
// its writer last showed (LibreOffice writes a stand-in, "<number>"), and a date field the
// moment it was last saved, while the application shows the slide's own number and the day's
// date on opening. Nothing for other fields, whose cached text stands; a date typed as text is
// no field at all.
std::optional<std::string> shownFieldText(const XmlStreamWalker& field,
                                          const OoxmlFieldValues& values) {
    const char* type = field.rawAttribute("type");
    if (type == nullptr) {
        return std::nullopt;
    }
    if (std::strcmp(type, "slidenum") == 0) {
        return std::to_string(values.slideNumber);
    }
    if (const std::optional<std::int32_t> format = dateFieldFormat(type)) {
        return formatDateField(*format, values.now);
    }
    return std::nullopt;
}

std::string sizeText(std::uint64_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB"
                               : std::to_string(bytes) + " bytes";
}

// Collects the shapes of one slide, and what the wider reading asks for, while the walker goes
// through it; or the text frames of a notes slide, or the nodes of a diagram's data.
class PartCollector {
  public:
    PartCollector(PartKind part, const ReadLimits& limits, const OoxmlFieldValues& fields,
                  std::uint64_t textBytesBefore, OoxmlSlideReferences* references)
        : part_(part),
          limits_(limits),
          include_(includedKindsOf(part, limits.include)),
          references_(references),
          fields_(fields),
          textBytes_(textBytesBefore),
          roles_(Role::Root) {}

    // Checked as the text grows, so that a file's text never gets far past the limit.
    void visit(XmlStreamWalker& walker) {
        visitNode(walker);
        const std::string* text = sink();
        if (textBytes_ + (text == nullptr ? 0 : text->size()) > limits_.maxTextBytes) {
            throwTextTooLarge(limits_);
        }
    }

    Slide take() {
        finishTarget();
        return std::move(slide_);
    }

  private:
    enum class Target : std::uint8_t { None, Shape, Included };
    struct OpenGroup {
        std::uint32_t depth;
        int members;
    };

    void visitNode(XmlStreamWalker& walker) {
        const std::uint32_t depth = walker.depth();
        while (!groups_.empty() && groups_.back().depth >= depth) {
            groups_.pop_back();
        }
        roles_.enter(walker, roleOf(walker, roles_.parentOf(walker)));
    }

    // The role of the current element, whose parent has `parent`; nothing to skip it.
    std::optional<Role> roleOf(XmlStreamWalker& walker, Role parent) {
        constexpr auto pml = XmlNamespace::PresentationML;
        constexpr auto dml = XmlNamespace::DrawingML;
        constexpr auto dgm = XmlNamespace::DiagramML;
        const bool links = include_.has(IncludedKind::Link);
        switch (parent) {
            case Role::Root:
                if (part_ == PartKind::DiagramData) {
                    return firstOf(walker.is(dgm, "ptLst"), seenSlideData_, Role::PointList);
                }
                return firstOf(walker.is(pml, "cSld"), seenSlideData_, Role::CommonSlideData);
            case Role::CommonSlideData:
                return firstOf(walker.is(pml, "spTree"), seenShapeTree_, Role::ShapeTree);
            case Role::ShapeTree:
                return visitShape(walker, false);
            case Role::Group:
                if (links && walker.is(pml, "nvGrpSpPr")) {
                    return Role::NonVisual;
                }
                return visitShape(walker, true);
            case Role::TextShape:
                if ((links || readsPlaceholders()) && walker.is(pml, "nvSpPr")) {
                    return Role::NonVisual;
                }
                return firstOf(walker.is(pml, "txBody"), seenTextBody_, Role::TextBody);
            case Role::OtherShape:
            case Role::Frame:
                if (links && isNonVisualProperties(walker)) {
                    return Role::NonVisual;
                }
                if (parent == Role::Frame) {
                    return firstOf(walker.is(dml, "graphic"), seenGraphic_, Role::Graphic);
                }
                return std::nullopt;
            case Role::NonVisual:
                if (links && walker.is(pml, "cNvPr")) {
                    return Role::DrawingProperties;
                }
                if (readsPlaceholders() && walker.is(pml, "nvPr")) {
                    return Role::ApplicationProperties;
                }
                return std::nullopt;
            case Role::DrawingProperties:
            case Role::RunProperties:
                if (walker.is(dml, "hlinkClick") || walker.is(dml, "hlinkMouseOver")) {
                    noteLink(walker.attribute(XmlNamespace::OfficeRelationships, "id"));
                }
                return std::nullopt;
            case Role::ApplicationProperties:
                if (walker.is(pml, "ph")) {
                    skipPlaceholder(walker.rawAttribute("type"));
                }
                return std::nullopt;
            case Role::Graphic:
                return firstOf(walker.is(dml, "graphicData"), seenGraphicData_, Role::GraphicData);
            case Role::GraphicData:
                if (reads(IncludedKind::Diagram) && walker.is(dgm, "relIds")) {
                    noteFrame(Frame::Kind::Diagram,
                              walker.attribute(XmlNamespace::OfficeRelationships, "dm"));
                    return std::nullopt;
                }
                if (reads(IncludedKind::Chart) && (walker.is(XmlNamespace::ChartML, "chart") ||
                                                   walker.is(XmlNamespace::ChartEx, "chart"))) {
                    noteFrame(Frame::Kind::Chart,
                              walker.attribute(XmlNamespace::OfficeRelationships, "id"));
                    return std::nullopt;
                }
                if (reads(IncludedKind::Object) && walker.is(pml, "oleObj")) {
                    return noteObject(walker);
                }
                return firstOf((reads(IncludedKind::Table) || links) && walker.is(dml, "tbl"),
                               seenTable_, Role::Table);
            case Role::Table:
                if (!walker.is(dml, "tr")) {
                    return std::nullopt;
                }
                ++row_;
                column_ = 0;
                return Role::TableRow;
            case Role::TableRow:
                if (!walker.is(dml, "tc")) {
                    return std::nullopt;
                }
                startCell();
                return Role::TableCell;
            case Role::TableCell:
                return firstOf(walker.is(dml, "txBody"), seenTextBody_, Role::TextBody);
            case Role::TextBody:
                if (!walker.is(dml, "p")) {
                    return std::nullopt;
                }
                if (paragraphCount_++ > 0) {
                    append('\r');
                }
                return Role::Paragraph;
            case Role::Paragraph:
                return visitParagraphChild(walker);
            case Role::Run:
                if (walker.is(dml, "t")) {
                    if (std::string* text = sink()) {
                        walker.appendText(*text);
                    }
                    return std::nullopt;
                }
                if (links && walker.is(dml, "rPr")) {
                    return Role::RunProperties;
                }
                return std::nullopt;
            case Role::Equation:
                // The characters of an equation are the texts of its runs (m:t), in document
                // order, whatever structures (fractions, scripts, radicals) hold them.
                if (walker.is(XmlNamespace::OfficeMath, "t")) {
                    if (std::string* text = sink()) {
                        walker.appendText(*text);
                    }
                    return std::nullopt;
                }
                return Role::Equation;
            case Role::PointList:
                if (!walker.is(dgm, "pt")) {
                    return std::nullopt;
                }
                countIncluded("a diagram has more than " +
                              std::to_string(limits_.maxShapesPerSlide) + " nodes");
                finishTarget();
                startIncluded(IncludedKind::Diagram);
                seenTextBody_ = false;
                paragraphCount_ = 0;
                return Role::Point;
            case Role::Point:
                return firstOf(walker.is(dgm, "t"), seenTextBody_, Role::TextBody);
            case Role::OleObject:
                return walker.is(pml, "pic") ? std::optional<Role>(Role::OlePicture) : std::nullopt;
            case Role::OlePicture:
                return walker.is(pml, "blipFill") ? std::optional<Role>(Role::OleBlipFill)
                                                  : std::nullopt;
            case Role::OleBlipFill:
                if (walker.is(dml, "blip") && objectNoted_) {
                    if (const char* id =
                            walker.attribute(XmlNamespace::OfficeRelationships, "embed")) {
                        references_->frames.back().preview = id;
                    }
                }
                return std::nullopt;
        }
        return std::nullopt;
    }

    // The first of an element that should appear once; repeats are skipped.
    static std::optional<Role> firstOf(bool wanted, bool& seen, Role role) {
        if (!wanted || seen) {
            return std::nullopt;
        }
        seen = true;
        return role;
    }

    std::optional<Role> visitParagraphChild(XmlStreamWalker& walker) {
        constexpr auto dml = XmlNamespace::DrawingML;
        if (walker.is(dml, "br")) {
            append('\v');
            return std::nullopt;
        }
        if (walker.is(dml, "fld")) {
            if (std::optional<std::string> shown = shownFieldText(walker, fields_)) {
                if (std::string* text = sink()) {
                    *text += *shown;
                }
                return std::nullopt;
            }
        }
        if (walker.is(XmlNamespace::Drawing2010, "m")) {
            // An equation, met only inside a Choice that requires a14.
            return Role::Equation;
        }
        if (walker.is(dml, "r") || walker.is(dml, "fld")) {
            return Role::Run;
        }
        return std::nullopt;
    }

    // A shape of the shape tree (inGroup: of a group inside it). Top-level shapes are the
    // slide's shapes; members of groups are read as included texts when groups are asked for.
    std::optional<Role> visitShape(XmlStreamWalker& walker, bool inGroup) {
        const std::optional<ShapeKind> kind = shapeKindOf(walker);
        if (!kind) {
            return std::nullopt;  // group properties, extension lists, unknown markup
        }
        finishTarget();
        if (!inGroup) {
            if (slide_.shapes.size() >= limits_.maxShapesPerSlide) {
                throw tooLargeError(
                    std::string(part_ == PartKind::Master ? "a slide layout or master"
                                                          : "a slide") +
                    " has more than " + std::to_string(limits_.maxShapesPerSlide) + " shapes");
            }
            Shape& shape = slide_.shapes.emplace_back();
            shape.kind = *kind;
            shape.hasTextFrame = *kind == ShapeKind::Shape;
            target_ = Target::Shape;
        } else {
            countIncluded(tooManyIncluded());
            ++groups_.back().members;
            if (*kind == ShapeKind::Shape && include_.has(IncludedKind::Group)) {
                startIncluded(IncludedKind::Group);
            }
        }
        seenTextBody_ = false;
        seenGraphic_ = false;
        seenGraphicData_ = false;
        seenTable_ = false;
        objectNoted_ = false;
        paragraphCount_ = 0;
        row_ = 0;
        const bool links = include_.has(IncludedKind::Link);
        switch (*kind) {
            case ShapeKind::Shape:
                return Role::TextShape;
            case ShapeKind::Group:
                if (!include_.has(IncludedKind::Group) && !links) {
                    return std::nullopt;
                }
                groups_.push_back({walker.depth(), 0});
                return Role::Group;
            case ShapeKind::GraphicFrame:
                if (!include_.has(IncludedKind::Table) && !include_.has(IncludedKind::Diagram) &&
                    !include_.has(IncludedKind::Chart) && !include_.has(IncludedKind::Object) &&
                    !links) {
                    return std::nullopt;
                }
                return Role::Frame;
            default:
                return links ? std::optional<Role>(Role::OtherShape) : std::nullopt;
        }
    }

    void startCell() {
        countIncluded(tooManyIncluded());
        finishTarget();
        ++column_;
        seenTextBody_ = false;
        paragraphCount_ = 0;
        if (reads(IncludedKind::Table)) {
            startIncluded(IncludedKind::Table);
            slide_.included.back().row = row_;
            slide_.included.back().column = column_;
        }
    }

    // Whether texts of this kind are read here: inside a group, tables and diagrams are read
    // only when groups are asked for too (links open groups for their own sake).
    bool reads(IncludedKind kind) const {
        return include_.has(kind) && (groups_.empty() || include_.has(IncludedKind::Group));
    }

    // Notes pages and layouts or masters are read with their placeholders in view.
    bool readsPlaceholders() const { return part_ == PartKind::Notes || part_ == PartKind::Master; }

    // The slide image and the slide number of a notes page show nothing of the speaker's own;
    // a layout's or master's placeholders hold prompts, which no slide shows.
    void skipPlaceholder(const char* type) {
        if (part_ == PartKind::Notes && (type == nullptr || (std::strcmp(type, "sldImg") != 0 &&
                                                             std::strcmp(type, "sldNum") != 0))) {
            return;
        }
        if (target_ == Target::Included) {
            // A placeholder among a group's members: nothing of it is kept.
            IncludedText& text = slide_.included.back();
            textBytes_ -= text.groupPath.size() * sizeof(int);
            slide_.included.pop_back();
            target_ = Target::None;
            return;
        }
        finishTarget();
        if (!slide_.shapes.empty()) {
            slide_.shapes.back().hasTextFrame = false;
        }
    }

    void noteLink(const char* id) {
        if (references_ == nullptr || id == nullptr || *id == '\0' ||
            !seenLinks_.insert(id).second) {
            return;
        }
        countIncluded(tooManyIncluded());
        references_->links.emplace_back(id);
    }

    using Frame = OoxmlSlideReferences::Frame;

    // An empty relationship is kept for objects only, which still show their preview.
    void noteFrame(Frame::Kind kind, const char* id) {
        if (references_ == nullptr || id == nullptr ||
            (*id == '\0' && kind != Frame::Kind::Object)) {
            return;
        }
        // A frame should name one part; one naming many still reads no more than a slide of
        // that many shapes would.
        countIncluded(tooManyIncluded());
        finishTarget();
        Frame& frame = references_->frames.emplace_back();
        frame.kind = kind;
        frame.position = slide_.included.size();
        frame.relationship = id;
        frame.shape = static_cast<int>(slide_.shapes.size());
        frame.groupPath = groupPath();
    }

    // An embedded object, once per frame (a frame should hold one; the branches of markup
    // compatibility hold the same object twice, and the walk takes one of them). An object
    // without a part of its own (a linked one) still shows its preview.
    std::optional<Role> noteObject(XmlStreamWalker& walker) {
        if (objectNoted_ || references_ == nullptr) {
            return std::nullopt;
        }
        const char* id = walker.attribute(XmlNamespace::OfficeRelationships, "id");
        noteFrame(Frame::Kind::Object, id == nullptr ? "" : id);
        objectNoted_ = true;
        if (const char* shapeId = walker.rawAttribute("spid")) {
            references_->frames.back().legacyShapeId = shapeId;
        }
        return Role::OleObject;
    }

    std::string tooManyIncluded() const {
        return "a slide has more than " + std::to_string(limits_.maxShapesPerSlide) +
               " table cells, grouped shapes, frames of other parts and hyperlinks";
    }

    void countIncluded(const std::string& failure) {
        if (++includedCount_ > limits_.maxShapesPerSlide) {
            throw tooLargeError(failure);
        }
    }

    std::vector<int> groupPath() const {
        std::vector<int> path;
        path.reserve(groups_.size());
        for (const OpenGroup& group : groups_) {
            path.push_back(group.members);
        }
        return path;
    }

    // Group paths are kept with the text, so they count with it: deep groups of many members
    // cost memory as text does.
    void startIncluded(IncludedKind kind) {
        IncludedText& text = slide_.included.emplace_back();
        text.kind = kind;
        text.shape = part_ == PartKind::Slide || part_ == PartKind::Master
                         ? static_cast<int>(slide_.shapes.size())
                         : 0;
        text.groupPath = groupPath();
        textBytes_ += text.groupPath.size() * sizeof(int);
        target_ = Target::Included;
    }

    // Ends the text being read: its bytes join those before it, and an empty included text
    // is dropped.
    void finishTarget() {
        if (target_ == Target::Shape) {
            textBytes_ += slide_.shapes.back().text.size();
        } else if (target_ == Target::Included) {
            IncludedText& text = slide_.included.back();
            if (text.text.empty()) {
                textBytes_ -= text.groupPath.size() * sizeof(int);
                slide_.included.pop_back();
            } else {
                textBytes_ += text.text.size();
            }
        }
        target_ = Target::None;
    }

    // Where the text read now goes; null when it is read for its hyperlinks only.
    std::string* sink() {
        switch (target_) {
            case Target::Shape:
                return &slide_.shapes.back().text;
            case Target::Included:
                return &slide_.included.back().text;
            case Target::None:
                break;
        }
        return nullptr;
    }

    void append(char c) {
        if (std::string* text = sink()) {
            *text += c;
        }
    }

    const PartKind part_;
    const ReadLimits& limits_;
    const IncludedKinds include_;
    OoxmlSlideReferences* const references_;
    const OoxmlFieldValues fields_;
    // Text of the file's earlier slides and of this part's texts before the current one.
    std::uint64_t textBytes_;
    Slide slide_;
    Target target_ = Target::None;
    XmlRoleStack<Role> roles_;  // of the open elements, by depth
    std::vector<OpenGroup> groups_;
    std::unordered_set<std::string> seenLinks_;
    std::uint64_t includedCount_ = 0;
    bool seenSlideData_ = false;
    bool seenShapeTree_ = false;
    bool seenTextBody_ = false;
    bool seenGraphic_ = false;
    bool seenGraphicData_ = false;
    bool seenTable_ = false;
    // The current frame's embedded object is noted: its preview goes with it.
    bool objectNoted_ = false;
    std::size_t paragraphCount_ = 0;
    int row_ = 0;
    int column_ = 0;
};

Slide collectPart(XmlStreamWalker& walker, PartKind part, const ReadLimits& limits,
                  const OoxmlFieldValues& fields, std::uint64_t textBytesBefore,
                  OoxmlSlideReferences* references, bool* showsMasterShapes = nullptr) {
    bool rootFits = walker.next();
    switch (part) {
        case PartKind::Slide:
            rootFits = rootFits && walker.is(XmlNamespace::PresentationML, "sld");
            break;
        case PartKind::Notes:
            rootFits = rootFits && walker.is(XmlNamespace::PresentationML, "notes");
            break;
        case PartKind::DiagramData:
            rootFits = rootFits && walker.is(XmlNamespace::DiagramML, "dataModel");
            break;
        case PartKind::Master:
            rootFits = rootFits && (walker.is(XmlNamespace::PresentationML, "sldLayout") ||
                                    walker.is(XmlNamespace::PresentationML, "sldMaster"));
            break;
    }
    if (!rootFits) {
        static constexpr const char* what[] = {"a slide", "a notes slide", "a diagram's data",
                                               "a slide layout or master"};
        throw corruptError("the part " + walker.partName() + " is not " +
                           what[static_cast<int>(part)]);
    }
    if (showsMasterShapes != nullptr) {
        const char* show = walker.attribute(XmlNamespace::None, "showMasterSp");
        *showsMasterShapes =
            show == nullptr || (std::strcmp(show, "0") != 0 && std::strcmp(show, "false") != 0);
    }
    PartCollector collector(part, limits, fields, textBytesBefore, references);
    while (walker.next()) {
        collector.visit(walker);
    }
    return collector.take();
}

}  // namespace

Slide readOoxmlSlide(XmlStreamWalker& walker, const ReadLimits& limits,
                     const OoxmlFieldValues& fields, std::uint64_t textBytesBefore,
                     OoxmlSlideReferences* references) {
    return collectPart(walker, PartKind::Slide, limits, fields, textBytesBefore, references,
                       references == nullptr ? nullptr : &references->showsMasterShapes);
}

std::vector<std::string> readOoxmlMasterTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                              const OoxmlFieldValues& fields,
                                              std::uint64_t textBytesBefore,
                                              bool& showsMasterShapes) {
    Slide part = collectPart(walker, PartKind::Master, limits, fields, textBytesBefore, nullptr,
                             &showsMasterShapes);
    // Each shape's text, then its cells or members, as on a slide.
    std::vector<std::string> texts;
    std::size_t next = 0;
    for (std::size_t shape = 0; shape <= part.shapes.size(); ++shape) {
        if (shape > 0 && part.shapes[shape - 1].hasTextFrame &&
            !part.shapes[shape - 1].text.empty()) {
            texts.push_back(std::move(part.shapes[shape - 1].text));
        }
        for (; next < part.included.size() && part.included[next].shape <= static_cast<int>(shape);
             ++next) {
            texts.push_back(std::move(part.included[next].text));
        }
    }
    return texts;
}

std::vector<std::string> readOoxmlNotesTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                             const OoxmlFieldValues& fields,
                                             std::uint64_t textBytesBefore) {
    Slide notes = collectPart(walker, PartKind::Notes, limits, fields, textBytesBefore, nullptr);
    std::vector<std::string> texts;
    for (Shape& shape : notes.shapes) {
        if (shape.hasTextFrame && !shape.text.empty()) {
            texts.push_back(std::move(shape.text));
        }
    }
    return texts;
}

std::vector<std::string> readOoxmlDiagramTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                               const OoxmlFieldValues& fields,
                                               std::uint64_t textBytesBefore) {
    Slide data =
        collectPart(walker, PartKind::DiagramData, limits, fields, textBytesBefore, nullptr);
    std::vector<std::string> texts;
    texts.reserve(data.included.size());
    for (IncludedText& node : data.included) {
        texts.push_back(std::move(node.text));
    }
    return texts;
}

std::uint64_t ooxmlSlideTextBytes(const Slide& slide) {
    std::uint64_t bytes = 0;
    for (const Shape& shape : slide.shapes) {
        bytes += shape.text.size();
    }
    for (const IncludedText& text : slide.included) {
        bytes += text.text.size() + text.groupPath.size() * sizeof(int);
    }
    return bytes;
}

void throwTextTooLarge(const ReadLimits& limits) {
    throw tooLargeError("its slides hold more than " + sizeText(limits.maxTextBytes) + " of text");
}

}  // namespace quorvane::host
