// A1-style references and ranges, as a workbook's oleSize and cells write them.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/objects/cell_reference.h"

namespace quorvane::host {
namespace {

// An empty expected value means the text must be rejected.
struct RangeCase {
    const char* text;
    std::optional<CellRange> expected;
};

class CellRangeTest : public ::testing::TestWithParam<RangeCase> {};

// Two empty optionals count as equal, and one empty against one filled as unequal. Otherwise every
// row and column is compared.
bool same(const std::optional<CellRange>& a, const std::optional<CellRange>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->first.row == b->first.row && a->first.column == b->first.column &&
           a->last.row == b->last.row && a->last.column == b->last.column;
}

TEST_P(CellRangeTest, Parses) {
    EXPECT_TRUE(same(parseCellRange(GetParam().text), GetParam().expected)) << GetParam().text;
}

// A reversed range comes back ordered, so "d10:a1" gives (1,1) to (10,4). A single cell gives a
// range of itself, and "$" and lowercase are accepted. XFD1048576 (column 16384) is the largest
// accepted cell, and one past it in either coordinate is refused. Row 0, a leading digit, a
// dangling colon, empty text and an overlong row are refused too.
INSTANTIATE_TEST_SUITE_P(
    References, CellRangeTest,
    ::testing::Values(RangeCase{"A1:D10", CellRange{{1, 1}, {10, 4}}},
                      RangeCase{"$B$2:$C$3", CellRange{{2, 2}, {3, 3}}},
                      RangeCase{"d10:a1", CellRange{{1, 1}, {10, 4}}},
                      RangeCase{"AA7", CellRange{{7, 27}, {7, 27}}},
                      RangeCase{"XFD1048576", CellRange{{1048576, 16384}, {1048576, 16384}}},
                      RangeCase{"XFE1", std::nullopt}, RangeCase{"A1048577", std::nullopt},
                      RangeCase{"A0", std::nullopt}, RangeCase{"1A", std::nullopt},
                      RangeCase{"A1:", std::nullopt}, RangeCase{"", std::nullopt},
                      RangeCase{"A99999999999", std::nullopt}));

}  // namespace
}  // namespace quorvane::host
