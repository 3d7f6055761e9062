/*
 * Places table cells by ranking each cell's top edge and left edge among the distinct values, so
 * equal edges get equal ranks and the rank is the row or column. For tops {0, 0, 500} and lefts
 * {0, 300, 0}, the cells stand at (1,1), (1,2) and (2,1). When any cell has no corner, the cells
 * are set out in one row instead.
 */
#include "host/ppt/ppt_table_grid.h"

#include <algorithm>

namespace quorvane::host {
namespace {

// The rank (from 1) of each value among the distinct values.
std::vector<int> ranks(const std::vector<std::int32_t>& values) {
    std::vector<std::int32_t> distinct = values;
    std::sort(distinct.begin(), distinct.end());
    // Duplicates are removed so that equal edges share one rank.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<int> result;
    result.reserve(values.size());
    for (const std::int32_t value : values) {
        // Every value is in distinct, so lower_bound finds its own index.
        const auto at = std::lower_bound(distinct.begin(), distinct.end(), value);
        result.push_back(static_cast<int>(at - distinct.begin()) + 1);
    }
    return result;
}

}  // namespace

std::vector<PptCellPlace> pptTableCellPlaces(
    const std::vector<std::optional<PptCellCorner>>& cells) {
    std::vector<PptCellPlace> places(cells.size());
    const bool allPlaced =
        std::all_of(cells.begin(), cells.end(), [](const auto& cell) { return cell.has_value(); });
    if (!allPlaced) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The row keeps its default of 1.
            places[i].column = static_cast<int>(i) + 1;
        }
        return places;
    }
    std::vector<std::int32_t> tops;
    std::vector<std::int32_t> lefts;
    for (const auto& cell : cells) {
        tops.push_back(cell->top);
        lefts.push_back(cell->left);
    }
    const std::vector<int> rows = ranks(tops);
    const std::vector<int> columns = ranks(lefts);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        places[i] = PptCellPlace{rows[i], columns[i]};
    }
    return places;
}

}  // namespace quorvane::host
