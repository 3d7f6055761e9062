/*
 * Cuts slide text into candidate words without copying it and adds each valid, not yet seen
 * address to the run. CandidatesIn walks the bytes once. It ends a word at a separator, a replaced
 * ASCII byte or the two-byte UTF-8 no-break space, and keeps only words that contained both "@"
 * and ".". ScanTextForEmails validates each candidate, removes duplicates by addressKey against
 * the current seen set, and appends new addresses to the results.
 */
#include "extract/address_scanner.h"

#include <array>

#include "extract/email_validation.h"

namespace quorvane::extract {
namespace {

// The ASCII characters that become spaces: bell, vertical tab and the punctuation below.
constexpr std::array<bool, 128> makeReplacedTable() {
    std::array<bool, 128> table{};
    table[0x07] = true;
    table[0x0B] = true;
    for (char c : std::string_view(",!\"#$%&'()*/:;<=>?[\\]^`{|}~")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}
constexpr std::array<bool, 128> kReplaced = makeReplacedTable();

constexpr unsigned char kNbspLead = 0xC2;
constexpr unsigned char kNbspTrail = 0xA0;

bool isSeparator(char c) {
    return c == '\t' || c == '\r' || c == ' ';
}

}  // namespace

std::vector<std::string_view> CandidatesIn(std::string_view text) {
    std::vector<std::string_view> candidates;
    std::size_t start = 0;
    bool hasAt = false;
    bool hasDot = false;
    auto endWord = [&](std::size_t end) {
        if (hasAt && hasDot) {
            candidates.push_back(text.substr(start, end - start));
        }
        hasAt = false;
        hasDot = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up never index the 128-entry table. Apart from the no-break space they
        // stay inside words.
        if (byte < 0x80 && (kReplaced[byte] || isSeparator(text[i]))) {
            endWord(i);
            start = i + 1;
        } else if (byte == kNbspLead && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) == kNbspTrail) {
            endWord(i);
            start = i + 2;
            ++i;
        } else {
            hasAt = hasAt || text[i] == '@';
            hasDot = hasDot || text[i] == '.';
        }
    }
    endWord(text.size());
    return candidates;
}

std::vector<std::string> ScanTextForEmails(std::string_view text, ScanContext& context) {
    std::vector<std::string> added;
    // A text without "@" has no candidates; skip the split.
    if (text.find('@') == std::string_view::npos) {
        return added;
    }
    for (const std::string_view candidate : CandidatesIn(text)) {
        // Events are pumped before each candidate is validated, so a text with many candidates
        // does not stall the interface.
        if (context.pumpEvents) {
            context.pumpEvents();
        }
        if (!IsValidEmail(candidate)) {
            continue;
        }
        // Duplicates are matched by key, but the address is stored as found, so the first spelling
        // seen is the one listed.
        std::string key = addressKey(candidate);
        // The current set is fetched for each candidate. current() throws when the slot is empty,
        // and any addresses added before that remain.
        SeenAddresses& seen = context.seen.current();
        if (seen.exists(key)) {
            continue;
        }
        seen.add(std::move(key));
        added.emplace_back(candidate);
        context.results.append(added.back());
    }
    return added;
}

}  // namespace quorvane::extract
