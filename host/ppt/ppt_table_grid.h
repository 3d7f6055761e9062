#pragma once
// Where the cells of a binary PowerPoint table stand. The file keeps a table as a group
// marked as a table, with one shape per cell (and lines for its borders) but no grid: a
// cell's row and column follow from its position. Cells whose top edges are equal share a
// row; cells whose left edges are equal share a column; rows count from the top, columns from
// the left. A merged cell stands in the row and column of its top-left corner.

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvane::host {

struct PptCellCorner {
    std::int32_t left = 0;
    std::int32_t top = 0;
};

struct PptCellPlace {
    int row = 1;
    int column = 1;
};

// The places of cells given by their top-left corners, in the same order. When any cell has
// no position, none is trusted: the cells stand in one row in file order.
std::vector<PptCellPlace> pptTableCellPlaces(
    const std::vector<std::optional<PptCellCorner>>& cells);

}  // namespace quorvane::host
