#include "host/ooxml/ooxml_picture_texts.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/metafile/metafile_texts.h"
#include "host/model/picture_texts.h"
#include "host/model/read_failures.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/ooxml/opc_relationships.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// A picture the slide part names: its relationship id and where its text goes.
struct PictureReference {
    std::string relationship;
    int shape = 0;  // 0: the background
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
    ShapeProperties,  // its p:spPr
    BlipFill,         // p:blipFill or a:blipFill, whose a:blip names the picture
};

bool isShapeKind(const XmlStreamWalker& walker) {
    for (std::string_view local : {"sp", "grpSp", "graphicFrame", "pic", "cxnSp", "contentPart"}) {
        if (walker.is(XmlNamespace::PresentationML, local)) {
            return true;
        }
    }
    return false;
}

class PictureWalk {
  public:
    PictureWalk(XmlStreamWalker& walker, bool groups, std::size_t maxShapes)
        : walker_(walker), groups_(groups), maxShapes_(maxShapes) {}

    std::vector<PictureReference> run() {
        while (walker_.next()) {
            const std::size_t depth = walker_.depth();
            roles_.resize(depth - 1);
            while (counters_.size() > 0 && counterDepths_.back() >= depth) {
                counters_.pop_back();
                counterDepths_.pop_back();
            }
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
                return walker_.is(pml, "blipFill") || walker_.is(dml, "blipFill")
                           ? std::optional(Role::BlipFill)
                           : std::nullopt;
            case Role::Shape:
                return walker_.is(pml, "spPr") ? std::optional(Role::ShapeProperties)
                                               : std::nullopt;
            case Role::ShapeProperties:
                return walker_.is(dml, "blipFill") ? std::optional(Role::BlipFill) : std::nullopt;
            case Role::BlipFill:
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

    void openTree() {
        counters_.push_back(0);
        counterDepths_.push_back(walker_.depth());
    }

    std::optional<Role> visitShape() {
        if (!isShapeKind(walker_)) {
            return std::nullopt;
        }
        if (++counted_ > maxShapes_) {
            throw tooLargeError("a slide has more than " + std::to_string(maxShapes_) +
                                " shapes and grouped shapes");
        }
        ++counters_.back();
        current_ = PictureReference{};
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
        if (walker_.is(pml, "grpSp") && groups_) {
            openTree();
            return Role::ShapeTree;
        }
        return std::nullopt;
    }

    XmlStreamWalker& walker_;
    const bool groups_;
    const std::size_t maxShapes_;
    std::vector<Role> roles_;
    // Member counts of the open shape tree and groups, and the depth of each.
    std::vector<int> counters_;
    std::vector<std::size_t> counterDepths_;
    std::size_t counted_ = 0;
    PictureReference current_;
    bool taken_ = false;  // the current shape's picture is noted: a second blip is no picture
    std::vector<PictureReference> found_;
};

// The text a media part shows: a metafile's text records as drawn, joined like paragraphs,
// any other picture's recognised text.
std::string pictureText(ZipPackage& package, const std::string& part, const ReadLimits& limits) {
    std::optional<PartBytes> bytes = package.readPart(part);
    if (!bytes) {
        return {};
    }
    const std::string_view view = bytes->view();
    if (detectMetafile(view) != MetafileKind::None) {
        std::string text;
        for (const std::string& line : readMetafileTexts(view, limits)) {
            text += (text.empty() ? "" : "\r") + line;
        }
        return text;
    }
    // A refused picture keeps what it gave (nothing, or the text read before its time ran
    // out); its problem is the recognition's to tell, not a fault of the deck.
    return limits.pictures
        ->read(std::span(reinterpret_cast<const std::uint8_t*>(view.data()), view.size()))
        .text;
}

// Where a picture's text goes among the slide's included texts, which stand in shape order
// with those after all shapes last.
std::size_t insertionPoint(const std::vector<IncludedText>& included,
                           const PictureReference& picture) {
    const auto after = [&](const IncludedText& text) {
        if (picture.shape == 0 || text.shape == 0) {
            return text.shape == 0;
        }
        return text.shape > picture.shape ||
               (text.shape == picture.shape && text.groupPath > picture.groupPath);
    };
    return static_cast<std::size_t>(std::find_if(included.begin(), included.end(), after) -
                                    included.begin());
}

}  // namespace

bool readsOoxmlPictures(const ReadLimits& limits) {
    return limits.include.has(IncludedKind::Picture) && limits.pictures != nullptr;
}

void addOoxmlPictureTexts(ZipPackage& package, const std::string& slidePart,
                          const ReadLimits& limits, std::uint64_t textBytesBefore,
                          OoxmlPictureTexts& cache, Slide& slide) {
    std::optional<PartBytes> bytes = package.readPart(slidePart);
    if (!bytes) {
        return;
    }
    std::vector<PictureReference> pictures = [&] {
        XmlStreamWalker walker(std::move(*bytes), slidePart, limits);
        return readWholePart(walker, [&] {
            return PictureWalk(walker, limits.include.has(IncludedKind::Group),
                               limits.maxShapesPerSlide)
                .run();
        });
    }();
    if (pictures.empty()) {
        return;
    }
    const std::optional<Relationships> relationships =
        Relationships::read(package, slidePart, limits);
    if (!relationships) {
        return;
    }
    // The background comes first among the texts after all shapes: put it in last, so that
    // it goes before them.
    std::stable_partition(pictures.begin(), pictures.end(),
                          [](const PictureReference& picture) { return picture.shape != 0; });
    for (PictureReference& picture : pictures) {
        const Relationship* relationship = relationships->findById(picture.relationship);
        if (relationship == nullptr || relationship->external) {
            continue;
        }
        auto cached = cache.find(relationship->target);
        if (cached == cache.end()) {
            cached = cache
                         .emplace(relationship->target,
                                  pictureText(package, relationship->target, limits))
                         .first;
        }
        if (cached->second.empty()) {
            continue;
        }
        const std::size_t at = insertionPoint(slide.included, picture);
        slide.included.insert(
            slide.included.begin() + static_cast<std::ptrdiff_t>(at),
            IncludedText{IncludedKind::Picture, picture.shape, std::move(picture.groupPath), 0, 0,
                         cached->second, relationship->target});
        if (textBytesBefore + ooxmlSlideTextBytes(slide) > limits.maxTextBytes) {
            throwTextTooLarge(limits);
        }
    }
}

}  // namespace quorvane::host
