#pragma once
// The address check's recorded answers: words and whether a script engine's RegExp accepted
// them with the address pattern (tests/data/email_cases.tsv, written by email-cases.mjs).

#include <string>
#include <vector>

namespace quorvane::testing {

struct RecordedEmailCase {
    std::string word;
    bool valid = false;
};

// Empty when the file is missing.
std::vector<RecordedEmailCase> recordedEmailCases();

}  // namespace quorvane::testing
