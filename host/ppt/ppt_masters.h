#pragma once
// The texts a binary PowerPoint slide shows from its masters, for the wider reading. A slide
// names its master by id; a title slide names the title master, which in turn names the main
// master. A slide (or title master) that does not follow its master's objects shows none of
// them. Only a master's own shapes are read, never its placeholders, which hold prompts and
// formats; with groups or tables asked for, also what its groups and tables hold, and its
// WordArt and objects when those are asked for.
//
// Each master is read once per file: its texts count for the first slide that shows them, as
// the wider reading scans every text once. Drawn behind the slide, the main master comes
// before the title master.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/model/included_text.h"
#include "host/model/read_limits.h"
#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_edit_chain.h"
#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_slide_list.h"
#include "host/ppt/ppt_stream.h"
#include "host/ppt/ppt_text_records.h"

namespace quorvane::host {

class PptObjects;
class PptPictures;

class PptMasters {
  public:
    // All arguments must outlive this object. Reads the masters list when masters are asked
    // for; `objects` may be nullptr.
    PptMasters(const PptRecord& document, PptStream& stream, const PptEditState& state,
               const ReadLimits& limits, PptReadBudget& budget, PptObjects* objects,
               PptPictures* pictures = nullptr);

    // The texts of the masters `slide` shows that no slide before it showed, with shape 0 and
    // the master named as their source ("main master", "title master"). A master record that
    // is missing or broken gives nothing. Throws ReadError (TooLarge) beyond the shape limits
    // or the budget.
    std::vector<IncludedText> textsFor(const PptRecord& slide, const PptFieldTexts& fields);

  private:
    struct Master {
        const PptSlideEntry* entry = nullptr;
        PptRecord record;
    };
    std::optional<Master> masterById(std::uint32_t id);
    void addTexts(const Master& master, const std::string& name, const PptFieldTexts& fields,
                  std::vector<IncludedText>& texts);

    PptStream& stream_;
    const PptEditState& state_;
    const ReadLimits& limits_;
    PptReadBudget& budget_;
    PptObjects* objects_;
    PptPictures* pictures_;
    std::vector<PptSlideEntry> entries_;
    std::unordered_map<std::uint32_t, const PptSlideEntry*> byId_;
    std::unordered_set<std::uint32_t> read_;  // persist ids of the masters read
};

}  // namespace quorvane::host
