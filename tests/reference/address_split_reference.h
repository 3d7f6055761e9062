#pragma once
// The address scanner's first two steps as it used to take them, on a copy of the text: the
// punctuation turned into spaces, then the cleaned copy cut into words. Kept as the oracle that
// the tests, the fuzz target and the benchmarks hold the in-place cut (CandidatesIn) to.

#include <string>
#include <string_view>
#include <vector>

namespace quorvane::extract::reference {

// Every character of the replacement table turned into one space (text in UTF-8; the no-break
// space U+00A0 is one character).
std::string ReplacePunctuation(std::string_view text);

// The words of a cleaned text that hold at least one "@" and one ".", in text order. Words are
// cut at tab, carriage return and space; a line feed stays inside its word.
std::vector<std::string> SplitCandidates(std::string_view cleaned);

}  // namespace quorvane::extract::reference
