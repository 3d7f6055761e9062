#pragma once
// The JSON string writer the batch command had before it wrote JSON with nlohmann-json
// (output/json_record.h), kept as the oracle of a differential test and a fuzz target.

#include <string>
#include <string_view>

namespace quorvane::testing {

// A JSON string literal, quotes included. Bytes that are not valid UTF-8 become U+FFFD.
std::string handWrittenJsonString(std::string_view text);

// Empty when output::jsonString(text) and the oracle agree, otherwise what differs. They agree
// when both are valid JSON that decodes to the same text, counting a run of U+FFFD as one: the
// oracle replaces every invalid byte, nlohmann-json every invalid sequence. Valid UTF-8 must
// decode to itself. (The bytes differ only for U+0008, U+000C and U+007F: "\b", "\f" and a
// plain DEL where the oracle wrote "\u0008", "\u000c" and "\u007f".)
std::string differenceFromOracle(std::string_view text);

}  // namespace quorvane::testing
