/*
 * Gives a slide the texts of its layout and master that no earlier slide showed. newTexts follows
 * the slide's layout relationship and reads each layout once, caching in layouts_ whether it shows
 * its master and which master it names. Each master is read at most once, tracked by
 * mastersShown_. Every layout read and master shown is also noted in layoutsRead_ and mastersMet_,
 * which mayShowMore checks against the package's part types.
 */
#include "host/ooxml/ooxml_master_shapes.h"

#include <optional>
#include <utility>

#include "host/ooxml/ooxml_slide.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {

using namespace relationship_type;

std::optional<std::vector<std::string>> OoxmlMasterShapes::readPart(
    ZipPackage& package, const std::string& part, const OoxmlFieldValues& fields,
    const ReadLimits& limits, std::uint64_t textBytesBefore, bool& showsMasterShapes) {
    std::optional<PartBytes> bytes = package.readPart(part);
    if (!bytes) {
        return std::nullopt;
    }
    XmlStreamWalker walker(std::move(*bytes), part, limits);
    // readOoxmlMasterTexts sets showsMasterShapes from the part as it reads it.
    return readWholePart(walker, [&] {
        return readOoxmlMasterTexts(walker, limits, fields, textBytesBefore, showsMasterShapes);
    });
}

std::vector<IncludedText> OoxmlMasterShapes::newTexts(
    ZipPackage& package, const Relationships& slideRelationships, bool showsMasterShapes,
    const OoxmlFieldValues& fields, const ReadLimits& limits, std::uint64_t textBytesBefore,
    const OoxmlPartTypes* types) {
    std::vector<IncludedText> texts;
    if (!showsMasterShapes) {
        return texts;
    }
    const Relationship* layoutRelationship =
        slideRelationships.findByType({kSlideLayoutTransitional, kSlideLayoutStrict});
    if (layoutRelationship == nullptr || layoutRelationship->external) {
        return texts;
    }
    const std::string& layoutPart = layoutRelationship->target;

    // A layout is read when a slide first shows it; later slides need only what it says of
    // its master.
    std::vector<std::string> layoutTexts;
    // layoutTexts stays empty for a cached layout, so its texts go only to the first slide that
    // shows it.
    auto layout = layouts_.find(layoutPart);
    if (layout == layouts_.end()) {
        Layout read;
        layoutTexts =
            readPart(package, layoutPart, fields, limits, textBytesBefore, read.showsMasterShapes)
                .value_or(std::vector<std::string>());
        read.master = layoutMasterPart(package, layoutPart, limits);
        layoutsRead_.meet(layoutPart,
                          types == nullptr ? nullptr : types->partsOf(OoxmlPartType::Layout));
        layout = layouts_.emplace(layoutPart, std::move(read)).first;
    }

    // The layout's texts are counted before the master is read: 500 bytes before and layout texts
    // of 30 and 20 bytes give 550.
    std::uint64_t textBytes = textBytesBefore;
    for (const std::string& text : layoutTexts) {
        textBytes += text.size();
    }
    const Layout& shown = layout->second;
    if (shown.showsMasterShapes && !shown.master.empty() &&
        mastersShown_.insert(shown.master).second) {
        mastersMet_.meet(shown.master,
                         types == nullptr ? nullptr : types->partsOf(OoxmlPartType::Master));
        // A master's own showMasterSp has no use here.
        bool unused = true;
        for (std::string& text : readPart(package, shown.master, fields, limits, textBytes, unused)
                                     .value_or(std::vector<std::string>())) {
            texts.push_back({IncludedKind::Master, 0, {}, 0, 0, std::move(text), shown.master});
        }
    }
    for (std::string& text : layoutTexts) {
        texts.push_back({IncludedKind::Master, 0, {}, 0, 0, std::move(text), layoutPart});
    }
    return texts;
}

}  // namespace quorvane::host
