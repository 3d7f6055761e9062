/*
 * Finds the texts of an object embedded on a slide, from its embedded part or from its preview
 * picture. readOoxmlObjectTexts reads the embedded part first and either returns it at once or
 * holds it while previewTexts is tried. previewTexts finds the preview through the frame's blip
 * relationship or, failing that, through legacyPreview, which looks up the object's shape in the
 * slide's legacy drawing. It reads the preview in full only when its first bytes show a metafile.
 */
#include "host/ooxml/ooxml_object_texts.h"

#include <cstring>
#include <optional>
#include <utility>

#include "host/metafile/metafile_texts.h"
#include "host/objects/embedded_object_texts.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

using namespace relationship_type;

// Null for a missing or external relationship, so only parts inside the package are read.
const std::string* internalTarget(const Relationship* relationship) {
    return relationship == nullptr || relationship->external ? nullptr : &relationship->target;
}

// The image part of the legacy drawing shape whose id is `shapeId`: older writers keep an
// object's preview there rather than in the slide part.
std::optional<std::string> legacyPreview(ZipPackage& package,
                                         const Relationships& slideRelationships,
                                         const std::string& shapeId, const ReadLimits& limits) {
    const std::string* drawing =
        internalTarget(slideRelationships.findByType({kVmlDrawingTransitional, kVmlDrawingStrict}));
    if (drawing == nullptr) {
        return std::nullopt;
    }
    std::optional<PartBytes> bytes = package.readPart(*drawing);
    if (!bytes) {
        return std::nullopt;
    }
    std::string imageId;
    {
        // Legacy drawings are not always well-formed XML (older writers left bare <br> in
        // them): a damaged one has no preview to give.
        XmlStreamWalker walker(std::move(*bytes), *drawing, limits);
        // Only Corrupt errors mean a damaged drawing; any other kind, such as TooLarge, still
        // propagates.
        try {
            bool inShape = false;
            std::uint32_t shapeDepth = 0;
            // The walk stops as soon as the matching shape's image id is found.
            while (imageId.empty() && walker.next()) {
                // An element at the shape's depth or above lies outside the matched shape.
                if (inShape && walker.depth() <= shapeDepth) {
                    inShape = false;
                }
                if (!inShape && walker.is(XmlNamespace::Vml, "shape")) {
                    const char* id = walker.rawAttribute("id");
                    const char* spid = walker.attribute(XmlNamespace::VmlOffice, "spid");
                    // A shape matches by its id or by its o:spid attribute; the subtrees of other
                    // shapes are skipped whole.
                    inShape =
                        (id != nullptr && shapeId == id) || (spid != nullptr && shapeId == spid);
                    shapeDepth = walker.depth();
                    if (!inShape) {
                        walker.skipChildren();
                    }
                    continue;
                }
                if (inShape && walker.is(XmlNamespace::Vml, "imagedata")) {
                    // o:relid is preferred over r:id.
                    const char* relid = walker.attribute(XmlNamespace::VmlOffice, "relid");
                    if (relid == nullptr) {
                        relid = walker.attribute(XmlNamespace::OfficeRelationships, "id");
                    }
                    if (relid != nullptr) {
                        imageId = relid;
                    }
                }
            }
        } catch (const ReadError& error) {
            if (error.kind() != ReadFailure::Corrupt) {
                throw;
            }
            return std::nullopt;
        }
    }
    if (imageId.empty()) {
        return std::nullopt;
    }
    // The image id is resolved against the drawing's relationships, not the slide's.
    std::optional<Relationships> drawingRelationships =
        Relationships::read(package, *drawing, limits);
    const std::string* image =
        drawingRelationships ? internalTarget(drawingRelationships->findById(imageId)) : nullptr;
    return image == nullptr ? std::nullopt : std::optional<std::string>(*image);
}

}  // namespace

namespace {

// The text records of the object's preview picture; nothing when it has none, or one that is
// no metafile.
std::optional<OoxmlObjectTexts> previewTexts(ZipPackage& package,
                                             const Relationships& slideRelationships,
                                             const OoxmlSlideReferences::Frame& frame,
                                             const ReadLimits& limits) {
    std::optional<std::string> preview;
    // The blip relationship wins; the legacy drawing is searched only when the frame's preview id
    // names no internal part.
    if (const std::string* blip = internalTarget(slideRelationships.findById(frame.preview))) {
        preview = *blip;
    } else if (!frame.legacyShapeId.empty()) {
        preview = legacyPreview(package, slideRelationships, frame.legacyShapeId, limits);
    }
    if (!preview) {
        return std::nullopt;
    }
    // Most previews of objects read above are pictures of other kinds: a look at their first
    // bytes spares inflating them.
    constexpr std::size_t kSignatureBytes = 64;
    std::optional<PartBytes> start = package.readPartStart(*preview, kSignatureBytes);
    // A missing part, or one whose first 64 bytes are no known metafile, is passed over before
    // being read in full.
    if (!start || detectMetafile(start->view()) == MetafileKind::None) {
        return std::nullopt;
    }
    std::optional<PartBytes> bytes = package.readPart(*preview);
    if (!bytes) {
        return std::nullopt;
    }
    // source names the preview part.
    return OoxmlObjectTexts{readMetafileTexts(bytes->view(), limits), *preview};
}

}  // namespace

OoxmlObjectTexts readOoxmlObjectTexts(ZipPackage& package, const Relationships& slideRelationships,
                                      const OoxmlSlideReferences::Frame& frame,
                                      const ReadLimits& limits, ObjectReadBudget& budget) {
    std::optional<OoxmlObjectTexts> content;
    if (const std::string* object =
            internalTarget(slideRelationships.findById(frame.relationship))) {
        if (std::optional<PartBytes> bytes = package.readPart(*object)) {
            EmbeddedObjectTexts read = readEmbeddedObjectTexts(bytes->view(), limits, 1, budget);
            // Content that was read and is not marked previewFirst is returned without looking at
            // the preview.
            if (read.read && !read.previewFirst) {
                return {std::move(read.texts), *object};
            }
            // previewFirst content is held as a fallback for when the preview gives no text.
            if (read.read) {
                content = OoxmlObjectTexts{std::move(read.texts), *object};
            }
        }
    }
    std::optional<OoxmlObjectTexts> preview =
        previewTexts(package, slideRelationships, frame, limits);
    // For example, previewFirst content with a preview whose metafile holds no text records
    // returns the content.
    if (content && (!preview || preview->texts.empty())) {
        return std::move(*content);
    }
    // With neither, the result has no texts and an empty source.
    return preview ? std::move(*preview) : OoxmlObjectTexts{};
}

}  // namespace quorvane::host
