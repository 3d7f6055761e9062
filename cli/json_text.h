#pragma once
// Text made safe for JSON strings and for one-line diagnostic listings.

#include <string>
#include <string_view>

namespace quorvane::cli {

// A JSON string literal, quotes included. Bytes that are not valid UTF-8 become U+FFFD.
std::string jsonString(std::string_view text);

}  // namespace quorvane::cli
