/*
 * Matches a name against a wildcard pattern with '*', '?' and case-insensitive ASCII letters. It
 * advances greedily and, on a mismatch, retries from just after the most recent '*', letting that
 * star absorb one more character.
 */
#include "tests/reference/wildcard_match_reference.h"

namespace quorvane::inputs::reference {
namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool matchesWildcardGreedy(const std::string& name, const std::string& pattern) {
    if (pattern == "*.*" || pattern == "*") {
        return true;
    }
    // Greedy match with one backtrack point per "*": linear in practice, never exponential.
    std::size_t n = 0;
    std::size_t p = 0;
    // starP is the position of the latest '*' in the pattern, or npos when there is none. starN is
    // the name position that star currently reaches up to.
    std::size_t starP = std::string::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        // The literal or '?' test comes first, so a '*' in the name is matched against a '*' in
        // the pattern as a letter.
        if (p < pattern.size() &&
            (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // For name "ab" and pattern "*b": 'a' fails against 'b', so the star absorbs 'a' (n=1,
            // p=1), then 'b' matches and the match succeeds.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace quorvane::inputs::reference
