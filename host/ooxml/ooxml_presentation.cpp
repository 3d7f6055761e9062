#include "host/ooxml/ooxml_presentation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_failures.h"
#include "host/ooxml/ooxml_picture_texts.h"
#include "host/ooxml/ooxml_related_parts.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/ooxml/opc_relationships.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

using namespace relationship_type;

// The main part, found through the package relationships whatever its name or content type
// (presentation, macro-enabled, slide show and template variants all qualify). Nothing when the
// package has no main document: it is no Office Open XML document at all.
std::optional<std::string> findMainPart(ZipPackage& package, const ReadLimits& limits) {
    std::optional<Relationships> packageRelationships = Relationships::read(package, "/", limits);
    if (!packageRelationships) {
        return std::nullopt;
    }
    const Relationship* main =
        packageRelationships->findByType({kOfficeDocumentTransitional, kOfficeDocumentStrict});
    if (main == nullptr || main->external) {
        return std::nullopt;
    }
    return main->target;
}

// The slide list: relationship ids in presentation order, hidden slides included, and the
// number the first slide shows.
struct SlideList {
    std::vector<std::string> ids;
    std::int64_t firstNumber = 1;
};

// The presentation's firstSlideNum: a 32-bit integer, 1 when absent or not a number.
std::int64_t firstSlideNumber(const char* value) {
    if (value == nullptr) {
        return 1;
    }
    std::string_view text(value);
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10) {
        return 1;
    }
    std::int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return 1;
        }
        number = number * 10 + (c - '0');
    }
    number = negative ? -number : number;
    return number < INT32_MIN || number > INT32_MAX ? 1 : number;
}

SlideList readSlideList(ZipPackage& package, const std::string& partName,
                        const ReadLimits& limits) {
    std::optional<PartBytes> bytes = package.readPart(partName);
    if (!bytes) {
        throw corruptError("the presentation part " + partName + " is missing");
    }
    XmlStreamWalker walker(std::move(*bytes), partName, limits);
    return readWholePart(walker, [&] {
        if (!walker.next() || !walker.name().is(XmlNamespace::PresentationML, "presentation")) {
            // A word processing document or a workbook: a package, but not a presentation.
            throw notAPresentationError();
        }

        SlideList list;
        list.firstNumber = firstSlideNumber(walker.attribute(XmlNamespace::None, "firstSlideNum"));
        std::vector<std::string>& ids = list.ids;
        bool seenList = false;
        while (walker.next()) {
            const XmlName& name = walker.name();
            if (walker.depth() == 2) {
                if (name.is(XmlNamespace::PresentationML, "sldIdLst") && !seenList) {
                    seenList = true;
                } else {
                    walker.skipChildren();
                }
                continue;
            }
            walker.skipChildren();
            if (walker.depth() != 3 || !name.is(XmlNamespace::PresentationML, "sldId")) {
                continue;
            }
            if (ids.size() >= limits.maxSlides) {
                throw tooLargeError("it has more than " + std::to_string(limits.maxSlides) +
                                    " slides");
            }
            const char* id = walker.attribute(XmlNamespace::OfficeRelationships, "id");
            if (id == nullptr) {
                throw corruptError("a slide of the slide list names no slide part");
            }
            ids.emplace_back(id);
        }
        return list;
    });
}

// `withoutLinks`: limits as given, without links.
Slide readSlidePart(ZipPackage& package, const Relationships& relationships, const std::string& id,
                    const OoxmlFieldValues& fields, std::uint64_t textBytesBefore,
                    const ReadLimits& limits, const ReadLimits& withoutLinks,
                    OoxmlRelatedState& related, OoxmlPictureState& pictures) {
    const Relationship* relationship = relationships.findById(id);
    if (relationship == nullptr) {
        throw corruptError("the slide list names a slide (" + id + ") that does not exist");
    }
    if (relationship->external ||
        (relationship->type != kSlideTransitional && relationship->type != kSlideStrict)) {
        throw corruptError("the slide list names a part (" + id + ") that is not a slide");
    }
    std::optional<PartBytes> bytes = package.readPart(relationship->target);
    if (!bytes) {
        throw corruptError("the slide part " + relationship->target + " is missing");
    }
    // Looking for hyperlinks means visiting every run's properties, which costs about what
    // reading the slide's relationships does: those say first whether the slide links anywhere
    // outside at all, and they are read once for its notes page and every other part it names.
    std::optional<Relationships> slideRelationships;
    const ReadLimits* walkLimits = &limits;
    if (limits.include.has(IncludedKind::Link)) {
        slideRelationships = Relationships::read(package, relationship->target, limits);
        if (!slideRelationships || !slideRelationships->anyExternal()) {
            walkLimits = &withoutLinks;
        }
    }
    // The picture walk goes over the slide again, from a copy taken before the text walk
    // decodes the bytes in place; only slides that can name a picture need one.
    std::optional<PartBytes> forPictures;
    if (readsOoxmlPictures(limits) && pictures.walksSlide(bytes->view(), limits)) {
        forPictures = PartBytes::copyOf(bytes->view());
    }
    OoxmlSlideReferences references;
    Slide slide = [&] {
        XmlStreamWalker walker(std::move(*bytes), relationship->target, limits);
        return readWholePart(walker, [&] {
            return readOoxmlSlide(walker, *walkLimits, fields, textBytesBefore, &references);
        });
    }();
    if (!limits.include.empty()) {
        readOoxmlRelatedTexts(package, relationship->target, references, fields, textBytesBefore,
                              limits, related, slide, std::move(slideRelationships));
    }
    if (readsOoxmlPictures(limits)) {
        addOoxmlPictureTexts(package, relationship->target, std::move(forPictures), limits,
                             textBytesBefore, pictures, slide);
    }
    return slide;
}

}  // namespace

std::optional<Presentation> readOoxmlPresentation(ZipPackage& package, const ReadLimits& limits) {
    return readOoxmlPresentation(package, limits, localDateTimeNow);
}

std::optional<Presentation> readOoxmlPresentation(ZipPackage& package, const ReadLimits& limits,
                                                  const FieldClock& clock) {
    const std::optional<std::string> mainPart = findMainPart(package, limits);
    if (!mainPart) {
        return std::nullopt;
    }
    const std::string& presentationPart = *mainPart;
    const SlideList slideList = readSlideList(package, presentationPart, limits);
    const std::vector<std::string>& slideIds = slideList.ids;

    Presentation presentation;
    presentation.format = kOoxmlFormatName;
    if (slideIds.empty()) {
        return presentation;
    }
    std::optional<Relationships> relationships =
        Relationships::read(package, presentationPart, limits);
    if (!relationships) {
        throw corruptError("the relationships of the presentation part are missing");
    }
    OoxmlRelatedState related;
    presentation.slides.reserve(slideIds.size());
    // A slide's number counts from the deck's first slide number along the slide list, hidden
    // slides included; both are capped well within what 64 bits hold. Every date field of the
    // deck shows the same moment.
    OoxmlFieldValues fields{slideList.firstNumber, clock()};
    std::uint64_t textBytes = 0;
    OoxmlPictureState pictures;
    if (readsOoxmlPictures(limits)) {
        pictures.beginDeck(package, limits, slideIds.size());
    }
    ReadLimits withoutLinks = limits;
    withoutLinks.include.remove(IncludedKind::Link);
    for (const std::string& id : slideIds) {
        Slide& slide = presentation.slides.emplace_back(
            readSlidePart(package, *relationships, id, fields, textBytes, limits, withoutLinks,
                          related, pictures));
        ++fields.slideNumber;
        textBytes += ooxmlSlideTextBytes(slide);
    }
    if (readsOoxmlPictures(limits)) {
        pictures.endDeck(limits);
    }
    return presentation;
}

}  // namespace quorvane::host
