/*
 * Maps each slide to its notes page by scanning every zip entry, keeping those whose lookup keys
 * name notes pages, and reading their relationships for the slide they name. notesOf then answers
 * by the slide's lookup key.
 */
#include "host/ooxml/ooxml_notes_index.h"

#include <optional>
#include <unordered_set>

#include "host/ooxml/opc_relationships.h"
#include "host/ooxml/part_name.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

using namespace relationship_type;

// Whether a part lookup key names a notes page: "…notesslides/<name>.xml", not its
// relationships part (which lies a folder deeper).
bool isNotesPageKey(std::string_view key) {
    constexpr std::string_view kFolder = "notesslides/";
    constexpr std::string_view kExtension = ".xml";
    const std::size_t slash = key.rfind('/');
    // The name after the last slash must be longer than ".xml", so a bare ".xml" is refused;
    // relationships parts end in ".rels" and fail the suffix test.
    if (slash == std::string_view::npos || key.size() - slash - 1 <= kExtension.size() ||
        !key.ends_with(kExtension)) {
        return false;
    }
    const std::string_view folder = key.substr(0, slash + 1);
    // The folder must be "notesslides/" itself or follow a '/': "ppt/notesslides/" passes,
    // "ppt/mynotesslides/" does not.
    return folder.ends_with(kFolder) &&
           (folder.size() == kFolder.size() || folder[folder.size() - kFolder.size() - 1] == '/');
}

}  // namespace

OoxmlNotesIndex OoxmlNotesIndex::read(ZipPackage& package, const ReadLimits& limits,
                                      const std::unordered_set<std::string>& claimed) {
    OoxmlNotesIndex index;
    std::unordered_set<std::string> seen;
    for (std::uint64_t entry = 0; entry < package.entryCount(); ++entry) {
        const std::string name = package.entryName(entry);
        std::string key = partLookupKey(name);
        // seen skips later entries whose key was already met.
        if (!isNotesPageKey(key) || claimed.contains(key) || !seen.insert(std::move(key)).second) {
            continue;
        }
        const std::string notesPart = "/" + name;
        const std::optional<Relationships> relationships =
            Relationships::read(package, notesPart, limits);
        if (!relationships) {
            continue;
        }
        const Relationship* slide = relationships->findByType({kSlideTransitional, kSlideStrict});
        if (slide != nullptr && !slide->external) {
            // try_emplace keeps the first notes page in zip order that names a slide.
            index.bySlide_.try_emplace(partLookupKey(slide->target), notesPart);
        }
    }
    return index;
}

const std::string* OoxmlNotesIndex::notesOf(std::string_view slidePart) const {
    auto found = bySlide_.find(partLookupKey(slidePart));
    return found == bySlide_.end() ? nullptr : &found->second;
}

}  // namespace quorvane::host
