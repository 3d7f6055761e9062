#include "host/ppt/ppt_text_records.h"

#include <algorithm>
#include <span>

#include "host/model/little_endian.h"
#include "host/ppt/ppt_hyperlinks.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_text.h"

namespace quorvane::host {
namespace {

constexpr std::uint32_t kFieldPlaceholder = '*';
// The date field of a text (not of the header and footer settings) names its format in the
// byte after its position.
constexpr std::size_t kDateFormatAt = 4;

}  // namespace

void PptTextRecords::add(const PptRecord& record) {
    if (record.type == ppt::kTextCharsAtom || record.type == ppt::kTextBytesAtom) {
        if (!characters_) {
            characters_ = record;
        }
        return;
    }
    if (record.type == ppt::kInteractiveInfo) {
        if (const auto id = pptHyperlinkIdOf(record)) {
            hyperlinkIds_.push_back(*id);
        }
        return;
    }
    Field field;
    switch (record.type) {
        case ppt::kSlideNumberMetaCharAtom:
            field.kind = FieldKind::SlideNumber;
            break;
        case ppt::kHeaderMetaCharAtom:
            field.kind = FieldKind::Header;
            break;
        case ppt::kFooterMetaCharAtom:
            field.kind = FieldKind::Footer;
            break;
        case ppt::kGenericDateMetaCharAtom:
            field.kind = FieldKind::HeaderFooterDate;
            break;
        case ppt::kDateTimeMetaCharAtom:
            field.kind = FieldKind::Date;
            if (record.body.size() > kDateFormatAt) {
                field.dateFormat = std::to_integer<std::int32_t>(record.body[kDateFormatAt]);
            }
            break;
        case ppt::kRtfDateTimeMetaCharAtom:
            // Its own format is a pattern in a text of its own; it shows the current date in
            // the first of the known formats instead.
            field.kind = FieldKind::Date;
            break;
        default:
            return;
    }
    if (record.body.size() >= 4) {
        field.position = loadU32(record.body, 0);
        fields_.push_back(field);
    }
}

std::string PptTextRecords::valueOf(const Field& field, const PptFieldTexts& values) const {
    switch (field.kind) {
        case FieldKind::SlideNumber:
            return values.slideNumber;
        case FieldKind::Header:
            return values.header;
        case FieldKind::Footer:
            return values.footer;
        case FieldKind::HeaderFooterDate:
            return values.headerFooterDate;
        case FieldKind::Date:
            return formatDateField(field.dateFormat, values.now);
    }
    return {};
}

std::string PptTextRecords::decode(const PptFieldTexts& values, PptReadBudget& budget) const {
    if (!characters_) {
        return {};
    }
    const bool wide = characters_->type == ppt::kTextCharsAtom;
    const std::span<const std::byte> body = characters_->body;
    const std::size_t unitBytes = wide ? 2 : 1;
    const std::size_t units = body.size() / unitBytes;
    const auto unitAt = [&](std::size_t index) -> std::uint32_t {
        return wide ? loadU16(body, 2 * index) : std::to_integer<std::uint32_t>(body[index]);
    };
    const auto toUtf8 = [wide](std::span<const std::byte> bytes) {
        return wide ? pptUtf16ToUtf8(bytes) : pptWindows1252ToUtf8(bytes);
    };

    // Several fields may share a text, and a hostile file may name a position twice.
    std::vector<Field> fields;
    for (const Field& field : fields_) {
        if (field.position < units && unitAt(field.position) == kFieldPlaceholder) {
            fields.push_back(field);
        }
    }
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Field& a, const Field& b) { return a.position < b.position; });
    fields.erase(
        std::unique(fields.begin(), fields.end(),
                    [](const Field& a, const Field& b) { return a.position == b.position; }),
        fields.end());

    // At most three UTF-8 bytes per code unit (a surrogate pair gives four for two units).
    budget.charge(units * 3);
    std::string text;
    std::size_t from = 0;
    for (const Field& field : fields) {
        text += toUtf8(body.subspan(from * unitBytes, (field.position - from) * unitBytes));
        const std::string value = valueOf(field, values);
        budget.charge(value.size());
        text += value;
        from = std::size_t{field.position} + 1;
    }
    text += toUtf8(body.subspan(from * unitBytes));
    return text;
}

}  // namespace quorvane::host
