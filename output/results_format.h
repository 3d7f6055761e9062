#pragma once
// The shapes in which a results list leaves the program.

#include <string>
#include <vector>

namespace quorvane::output {

// One line: every address followed by a comma (the last one too), then CR LF.
std::string commaDelimitedLine(const std::vector<std::string>& addresses);

// One address per line, each line ended by the given line end.
std::string linePerAddress(const std::vector<std::string>& addresses, const std::string& lineEnd);

}  // namespace quorvane::output
