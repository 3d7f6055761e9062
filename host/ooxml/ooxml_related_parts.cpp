#include "host/ooxml/ooxml_related_parts.h"

#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/model/read_failures.h"
#include "host/ooxml/opc_relationships.h"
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
                                " table cells, grouped shapes, diagram nodes and hyperlinks");
        }
        included.push_back(std::move(text));
    }

  private:
    const ReadLimits& limits_;
    std::uint64_t textBytes_;
};

// The texts of an internal part the slide names, read by `read`; nothing when the
// relationship or the part is missing.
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

}  // namespace

void readOoxmlRelatedTexts(ZipPackage& package, const std::string& slidePart,
                           const OoxmlSlideReferences& references, const OoxmlFieldValues& fields,
                           std::uint64_t textBytesBefore, const ReadLimits& limits,
                           const OoxmlNotesIndex* notesIndex, Slide& slide) {
    const bool notes = limits.include.has(IncludedKind::Notes);
    // Most slides have neither diagrams nor links: their relationships part, one small part a
    // slide, is left unread.
    const bool needsRelationships = !references.diagrams.empty() || !references.links.empty();
    if (!notes && !needsRelationships) {
        return;
    }
    const std::optional<Relationships> relationships =
        needsRelationships ? Relationships::read(package, slidePart, limits) : std::nullopt;
    if (!relationships && !notes) {
        return;
    }
    IncludedBudget budget(limits, textBytesBefore + ooxmlSlideTextBytes(slide));

    if (relationships && !references.diagrams.empty()) {
        // The nodes go where their frames stand, among the texts the slide part gave.
        std::vector<IncludedText> merged;
        std::size_t taken = 0;
        for (const OoxmlSlideReferences::Diagram& diagram : references.diagrams) {
            for (; taken < diagram.position && taken < slide.included.size(); ++taken) {
                merged.push_back(std::move(slide.included[taken]));
            }
            const auto texts = readRelatedPart(
                package, internalTarget(relationships->findById(diagram.dataRelationship)), limits,
                [&](XmlStreamWalker& walker) {
                    return readOoxmlDiagramTexts(walker, limits, fields, budget.textBytes());
                });
            for (const std::string& text : texts.value_or(std::vector<std::string>())) {
                budget.add(merged,
                           {IncludedKind::Diagram, diagram.shape, diagram.groupPath, 0, 0, text});
            }
        }
        for (; taken < slide.included.size(); ++taken) {
            merged.push_back(std::move(slide.included[taken]));
        }
        slide.included = std::move(merged);
    }

    if (notes) {
        // The slide's own relationships name its notes page; a notes page's relationship back to
        // its slide stands in for them when they are not read.
        const std::string* notesPart = relationships
                                           ? internalTarget(relationships->findByType(
                                                 {kNotesSlideTransitional, kNotesSlideStrict}))
                                       : notesIndex != nullptr ? notesIndex->notesOf(slidePart)
                                                               : nullptr;
        const auto texts =
            readRelatedPart(package, notesPart, limits, [&](XmlStreamWalker& walker) {
                return readOoxmlNotesTexts(walker, limits, fields, budget.textBytes());
            });
        for (const std::string& text : texts.value_or(std::vector<std::string>())) {
            budget.add(slide.included, {IncludedKind::Notes, 0, {}, 0, 0, text});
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
