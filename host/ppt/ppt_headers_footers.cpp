/*
 * Reads header and footer settings and turns them into what one slide's fields show.
 * readPptHeadersFooters takes a container's first usable settings atom and its first string of
 * each kind. readPptDocumentHeadersFooters keeps the first slides container and the first notes
 * container of the document. readPptSlideHeadersFooters reads the slide's own container.
 * pptFieldTexts prefers the slide's settings over the document's slide settings, fills the number,
 * date, header and footer, and charges the copied text.
 */
#include "host/ppt/ppt_headers_footers.h"

#include "host/model/little_endian.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_text.h"

namespace quorvane::host {
namespace {

constexpr std::uint16_t kFlagTodayDate = 1u << 1;
constexpr std::uint16_t kFlagUserDate = 1u << 2;

std::string cString(const PptRecord& record, PptReadBudget& budget) {
    // UTF-16 text: at most three UTF-8 bytes for each two bytes stored.
    budget.charge(record.body.size() / 2 * 3);
    return pptUtf16ToUtf8(record.body);
}

}  // namespace

PptHeadersFooters readPptHeadersFooters(const PptRecord& container, PptReadBudget& budget) {
    PptHeadersFooters settings;
    bool atomSeen = false;
    PptChildren children(container);
    while (auto child = children.next()) {
        budget.charge(kPptRecordHeaderBytes);
        // An atom shorter than 4 bytes is passed over without setting atomSeen, so a later whole
        // atom can still be taken.
        if (child->type == ppt::kHeadersFootersAtom && !atomSeen && child->body.size() >= 4) {
            atomSeen = true;
            // Read as signed, so 0xFFFF becomes -1.
            settings.dateFormat = static_cast<std::int16_t>(loadU16(child->body, 0));
            const std::uint16_t flags = loadU16(child->body, 2);
            // Both or neither date flag: today's date, as PowerPoint shows it.
            settings.fixedDate = (flags & kFlagUserDate) != 0 && (flags & kFlagTodayDate) == 0;
        } else if (child->type == ppt::kCString) {
            // Strings of any other instance are ignored.
            std::optional<std::string>* target = nullptr;
            switch (child->instance) {
                case ppt::kCStringInstanceUserDate:
                    target = &settings.userDate;
                    break;
                case ppt::kCStringInstanceHeader:
                    target = &settings.header;
                    break;
                case ppt::kCStringInstanceFooter:
                    target = &settings.footer;
                    break;
                default:
                    break;
            }
            // The first string of each kind wins; later duplicates are neither read nor charged.
            if (target != nullptr && !*target) {
                *target = cString(*child, budget);
            }
        }
    }
    return settings;
}

PptDocumentHeadersFooters readPptDocumentHeadersFooters(const PptRecord& document,
                                                        PptReadBudget& budget) {
    PptDocumentHeadersFooters settings;
    PptChildren children(document);
    while (auto child = children.next()) {
        if (child->type != ppt::kHeadersFooters) {
            continue;
        }
        // Containers of other instances are skipped, and a second container of the same instance
        // is ignored.
        if (child->instance == ppt::kHeadersFootersInstanceSlides && !settings.slides) {
            settings.slides = readPptHeadersFooters(*child, budget);
        } else if (child->instance == ppt::kHeadersFootersInstanceNotes && !settings.notes) {
            settings.notes = readPptHeadersFooters(*child, budget);
        }
    }
    return settings;
}

std::optional<PptHeadersFooters> readPptSlideHeadersFooters(const PptRecord& slide,
                                                            PptReadBudget& budget) {
    // Only the slide's first headers and footers container counts.
    const auto container = findPptChild(slide, ppt::kHeadersFooters);
    if (!container) {
        return std::nullopt;
    }
    return readPptHeadersFooters(*container, budget);
}

PptFieldTexts pptFieldTexts(std::int64_t slideNumber,
                            const std::optional<PptHeadersFooters>& slideSettings,
                            const PptDocumentHeadersFooters& document, const FieldDateTime& now,
                            PptReadBudget& budget) {
    PptFieldTexts texts;
    // The number can be zero or negative, since the first slide number is a signed 16-bit value.
    texts.slideNumber = std::to_string(slideNumber);
    texts.now = now;
    // Slide settings replace the document's as a whole, not field by field: a slide container
    // holding only a footer shows date format 0 with today's date and has no header of its own.
    const std::optional<PptHeadersFooters>& settings =
        slideSettings ? slideSettings : document.slides;
    if (settings) {
        texts.footer = settings->footer.value_or("");
        // A fixed date with no user date string shows empty.
        texts.headerFooterDate = settings->fixedDate ? settings->userDate.value_or("")
                                                     : formatDateField(settings->dateFormat, now);
        texts.header = settings->header.value_or("");
    } else {
        // Without any settings, the footer and header stay empty and the date shows format 0.
        texts.headerFooterDate = formatDateField(0, now);
    }
    // Slides have no header of their own; a header field shows the notes and handouts one.
    if ((!settings || !settings->header) && document.notes && document.notes->header) {
        texts.header = *document.notes->header;
    }
    // Charged once for each slide, because these texts are copied into every slide's fields.
    budget.charge(texts.header.size() + texts.footer.size() + texts.headerFooterDate.size());
    return texts;
}

}  // namespace quorvane::host
