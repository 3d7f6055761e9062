#pragma once
// Whether one candidate word is an e-mail address: one fixed regular expression, anchored to the
// whole word, case-sensitive, without multi-line mode. Matched by an automaton (RE2) in time
// linear in the word and in memory that does not grow with it, so a slide's word of any length
// gets an answer.

#include <string_view>

namespace quorvane::extract {

inline constexpr std::string_view kEmailPattern =
    R"(^([a-zA-Z0-9_\-])([a-zA-Z0-9_\-\.]*)@(\[((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])\.){3}|((([a-zA-Z0-9\-]+)\.)+))([a-zA-Z]{2,}|(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])\])$)";

// Thread-safe. Answers every word, whatever its length.
bool IsValidEmail(std::string_view candidate);

}  // namespace quorvane::extract
