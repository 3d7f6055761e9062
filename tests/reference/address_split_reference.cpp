/*
 * Gives the reference for the scanner's first two steps. ReplacePunctuation turns every table
 * character, and each UTF-8 no-break space, into one space. SplitCandidates then cuts the cleaned
 * text at tab, carriage return and space, and keeps the words holding both '@' and '.'.
 */
#include "tests/reference/address_split_reference.h"

namespace quorvane::extract::reference {
namespace {

// Written out apart from the scanner's own table, so that a slip in one shows against the other.
constexpr std::string_view kReplacedCharacters = "\a\v,!\"#$%&'()*/:;<=>?[\\]^`{|}~";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool isSeparator(char c) {
    return c == '\t' || c == '\r' || c == ' ';
}

}  // namespace

std::string ReplacePunctuation(std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The no-break space is two bytes in UTF-8. It becomes one space, and the extra increment
        // skips its second byte.
        if (text.substr(i).starts_with(kNoBreakSpace)) {
            cleaned += ' ';
            ++i;
        } else if (kReplacedCharacters.find(text[i]) != std::string_view::npos) {
            cleaned += ' ';
        } else {
            cleaned += text[i];
        }
    }
    return cleaned;
}

std::vector<std::string> SplitCandidates(std::string_view cleaned) {
    std::vector<std::string> candidates;
    std::size_t start = 0;
    // Using <= visits a final empty word after a trailing separator. Runs of separators give empty
    // words, which hold neither mark and are dropped.
    while (start <= cleaned.size()) {
        std::size_t end = start;
        bool hasAt = false;
        bool hasDot = false;
        while (end < cleaned.size() && !isSeparator(cleaned[end])) {
            hasAt = hasAt || cleaned[end] == '@';
            hasDot = hasDot || cleaned[end] == '.';
            ++end;
        }
        if (hasAt && hasDot) {
            candidates.emplace_back(cleaned.substr(start, end - start));
        }
        // Steps past the separator that ended the word.
        start = end + 1;
    }
    return candidates;
}

}  // namespace quorvane::extract::reference
