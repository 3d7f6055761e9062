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
    // A graphic frame whose texts are kept in another part: a diagram's data, a chart, an
    // embedded object.
    struct Frame {
        enum class Kind : std::uint8_t { Diagram, Chart, Object };
        Kind kind = Kind::Diagram;
        // Where the frame's texts go among the slide's included texts.
        std::size_t position = 0;
        // The part holding the texts: the frame's r:dm, c:chart or cx:chart r:id, p:oleObj r:id.
        std::string relationship;
        int shape = 0;
        std::vector<int> groupPath;
        // Object: its preview picture (r:embed of the blip of the p:pic inside p:oleObj), and its
        // shape id in the slide's legacy drawing part (spid), where older writers keep it.
        std::string preview{};
        std::string legacyShapeId{};
    };
    std::vector<Frame> frames;
    // Relationship ids of hyperlinks on runs and shapes, each once, in order of first use.
    std::vector<std::string> links;
    // The slide's showMasterSp: false when it hides the shapes of its layout and master.
    bool showsMasterShapes = true;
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

// The texts a slide layout or master part shows on the slides that follow it: its top-level
// shapes that are no placeholders (placeholders hold prompts), in drawing order, with their
// tables' cells and groups' members when limits.include asks for tables or groups. Empty
// texts are left out; fields show `fields` (those of the first slide showing the part).
// `showsMasterShapes` is set from a layout's showMasterSp (true for a master). Throws ReadError.
std::vector<std::string> readOoxmlMasterTexts(XmlStreamWalker& walker, const ReadLimits& limits,
                                              const OoxmlFieldValues& fields,
                                              std::uint64_t textBytesBefore,
                                              bool& showsMasterShapes);

// What a slide read so far keeps against limits.maxTextBytes: its texts, and the group paths
// of its included texts.
std::uint64_t ooxmlSlideTextBytes(const Slide& slide);

// Throws the ReadError for a file whose text passes limits.maxTextBytes.
[[noreturn]] void throwTextTooLarge(const ReadLimits& limits);

}  // namespace quorvane::host
