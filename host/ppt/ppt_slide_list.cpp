#include "host/ppt/ppt_slide_list.h"

#include "host/cfb/cfb_failure.h"
#include "host/model/little_endian.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_text_records.h"

namespace quorvane::host {
namespace {

// Where a slide or notes persist atom keeps the id of its slide or notes page.
constexpr std::size_t kIdAt = 12;

}  // namespace

std::vector<PptSlideEntry> readSlideList(const PptRecord& document, const ReadLimits& limits,
                                         PptReadBudget& budget, std::uint16_t instance) {
    std::vector<PptSlideEntry> slides;
    PptChildren documentChildren(document);
    std::optional<PptRecord> list;
    while (auto child = documentChildren.next()) {
        if (child->type == ppt::kSlideListWithText && child->instance == instance) {
            list = child;
            break;
        }
    }
    if (!list) {
        return slides;
    }

    // Each slide persist atom starts a slide; the text headers after it start that slide's
    // texts, and the records up to the next header or slide belong to the latest text: its
    // characters, and the fields placed in them.
    bool textOpen = false;
    PptChildren children(*list);
    while (auto child = children.next()) {
        budget.charge(kPptRecordHeaderBytes);
        switch (child->type) {
            case ppt::kSlidePersistAtom:
                if (child->body.size() < 4) {
                    failCorrupt("a slide list entry is cut short");
                }
                if (slides.size() >= limits.maxSlides) {
                    failTooLarge("it has more slides than the reader allows");
                }
                textOpen = false;
                slides.push_back(PptSlideEntry{loadU32(child->body, 0), {}, 0});
                if (child->body.size() >= kIdAt + 4) {
                    slides.back().id = loadU32(child->body, kIdAt);
                }
                break;
            case ppt::kTextHeaderAtom:
                if (!slides.empty()) {
                    slides.back().outlineTexts.emplace_back();
                    textOpen = true;
                }
                break;
            default:
                if (textOpen) {
                    slides.back().outlineTexts.back().add(*child);
                }
                break;
        }
    }
    return slides;
}

}  // namespace quorvane::host
