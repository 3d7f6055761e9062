#pragma once
// Whether one candidate word is an e-mail address: one fixed regular expression, anchored to the
// whole word, case-sensitive, without multi-line mode.

#include <string_view>

namespace quorvane::extract {

inline constexpr std::string_view kEmailPattern =
    R"(^([a-zA-Z0-9_\-])([a-zA-Z0-9_\-\.]*)@(\[((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])\.){3}|((([a-zA-Z0-9\-]+)\.)+))([a-zA-Z]{2,}|(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])\])$)";

// Thread-safe. Throws std::runtime_error when the expression engine cannot finish on a word.
bool IsValidEmail(std::string_view candidate);

}  // namespace quorvane::extract
