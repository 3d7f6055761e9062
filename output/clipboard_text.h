#pragma once
// The text a list's rows become on the clipboard. A row's cells would be padded to their
// column's width and separated by TABs; the window's lists have one column, so each row is its
// text, trailing spaces dropped, followed by CR LF.

#include <string>
#include <vector>

namespace quorvane::output {

std::string clipboardTextOfList(const std::vector<std::string>& rows);

}  // namespace quorvane::output
