#pragma once
// The wider reading's texts that a slide keeps in other parts: the node texts of its diagrams,
// its charts, its embedded objects, the shapes of its layout and master, its speaker notes, its
// review comments and its hyperlinks' targets. Only the parts the asked-for kinds need are
// read, each within the same bounds as the slide parts.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "host/model/presentation.h"
#include "host/model/read_limits.h"
#include "host/objects/object_read_budget.h"
#include "host/ooxml/ooxml_master_shapes.h"
#include "host/ooxml/ooxml_notes_index.h"
#include "host/ooxml/ooxml_part_types.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// What the wider reading keeps from one slide to the next of a file.
struct OoxmlRelatedState {
    // Made when a slide first needs its notes page and its relationships are not read.
    std::optional<OoxmlNotesIndex> notesIndex{};
    // The notes pages slides' relationships named before the index was made (lookup keys).
    std::unordered_set<std::string> notesClaimed{};
    // Read at the first slide when masters, charts or comments are asked for.
    std::optional<OoxmlPartTypes> partTypes{};
    OoxmlPartsMet commentsMet{};
    OoxmlPartsMet chartExMet{};
    // The layouts and masters already shown.
    OoxmlMasterShapes masters{};
    // Every embedded object of the file draws on one budget, made at the first object.
    std::optional<ObjectReadBudget> objectBudget{};
};

// Adds to slide.included, in the order they are scanned: each diagram's node texts, chart's
// texts and embedded object's texts where its frame stands, then the texts of chart-extension
// parts whose frames the walk did not see (they stand in Choices of markup compatibility that
// it does not take; their Fallback is read as the slide's shape), then the texts the slide shows
// from its layout and master that no earlier slide showed, the notes slide's text frames, the
// texts of the slide's review comments, then each distinct external hyperlink target
// (linkText) the slide's runs and shapes name. `slidePart` is the slide's part name,
// `references` what reading it found, `fields` what the slide's fields show, `textBytesBefore`
// the text of the file's earlier slides.
// A missing relationship or part leaves its text out. The slide's relationships part is read
// only for the kinds that need it, and for layouts and masters, review comments and
// chart-extension parts only while the package holds such parts that no earlier slide named;
// its notes page is the one those relationships name when they are read, otherwise the one the
// state's notes index finds for it. Throws ReadError.
// `relationships`, when given, are the slide's relationships read before; otherwise they are
// read here when needed.
void readOoxmlRelatedTexts(ZipPackage& package, const std::string& slidePart,
                           const OoxmlSlideReferences& references, const OoxmlFieldValues& fields,
                           std::uint64_t textBytesBefore, const ReadLimits& limits,
                           OoxmlRelatedState& state, Slide& slide,
                           std::optional<Relationships> relationships = std::nullopt);

}  // namespace quorvane::host
