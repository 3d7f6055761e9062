#pragma once
// A1-style cell references of a workbook ("B3", "$B$3") and ranges ("A1:D10").

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::host {

struct CellPosition {
    std::uint32_t row = 0;     // from 1
    std::uint32_t column = 0;  // from 1
};

struct CellRange {
    CellPosition first;
    CellPosition last;

    bool contains(CellPosition cell) const {
        return cell.row >= first.row && cell.row <= last.row && cell.column >= first.column &&
               cell.column <= last.column;
    }
};

// Nothing when the text is no reference, or one beyond the largest sheet (XFD1048576).
std::optional<CellPosition> parseCellReference(std::string_view text);
// "A1:D10", or a single cell as a range of one; corners in any order.
std::optional<CellRange> parseCellRange(std::string_view text);

}  // namespace quorvane::host
