#pragma once
// The JSON the batch command writes: one object per address on a line of its own, the keys in a
// fixed order (address, file, slide, shape, kind, then row and column for a table cell or
// group_path for a shape inside a group), and the string literals of the text listings.
// Written with nlohmann-json. Text that is not valid UTF-8 (file names can be any bytes) gets
// U+FFFD in place of each invalid sequence, so the output is always valid JSON.

#include <string>
#include <string_view>

#include "host/model/included_text.h"

namespace quorvane::output {

// A JSON string literal, quotes included.
std::string jsonString(std::string_view text);

// What kind of text an address was found in, as the JSON and the text listing name it: "text
// frame" for a top-level shape's text frame (included is null), else "table cell", "group",
// "diagram", "notes" or "link".
std::string_view foundInName(const host::IncludedText* included);

// {"address":...,"file":...,"slide":N,"shape":N,"kind":...} without a line end; a table cell
// adds "row" and "column", a shape inside a group "group_path" (member numbers from the
// top-level group down). Notes and links stand after the slide's shapes: their shape is 0.
std::string jsonAddressRecord(std::string_view address, std::string_view file, int slide, int shape,
                              const host::IncludedText* included = nullptr);

}  // namespace quorvane::output
