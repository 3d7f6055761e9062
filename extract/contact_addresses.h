#pragma once
// The addresses the program is configured with, kept in one place.

#include <string_view>

namespace quorvane::extract {

// The address the error report asks users to send a screenshot to.
inline constexpr std::string_view kSupportAddress = "support@quorvane.example";
// The maker's home page, opened on an occasional start. There is none yet: empty opens nothing.
inline constexpr std::string_view kHomePageAddress = "";

}  // namespace quorvane::extract
