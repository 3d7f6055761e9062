#pragma once
// One text of a binary PowerPoint document, gathered from the records that follow its text
// header: the characters atom and the fields placed in it. A field is stored as a "*" among
// the characters, with a record giving its position and kind; the object model shows what
// the field stands for there instead: the slide's number, the footer or header text of the
// header and footer settings, their date, or the current date.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/model/date_field.h"
#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_record.h"

namespace quorvane::host {

// What the fields of one slide's texts show.
struct PptFieldTexts {
    std::string slideNumber;
    std::string header;
    std::string footer;
    std::string headerFooterDate;  // the date of the header and footer settings
    FieldDateTime now;             // for fields that show the current date in their own format
};

class PptTextRecords {
  public:
    // Takes one record of the text, in file order; records of other kinds are ignored. The
    // first characters atom (UTF-16 or 8-bit) holds the text; interactive info records name
    // the hyperlinks of ranges of it.
    void add(const PptRecord& record);
    bool hasCharacters() const { return characters_.has_value(); }
    // The hyperlinks the text's ranges follow, in file order (ppt_hyperlinks.h).
    const std::vector<std::uint32_t>& hyperlinkIds() const { return hyperlinkIds_; }

    // The text as UTF-8 with each field showing its value, charged to the budget. A field
    // whose position is outside the text or not on a "*" leaves the text as stored; of
    // several fields at one position the first one recorded counts.
    std::string decode(const PptFieldTexts& values, PptReadBudget& budget) const;

  private:
    enum class FieldKind : std::uint8_t { SlideNumber, Header, Footer, HeaderFooterDate, Date };
    struct Field {
        std::uint32_t position = 0;  // in code units: UTF-16 units, or bytes for 8-bit text
        FieldKind kind = FieldKind::SlideNumber;
        std::int32_t dateFormat = 0;  // Date only
    };
    std::string valueOf(const Field& field, const PptFieldTexts& values) const;

    std::optional<PptRecord> characters_;
    std::vector<Field> fields_;
    std::vector<std::uint32_t> hyperlinkIds_;
};

}  // namespace quorvane::host
