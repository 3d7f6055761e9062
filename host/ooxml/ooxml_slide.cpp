#include "host/ooxml/ooxml_slide.h"

#include <cstring>
#include <optional>
#include <string>

#include "host/model/read_failures.h"
#include "host/xml/xml_stream_walker.h"
#include "host/xml/xml_tree_walker.h"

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

template <class Walker>
std::optional<ShapeKind> shapeKindOf(const Walker& walker) {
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

// A slide-number field caches whatever number its writer last showed (LibreOffice writes a
// stand-in, "<number>"); the object model gives the slide's own number instead. Other fields,
// dates among them, show their cached text.
template <class Walker>
bool isSlideNumberField(const Walker& field) {
    const char* type = field.rawAttribute("type");
    return type != nullptr && std::strcmp(type, "slidenum") == 0;
}

// Collects the shapes of one slide while the walker goes through it.
template <class Walker>
class SlideCollector {
  public:
    SlideCollector(const ReadLimits& limits, std::int64_t slideNumber,
                   std::uint64_t textBytesBefore)
        : limits_(limits), slideNumber_(std::to_string(slideNumber)), textBytes_(textBytesBefore) {}

    // Checked as the text grows, so that a file's text never gets far past the limit.
    void visit(Walker& walker) {
        visitNode(walker);
        if (!slide_.shapes.empty() && textBytes_ + currentText().size() > limits_.maxTextBytes) {
            const std::uint64_t limit = limits_.maxTextBytes;
            throw tooLargeError("its slides hold more than " +
                                (limit >= (1u << 20) ? std::to_string(limit >> 20) + " MB"
                                                     : std::to_string(limit) + " bytes") +
                                " of text");
        }
    }

    Slide take() { return std::move(slide_); }

  private:
    void visitNode(Walker& walker) {
        constexpr auto pml = XmlNamespace::PresentationML;
        constexpr auto dml = XmlNamespace::DrawingML;
        if (inEquation_) {
            if (walker.depth() > kRun) {
                visitInsideEquation(walker);
                return;
            }
            inEquation_ = false;
        }
        switch (walker.depth()) {
            case kCommonSlideData:
                walker.enterFirstOnly(walker.is(pml, "cSld"), seenSlideData_);
                break;
            case kShapeTree:
                walker.enterFirstOnly(walker.is(pml, "spTree"), seenShapeTree_);
                break;
            case kShape:
                visitShape(walker);
                break;
            case kTextBody:
                walker.enterFirstOnly(walker.is(pml, "txBody"), seenTextBody_);
                break;
            case kParagraph:
                if (!walker.is(dml, "p")) {
                    walker.skipChildren();
                    break;
                }
                if (paragraphCount_++ > 0) {
                    currentText() += '\r';
                }
                break;
            case kRun:
                if (walker.is(dml, "br")) {
                    currentText() += '\v';
                    walker.skipChildren();
                } else if (walker.is(dml, "fld") && isSlideNumberField(walker)) {
                    currentText() += slideNumber_;
                    walker.skipChildren();
                } else if (walker.is(XmlNamespace::Drawing2010, "m")) {
                    // An equation, met only inside a Choice that requires a14: its characters
                    // are read as a run of the paragraph.
                    inEquation_ = true;
                } else if (!walker.is(dml, "r") && !walker.is(dml, "fld")) {
                    walker.skipChildren();
                }
                break;
            case kRunText:
                if (walker.is(dml, "t")) {
                    walker.appendText(currentText());
                }
                walker.skipChildren();
                break;
            default:
                walker.skipChildren();
                break;
        }
    }

    void visitShape(Walker& walker) {
        std::optional<ShapeKind> kind = shapeKindOf(walker);
        if (!kind) {
            walker.skipChildren();  // group properties, extension lists, unknown markup
            return;
        }
        if (slide_.shapes.size() >= limits_.maxShapesPerSlide) {
            throw tooLargeError("a slide has more than " +
                                std::to_string(limits_.maxShapesPerSlide) + " shapes");
        }
        if (!slide_.shapes.empty()) {
            textBytes_ += currentText().size();
        }
        Shape& shape = slide_.shapes.emplace_back();
        shape.kind = *kind;
        shape.hasTextFrame = *kind == ShapeKind::Shape;
        seenTextBody_ = false;
        paragraphCount_ = 0;
        if (!shape.hasTextFrame) {
            walker.skipChildren();
        }
    }

    // The characters of an equation are the texts of its runs (m:t), in document order,
    // whatever structures (fractions, scripts, radicals) hold them.
    void visitInsideEquation(Walker& walker) {
        if (walker.is(XmlNamespace::OfficeMath, "t")) {
            walker.appendText(currentText());
            walker.skipChildren();
        }
    }

    std::string& currentText() { return slide_.shapes.back().text; }

    const ReadLimits& limits_;
    const std::string slideNumber_;
    // Text of the file's earlier slides and of this slide's shapes before the current one.
    std::uint64_t textBytes_;
    Slide slide_;
    bool seenSlideData_ = false;
    bool seenShapeTree_ = false;
    bool seenTextBody_ = false;
    std::size_t paragraphCount_ = 0;
    bool inEquation_ = false;
};

}  // namespace

template <class Walker>
Slide readOoxmlSlide(Walker& walker, const ReadLimits& limits, std::int64_t slideNumber,
                     std::uint64_t textBytesBefore) {
    if (!walker.next() || !walker.is(XmlNamespace::PresentationML, "sld")) {
        throw corruptError("the part " + walker.partName() + " is not a slide");
    }
    SlideCollector<Walker> collector(limits, slideNumber, textBytesBefore);
    while (walker.next()) {
        collector.visit(walker);
    }
    return collector.take();
}

template Slide readOoxmlSlide(XmlStreamWalker&, const ReadLimits&, std::int64_t, std::uint64_t);
template Slide readOoxmlSlide(XmlTreeWalker&, const ReadLimits&, std::int64_t, std::uint64_t);

}  // namespace quorvane::host
