/*
 * Reads a binary PowerPoint document. It finds the newest edit through the current-user stream,
 * rebuilds the persist-id-to-offset map from the edit chain, and refuses the deck if that map
 * leads to an encryption session. Otherwise it loads the document container and walks its slide
 * list. Each entry's persist id leads to a slide record, read with the entry's outline texts, the
 * field texts built from slide and document headers and footers, a running slide number and a
 * single clock reading. One budget, shared by every step, caps the total size of what is read.
 */
#include "host/ppt_document.h"

#include "host/cfb_failure.h"
#include "host/cfb_little_endian.h"
#include "host/ppt_budget.h"
#include "host/ppt_edit_chain.h"
#include "host/ppt_headers_footers.h"
#include "host/ppt_record.h"
#include "host/ppt_record_types.h"
#include "host/ppt_shapes.h"
#include "host/ppt_slide_list.h"

namespace quorvane::host {
namespace {

// Only a persist id that resolves to an offset holding a CryptSession10 container counts as
// encrypted; a missing id or an unresolvable offset reads as plain.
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

// Both an unknown persist id and a record of another type fail as Corrupt with the same `missing`
// message, so callers only ever get a record of `expectedType`.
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

// The number the first slide shows; the others count on from it. A document without its atom
// starts at 1, as PowerPoint's default is.
std::int64_t firstSlideNumber(const PptRecord& document) {
    constexpr std::size_t kFirstSlideNumberAt = 32;
    const auto atom = findPptChild(document, ppt::kDocumentAtom);
    // The atom body needs at least 34 bytes to hold the two bytes at offset 32; a shorter one also
    // falls back to 1.
    if (!atom || atom->body.size() < kFirstSlideNumberAt + 2) {
        return 1;
    }
    // Read as signed 16 bits, so a stored 0xFFFF gives -1, not 65535.
    return static_cast<std::int16_t>(loadU16(atom->body, kFirstSlideNumberAt));
}

}  // namespace

Presentation readPowerPointDocument(std::span<const std::byte> currentUserStream,
                                    std::span<const std::byte> documentStream,
                                    const ReadLimits& limits, const PptClock& clock) {
    const std::uint32_t newestEdit = readCurrentEditOffset(currentUserStream);
    const PptEditState state = readEditChain(documentStream, newestEdit);
    // Checked before the document record is looked up, so an encrypted deck reports
    // PasswordProtected rather than whatever its records would give.
    if (isEncrypted(documentStream, state)) {
        failPasswordProtected();
    }

    const PptRecord document = persistObject(documentStream, state, state.documentPersistId,
                                             ppt::kDocument, "the document record is missing");
    PptReadBudget budget(limits.maxTotalBytes);
    const auto entries = readSlideList(document, limits, budget);
    const PptDocumentHeadersFooters headersFooters =
        readPptDocumentHeadersFooters(document, budget);
    // Taken once, so every date field in the deck shows the same moment.
    const PptDateTime now = clock();

    Presentation presentation;
    presentation.format = kPowerPointFormatName;
    presentation.slides.reserve(entries.size());
    // The slide list is in presentation order and capped well below what 32 bits hold.
    std::int64_t slideNumber = firstSlideNumber(document);
    for (const PptSlideEntry& entry : entries) {
        const PptRecord slide = persistObject(documentStream, state, entry.persistId, ppt::kSlide,
                                              "a slide record is missing");
        const PptFieldTexts fields = pptFieldTexts(
            slideNumber++, readPptSlideHeadersFooters(slide, budget), headersFooters, now);
        presentation.slides.push_back(
            readPptSlide(slide, entry.outlineTexts, fields, limits, budget));
    }
    return presentation;
}

}  // namespace quorvane::host
