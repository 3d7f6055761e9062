#pragma once
// The addresses the program is configured with, kept in one place.

#include <string_view>

namespace quorvane::extract {

// The address the error report asks users to send a screenshot to, set when the program is built
// (the CMake cache variable QUORVANE_SUPPORT_ADDRESS).
#ifndef QUORVANE_SUPPORT_ADDRESS
#error "QUORVANE_SUPPORT_ADDRESS is set by the build"
#endif
inline constexpr std::string_view kSupportAddress = QUORVANE_SUPPORT_ADDRESS;
// The maker's home page, opened on an occasional start. There is none yet: empty opens nothing.
inline constexpr std::string_view kHomePageAddress = "";

}  // namespace quorvane::extract
