#pragma once
// Where the current state of a binary PowerPoint document lives. Each save appends a user
// edit with a persist directory (persist id -> stream offset) and links to the previous
// edit; the newest edit's entries win over older ones for the same id.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_stream.h"

namespace quorvane::host {

struct PptEditState {
    std::uint32_t documentPersistId = 0;
    std::optional<std::uint32_t> encryptionSessionPersistId;
    std::unordered_map<std::uint32_t, std::uint32_t> persistOffsets;

    std::optional<std::uint32_t> offsetOf(std::uint32_t persistId) const;
};

// The offset of the newest user edit, from the "Current User" stream. Throws ReadError:
// PasswordProtected when the header token marks an encrypted document, NotAPresentation for
// an unknown token, Corrupt when the record is malformed.
std::uint32_t readCurrentEditOffset(std::span<const std::byte> currentUserStream);

// Follows the chain of user edits from the newest one, merging their persist directories
// newest first. Offsets must strictly decrease along the chain, so a cycle fails as Corrupt.
// The records and directories read are charged to the budget.
PptEditState readEditChain(PptStream& documentStream, std::uint32_t newestEdit,
                           PptReadBudget& budget);

// The offsets of the last `newestCount` user edit records among the stream's top-level
// records, in stream order. The top-level records are walked by their lengths from the start
// of the stream, headers only, so a large object among them is stepped over unread; the walk
// ends at the first header that does not fit or record that runs past the end, so what a
// damaged length hides is not found.
std::vector<std::uint32_t> findTopLevelUserEdits(PptStream& documentStream,
                                                 std::size_t newestCount);

}  // namespace quorvane::host
