/*
 * Finds the pictures that a slide, layout or master part names, and inserts each picture's text
 * into the slide's included texts at its shape's place. PictureWalk streams the part with a stack
 * of element roles. It descends only along the paths that lead to a blip, and it numbers shapes
 * with one counter per open tree or group. addSlidePictureTexts resolves each reference through
 * the part's relationships and gets its text from OoxmlPictureState::textOf, which caches by media
 * part. It then adds a layout's and master's pictures once per deck. Around this, a per-deck memo
 * runs beginDeck, walksSlide, addOoxmlPictureTexts for each slide and endDeck, and either replays
 * an earlier run's texts or records this run's.
 */
#include "host/ooxml/ooxml_picture_texts.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/metafile/metafile_texts.h"
#include "host/model/picture_texts.h"
#include "host/model/read_failures.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/ooxml/opc_relationships.h"
#include "host/reader/package_picture_text.h"
#include "host/xml/xml_encoding.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// A picture the slide part names: its relationship id and where its text goes.
struct PictureReference {
    // The r:embed id of the blip, resolved later against the part's relationships.
    std::string relationship;
    // Otherwise the number of the top-level member of the shape tree that holds the picture,
    // counting from 1.
    int shape = 0;  // 0: the background
    // Member numbers inside each open group below the tree, outermost first; empty for a top-level
    // shape, and compared lexicographically when texts are ordered.
    std::vector<int> groupPath;
};

// What an entered element is; everything else is skipped when met.
enum class Role : std::uint8_t {
    Root,
    CommonSlideData,  // p:cSld
    Background,       // p:bg
    BackgroundProps,  // p:bgPr
    ShapeTree,        // p:spTree, or a p:grpSp entered for its members
    Picture,          // p:pic
    Shape,            // p:sp
    NonVisual,        // p:nvPicPr, p:nvSpPr
    Application,      // their p:nvPr, which says whether the shape is a placeholder
    ShapeProperties,  // its p:spPr
    BlipFill,         // p:blipFill or a:blipFill, whose a:blip names the picture
};

// Each of these counts as one member of a tree, both for numbering and against maxShapes, even
// when its kind is never searched for a picture.
bool isShapeKind(const XmlStreamWalker& walker) {
    for (std::string_view local : {"sp", "grpSp", "graphicFrame", "pic", "cxnSp", "contentPart"}) {
        if (walker.is(XmlNamespace::PresentationML, local)) {
            return true;
        }
    }
    return false;
}

// roles_ holds the role of each open ancestor, so an entered element's role follows from its
// parent's; an element given no role is skipped with all its children.
class PictureWalk {
  public:
    // placeholders: whether the pictures of placeholders count (a layout's or master's
    // placeholders show prompts on the slides, not their pictures).
    PictureWalk(XmlStreamWalker& walker, bool groups, bool placeholders, std::size_t maxShapes)
        : walker_(walker), groups_(groups), placeholders_(placeholders), maxShapes_(maxShapes) {}

    // The part's showMasterSp: false when it hides the shapes of its layout and master.
    bool showsMasterShapes() const { return showsMasterShapes_; }

    // Each next() enters one element. Trimming roles_ to depth - 1 leaves the parent's role at the
    // back, and counters opened at this depth or deeper belong to closed trees. Example: an spTree
    // at depth 3 opens a counter at depth 3, and a following sibling at depth 3 pops it.
    std::vector<PictureReference> run() {
        while (walker_.next()) {
            const std::size_t depth = walker_.depth();
            roles_.resize(depth - 1);
            while (counters_.size() > 0 && counterDepths_.back() >= depth) {
                counters_.pop_back();
                counterDepths_.pop_back();
            }
            // The root's showMasterSp: absent means shown, and only "0" or "false" hide the master
            // shapes.
            if (depth == 1) {
                const char* shows = walker_.attribute(XmlNamespace::None, "showMasterSp");
                showsMasterShapes_ = shows == nullptr || (std::string_view(shows) != "0" &&
                                                          std::string_view(shows) != "false");
            }
            // The root gets its role whatever its name; below it, visit decides.
            const std::optional<Role> role = depth == 1 ? std::optional(Role::Root) : visit();
            if (!role) {
                walker_.skipChildren();
                continue;
            }
            roles_.push_back(*role);
        }
        return std::move(found_);
    }

  private:
    // Maps the entered element to a role from its parent's role; nullopt makes run skip the
    // element whole.
    std::optional<Role> visit() {
        constexpr auto pml = XmlNamespace::PresentationML;
        constexpr auto dml = XmlNamespace::DrawingML;
        switch (roles_.back()) {
            case Role::Root:
                return walker_.is(pml, "cSld") ? std::optional(Role::CommonSlideData)
                                               : std::nullopt;
            case Role::CommonSlideData:
                if (walker_.is(pml, "bg")) {
                    return Role::Background;
                }
                if (walker_.is(pml, "spTree")) {
                    openTree();
                    return Role::ShapeTree;
                }
                return std::nullopt;
            case Role::Background:
                if (walker_.is(pml, "bgPr")) {
                    // A background picture gets shape 0 and an empty path, and taken_ is cleared
                    // so its first blip counts.
                    current_ = PictureReference{};
                    taken_ = false;
                    return Role::BackgroundProps;
                }
                return std::nullopt;
            case Role::BackgroundProps:
                return walker_.is(dml, "blipFill") ? std::optional(Role::BlipFill) : std::nullopt;
            case Role::ShapeTree:
                return visitShape();
            case Role::Picture:
                if (walker_.is(pml, "nvPicPr")) {
                    return Role::NonVisual;
                }
                return walker_.is(pml, "blipFill") || walker_.is(dml, "blipFill")
                           ? std::optional(Role::BlipFill)
                           : std::nullopt;
            case Role::Shape:
                if (walker_.is(pml, "nvSpPr")) {
                    return Role::NonVisual;
                }
                return walker_.is(pml, "spPr") ? std::optional(Role::ShapeProperties)
                                               : std::nullopt;
            case Role::NonVisual:
                return walker_.is(pml, "nvPr") ? std::optional(Role::Application) : std::nullopt;
            // p:ph can mark the shape only because p:nvPr is met before the shape's fill in
            // document order.
            case Role::Application:
                if (walker_.is(pml, "ph") && !placeholders_) {
                    taken_ = true;  // its picture is left out
                }
                return std::nullopt;
            case Role::ShapeProperties:
                return walker_.is(dml, "blipFill") ? std::optional(Role::BlipFill) : std::nullopt;
            case Role::BlipFill:
                // Only the first blip with an embed id in the current shape or background is
                // recorded; taken_ blocks any later one.
                if (walker_.is(dml, "blip") && !taken_) {
                    if (const char* id =
                            walker_.attribute(XmlNamespace::OfficeRelationships, "embed")) {
                        taken_ = true;
                        current_.relationship = id;
                        found_.push_back(current_);
                    }
                }
                return std::nullopt;
        }
        return std::nullopt;
    }

    // Starts a member count at 0 for the tree or group just entered, keyed by its depth so run
    // pops it once the walk leaves that element.
    void openTree() {
        counters_.push_back(0);
        counterDepths_.push_back(walker_.depth());
    }

    // Every shape kind advances the innermost counter before its kind is checked. Example with
    // groups on, tree [sp, grpSp[pic, sp], pic]: the sp is shape 1 with path []; the group's pic
    // becomes counters [2,1], so shape 2 with path [1]; the last pic is shape 3 with path [].
    std::optional<Role> visitShape() {
        if (!isShapeKind(walker_)) {
            return std::nullopt;
        }
        // counted_ runs over the whole part, group members included, so nesting cannot get round
        // the bound.
        if (++counted_ > maxShapes_) {
            throw tooLargeError("a slide has more than " + std::to_string(maxShapes_) +
                                " shapes and grouped shapes");
        }
        ++counters_.back();
        current_ = PictureReference{};
        // The outermost counter gives the shape number and the inner ones give the group path.
        current_.shape = counters_.front();
        current_.groupPath.assign(counters_.begin() + 1, counters_.end());
        taken_ = false;
        constexpr auto pml = XmlNamespace::PresentationML;
        if (walker_.is(pml, "pic")) {
            return Role::Picture;
        }
        if (walker_.is(pml, "sp")) {
            return Role::Shape;
        }
        // With groups not asked for, a group is counted once and skipped whole: its members are
        // neither numbered nor searched.
        if (walker_.is(pml, "grpSp") && groups_) {
            openTree();
            return Role::ShapeTree;
        }
        return std::nullopt;
    }

    XmlStreamWalker& walker_;
    const bool groups_;
    const bool placeholders_;
    const std::size_t maxShapes_;
    bool showsMasterShapes_ = true;
    std::vector<Role> roles_;
    // Member counts of the open shape tree and groups, and the depth of each.
    std::vector<int> counters_;
    std::vector<std::size_t> counterDepths_;
    // Shapes met so far in the part, checked against maxShapes_.
    std::size_t counted_ = 0;
    // The shape or background being read; copied into found_ when its blip is met.
    PictureReference current_;
    bool taken_ = false;  // the current shape's picture is noted: a second blip is no picture
    std::vector<PictureReference> found_;
};

// The pictures a slide, layout or master part names.
std::vector<PictureReference> picturesIn(PartBytes bytes, const std::string& part,
                                         const ReadLimits& limits, bool placeholders,
                                         bool& showsMasterShapes) {
    XmlStreamWalker walker(std::move(bytes), part, limits);
    return readWholePart(walker, [&] {
        // Group members are searched only when the group kind is asked for.
        PictureWalk walk(walker, limits.include.has(IncludedKind::Group), placeholders,
                         limits.maxShapesPerSlide);
        std::vector<PictureReference> found = walk.run();
        showsMasterShapes = walk.showsMasterShapes();
        return found;
    });
}

// The same from the package; nothing when the part is missing.
std::vector<PictureReference> picturesOf(ZipPackage& package, const std::string& part,
                                         const ReadLimits& limits, bool placeholders,
                                         bool& showsMasterShapes) {
    // A missing part gives no pictures and leaves showsMasterShapes as the caller set it.
    std::optional<PartBytes> bytes = package.readPart(part);
    if (!bytes) {
        return {};
    }
    return picturesIn(std::move(*bytes), part, limits, placeholders, showsMasterShapes);
}

// Where a picture's text goes among the slide's included texts, which stand in shape order
// with those after all shapes last.
std::size_t insertionPoint(const std::vector<IncludedText>& included,
                           const PictureReference& picture) {
    // Finds the first text that must follow the picture. A background picture goes before the
    // first shape-0 text; a shape's picture goes before a later shape, a later group path or any
    // shape-0 text. Example: a picture at shape 2 with path [1] among shapes 1, 2[], 2[1], 2[3], 0
    // lands at index 3, after the text at an equal place.
    const auto after = [&](const IncludedText& text) {
        if (picture.shape == 0 || text.shape == 0) {
            return text.shape == 0;
        }
        return text.shape > picture.shape ||
               (text.shape == picture.shape && text.groupPath > picture.groupPath);
    };
    // With no such text, the index is the end of the list.
    return static_cast<std::size_t>(std::find_if(included.begin(), included.end(), after) -
                                    included.begin());
}

}  // namespace

bool readsOoxmlPictures(const ReadLimits& limits) {
    return limits.include.has(IncludedKind::Picture) && limits.pictures != nullptr;
}

bool ooxmlPartMayNamePictures(std::string_view markup, const ReadLimits& limits) {
    // Bytes in other encodings cannot be searched as text, so such a part is always walked.
    const XmlEncoding encoding = detectXmlEncoding(markup);
    if (encoding != XmlEncoding::Utf8 && encoding != XmlEncoding::Latin1) {
        return true;
    }
    // Every element that names a picture is a blip, whatever its prefix; whether the slide
    // hides its master's shapes matters only when those are read.
    return markup.find("blip") != std::string_view::npos ||
           (limits.include.has(IncludedKind::Master) &&
            markup.find("showMasterSp") != std::string_view::npos);
}

namespace {

void addSlidePictureTexts(ZipPackage& package, const std::string& slidePart,
                          std::optional<PartBytes> slideBytes, const ReadLimits& limits,
                          std::uint64_t textBytesBefore, OoxmlPictureState& state, Slide& slide) {
    // Without slide bytes, the master shapes count as shown, so layout and master pictures are
    // still considered.
    bool showsMasterShapes = true;
    std::vector<PictureReference> pictures;
    if (slideBytes) {
        // A slide's own placeholders do show their pictures, so they count.
        pictures = picturesIn(std::move(*slideBytes), slidePart, limits, true, showsMasterShapes);
    }
    const bool masters = limits.include.has(IncludedKind::Master) && showsMasterShapes;
    if (pictures.empty() && !masters) {
        return;
    }
    const std::optional<Relationships> relationships =
        Relationships::read(package, slidePart, limits);
    if (!relationships) {
        return;
    }
    // Counts the whole file's text, earlier slides included, after each insertion.
    const auto checkTextBytes = [&] {
        if (textBytesBefore + ooxmlSlideTextBytes(slide) > limits.maxTextBytes) {
            throwTextTooLarge(limits);
        }
    };
    // The background comes first among the texts after all shapes: put it in last, so that
    // it goes before them.
    std::stable_partition(pictures.begin(), pictures.end(),
                          [](const PictureReference& picture) { return picture.shape != 0; });
    for (PictureReference& picture : pictures) {
        // An unknown relationship id, a linked picture or a picture with no text adds nothing.
        const Relationship* media = relationships->findById(picture.relationship);
        const std::string* text =
            media == nullptr ? nullptr : state.textOf(package, *media, limits);
        if (text == nullptr) {
            continue;
        }
        // Computed again for each picture because earlier insertions shift the indices.
        const std::size_t at = insertionPoint(slide.included, picture);
        slide.included.insert(
            slide.included.begin() + static_cast<std::ptrdiff_t>(at),
            IncludedText{IncludedKind::Picture, picture.shape, std::move(picture.groupPath), 0, 0,
                         *text, media->target});
        checkTextBytes();
    }
    if (!masters) {
        return;
    }
    // Only layouts and masters that no earlier slide showed give texts here.
    std::vector<IncludedText> shown = state.newMasterTexts(package, *relationships, limits);
    if (shown.empty()) {
        return;
    }
    // After the texts the slide shows from its layout and master, or where they would stand.
    const auto lastMaster =
        std::find_if(slide.included.rbegin(), slide.included.rend(),
                     [](const IncludedText& text) { return text.kind == IncludedKind::Master; });
    std::size_t at = static_cast<std::size_t>(slide.included.rend() - lastMaster);
    // With no master text, the layout and master pictures start where the shape-0 texts do, after
    // a background picture inserted there.
    if (lastMaster == slide.included.rend()) {
        at = insertionPoint(slide.included, PictureReference{});
        if (at < slide.included.size() && slide.included[at].kind == IncludedKind::Picture) {
            ++at;  // the slide's background picture
        }
    }
    slide.included.insert(slide.included.begin() + static_cast<std::ptrdiff_t>(at),
                          std::make_move_iterator(shown.begin()),
                          std::make_move_iterator(shown.end()));
    checkTextBytes();
}

}  // namespace

void addOoxmlPictureTexts(ZipPackage& package, const std::string& slidePart,
                          std::optional<PartBytes> slideBytes, const ReadLimits& limits,
                          std::uint64_t textBytesBefore, OoxmlPictureState& state, Slide& slide) {
    using Memo = OoxmlPictureState::Memo;
    // When the memo does not fit, replay stops for the rest of the deck. The slide is then read
    // afresh, because walksSlide may have skipped its copy.
    if (state.memo_ == Memo::Replaying) {
        if (state.putBack(package, limits, textBytesBefore, slide)) {
            ++state.slidesDone_;
            return;
        }
        state.memo_ = Memo::Off;
        std::optional<PartBytes> again = package.readPart(slidePart);
        if (again && ooxmlPartMayNamePictures(again->view(), limits)) {
            slideBytes = std::move(again);
        }
    }
    addSlidePictureTexts(package, slidePart, std::move(slideBytes), limits, textBytesBefore, state,
                         slide);
    // Slides done before the lookup are recorded too, so a record begun later still covers the
    // whole deck; a replayed memo replaces them.
    if (state.memo_ == Memo::Recording || state.memo_ == Memo::NotLookedUp) {
        state.deck_.addSlide(slide);
    }
    ++state.slidesDone_;
}

void OoxmlPictureState::beginDeck(const ZipPackage& package, const ReadLimits& limits,
                                  std::size_t slideCount) {
    // Without a file place or a recognition, the memo stays Off: nothing is looked up or
    // remembered.
    if (package.filePlace().empty() || limits.pictures == nullptr) {
        return;
    }
    // What decides the reading besides the file: its format and the kinds read.
    deckPlace_ = package.filePlace() + "|pptx|" + limits.include.names();
    slideCount_ = slideCount;
    memo_ = Memo::NotLookedUp;
}

bool OoxmlPictureState::walksSlide(std::string_view markup, const ReadLimits& limits) {
    const bool mayName = ooxmlPartMayNamePictures(markup, limits);
    // With masters read, any slide may show its layout's pictures.
    if (memo_ == Memo::NotLookedUp && (mayName || limits.include.has(IncludedKind::Master))) {
        lookUpDeck(limits);
    }
    return mayName && memo_ != Memo::Replaying;
}

void OoxmlPictureState::lookUpDeck(const ReadLimits& limits) {
    // Recording is set first, so any memo that does not fit leaves the deck recording.
    memo_ = Memo::Recording;
    const std::optional<std::string> known = limits.pictures->readKnownDeck(deckPlace_);
    std::optional<DeckPictureMemo> memo =
        known ? DeckPictureMemo::decode(*known) : std::optional<DeckPictureMemo>();
    // A memo taken with another slide count cannot be matched to this deck.
    if (!memo || memo->slideCount() != slideCount_) {
        return;
    }
    // The slides before this one showed no picture then either.
    for (std::size_t i = 0; i < slidesDone_; ++i) {
        if (!memo->slide(i).empty()) {
            return;
        }
    }
    // From now on, putBack serves each slide from this memo.
    deck_ = std::move(*memo);
    memo_ = Memo::Replaying;
}

bool OoxmlPictureState::putBack(ZipPackage& package, const ReadLimits& limits,
                                std::uint64_t textBytesBefore, Slide& slide) {
    // Slides past the memo's end fail the replay.
    if (slidesDone_ >= deck_.slideCount()) {
        return false;
    }
    const std::vector<DeckPictureMemo::Placed>& kept = deck_.slide(slidesDone_);
    // A slide the kept texts do not fit is read as usual.
    if (!putBackPictureTexts(kept, slide)) {
        return false;
    }
    for (const DeckPictureMemo::Placed& placed : kept) {
        // The picture counts against the file's budget as reading it did.
        if (countedAsRead_.insert(placed.text.source).second) {
            package.countPartAsRead(placed.text.source);
        }
    }
    if (textBytesBefore + ooxmlSlideTextBytes(slide) > limits.maxTextBytes) {
        throwTextTooLarge(limits);
    }
    return true;
}

void OoxmlPictureState::endDeck(const ReadLimits& limits) {
    // Only a fully read deck that did not replay is remembered; a throw on any slide leaves
    // nothing stored.
    if (memo_ == Memo::Recording && slidesDone_ == slideCount_) {
        limits.pictures->rememberDeck(deckPlace_, deck_.encode());
    }
}

const std::string* OoxmlPictureState::textOf(ZipPackage& package, const Relationship& media,
                                             const ReadLimits& limits) {
    if (media.external) {
        return nullptr;  // a linked picture: not in the file
    }
    // Texts are cached by media part. A picture that gives nothing is stored as empty, so its part
    // is never read again.
    auto cached = texts_.find(media.target);
    if (cached == texts_.end()) {
        cached = texts_
                     .emplace(media.target,
                              packagePictureText(package, media.target, limits).value_or(""))
                     .first;
    }
    return cached->second.empty() ? nullptr : &cached->second;
}

std::vector<IncludedText> OoxmlPictureState::partTexts(ZipPackage& package, const std::string& part,
                                                       const ReadLimits& limits,
                                                       bool& showsMasterShapes) {
    std::vector<IncludedText> texts;
    // Placeholder pictures of layouts and masters are left out.
    const std::vector<PictureReference> pictures =
        picturesOf(package, part, limits, false, showsMasterShapes);
    if (pictures.empty()) {
        return texts;
    }
    const std::optional<Relationships> relationships = Relationships::read(package, part, limits);
    if (!relationships) {
        return texts;
    }
    for (const PictureReference& picture : pictures) {
        if (picture.shape == 0) {
            continue;  // a layout's or master's background shows only where no slide covers it
        }
        const Relationship* media = relationships->findById(picture.relationship);
        if (const std::string* text =
                media == nullptr ? nullptr : textOf(package, *media, limits)) {
            // Layout and master pictures carry shape 0 with no path, so they stand among the texts
            // after all shapes.
            texts.push_back({IncludedKind::Picture, 0, {}, 0, 0, *text, media->target});
        }
    }
    return texts;
}

std::vector<IncludedText> OoxmlPictureState::newMasterTexts(ZipPackage& package,
                                                            const Relationships& slideRelationships,
                                                            const ReadLimits& limits) {
    using namespace relationship_type;
    std::vector<IncludedText> texts;
    const Relationship* layoutRelationship =
        slideRelationships.findByType({kSlideLayoutTransitional, kSlideLayoutStrict});
    // A missing or linked layout gives nothing.
    if (layoutRelationship == nullptr || layoutRelationship->external) {
        return texts;
    }
    const std::string& layoutPart = layoutRelationship->target;
    // A layout's pictures count for the first slide that shows it; later slides need only
    // what it says of its master.
    std::vector<IncludedText> layoutTexts;
    // A layout is read on its first use only; later slides with it get no layout texts, just its
    // cached master and showMasterSp.
    auto layout = layouts_.find(layoutPart);
    if (layout == layouts_.end()) {
        Layout read;
        layoutTexts = partTexts(package, layoutPart, limits, read.showsMasterShapes);
        read.master = layoutMasterPart(package, layoutPart, limits);
        layout = layouts_.emplace(layoutPart, std::move(read)).first;
    }
    const Layout& shown = layout->second;
    // The master's pictures are added once per deck, and only when the layout shows the master
    // shapes and names a master.
    if (shown.showsMasterShapes && !shown.master.empty() &&
        mastersShown_.insert(shown.master).second) {
        // The master's own showMasterSp does not matter here.
        bool unused = true;
        texts = partTexts(package, shown.master, limits, unused);
    }
    // The layout texts go after the master's, so the master comes first.
    std::move(layoutTexts.begin(), layoutTexts.end(), std::back_inserter(texts));
    return texts;
}

}  // namespace quorvane::host
