/*
 * Rebuilds the persist id to stream offset map of a binary PowerPoint document.
 * readCurrentEditOffset takes the newest edit's offset from the Current User atom. readEditChain
 * walks from that edit back through each older one and merges every persist directory newest
 * first, so the first offset recorded for an id wins. findTopLevelUserEdits lists the user edits
 * found by stepping over top-level records, which gives other starting points when the named edit
 * is broken.
 */
#include "host/ppt/ppt_edit_chain.h"

#include <deque>

#include "host/cfb/cfb_failure.h"
#include "host/model/little_endian.h"
#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_record_types.h"

namespace quorvane::host {
namespace {

// The smallest user edit body read; 0x20 covers the encryption session persist id, whose 4 bytes
// start at 28.
constexpr std::size_t kUserEditBytes = 0x1C;
constexpr std::size_t kUserEditWithEncryptionBytes = 0x20;

// Adds the directory's entries for ids not yet known (an older edit never overrides a newer
// one). Each entry is a start id (20 bits) and a count (12 bits) followed by that many offsets.
void mergeDirectory(std::span<const std::byte> body, PptEditState& state) {
    std::size_t at = 0;
    // A trailing remainder of one to three bytes is ignored; `at` never passes the body size,
    // because each run of offsets is checked to fit.
    while (body.size() - at >= 4) {
        const std::uint32_t entry = loadU32(body, at);
        at += 4;
        // For example, entry 0x00300005 gives ids 5, 6 and 7, whose three offsets follow in the
        // next 12 bytes.
        const std::uint32_t firstId = entry & 0x000FFFFF;
        const std::uint32_t count = entry >> 20;
        if (!fitsIn(body.size(), at, std::uint64_t{count} * 4)) {
            failCorrupt("a persist directory is cut short");
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            // emplace leaves an existing id untouched, which is what keeps newer edits' offsets
            // over older ones.
            state.persistOffsets.emplace(firstId + k, loadU32(body, at));
            at += 4;
        }
    }
}

}  // namespace

std::optional<std::uint32_t> PptEditState::offsetOf(std::uint32_t persistId) const {
    const auto found = persistOffsets.find(persistId);
    if (found == persistOffsets.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::uint32_t readCurrentEditOffset(std::span<const std::byte> currentUserStream) {
    // The body must hold 12 bytes: the header token at 4 and the edit offset at 8.
    const PptRecord atom = readPptRecordAt(currentUserStream, 0);
    if (atom.type != ppt::kCurrentUserAtom || atom.body.size() < 12) {
        failCorrupt("the current user record is malformed");
    }
    const std::uint32_t headerToken = loadU32(atom.body, 4);
    if (headerToken == ppt::kEncryptedHeaderToken) {
        failPasswordProtected();
    }
    if (headerToken != ppt::kPlainHeaderToken) {
        failNotAPresentation();
    }
    // The offset is not checked here; readEditChain fails Corrupt if no user edit lies there.
    return loadU32(atom.body, 8);
}

PptEditState readEditChain(PptStream& documentStream, std::uint32_t newestEdit,
                           PptReadBudget& budget) {
    PptEditState state;
    // Real files store each directory once; a hostile chain could make many edits share a
    // huge one. Reading more directory bytes than the stream holds means exactly that.
    std::uint64_t directoryBytesRead = 0;
    std::uint32_t offset = newestEdit;
    bool newest = true;
    while (true) {
        const PptRecord edit = documentStream.recordAt(offset);
        // The charge comes before the type check, so a malformed record still costs its size.
        budget.charge(kPptRecordHeaderBytes + edit.body.size());
        if (edit.type != ppt::kUserEditAtom || edit.body.size() < kUserEditBytes) {
            failCorrupt("a saved edit record is malformed");
        }
        const std::uint32_t previousEdit = loadU32(edit.body, 8);
        const std::uint32_t directoryOffset = loadU32(edit.body, 12);
        // Only the newest edit supplies the document persist id and the encryption session id;
        // older edits' values are ignored.
        if (newest) {
            state.documentPersistId = loadU32(edit.body, 16);
            if (edit.body.size() >= kUserEditWithEncryptionBytes) {
                state.encryptionSessionPersistId = loadU32(edit.body, 28);
            }
            newest = false;
        }

        const PptRecord directory = documentStream.recordAt(directoryOffset);
        if (directory.type != ppt::kPersistDirectoryAtom) {
            failCorrupt("a persist directory is missing");
        }
        budget.charge(kPptRecordHeaderBytes + directory.body.size());
        directoryBytesRead += directory.body.size();
        // For example, in a 1000-byte stream, two edits naming the same 600-byte directory reach
        // 1200 bytes and fail.
        if (directoryBytesRead > documentStream.size()) {
            failCorrupt("the saved edits share their persist directories");
        }
        mergeDirectory(directory.body, state);

        // A zero link ends the chain, so no edit at offset 0 can be reached as a previous edit.
        if (previousEdit == 0) {
            break;
        }
        // Strictly decreasing offsets guarantee that the walk ends.
        if (previousEdit >= offset) {
            failCorrupt("the chain of saved edits loops");
        }
        offset = previousEdit;
    }
    return state;
}

std::vector<std::uint32_t> findTopLevelUserEdits(PptStream& documentStream,
                                                 std::size_t newestCount) {
    // A deque drops the oldest offset once `newestCount` are held, so memory stays bounded.
    std::deque<std::uint32_t> edits;
    // A 64-bit offset cannot wrap while it is advanced past the 32-bit range.
    std::uint64_t offset = 0;
    // Offsets past 32 bits cannot be named by any edit.
    while (offset <= 0xFFFFFFFFu) {
        const auto header = documentStream.headerAt(offset);
        if (!header ||
            !fitsIn(documentStream.size(), offset + kPptRecordHeaderBytes, header->length)) {
            break;
        }
        // With a count of 0, nothing is kept, but the walk still runs.
        if (header->type == ppt::kUserEditAtom && newestCount > 0) {
            if (edits.size() == newestCount) {
                edits.pop_front();
            }
            // The cast keeps the value because the loop only runs while offset fits in 32 bits.
            edits.push_back(static_cast<std::uint32_t>(offset));
        }
        offset += kPptRecordHeaderBytes + header->length;
    }
    return {edits.begin(), edits.end()};
}

}  // namespace quorvane::host
