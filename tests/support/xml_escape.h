#pragma once
// Text made safe for XML character data and attribute values, for the test writers.

#include <string>
#include <string_view>

namespace quorvane::testing {

std::string escapeXml(std::string_view text);

}  // namespace quorvane::testing
