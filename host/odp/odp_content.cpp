#include "host/odp/odp_content.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_failures.h"
#include "host/odp/odp_shape_elements.h"
#include "host/odp/odp_text.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// Depths counted from office:document-content (office:document-styles for master pages).
// Everything off the path to the shapes is skipped as soon as it is met, so a depth alone tells
// where the walk is.
enum Depth : std::uint32_t {
    kBody = 2,          // office:body; office:master-styles
    kDocumentBody = 3,  // office:presentation; style:master-page
    kPage = 4,          // draw:page; its shapes stand one level deeper, more inside draw:a
};

// What the walk reads: the presentation's pages (content.xml), or the master pages they show
// (styles.xml).
enum class Part : std::uint8_t { Content, MasterPages };

// Where shapes stand: on the page itself, inside a group (draw:g) at any depth, or on the
// page's notes.
enum class Scope : std::uint8_t { Page, Group, Notes };

struct Container {
    Scope scope = Scope::Page;
    std::uint32_t depth = 0;  // its members stand one level deeper, more inside each draw:a
    int members = 0;          // members met so far (groups); the current one's number
};

// What becomes of the text of the shape being read.
enum class Target : std::uint8_t {
    TopShape,     // the top-level shape's own text
    GroupMember,  // an included text of kind Group
    NotesFrame,   // an included text of kind Notes
    Discard,      // read only for its links and tables
};

// A draw:a around shapes, and its target when links are read.
struct OpenLink {
    std::uint32_t depth = 0;
    std::string target;
};

// The number of positions a table row or cell takes: its repeat count, 1 when absent or not a
// positive number. A count only moves the positions of what follows, never multiplies text,
// and is cut to kMaxTablePosition so that positions stay within an int.
constexpr std::int64_t kMaxTablePosition = 1 << 30;

std::int64_t repeatCount(const char* value) {
    if (value == nullptr) {
        return 1;
    }
    std::int64_t count = 0;
    for (const char* c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return 1;
        }
        count = std::min(kMaxTablePosition, count * 10 + (*c - '0'));
    }
    return count > 0 ? count : 1;
}

int advancePosition(int position, std::int64_t count) {
    return static_cast<int>(std::min(kMaxTablePosition, position + count));
}

// A click action that opens a page, a web address or a mail (other actions run programs, play
// sounds or move through the slides; a sound's file name is no link), or an area of an image
// map.
bool isLinkElement(const XmlStreamWalker& walker, const XmlName& name) {
    if (name.is(XmlNamespace::OdfPresentation, "event-listener")) {
        const char* action = walker.attribute(XmlNamespace::OdfPresentation, "action");
        return action != nullptr && std::string_view(action) == "show";
    }
    return name.ns == XmlNamespace::OdfDrawing &&
           (name.local == "area-rectangle" || name.local == "area-circle" ||
            name.local == "area-polygon");
}

// The kinds read on master pages: their shapes, with groups, tables and pictures as asked; a
// master page's links, notes, comments and objects are not the slide's.
IncludedKinds masterPageKinds(IncludedKinds include) {
    IncludedKinds kinds;
    for (IncludedKind kind : {IncludedKind::Group, IncludedKind::Table, IncludedKind::Picture}) {
        if (include.has(kind)) {
            kinds.add(kind);
        }
    }
    return kinds;
}

class ContentCollector {
  public:
    ContentCollector(const ReadLimits& limits, Part part, const OdpContentSources& sources)
        : limits_(limits),
          part_(part),
          sources_(sources),
          include_(part == Part::Content ? limits.include : masterPageKinds(limits.include)),
          readsLinks_(include_.has(IncludedKind::Link)),
          readsTables_(include_.has(IncludedKind::Table) || readsLinks_),
          entersGroups_(include_.has(IncludedKind::Group) || readsTables_),
          readsMasters_(part == Part::Content && include_.has(IncludedKind::Master) &&
                        sources.masters != nullptr),
          readsObjects_(part == Part::Content && sources.objects &&
                        (include_.has(IncludedKind::Object) || include_.has(IncludedKind::Chart))),
          readsPictures_(sources.pictures && include_.has(IncludedKind::Picture)),
          budget_(limits) {}

    void visit(XmlStreamWalker& walker) {
        const std::uint32_t depth = walker.depth();
        closeUpTo(depth);
        const XmlName& name = walker.name();
        if (depth == kBody) {
            // The automatic styles come before the body: they say which pages hide their
            // master page's shapes.
            inAutomaticStyles_ =
                readsMasters_ && name.is(XmlNamespace::OdfOffice, "automatic-styles");
            if (!inAutomaticStyles_) {
                walker.enterFirstOnly(part_ == Part::Content
                                          ? name.is(XmlNamespace::OdfOffice, "body")
                                          : name.is(XmlNamespace::OdfOffice, "master-styles"),
                                      seenBody_);
            }
            return;
        }
        if (inAutomaticStyles_) {
            visitAutomaticStyle(walker, name);
            return;
        }
        if (part_ == Part::MasterPages) {
            if (depth == kDocumentBody) {
                visitPage(walker, name);
            } else {
                visitInsidePage(walker, name);
            }
            return;
        }
        switch (depth) {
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

    std::vector<OdpMasterPage> takeMasterPages() {
        std::vector<OdpMasterPage> pages;
        for (std::size_t i = 0; i < slides_.size(); ++i) {
            OdpMasterPage& page = pages.emplace_back();
            page.name = masterNames_[i];
            const std::string source = "master page " + page.name;
            // A master page's shapes in drawing order, each followed by what the wider
            // reading takes from it.
            const Slide& slide = slides_[i];
            std::size_t nextIncluded = 0;
            for (std::size_t j = 0; j <= slide.shapes.size(); ++j) {
                if (j > 0 && slide.shapes[j - 1].hasTextFrame &&
                    !slide.shapes[j - 1].text.empty()) {
                    page.texts.push_back(IncludedText{
                        IncludedKind::Master, 0, {}, 0, 0, slide.shapes[j - 1].text, source});
                }
                while (nextIncluded < slide.included.size() &&
                       slide.included[nextIncluded].shape <= static_cast<int>(j)) {
                    IncludedText text = slide.included[nextIncluded++];
                    // A picture on a master page stays a picture, told by where it is kept.
                    const IncludedKind kind = text.kind == IncludedKind::Picture
                                                  ? IncludedKind::Picture
                                                  : IncludedKind::Master;
                    page.texts.push_back(
                        IncludedText{kind, 0, {}, 0, 0, std::move(text.text), source});
                }
            }
        }
        return pages;
    }

    // Closes what is still open at the end of the part.
    void finish() { closeUpTo(0); }

    bool sawPresentation() const { return seenPresentation_; }
    std::vector<Slide> takeSlides() { return std::move(slides_); }

  private:
    // Ends everything open at `depth` or deeper: the next element stands there.
    void closeUpTo(std::uint32_t depth) {
        if (cellDepth_ != 0 && depth <= cellDepth_) {
            finishCell();
        }
        if (rowDepth_ != 0 && depth <= rowDepth_) {
            rowDepth_ = 0;
        }
        if (tableDepth_ != 0 && depth <= tableDepth_) {
            tableDepth_ = 0;
        }
        if (linkListDepth_ != 0 && depth <= linkListDepth_) {
            linkListDepth_ = 0;
        }
        if (reading_ && depth <= shapeDepth_) {
            finishShape();
        }
        if (commentDepth_ != 0 && depth <= commentDepth_) {
            finishComment();
        }
        while (!openLinks_.empty() && openLinks_.back().depth >= depth) {
            openLinks_.pop_back();
        }
        while (!containers_.empty() && containers_.back().depth >= depth) {
            if (containers_.back().scope == Scope::Page) {
                finishPage();
            }
            containers_.pop_back();
        }
    }

    // A drawing-page style that hides the master page's shapes
    // (presentation:background-objects-visible="false").
    void visitAutomaticStyle(XmlStreamWalker& walker, const XmlName& name) {
        if (walker.depth() == kDocumentBody) {
            const char* family = walker.attribute(XmlNamespace::OdfStyle, "family");
            const char* styleName = walker.attribute(XmlNamespace::OdfStyle, "name");
            if (name.is(XmlNamespace::OdfStyle, "style") && family != nullptr &&
                std::string_view(family) == "drawing-page" && styleName != nullptr) {
                styleName_ = styleName;
            } else {
                styleName_.clear();
                walker.skipChildren();
            }
            return;
        }
        walker.skipChildren();
        if (walker.depth() == kDocumentBody + 1 && !styleName_.empty() &&
            name.is(XmlNamespace::OdfStyle, "drawing-page-properties")) {
            const char* visible =
                walker.attribute(XmlNamespace::OdfPresentation, "background-objects-visible");
            if (visible != nullptr && std::string_view(visible) == "false") {
                masterHidingStyles_.insert(styleName_);
            }
        }
    }

    void visitPage(XmlStreamWalker& walker, const XmlName& name) {
        const bool isPage = part_ == Part::Content ? name.is(XmlNamespace::OdfDrawing, "page")
                                                   : name.is(XmlNamespace::OdfStyle, "master-page");
        if (!isPage) {
            walker.skipChildren();  // presentation settings, declarations
            return;
        }
        if (part_ == Part::MasterPages) {
            const char* masterName = walker.attribute(XmlNamespace::OdfStyle, "name");
            masterNames_.emplace_back(masterName != nullptr ? masterName : "");
        } else if (readsMasters_) {
            const char* master = walker.attribute(XmlNamespace::OdfDrawing, "master-page-name");
            const char* style = walker.attribute(XmlNamespace::OdfDrawing, "style-name");
            pageMaster_ = master != nullptr ? master : "";
            if (style != nullptr && masterHidingStyles_.contains(style)) {
                pageMaster_.clear();
            }
        }
        if (slides_.size() >= limits_.maxSlides) {
            throw tooLargeError("it has more than " + std::to_string(limits_.maxSlides) +
                                " slides");
        }
        slides_.emplace_back();
        containers_.push_back({Scope::Page, walker.depth(), 0});
        innerShapes_ = 0;
    }

    // After all the slide's shapes: its master page's shapes, its notes, its comments, then
    // its links.
    void finishPage() {
        Slide& slide = slides_.back();
        addMasterTexts(slide);
        for (auto* texts : {&notes_, &comments_, &links_}) {
            slide.included.insert(slide.included.end(), std::make_move_iterator(texts->begin()),
                                  std::make_move_iterator(texts->end()));
            texts->clear();
        }
    }

    // The texts of the page's master page, the first time a page shows it.
    void addMasterTexts(Slide& slide) {
        if (!readsMasters_ || pageMaster_.empty() || !shownMasters_.insert(pageMaster_).second) {
            return;
        }
        for (const OdpMasterPage& master : *sources_.masters) {
            if (master.name != pageMaster_) {
                continue;
            }
            for (const IncludedText& text : master.texts) {
                spendText(text.text.size());
                slide.included.push_back(text);
            }
            return;
        }
    }

    void visitInsidePage(XmlStreamWalker& walker, const XmlName& name) {
        if (reading_) {
            visitInsideShape(walker, name);
            return;
        }
        if (commentDepth_ != 0) {
            // Only the paragraphs: the author (dc:creator) and date are not what a person reads.
            visitText(walker, name, commentText_, commentParagraphs_, true);
            return;
        }
        const std::uint32_t depth = walker.depth();
        if (containers_.empty()) {
            walker.skipChildren();
            return;
        }
        const Container& container = containers_.back();
        std::uint32_t memberDepth = container.depth + 1;
        for (const OpenLink& link : openLinks_) {
            memberDepth += link.depth > container.depth ? 1 : 0;
        }
        if (depth != memberDepth) {
            walker.skipChildren();
            return;
        }
        visitMember(walker, name);
    }

    // An element standing where the innermost container's members stand.
    void visitMember(XmlStreamWalker& walker, const XmlName& name) {
        const Scope scope = containers_.back().scope;
        const std::uint32_t depth = walker.depth();
        if (scope == Scope::Page && name.is(XmlNamespace::OdfPresentation, "notes")) {
            if (include_.has(IncludedKind::Notes)) {
                containers_.push_back({Scope::Notes, depth, 0});
            } else {
                walker.skipChildren();
            }
            return;
        }
        if (name.is(XmlNamespace::OdfOfficeExtension, "annotation") ||
            name.is(XmlNamespace::OdfOffice, "annotation")) {
            if (scope == Scope::Page && include_.has(IncludedKind::Comment)) {
                commentDepth_ = depth;
                commentText_.clear();
                commentParagraphs_ = 0;
                budget_.startShape();
            } else {
                walker.skipChildren();
            }
            return;
        }
        // A master page's placeholders hold prompts and formats, not what its pages show.
        if (part_ == Part::MasterPages &&
            walker.attribute(XmlNamespace::OdfPresentation, "class") != nullptr) {
            walker.skipChildren();
            return;
        }
        const OdpShapeElement element = classifyOdpShapeElement(name);
        switch (element.handling) {
            case OdpShapeHandling::NotAShape:
                walker.skipChildren();
                return;
            case OdpShapeHandling::Link: {
                OpenLink& link = openLinks_.emplace_back(OpenLink{depth, {}});
                if (readsLinks_) {
                    const char* target = walker.attribute(XmlNamespace::Xlink, "href");
                    link.target = target != nullptr ? target : "";
                    recordLink(link.target);
                }
                return;
            }
            case OdpShapeHandling::Frame:
            case OdpShapeHandling::TextShape:
            case OdpShapeHandling::Plain:
                break;
        }
        if (scope == Scope::Page) {
            Slide& slide = slides_.back();
            if (slide.shapes.size() >= limits_.maxShapesPerSlide) {
                throw tooLargeError("a slide has more than " +
                                    std::to_string(limits_.maxShapesPerSlide) + " shapes");
            }
            Shape& shape = slide.shapes.emplace_back();
            shape.kind = element.kind;
            shape.hasTextFrame = element.handling == OdpShapeHandling::TextShape;
            topShape_ = static_cast<int>(slide.shapes.size());
        } else {
            // Shapes inside groups and on the notes are bounded like a slide's own shapes.
            if (++innerShapes_ > limits_.maxShapesPerSlide) {
                throw tooLargeError("a slide has more than " +
                                    std::to_string(limits_.maxShapesPerSlide) +
                                    " shapes inside groups, table cells and notes shapes");
            }
            ++containers_.back().members;
        }
        if (element.handling == OdpShapeHandling::Plain) {
            if (element.kind == ShapeKind::Group && scope != Scope::Notes && entersGroups_) {
                containers_.push_back({Scope::Group, depth, 0});
            } else {
                walker.skipChildren();  // nothing inside a connector or a 3D scene is read
            }
            return;
        }
        startShape(depth, element.handling, scope);
    }

    void startShape(std::uint32_t depth, OdpShapeHandling handling, Scope scope) {
        reading_ = true;
        scope_ = scope;
        switch (scope) {
            case Scope::Page:
                target_ = Target::TopShape;
                break;
            case Scope::Group:
                target_ = include_.has(IncludedKind::Group) ? Target::GroupMember : Target::Discard;
                break;
            case Scope::Notes:
                target_ = Target::NotesFrame;
                break;
        }
        shapeDepth_ = depth;
        frameUndecided_ = handling == OdpShapeHandling::Frame;
        textRootDepth_ = handling == OdpShapeHandling::TextShape ? shapeDepth_ : 0;
        paragraphs_ = 0;
        text_.clear();
        // A draw:a directly around the shape and the shape's own click action often name the
        // same target (LibreOffice writes both); it is one link.
        lastShapeLink_.clear();
        if (!openLinks_.empty() && openLinks_.back().depth + 1 == depth) {
            lastShapeLink_ = openLinks_.back().target;
        }
        objectHref_.reset();
        previewHref_.clear();
        budget_.startShape();
    }

    void finishShape() {
        reading_ = false;
        if (objectHref_) {
            addObjectTexts();
        }
        if (text_.empty()) {
            return;
        }
        if (target_ == Target::GroupMember) {
            slides_.back().included.push_back(
                IncludedText{IncludedKind::Group, topShape_, groupPath(), 0, 0, std::move(text_)});
        } else if (target_ == Target::NotesFrame) {
            notes_.push_back(IncludedText{IncludedKind::Notes, 0, {}, 0, 0, std::move(text_)});
        }
        text_.clear();
    }

    void finishComment() {
        commentDepth_ = 0;
        if (!commentText_.empty()) {
            // Each comment kept costs far more than its few bytes of text, so their number is
            // bounded like a slide's shapes.
            if (comments_.size() >= limits_.maxShapesPerSlide) {
                throw tooLargeError("a slide has more than " +
                                    std::to_string(limits_.maxShapesPerSlide) + " comments");
            }
            comments_.push_back(
                IncludedText{IncludedKind::Comment, 0, {}, 0, 0, std::move(commentText_)});
        }
        commentText_.clear();
    }

    // The text of the picture the frame shows, at the frame's place.
    void addPictureText(std::string_view href) {
        std::optional<std::string> text = sources_.pictures(href);
        if (!text || text->empty()) {
            return;
        }
        spendText(text->size());
        std::vector<int> path = scope_ == Scope::Group ? groupPath() : std::vector<int>{};
        std::string source(href);
        while (source.starts_with("./")) {
            source.erase(0, 2);
        }
        slides_.back().included.push_back(IncludedText{IncludedKind::Picture, topShape_, path, 0, 0,
                                                       std::move(*text), std::move(source)});
    }

    // The texts of the object the frame shows, at the frame's place.
    void addObjectTexts() {
        const std::string href = std::move(*objectHref_);
        objectHref_.reset();
        std::optional<OdpObjectTexts> object = sources_.objects(href, objectOle_, previewHref_);
        if (!object || !include_.has(object->kind)) {
            return;
        }
        std::vector<int> path = scope_ == Scope::Group ? groupPath() : std::vector<int>{};
        for (std::string& text : object->texts) {
            if (text.empty()) {
                continue;
            }
            spendText(text.size());
            slides_.back().included.push_back(
                IncludedText{object->kind, topShape_, path, 0, 0, std::move(text), object->source});
        }
    }

    void visitInsideShape(XmlStreamWalker& walker, const XmlName& name) {
        const std::uint32_t depth = walker.depth();
        if (readsLinks_ && depth == shapeDepth_ + 1 &&
            (name.is(XmlNamespace::OdfOffice, "event-listeners") ||
             name.is(XmlNamespace::OdfDrawing, "image-map"))) {
            linkListDepth_ = depth;
            return;
        }
        if (linkListDepth_ != 0) {
            if (depth == linkListDepth_ + 1 && isLinkElement(walker, name)) {
                const char* target = walker.attribute(XmlNamespace::Xlink, "href");
                recordLink(target != nullptr ? target : "");
            }
            walker.skipChildren();
            return;
        }
        if (tableDepth_ != 0) {
            visitInsideTable(walker, name);
            return;
        }
        if (objectHref_ && depth == shapeDepth_ + 1) {
            // The frame's replacement picture, which shows the object where it cannot run.
            if (name.is(XmlNamespace::OdfDrawing, "image") && previewHref_.empty()) {
                const char* href = walker.attribute(XmlNamespace::Xlink, "href");
                previewHref_ = href != nullptr ? href : "";
            }
            walker.skipChildren();
            return;
        }
        if (frameUndecided_ && depth == shapeDepth_ + 1) {
            decideFrame(walker, name);
            return;
        }
        if (textRootDepth_ == 0 || depth <= textRootDepth_) {
            walker.skipChildren();  // the frame's other content, once its kind is decided
            return;
        }
        if (target_ == Target::TopShape) {
            visitText(walker, name, currentShape().text, paragraphs_, true);
        } else {
            visitText(walker, name, text_, paragraphs_, target_ != Target::Discard);
        }
    }

    void decideFrame(XmlStreamWalker& walker, const XmlName& name) {
        std::optional<ShapeKind> kind = odpFrameContentKind(name);
        if (!kind) {
            walker.skipChildren();
            return;
        }
        frameUndecided_ = false;
        if (target_ == Target::TopShape) {
            currentShape().kind = *kind;
            currentShape().hasTextFrame = *kind == ShapeKind::Shape;
        }
        if (*kind == ShapeKind::Shape) {
            textRootDepth_ = walker.depth();
        } else if (readsTables_ && scope_ != Scope::Notes &&
                   name.is(XmlNamespace::OdfTable, "table")) {
            tableDepth_ = walker.depth();
            nextRow_ = 1;
        } else {
            if (readsPictures_ && *kind == ShapeKind::Picture && scope_ != Scope::Notes &&
                target_ != Target::Discard) {
                const char* href = walker.attribute(XmlNamespace::Xlink, "href");
                if (href != nullptr && *href != '\0') {
                    addPictureText(href);
                }
            }
            const bool ole = name.is(XmlNamespace::OdfDrawing, "object-ole");
            if (readsObjects_ && scope_ != Scope::Notes && target_ != Target::Discard &&
                (ole || name.is(XmlNamespace::OdfDrawing, "object"))) {
                const char* href = walker.attribute(XmlNamespace::Xlink, "href");
                if (href != nullptr && *href != '\0') {
                    objectHref_ = href;
                    objectOle_ = ole;
                }
            }
            walker.skipChildren();
        }
    }

    // Rows stand in the table, or in its header rows, row groups and row sets; cells in rows.
    void visitInsideTable(XmlStreamWalker& walker, const XmlName& name) {
        if (cellDepth_ != 0) {
            visitText(walker, name, cellText_, cellParagraphs_, include_.has(IncludedKind::Table));
            return;
        }
        if (name.ns != XmlNamespace::OdfTable) {
            walker.skipChildren();
            return;
        }
        if (name.local == "table-row" && rowDepth_ == 0) {
            row_ = nextRow_;
            nextRow_ = advancePosition(row_, repeatCount(walker.attribute(XmlNamespace::OdfTable,
                                                                          "number-rows-repeated")));
            nextColumn_ = 1;
            rowDepth_ = walker.depth();
            return;
        }
        const bool covered = name.local == "covered-table-cell";
        if ((name.local == "table-cell" || covered) && rowDepth_ != 0 &&
            walker.depth() == rowDepth_ + 1) {
            if (++innerShapes_ > limits_.maxShapesPerSlide) {
                throw tooLargeError("a slide has more than " +
                                    std::to_string(limits_.maxShapesPerSlide) +
                                    " shapes inside groups, table cells and notes shapes");
            }
            column_ = nextColumn_;
            nextColumn_ = advancePosition(
                column_,
                repeatCount(walker.attribute(XmlNamespace::OdfTable, "number-columns-repeated")));
            if (covered) {
                walker.skipChildren();  // hidden under the cell that spans it
                return;
            }
            cellDepth_ = walker.depth();
            cellText_.clear();
            cellParagraphs_ = 0;
            budget_.startShape();
            return;
        }
        if (rowDepth_ == 0 && (name.local == "table-header-rows" || name.local == "table-rows" ||
                               name.local == "table-row-group")) {
            return;
        }
        walker.skipChildren();  // columns, a nested table's markup, foreign content
    }

    // A cell's text is read once, at the first of the positions a repeat count gives it.
    void finishCell() {
        cellDepth_ = 0;
        if (!include_.has(IncludedKind::Table) || cellText_.empty()) {
            return;
        }
        std::vector<int> path = scope_ == Scope::Group ? groupPath() : std::vector<int>{};
        slides_.back().included.push_back(IncludedText{
            IncludedKind::Table, topShape_, std::move(path), row_, column_, std::move(cellText_)});
        cellText_.clear();
    }

    // An element inside a text frame or a cell whose children are paragraphs.
    void visitText(XmlStreamWalker& walker, const XmlName& name, std::string& text,
                   std::size_t& paragraphs, bool kept) {
        if (name.ns != XmlNamespace::OdfText) {
            walker.skipChildren();  // shape geometry, anchored drawings, foreign markup
            return;
        }
        if (name.local == "p" || name.local == "h") {
            if (!kept) {
                text.clear();
            }
            const std::size_t before = text.size();
            if (paragraphs++ > 0) {
                text += '\r';
            }
            // Pages are capped well below what 32 bits hold; hidden pages count.
            const auto pageNumber = static_cast<std::uint32_t>(slides_.size());
            appendOdpParagraph(walker, pageNumber, budget_, text,
                               readsLinks_ ? &paragraphLinks_ : nullptr);
            if (kept) {
                spendText(text.size() - before);
            }
            for (const std::string& target : paragraphLinks_) {
                recordLink(target);
            }
            paragraphLinks_.clear();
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

    // One included text per link; a target repeated right after itself within one shape (a
    // link split where its formatting changes) counts once.
    void recordLink(std::string_view target) {
        // The links are the slide's own: those of its notes page are left out, as every format's
        // reader does.
        if (!readsLinks_ || target.empty() || scope_ == Scope::Notes) {
            return;
        }
        if (reading_) {
            if (target == lastShapeLink_) {
                return;
            }
            lastShapeLink_ = target;
        }
        std::string text = linkText(target);
        if (text.empty()) {
            return;
        }
        // Each link kept costs far more than its target's bytes: bounded like a slide's shapes.
        if (links_.size() >= limits_.maxShapesPerSlide) {
            throw tooLargeError("a slide has more than " +
                                std::to_string(limits_.maxShapesPerSlide) + " links");
        }
        spendText(text.size());
        links_.push_back(IncludedText{IncludedKind::Link, 0, {}, 0, 0, std::move(text)});
    }

    // Text kept for the scan, all slides together, is bounded.
    void spendText(std::size_t bytes) {
        textBytes_ += bytes;
        if (textBytes_ > limits_.maxTextBytes) {
            const std::uint64_t limit = limits_.maxTextBytes;
            throw tooLargeError("its slides hold more than " +
                                (limit >= (1u << 20) ? std::to_string(limit >> 20) + " MB"
                                                     : std::to_string(limit) + " bytes") +
                                " of text");
        }
    }

    // The member numbers from the top-level group down to the current member.
    std::vector<int> groupPath() const {
        std::vector<int> path;
        for (const Container& container : containers_) {
            if (container.scope == Scope::Group) {
                path.push_back(container.members);
            }
        }
        return path;
    }

    Shape& currentShape() { return slides_.back().shapes.back(); }

    const ReadLimits& limits_;
    const Part part_;
    const OdpContentSources& sources_;
    const IncludedKinds include_;
    // Links are found in groups and tables too, so those are walked when links are asked for.
    const bool readsLinks_;
    const bool readsTables_;
    const bool entersGroups_;
    const bool readsMasters_;
    const bool readsObjects_;
    const bool readsPictures_;
    OdpTextBudget budget_;
    std::uint64_t textBytes_ = 0;
    std::vector<Slide> slides_;
    bool seenBody_ = false;
    bool seenPresentation_ = false;
    // The page, the groups and the notes around the current position, outermost first.
    std::vector<Container> containers_;
    // The draw:a elements around the current position.
    std::vector<OpenLink> openLinks_;
    int topShape_ = 0;               // the current top-level shape's number
    std::uint32_t innerShapes_ = 0;  // group members, cells and notes shapes of this slide
    // The current slide's notes, comments and links, added after its shapes.
    std::vector<IncludedText> notes_;
    std::vector<IncludedText> comments_;
    std::vector<IncludedText> links_;
    // Master pages: their names (MasterPages), the drawing-page styles that hide them, the
    // current page's master page (empty when none is shown) and those shown already.
    std::vector<std::string> masterNames_;
    bool inAutomaticStyles_ = false;
    std::string styleName_;
    std::set<std::string, std::less<>> masterHidingStyles_;
    std::string pageMaster_;
    std::set<std::string, std::less<>> shownMasters_;
    // The annotation being read; 0: none open.
    std::uint32_t commentDepth_ = 0;
    std::string commentText_;
    std::size_t commentParagraphs_ = 0;
    // The object the current frame shows, and its replacement picture.
    std::optional<std::string> objectHref_;
    bool objectOle_ = false;
    std::string previewHref_;
    // The shape being read.
    bool reading_ = false;
    Scope scope_ = Scope::Page;
    Target target_ = Target::TopShape;
    std::uint32_t shapeDepth_ = 0;
    bool frameUndecided_ = false;
    std::uint32_t textRootDepth_ = 0;  // the element whose children are the paragraphs; 0: none
    std::size_t paragraphs_ = 0;
    std::string text_;  // the text of a shape that is not top-level
    std::string lastShapeLink_;
    std::vector<std::string> paragraphLinks_;
    // The shape's office:event-listeners or draw:image-map; 0: none open.
    std::uint32_t linkListDepth_ = 0;
    // The table the shape holds, when read: 0 depths when none is open.
    std::uint32_t tableDepth_ = 0;
    std::uint32_t rowDepth_ = 0;
    std::uint32_t cellDepth_ = 0;
    int row_ = 0;
    int nextRow_ = 1;
    int column_ = 0;
    int nextColumn_ = 1;
    std::string cellText_;
    std::size_t cellParagraphs_ = 0;
};

}  // namespace

std::vector<OdpMasterPage> readOdpMasterPages(XmlStreamWalker& walker, const ReadLimits& limits,
                                              const OdpPictureReader& pictures) {
    if (!walker.next() || !walker.name().is(XmlNamespace::OdfOffice, "document-styles")) {
        return {};  // no styles of an OpenDocument: no master pages to show
    }
    OdpContentSources sources;
    sources.pictures = pictures;
    ContentCollector collector(limits, Part::MasterPages, sources);
    while (walker.next()) {
        collector.visit(walker);
    }
    collector.finish();
    return collector.takeMasterPages();
}

Presentation readOdpContent(XmlStreamWalker& walker, const ReadLimits& limits,
                            const OdpContentSources& sources) {
    if (!walker.next() || !walker.name().is(XmlNamespace::OdfOffice, "document-content")) {
        throw corruptError("the part " + walker.partName() + " is not OpenDocument content");
    }
    ContentCollector collector(limits, Part::Content, sources);
    while (walker.next()) {
        collector.visit(walker);
    }
    collector.finish();
    if (!collector.sawPresentation()) {
        throw notAPresentationError("its content holds no presentation");
    }
    Presentation presentation;
    presentation.slides = collector.takeSlides();
    return presentation;
}

}  // namespace quorvane::host
