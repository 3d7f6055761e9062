#include "host/ppt_document.h"

#include "host/cfb_failure.h"
#include "host/ppt_budget.h"
#include "host/ppt_edit_chain.h"
#include "host/ppt_record.h"
#include "host/ppt_record_types.h"
#include "host/ppt_shapes.h"
#include "host/ppt_slide_list.h"

namespace quorvane::host {
namespace {

bool isEncrypted(std::span<const std::byte> stream, const PptEditState& state) {
    if (!state.encryptionSessionPersistId) {
        return false;
    }
    const auto offset = state.offsetOf(*state.encryptionSessionPersistId);
    if (!offset) {
        return false;
    }
    return readPptRecordAt(stream, *offset).type == ppt::kCryptSession10Container;
}

PptRecord persistObject(std::span<const std::byte> stream, const PptEditState& state,
                        std::uint32_t persistId, std::uint16_t expectedType, const char* missing) {
    const auto offset = state.offsetOf(persistId);
    if (!offset) {
        failCorrupt(missing);
    }
    const PptRecord record = readPptRecordAt(stream, *offset);
    if (record.type != expectedType) {
        failCorrupt(missing);
    }
    return record;
}

}  // namespace

Presentation readPowerPointDocument(std::span<const std::byte> currentUserStream,
                                    std::span<const std::byte> documentStream,
                                    const ReadLimits& limits) {
    const std::uint32_t newestEdit = readCurrentEditOffset(currentUserStream);
    const PptEditState state = readEditChain(documentStream, newestEdit);
    if (isEncrypted(documentStream, state)) {
        failPasswordProtected();
    }

    const PptRecord document = persistObject(documentStream, state, state.documentPersistId,
                                             ppt::kDocument, "the document record is missing");
    PptReadBudget budget(limits.maxTotalBytes);
    const auto entries = readSlideList(document, limits, budget);

    Presentation presentation;
    presentation.format = kPowerPointFormatName;
    presentation.slides.reserve(entries.size());
    // The slide list is in presentation order and capped well below what 32 bits hold.
    std::uint32_t slideNumber = 0;
    for (const PptSlideEntry& entry : entries) {
        const PptRecord slide = persistObject(documentStream, state, entry.persistId, ppt::kSlide,
                                              "a slide record is missing");
        presentation.slides.push_back(
            readPptSlide(slide, entry.outlineTexts, ++slideNumber, limits, budget));
    }
    return presentation;
}

}  // namespace quorvane::host
