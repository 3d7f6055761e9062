#pragma once
// The shapes a slide shows from its layout and master, each layout and master read once per
// file: their texts count for the first slide that shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/model/included_text.h"
#include "host/model/read_limits.h"
#include "host/ooxml/ooxml_part_types.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/ooxml/opc_relationships.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

class OoxmlMasterShapes {
  public:
    // The master's texts, then the layout's (the order they are drawn in), that the slide
    // whose relationships are `slideRelationships` shows and no earlier slide showed: nothing
    // when the slide hides them (showsMasterShapes false); the layout's alone when the layout
    // hides its master's. Each text as IncludedKind::Master at shape 0 with its part as
    // source. A layout or master that is missing gives nothing. `types` (may be null) are the
    // package's part types, against which mayShowMore() counts. Throws ReadError.
    std::vector<IncludedText> newTexts(ZipPackage& package, const Relationships& slideRelationships,
                                       bool showsMasterShapes, const OoxmlFieldValues& fields,
                                       const ReadLimits& limits, std::uint64_t textBytesBefore,
                                       const OoxmlPartTypes* types);

    // False once every layout the package holds has been read and every master it holds shown:
    // no later slide can then show anything new. True when `types` is null or knows nothing.
    bool mayShowMore(const OoxmlPartTypes* types) const {
        return types == nullptr ||
               layoutsRead_.mayMeetMore(types->partsOf(OoxmlPartType::Layout)) ||
               mastersMet_.mayMeetMore(types->partsOf(OoxmlPartType::Master));
    }

  private:
    struct Layout {
        bool showsMasterShapes = true;
        std::string master;  // empty when it names none
    };

    // The texts of a layout or master part, with its showMasterSp; nothing when it is missing.
    std::optional<std::vector<std::string>> readPart(ZipPackage& package, const std::string& part,
                                                     const OoxmlFieldValues& fields,
                                                     const ReadLimits& limits,
                                                     std::uint64_t textBytesBefore,
                                                     bool& showsMasterShapes);

    // Layouts read so far, by part name.
    std::unordered_map<std::string, Layout> layouts_;
    std::unordered_set<std::string> mastersShown_;
    OoxmlPartsMet layoutsRead_;
    OoxmlPartsMet mastersMet_;
};

}  // namespace quorvane::host
