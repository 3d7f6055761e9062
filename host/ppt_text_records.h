#pragma once
// One text of a binary PowerPoint document, gathered from the records that follow its text
// header: the characters atom and the slide-number fields placed in it. A slide-number field
// is stored as a "*" among the characters, with a record giving its position; the object model
// shows the slide's number there instead. Other fields (dates, header, footer) keep the
// characters stored for them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/ppt_budget.h"
#include "host/ppt_record.h"

namespace quorvane::host {

class PptTextRecords {
  public:
    // Takes one record of the text, in file order; records of other kinds are ignored. The
    // first characters atom (UTF-16 or 8-bit) holds the text.
    void add(const PptRecord& record);
    bool hasCharacters() const { return characters_.has_value(); }

    // The text as UTF-8, each slide-number field showing `slideNumber`, charged to the budget.
    // A field whose position is outside the text or not on a "*" leaves the text as stored.
    std::string decode(std::uint32_t slideNumber, PptReadBudget& budget) const;

  private:
    std::optional<PptRecord> characters_;
    // Positions in code units of the characters atom: UTF-16 units, or bytes for 8-bit text.
    std::vector<std::uint32_t> slideNumberPositions_;
};

}  // namespace quorvane::host
