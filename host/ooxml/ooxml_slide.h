#pragma once
// One slide part of an Office Open XML presentation, as the object model shows it; with the
// wider reading, also the parts it leads to that hold text in the same DrawingML markup (its
// notes slide, its diagrams' data).

#include <cstdint>
#include <string>
#include <vector>

#include "host/model/date_field.h"
#include "host/model/presentation.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

class XmlStreamWalker;

// What a slide part names in other parts, for the wider reading to follow after the walk.
struct OoxmlSlideReferences {
    struct Diagram {
        // Where the diagram's node texts go among the slide's included texts.
        std::size_t position = 0;
        std::string dataRelationship;  // the frame's r:dm
        int shape = 0;
        std::vector<int> groupPath;
    };
    std::vector<Diagram> diagrams;
    // Relationship ids of hyperlinks on runs and shapes, each once, in order of first use.
    std::vector<std::string> links;
};

// What fields show in place of the text the file caches, as the application shows them on
// opening the deck: a slide-number field the slide's number as the presentation shows it (its
// position counted from the deck's first slide number), a date field ("datetime",
// "datetime1" to "datetime13") `now` in the field's format.
struct OoxmlFieldValues {
    std::int64_t slideNumber = 1;
    FieldDateTime now;
};

// The top-level shapes of the slide's shape tree in document order, with the text of each
// text-bearing shape, read with a walker standing before the part's root; its fields show
// `fields`. `textBytesBefore` is
// the text the file's earlier slides hold, which counts against limits.maxTextBytes. With
// limits.include, also the tables' cells and the groups' members as Slide::included, and in
// `references` (when given) the diagrams and hyperlinks the wider reading follows.
// Throws ReadError.
Slide readOoxmlSlide(XmlStreamWalker& walker, const ReadLimits& limits,
                     const OoxmlFieldValues& fields = {}, std::uint64_t textBytesBefore = 0,
                     OoxmlSlideReferences* references = nullptr);

// The texts of a notes slide part's top-level text frames, in shape order, leaving out the
// slide image and the slide number; empty ones are left out. Throws ReadError.
std::vector<std::string> readOoxmlNotesTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                             const OoxmlFieldValues& fields,
                                             std::uint64_t textBytesBefore);

// The texts of a diagram data part's nodes in document order; empty ones are left out.
// Throws ReadError.
std::vector<std::string> readOoxmlDiagramTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                               const OoxmlFieldValues& fields,
                                               std::uint64_t textBytesBefore);

// What a slide read so far keeps against limits.maxTextBytes: its texts, and the group paths
// of its included texts.
std::uint64_t ooxmlSlideTextBytes(const Slide& slide);

// Throws the ReadError for a file whose text passes limits.maxTextBytes.
[[noreturn]] void throwTextTooLarge(const ReadLimits& limits);

}  // namespace quorvane::host
