/*
 * Reads the document's slide list and decodes text atoms. readSlideList takes the first
 * slides-instance SlideListWithText child and walks it as a small state machine: a persist atom
 * opens a slide entry, a text header adds an empty text to it, and the next characters or bytes
 * atom fills that text. Every record walked and every decoded text is charged to the shared
 * budget.
 */
#include "host/ppt_slide_list.h"

#include "host/cfb_failure.h"
#include "host/cfb_little_endian.h"
#include "host/ppt_record_types.h"
#include "host/ppt_text.h"

namespace quorvane::host {

std::string decodePptTextAtom(const PptRecord& atom, PptReadBudget& budget) {
    if (atom.type == ppt::kTextCharsAtom) {
        // At most three UTF-8 bytes per UTF-16 unit.
        budget.charge(atom.body.size() / 2 * 3);
        return pptUtf16ToUtf8(atom.body);
    }
    // Each 8-bit byte can grow to three UTF-8 bytes.
    budget.charge(atom.body.size() * 3);
    return pptWindows1252ToUtf8(atom.body);
}

std::vector<PptSlideEntry> readSlideList(const PptRecord& document, const ReadLimits& limits,
                                         PptReadBudget& budget) {
    std::vector<PptSlideEntry> slides;
    PptChildren documentChildren(document);
    std::optional<PptRecord> list;
    // Only the first matching list is used; any later one is ignored.
    while (auto child = documentChildren.next()) {
        if (child->type == ppt::kSlideListWithText &&
            child->instance == ppt::kSlideListInstanceSlides) {
            list = child;
            break;
        }
    }
    if (!list) {
        return slides;
    }

    // Each slide persist atom starts a slide; the text headers after it start that slide's
    // texts, and a characters or bytes atom gives the latest text its content.
    bool textOpen = false;
    PptChildren children(*list);
    while (auto child = children.next()) {
        // Charged for every child, ignored kinds included, so a long run of unknown records still
        // uses up the budget.
        budget.charge(kPptRecordHeaderBytes);
        switch (child->type) {
            case ppt::kSlidePersistAtom:
                if (child->body.size() < 4) {
                    failCorrupt("a slide list entry is cut short");
                }
                // Checked before the push, so exactly `maxSlides` entries are allowed.
                if (slides.size() >= limits.maxSlides) {
                    failTooLarge("it has more slides than the reader allows");
                }
                slides.push_back(PptSlideEntry{loadU32(child->body, 0), {}});
                // Closes any open text, so a characters atom that follows a persist atom without
                // its own header is not attached to the previous text.
                textOpen = false;
                break;
            case ppt::kTextHeaderAtom:
                // A header before any persist atom has no slide to belong to and is skipped.
                if (!slides.empty()) {
                    slides.back().outlineTexts.emplace_back();
                    textOpen = true;
                }
                break;
            case ppt::kTextCharsAtom:
            case ppt::kTextBytesAtom:
                // Only the first characters atom after a header fills its text; a header with none
                // leaves an empty string.
                if (textOpen) {
                    slides.back().outlineTexts.back() = decodePptTextAtom(*child, budget);
                    textOpen = false;
                }
                break;
            default:
                break;
        }
    }
    return slides;
}

}  // namespace quorvane::host
