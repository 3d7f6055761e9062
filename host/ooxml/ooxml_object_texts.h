#pragma once
// The texts of an object embedded on a slide: its own content when it can be read, otherwise
// what its preview picture draws.

#include <string>
#include <vector>

#include "host/model/read_limits.h"
#include "host/objects/object_read_budget.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/ooxml/opc_relationships.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

struct OoxmlObjectTexts {
    std::vector<std::string> texts;
    // The part the texts come from: the embedded object's, or its preview's.
    std::string source;
};

// The object of `frame` (an Object frame of the slide whose relationships are
// `slideRelationships`): the embedded part read by readEmbeddedObjectTexts at depth 1; when
// that gives nothing, the preview picture (the blip of the object's p:pic, or the image of its
// shape in the slide's legacy drawing part) read by readMetafileTexts. Missing parts give
// nothing. Throws ReadError (TooLarge) when a cap or `budget` refuses.
OoxmlObjectTexts readOoxmlObjectTexts(ZipPackage& package, const Relationships& slideRelationships,
                                      const OoxmlSlideReferences::Frame& frame,
                                      const ReadLimits& limits, ObjectReadBudget& budget);

}  // namespace quorvane::host
