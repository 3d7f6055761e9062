/*
 * Joins rows into clipboard text; the reserve counts each row plus two bytes, an upper bound.
 */
#include "output/clipboard_text.h"

namespace quorvane::output {

std::string clipboardTextOfList(const std::vector<std::string>& rows) {
    std::size_t size = 0;
    for (const auto& row : rows) {
        size += row.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const auto& row : rows) {
        const std::size_t lineStart = text.size();
        text += row;
        // lineStart stops the trim at this row, so a row of only spaces becomes a bare CR LF.
        while (text.size() > lineStart && text.back() == ' ') {
            text.pop_back();
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace quorvane::output
