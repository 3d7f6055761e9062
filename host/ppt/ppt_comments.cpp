/*
 * Gathers the texts of a slide's review comments. readPptComments finds the slide's programmable
 * tags container, walks its binary tags, and walks the records of each tag's data blob. It hands
 * each comment record to readComment, which appends that record's comment text. Every header
 * walked, and each text taken, is charged to the budget.
 */
#include "host/ppt/ppt_comments.h"

#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_text.h"

namespace quorvane::host {
namespace {

void readComment(const PptRecord& comment, std::vector<std::string>& texts, PptReadBudget& budget) {
    PptChildren children(comment);
    while (auto child = children.next()) {
        budget.charge(kPptRecordHeaderBytes);
        if (child->type == ppt::kCString && child->instance == ppt::kCStringInstanceCommentText) {
            // Charges the most UTF-8 the text can need: for example, a 10-byte body is 5 UTF-16
            // units and is charged 15 bytes.
            budget.charge(child->body.size() / 2 * 3);
            std::string text = pptUtf16ToUtf8(child->body);
            if (!text.empty()) {
                texts.push_back(std::move(text));
            }
            // Only the record's first comment-text string is read, even when it converts to empty,
            // so a comment gives at most one text.
            return;
        }
    }
}

}  // namespace

std::vector<std::string> readPptComments(const PptRecord& slide, PptReadBudget& budget) {
    std::vector<std::string> texts;
    const auto tags = findPptChild(slide, ppt::kProgTags);
    if (!tags) {
        return texts;
    }
    PptChildren tagChildren(*tags);
    while (auto tag = tagChildren.next()) {
        budget.charge(kPptRecordHeaderBytes);
        // Other tags are skipped, but their headers were already charged above.
        if (tag->type != ppt::kProgBinaryTag) {
            continue;
        }
        const auto blob = findPptChild(*tag, ppt::kBinaryTagDataBlob);
        if (!blob) {
            continue;
        }
        PptChildren records(*blob);
        while (auto record = records.next()) {
            budget.charge(kPptRecordHeaderBytes);
            if (record->type == ppt::kComment10) {
                readComment(*record, texts, budget);
            }
        }
    }
    return texts;
}

}  // namespace quorvane::host
