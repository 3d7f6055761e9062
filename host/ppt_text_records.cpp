/*
 * Builds one text from its records. add keeps the first characters atom and every slide-number
 * position. decode then checks which positions are valid, sorts them and drops duplicates, and
 * rebuilds the text around them as UTF-8 with the number in place of each "*". The records must
 * all be added before decode is called.
 */
#include "host/ppt_text_records.h"

#include <algorithm>
#include <span>

#include "host/cfb_little_endian.h"
#include "host/ppt_record_types.h"
#include "host/ppt_text.h"

namespace quorvane::host {
namespace {

constexpr std::uint32_t kFieldPlaceholder = '*';

}  // namespace

void PptTextRecords::add(const PptRecord& record) {
    switch (record.type) {
        case ppt::kTextCharsAtom:
        case ppt::kTextBytesAtom:
            // A later characters atom never replaces the first.
            if (!characters_) {
                characters_ = record;
            }
            break;
        case ppt::kSlideNumberMetaCharAtom:
            // A position record shorter than 4 bytes is dropped silently.
            if (record.body.size() >= 4) {
                slideNumberPositions_.push_back(loadU32(record.body, 0));
            }
            break;
        default:
            break;
    }
}

std::string PptTextRecords::decode(std::uint32_t slideNumber, PptReadBudget& budget) const {
    if (!characters_) {
        return {};
    }
    const bool wide = characters_->type == ppt::kTextCharsAtom;
    const std::span<const std::byte> body = characters_->body;
    const std::size_t unitBytes = wide ? 2 : 1;
    // For UTF-16 text an odd trailing byte is not a unit and is never decoded.
    const std::size_t units = body.size() / unitBytes;
    const auto unitAt = [&](std::size_t index) -> std::uint32_t {
        return wide ? loadU16(body, 2 * index) : std::to_integer<std::uint32_t>(body[index]);
    };
    const auto toUtf8 = [wide](std::span<const std::byte> bytes) {
        return wide ? pptUtf16ToUtf8(bytes) : pptWindows1252ToUtf8(bytes);
    };

    // Several fields may share a text, and a hostile file may name a position twice.
    std::vector<std::uint32_t> fields;
    for (const std::uint32_t position : slideNumberPositions_) {
        // The bound is checked before unitAt, so no read goes past the body.
        if (position < units && unitAt(position) == kFieldPlaceholder) {
            fields.push_back(position);
        }
    }
    std::sort(fields.begin(), fields.end());
    // For example, positions {7, 3, 7} become {3, 7}, so each "*" is replaced once and the pieces
    // stay in order.
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());

    const std::string number = std::to_string(slideNumber);
    // At most three UTF-8 bytes per code unit (a surrogate pair gives four for two units).
    budget.charge(units * 3 + fields.size() * number.size());
    std::string text;
    std::size_t from = 0;
    for (const std::uint32_t field : fields) {
        // For example, "Page *" with a field at 5 with slide number 12 takes "Page ", appends
        // "12", and sets `from` to 6, which skips the "*".
        text += toUtf8(body.subspan(from * unitBytes, (field - from) * unitBytes));
        text += number;
        from = std::size_t{field} + 1;
    }
    // Every field is below `units`, so `from` is at most `units` and the subspan is valid, empty
    // when the text ends on a field.
    text += toUtf8(body.subspan(from * unitBytes));
    return text;
}

}  // namespace quorvane::host
