#pragma once
// The JSON the batch command writes: one object per address on a line of its own, the keys in a
// fixed order (address, file, slide, shape), and the string literals of the text listings.
// Written with nlohmann-json. Text that is not valid UTF-8 (file names can be any bytes) gets
// U+FFFD in place of each invalid sequence, so the output is always valid JSON.

#include <string>
#include <string_view>

namespace quorvane::output {

// A JSON string literal, quotes included.
std::string jsonString(std::string_view text);

// {"address":...,"file":...,"slide":N,"shape":N} without a line end.
std::string jsonAddressRecord(std::string_view address, std::string_view file, int slide,
                              int shape);

}  // namespace quorvane::output
