#pragma once
// The backtracking matcher (PCRE2) that answered the address check before the linear-time one:
// the same pattern and settings, kept only as the oracle that the differential test and fuzz
// target compare the program's check with. The program itself never calls it: on words of
// millions of characters it takes seconds and gigabytes, and then gives up.

#include <string_view>

namespace quorvane::extract::reference {

// Whether the address pattern matches the whole candidate. Thread-safe. Throws
// std::runtime_error when the backtracking engine cannot finish on a word.
bool IsValidEmailBacktracking(std::string_view candidate);

}  // namespace quorvane::extract::reference
