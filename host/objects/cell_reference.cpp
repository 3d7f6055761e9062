/*
 * Parses A1-style references letter by letter and digit by digit, then checks that the whole text
 * was used and that the cell lies on the largest sheet; ranges parse each side and order their
 * corners.
 */
#include "host/objects/cell_reference.h"

#include <algorithm>

namespace quorvane::host {
namespace {

constexpr std::uint32_t kMaxColumn = 16384;
constexpr std::uint32_t kMaxRow = 1048576;

}  // namespace

std::optional<CellPosition> parseCellReference(std::string_view text) {
    std::size_t at = 0;
    auto skipDollar = [&] {
        if (at < text.size() && text[at] == '$') {
            ++at;
        }
    };
    skipDollar();
    std::uint32_t column = 0;
    std::size_t letters = 0;
    // Letters count in bijective base 26, in either case: "AB" gives 1·26+2 = 28; a fifth letter
    // stops this loop, then stops the digit loop at once, so the reference fails below.
    for (; at < text.size() && letters < 4; ++at, ++letters) {
        const char c = text[at];
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        if (!upper && !lower) {
            break;
        }
        column = column * 26 + static_cast<std::uint32_t>((upper ? c - 'A' : c - 'a') + 1);
    }
    skipDollar();
    std::uint32_t row = 0;
    std::size_t digits = 0;
    // Eight digits at most keep the row within 99999999, so it cannot overflow 32 bits before the
    // range check.
    for (; at < text.size() && digits < 8; ++at, ++digits) {
        const char c = text[at];
        if (c < '0' || c > '9') {
            break;
        }
        row = row * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (letters == 0 || digits == 0 || at != text.size() || column > kMaxColumn || row == 0 ||
        row > kMaxRow) {
        return std::nullopt;
    }
    return CellPosition{row, column};
}

std::optional<CellRange> parseCellRange(std::string_view text) {
    // With no colon, substr(0, npos) is the whole text and the range is that one cell.
    const std::size_t colon = text.find(':');
    const auto first = parseCellReference(text.substr(0, colon));
    const auto last =
        colon == std::string_view::npos ? first : parseCellReference(text.substr(colon + 1));
    if (!first || !last) {
        return std::nullopt;
    }
    return CellRange{{std::min(first->row, last->row), std::min(first->column, last->column)},
                     {std::max(first->row, last->row), std::max(first->column, last->column)}};
}

}  // namespace quorvane::host
