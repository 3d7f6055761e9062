/*
 * Finds the master a slide follows and gathers the texts of that master's shapes for the slide,
 * reading each master at most once per file. The constructor reads the masters list into entries_
 * and indexes it in byId_, which points into entries_, so entries_ must not change afterwards.
 * textsFor reads the slide atom and resolves the master through masterById, which goes from the
 * entry's persist id to a stream offset to the record. It then hands the master to addTexts, where
 * read_ keeps the persist ids already read.
 */
#include "host/ppt/ppt_masters.h"

#include "host/model/little_endian.h"
#include "host/model/read_error.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_shapes.h"

namespace quorvane::host {
namespace {

// Where a slide atom keeps the id of its master and its flags, and the flag that says the
// slide shows its master's objects.
constexpr std::size_t kMasterIdAt = 12;
constexpr std::size_t kFlagsAt = 20;
constexpr std::uint16_t kFollowsMasterObjects = 0x0001;

struct SlideAtom {
    std::uint32_t masterId = 0;
    bool followsMasterObjects = false;
};

std::optional<SlideAtom> slideAtomOf(const PptRecord& slide) {
    const auto atom = findPptChild(slide, ppt::kSlideAtom);
    // The atom must reach past the flags word at kFlagsAt, which also covers the master id stored
    // below it.
    if (!atom || atom->body.size() < kFlagsAt + 2) {
        return std::nullopt;
    }
    return SlideAtom{loadU32(atom->body, kMasterIdAt),
                     (loadU16(atom->body, kFlagsAt) & kFollowsMasterObjects) != 0};
}

}  // namespace

PptMasters::PptMasters(const PptRecord& document, PptStream& stream, const PptEditState& state,
                       const ReadLimits& limits, PptReadBudget& budget, PptObjects* objects,
                       PptPictures* pictures)
    : stream_(stream),
      state_(state),
      limits_(limits),
      budget_(budget),
      objects_(objects),
      pictures_(pictures) {
    // With masters not asked for, entries_ and byId_ stay empty, so masterById finds nothing.
    if (!limits.include.has(IncludedKind::Master)) {
        return;
    }
    entries_ = readSlideList(document, limits, budget, ppt::kSlideListInstanceMasters);
    for (const PptSlideEntry& entry : entries_) {
        // On a repeated id, emplace keeps the first entry.
        byId_.emplace(entry.id, &entry);
    }
}

std::optional<PptMasters::Master> PptMasters::masterById(std::uint32_t id) {
    const auto entry = byId_.find(id);
    if (entry == byId_.end()) {
        return std::nullopt;
    }
    const auto offset = state_.offsetOf(entry->second->persistId);
    if (!offset) {
        return std::nullopt;
    }
    try {
        const auto header = stream_.headerAt(*offset);
        // Only a main master or a slide record is taken, since a title master is stored as a
        // slide.
        if (!header || (header->type != ppt::kMainMaster && header->type != ppt::kSlide)) {
            return std::nullopt;
        }
        return Master{entry->second, stream_.recordAt(*offset)};
    } catch (const ReadError& error) {
        // Failures other than Corrupt, such as TooLarge, still propagate to the caller.
        if (error.kind() != ReadFailure::Corrupt) {
            throw;
        }
        return std::nullopt;  // a broken master costs the slides its texts, not the deck
    }
}

void PptMasters::addTexts(const Master& master, const std::string& name,
                          const PptFieldTexts& fields, std::vector<IncludedText>& texts) {
    // insert gives false for a persist id already read, so a master's texts go only to the first
    // slide that shows it.
    if (!read_.insert(master.entry->persistId).second) {
        return;
    }
    // What a master's shapes hold, as a slide's: its groups, tables, diagrams, WordArt and
    // objects as asked for; its links, notes and comments are none of a slide's.
    ReadLimits masterLimits = limits_;
    for (const IncludedKind kind :
         {IncludedKind::Link, IncludedKind::Notes, IncludedKind::Comment, IncludedKind::Master}) {
        masterLimits.include.remove(kind);
    }
    const Slide drawing =
        readPptSlide(master.record, master.entry->outlineTexts, fields, masterLimits, budget_, {},
                     PptSlideExtras{objects_, true, pictures_});
    auto included = drawing.included.begin();
    // Shape numbers count from 1, as included->shape does. Each shape's own text comes first, then
    // the included texts carrying its number, with the included iterator advancing in step with
    // the shapes.
    for (std::size_t shape = 1; shape <= drawing.shapes.size(); ++shape) {
        const Shape& own = drawing.shapes[shape - 1];
        if (own.hasTextFrame && !own.text.empty()) {
            IncludedText text;
            text.kind = IncludedKind::Master;
            text.text = own.text;
            text.source = name;
            texts.push_back(std::move(text));
        }
        for (; included != drawing.included.end() && included->shape == static_cast<int>(shape);
             ++included) {
            IncludedText text = *included;
            // The shape number belongs to the master's drawing, not the slide, so it is cleared.
            // The source gets the master's name in front, e.g. "x" becomes "main master, x".
            text.shape = 0;
            text.source = text.source.empty() ? name : name + ", " + text.source;
            texts.push_back(std::move(text));
        }
    }
}

std::vector<IncludedText> PptMasters::textsFor(const PptRecord& slide,
                                               const PptFieldTexts& fields) {
    std::vector<IncludedText> texts;
    if (!limits_.include.has(IncludedKind::Master)) {
        return texts;
    }
    const auto atom = slideAtomOf(slide);
    if (!atom || !atom->followsMasterObjects) {
        return texts;
    }
    const auto master = masterById(atom->masterId);
    if (!master) {
        return texts;
    }
    // A slide that names a main master directly gets only that master's texts.
    if (master->record.type == ppt::kMainMaster) {
        addTexts(*master, "main master", fields, texts);
        return texts;
    }
    // A title master, itself a slide of the main master it names.
    if (const auto own = slideAtomOf(master->record); own && own->followsMasterObjects) {
        if (const auto main = masterById(own->masterId);
            main && main->record.type == ppt::kMainMaster) {
            addTexts(*main, "main master", fields, texts);
        }
    }
    addTexts(*master, "title master", fields, texts);
    return texts;
}

}  // namespace quorvane::host
