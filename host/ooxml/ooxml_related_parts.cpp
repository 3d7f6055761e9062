#include "host/ooxml/ooxml_related_parts.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/model/read_failures.h"
#include "host/ooxml/ooxml_chart_texts.h"
#include "host/ooxml/ooxml_comment_texts.h"
#include "host/ooxml/ooxml_object_texts.h"
#include "host/ooxml/opc_relationships.h"
#include "host/ooxml/part_name.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

using namespace relationship_type;

// Keeps the slide's included texts within the bounds as they are added.
class IncludedBudget {
  public:
    IncludedBudget(const ReadLimits& limits, std::uint64_t textBytes)
        : limits_(limits), textBytes_(textBytes) {}

    std::uint64_t textBytes() const { return textBytes_; }

    void add(std::vector<IncludedText>& included, IncludedText text) {
        textBytes_ += text.text.size() + text.groupPath.size() * sizeof(int);
        if (textBytes_ > limits_.maxTextBytes) {
            throwTextTooLarge(limits_);
        }
        if (included.size() >= limits_.maxShapesPerSlide) {
            throw tooLargeError("a slide has more than " +
                                std::to_string(limits_.maxShapesPerSlide) +
                                " table cells, grouped shapes, diagram nodes, chart texts, "
                                "object texts, comments and hyperlinks");
        }
        included.push_back(std::move(text));
    }

  private:
    const ReadLimits& limits_;
    std::uint64_t textBytes_;
};

// The texts of an internal part the slide names, read by `read`; nothing when there is no such
// part.
template <class Read>
std::optional<std::vector<std::string>> readRelatedPart(ZipPackage& package,
                                                        const std::string* partName,
                                                        const ReadLimits& limits, Read&& read) {
    if (partName == nullptr) {
        return std::nullopt;
    }
    std::optional<PartBytes> bytes = package.readPart(*partName);
    if (!bytes) {
        return std::nullopt;
    }
    XmlStreamWalker walker(std::move(*bytes), *partName, limits);
    return readWholePart(walker, [&] { return read(walker); });
}

const std::string* internalTarget(const Relationship* relationship) {
    return relationship == nullptr || relationship->external ? nullptr : &relationship->target;
}

// The texts of one frame's part, each placed where the frame stands.
void readFrameTexts(ZipPackage& package, const Relationships& relationships,
                    const OoxmlSlideReferences::Frame& frame, const OoxmlFieldValues& fields,
                    const ReadLimits& limits, OoxmlRelatedState& state, IncludedBudget& budget,
                    std::vector<IncludedText>& merged) {
    using Kind = OoxmlSlideReferences::Frame::Kind;
    const std::string* part = internalTarget(relationships.findById(frame.relationship));
    std::vector<std::string> texts;
    std::string source;
    IncludedKind kind = IncludedKind::Diagram;
    switch (frame.kind) {
        case Kind::Diagram:
            texts = readRelatedPart(package, part, limits, [&](XmlStreamWalker& walker) {
                        return readOoxmlDiagramTexts(walker, limits, fields, budget.textBytes());
                    }).value_or(std::vector<std::string>());
            break;
        case Kind::Chart:
            kind = IncludedKind::Chart;
            texts = readRelatedPart(package, part, limits, [&](XmlStreamWalker& walker) {
                        return readOoxmlChartTexts(walker, limits, budget.textBytes());
                    }).value_or(std::vector<std::string>());
            source = part == nullptr ? std::string() : *part;
            break;
        case Kind::Object: {
            kind = IncludedKind::Object;
            if (!state.objectBudget) {
                state.objectBudget.emplace(limits, package.bytesRead(), budget.textBytes());
            }
            OoxmlObjectTexts object =
                readOoxmlObjectTexts(package, relationships, frame, limits, *state.objectBudget);
            texts = std::move(object.texts);
            source = std::move(object.source);
            break;
        }
    }
    for (std::string& text : texts) {
        if (!text.empty()) {
            budget.add(merged, {kind, frame.shape, frame.groupPath, 0, 0, std::move(text), source});
        }
    }
}

}  // namespace

namespace {

// The package's part types, read at the first slide that asks; null when no kind needs them, and
// when links are asked for: every slide's relationships are then read for those anyway.
const OoxmlPartTypes* partTypesFor(ZipPackage& package, const ReadLimits& limits,
                                   OoxmlRelatedState& state) {
    if (!state.partTypes && !limits.include.has(IncludedKind::Link) &&
        (limits.include.has(IncludedKind::Master) || limits.include.has(IncludedKind::Comment) ||
         limits.include.has(IncludedKind::Chart))) {
        state.partTypes = OoxmlPartTypes::read(package, limits);
    }
    return state.partTypes ? &*state.partTypes : nullptr;
}

const std::unordered_set<std::string>* partsOf(const OoxmlPartTypes* types, OoxmlPartType type) {
    return types == nullptr ? nullptr : types->partsOf(type);
}

// Whether comments and chart-extension parts may still be found through slides' relationships.
bool commentsWanted(const ReadLimits& limits, const OoxmlRelatedState& state,
                    const OoxmlPartTypes* types) {
    return limits.include.has(IncludedKind::Comment) &&
           state.commentsMet.mayMeetMore(partsOf(types, OoxmlPartType::Comments));
}

bool chartExWanted(const ReadLimits& limits, const OoxmlRelatedState& state,
                   const OoxmlPartTypes* types) {
    return limits.include.has(IncludedKind::Chart) &&
           state.chartExMet.mayMeetMore(partsOf(types, OoxmlPartType::ChartEx));
}

}  // namespace

void readOoxmlRelatedTexts(ZipPackage& package, const std::string& slidePart,
                           const OoxmlSlideReferences& references, const OoxmlFieldValues& fields,
                           std::uint64_t textBytesBefore, const ReadLimits& limits,
                           OoxmlRelatedState& state, Slide& slide,
                           std::optional<Relationships> relationships) {
    const bool notes = limits.include.has(IncludedKind::Notes);
    const bool askedMasters = limits.include.has(IncludedKind::Master);
    const bool askedComments = limits.include.has(IncludedKind::Comment);
    const bool askedCharts = limits.include.has(IncludedKind::Chart);
    // Layouts, masters, comments and chart-extension parts are found through the slides'
    // relationships, one small part a slide: the package's content types say which of them it
    // holds, so that no slide's relationships are read once every one of them has been met.
    const OoxmlPartTypes* types = partTypesFor(package, limits, state);
    const bool masters =
        askedMasters && references.showsMasterShapes && state.masters.mayShowMore(types);
    // A chart-extension frame stands in a Choice of markup compatibility that the walk does not
    // take, so its part is found through the slide's relationships.
    const bool charts = chartExWanted(limits, state, types);
    const bool comments = commentsWanted(limits, state, types);
    // Most slides have neither frames of other parts nor links: their relationships part is
    // then read only for the kinds above.
    const bool needsRelationships = relationships || !references.frames.empty() ||
                                    !references.links.empty() || masters || comments || charts;
    if (!notes && !needsRelationships) {
        return;
    }
    if (needsRelationships && !relationships) {
        relationships = Relationships::read(package, slidePart, limits);
    }
    if (!relationships && !notes) {
        return;
    }
    IncludedBudget budget(limits, textBytesBefore + ooxmlSlideTextBytes(slide));

    if (relationships && !references.frames.empty()) {
        // The frames' texts go where their frames stand, among the texts the slide part gave.
        std::vector<IncludedText> merged;
        std::size_t taken = 0;
        for (const OoxmlSlideReferences::Frame& frame : references.frames) {
            for (; taken < frame.position && taken < slide.included.size(); ++taken) {
                merged.push_back(std::move(slide.included[taken]));
            }
            readFrameTexts(package, *relationships, frame, fields, limits, state, budget, merged);
        }
        for (; taken < slide.included.size(); ++taken) {
            merged.push_back(std::move(slide.included[taken]));
        }
        slide.included = std::move(merged);
    }

    if (relationships && askedCharts) {
        for (const Relationship* chart : relationships->allOfType({kChartEx})) {
            if (!chart->external) {
                state.chartExMet.meet(chart->target, partsOf(types, OoxmlPartType::ChartEx));
            }
            const bool framed =
                std::any_of(references.frames.begin(), references.frames.end(),
                            [&](const OoxmlSlideReferences::Frame& frame) {
                                return frame.kind == OoxmlSlideReferences::Frame::Kind::Chart &&
                                       frame.relationship == chart->id;
                            });
            if (framed) {
                continue;
            }
            OoxmlSlideReferences::Frame frame;
            frame.kind = OoxmlSlideReferences::Frame::Kind::Chart;
            frame.relationship = chart->id;
            readFrameTexts(package, *relationships, frame, fields, limits, state, budget,
                           slide.included);
        }
    }

    if (relationships && askedMasters && references.showsMasterShapes) {
        for (IncludedText& text : state.masters.newTexts(package, *relationships, true, fields,
                                                         limits, budget.textBytes(), types)) {
            budget.add(slide.included, std::move(text));
        }
    }

    if (notes) {
        // The slide's own relationships name its notes page; a notes page's relationship back to
        // its slide stands in for them when they are not read.
        const std::string* notesPart = nullptr;
        if (relationships) {
            notesPart = internalTarget(
                relationships->findByType({kNotesSlideTransitional, kNotesSlideStrict}));
            if (notesPart != nullptr && !state.notesIndex) {
                state.notesClaimed.insert(partLookupKey(*notesPart));
            }
        } else {
            if (!state.notesIndex) {
                state.notesIndex = OoxmlNotesIndex::read(package, limits, state.notesClaimed);
                state.notesClaimed.clear();
            }
            notesPart = state.notesIndex->notesOf(slidePart);
        }
        const auto texts =
            readRelatedPart(package, notesPart, limits, [&](XmlStreamWalker& walker) {
                return readOoxmlNotesTexts(walker, limits, fields, budget.textBytes());
            });
        for (const std::string& text : texts.value_or(std::vector<std::string>())) {
            budget.add(slide.included, {IncludedKind::Notes, 0, {}, 0, 0, text});
        }
    }

    if (relationships && askedComments) {
        // The older comment part and the threaded one; a slide may have both.
        for (const Relationship* list :
             relationships->allOfType({kCommentsTransitional, kCommentsStrict, kModernComments})) {
            const std::string* part = internalTarget(list);
            if (part != nullptr) {
                state.commentsMet.meet(*part, partsOf(types, OoxmlPartType::Comments));
            }
            const auto texts = readRelatedPart(package, part, limits, [&](XmlStreamWalker& walker) {
                return readOoxmlCommentTexts(walker, limits, budget.textBytes());
            });
            for (const std::string& text : texts.value_or(std::vector<std::string>())) {
                budget.add(slide.included, {IncludedKind::Comment, 0, {}, 0, 0, text, *part});
            }
        }
    }

    // Links to other slides, files in the package or actions are no addresses: only external
    // targets count, each distinct one once per slide.
    if (!relationships) {
        return;
    }
    std::unordered_set<std::string> seenTargets;
    for (const std::string& id : references.links) {
        const Relationship* relationship = relationships->findById(id);
        if (relationship == nullptr || !relationship->external) {
            continue;
        }
        std::string text = linkText(relationship->target);
        if (!text.empty() && seenTargets.insert(text).second) {
            budget.add(slide.included, {IncludedKind::Link, 0, {}, 0, 0, std::move(text)});
        }
    }
}

}  // namespace quorvane::host
