/*
 * Reads the slides of an Office Open XML presentation package in three steps. The package
 * relationships give the main part, and that part's slide list gives slide relationship ids in
 * order. The main part's relationships then turn each id into a slide part for readOoxmlSlide.
 * Each step throws ReadError: a package with no presentation main part gives
 * notAPresentationError, a broken link between parts gives corruptError, and a count over
 * ReadLimits gives tooLargeError. All three readers take the same Walker type, so one
 * instantiation reads every part with the same XML walker.
 */
#include "host/ooxml_presentation.h"

#include <cstdint>
#include <string>
#include <vector>

#include "host/ooxml_slide.h"
#include "host/opc_relationships.h"
#include "host/read_failures.h"
#include "host/xml_stream_walker.h"
#include "host/xml_tree_walker.h"

namespace quorvane::host {
namespace {

// Both the Transitional and the Strict relationship type names are accepted, for the main part and
// for slides; a relationship matching either one counts.
constexpr std::string_view kOfficeDocumentTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view kOfficeDocumentStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
constexpr std::string_view kSlideTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
constexpr std::string_view kSlideStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/slide";

// The main part, found through the package relationships whatever its name or content type
// (presentation, macro-enabled, slide show and template variants all qualify).
template <class Walker>
std::string findPresentationPart(ZipPackage& package, const ReadLimits& limits) {
    std::optional<Relationships> packageRelationships =
        Relationships::read<Walker>(package, "/", limits);
    // A package with no package relationships part cannot point at a main part, so it is treated
    // as not a presentation rather than as corrupt.
    if (!packageRelationships) {
        throw notAPresentationError();
    }
    const Relationship* main =
        packageRelationships->findByType({kOfficeDocumentTransitional, kOfficeDocumentStrict});
    // An external target names nothing inside the zip, so it cannot be read as the main part.
    if (main == nullptr || main->external) {
        throw notAPresentationError();
    }
    return main->target;
}

// The relationship ids of the slide list, in presentation order. Hidden slides are listed too.
template <class Walker>
std::vector<std::string> readSlideList(ZipPackage& package, const std::string& partName,
                                       const ReadLimits& limits) {
    std::optional<PartBytes> bytes = package.readPart(partName);
    if (!bytes) {
        throw corruptError("the presentation part " + partName + " is missing");
    }
    Walker walker(std::move(*bytes), partName, limits);
    return readWholePart(walker, [&] {
        // Depth 1 is the root, so its children are at depth 2 and the slide ids inside p:sldIdLst
        // are at depth 3.
        if (!walker.next() || !walker.name().is(XmlNamespace::PresentationML, "presentation")) {
            // A word processing document or a workbook: a package, but not a presentation.
            throw notAPresentationError();
        }

        std::vector<std::string> ids;
        bool seenList = false;
        while (walker.next()) {
            const XmlName& name = walker.name();
            // Only the first p:sldIdLst is entered; every other child of the root is skipped with
            // its contents, and a second list is ignored, so depth 3 is reached only inside that
            // one list.
            if (walker.depth() == 2) {
                if (name.is(XmlNamespace::PresentationML, "sldIdLst") && !seenList) {
                    seenList = true;
                } else {
                    walker.skipChildren();
                }
                continue;
            }
            // Nothing below a slide id is needed, so its children are skipped before it is
            // examined; the walk never goes deeper than depth 3.
            walker.skipChildren();
            if (walker.depth() != 3 || !name.is(XmlNamespace::PresentationML, "sldId")) {
                continue;
            }
            // The check runs before the append: with maxSlides 2, two ids are kept and the third
            // p:sldId throws.
            if (ids.size() >= limits.maxSlides) {
                throw tooLargeError("it has more than " + std::to_string(limits.maxSlides) +
                                    " slides");
            }
            // The r:id attribute is the relationship id that readSlidePart resolves through the
            // presentation part's relationships.
            const char* id = walker.attribute(XmlNamespace::OfficeRelationships, "id");
            if (id == nullptr) {
                throw corruptError("a slide of the slide list names no slide part");
            }
            ids.emplace_back(id);
        }
        return ids;
    });
}

template <class Walker>
Slide readSlidePart(ZipPackage& package, const Relationships& relationships, const std::string& id,
                    std::uint32_t slideNumber, const ReadLimits& limits) {
    const Relationship* relationship = relationships.findById(id);
    if (relationship == nullptr) {
        throw corruptError("the slide list names a slide (" + id + ") that does not exist");
    }
    // Only an internal relationship of a slide type may be read as a slide; an id naming any other
    // part or an external link makes the package corrupt rather than being skipped.
    if (relationship->external ||
        (relationship->type != kSlideTransitional && relationship->type != kSlideStrict)) {
        throw corruptError("the slide list names a part (" + id + ") that is not a slide");
    }
    std::optional<PartBytes> bytes = package.readPart(relationship->target);
    if (!bytes) {
        throw corruptError("the slide part " + relationship->target + " is missing");
    }
    Walker walker(std::move(*bytes), relationship->target, limits);
    return readWholePart(walker, [&] { return readOoxmlSlide(walker, limits, slideNumber); });
}

}  // namespace

template <class Walker>
Presentation readOoxmlPresentation(ZipPackage& package, const ReadLimits& limits) {
    // The slide list is read before the presentation relationships, since an empty list needs none
    // of them.
    const std::string presentationPart = findPresentationPart<Walker>(package, limits);
    const std::vector<std::string> slideIds =
        readSlideList<Walker>(package, presentationPart, limits);

    Presentation presentation;
    presentation.format = kOoxmlFormatName;
    // A presentation with no slides is returned without reading its relationships part, so it is
    // accepted even when that part is missing.
    if (slideIds.empty()) {
        return presentation;
    }
    std::optional<Relationships> relationships =
        Relationships::read<Walker>(package, presentationPart, limits);
    if (!relationships) {
        throw corruptError("the relationships of the presentation part are missing");
    }
    presentation.slides.reserve(slideIds.size());
    // A slide's number is its position in the slide list, hidden slides included; the slide
    // list is capped well below what a 32-bit number holds.
    std::uint32_t slideNumber = 0;
    // Slides are read in slide-list order; ++slideNumber gives 1 to the first, 2 to the second and
    // so on, so each number matches the slide's position.
    for (const std::string& id : slideIds) {
        presentation.slides.push_back(
            readSlidePart<Walker>(package, *relationships, id, ++slideNumber, limits));
    }
    return presentation;
}

// These explicit instantiations for both walkers let the template body stay in this file; a Walker
// not listed here has no definition to link against.
template Presentation readOoxmlPresentation<XmlStreamWalker>(ZipPackage&, const ReadLimits&);
template Presentation readOoxmlPresentation<XmlTreeWalker>(ZipPackage&, const ReadLimits&);

}  // namespace quorvane::host
