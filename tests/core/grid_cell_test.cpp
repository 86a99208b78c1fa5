// The cell numbers of the hashed grids: each row names the mistake it would
// catch.
#include "core/grid_cell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace grid_cell_test {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr auto kFarthest = static_cast<std::int64_t>(kernel::kFarthestCell);

TEST(GridCell, EveryCoordinateHasACellWhoseNeighboursAreNumbers) {
  struct Case {
    const char* name;
    double v, size;
    std::int64_t cell;
  } cases[] = {
      {"a point on a cell's lower edge lies in that cell", 1.0, 0.5, 2},
      {"a point inside a cell lies in it", 1.2, 0.5, 2},
      {"a negative coordinate rounds down, not towards zero", -0.25, 0.5, -1},
      {"0 lies in cell 0, the first above the axis", 0.0, 0.01, 0},
      {"a coordinate far out but within the farthest cell keeps its own", 3e16, 0.01, 3'000'000'000'000'000'000},
      {"a coordinate beyond the farthest cell shares the outermost one", 1e300, 0.01, kFarthest},
      {"... on the negative side too", -1e300, 0.01, -kFarthest},
      {"an infinite coordinate lies in the outermost cell", kInfinity, 0.01, kFarthest},
      {"... on its side", -kInfinity, 0.01, -kFarthest},
      {"a coordinate that is no number lies in the lowest cell", kNaN, 0.01, -kFarthest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t cell = kernel::GridCell(c.v, c.size);
    EXPECT_EQ(cell, c.cell);
    // A search looks at the neighbours of a cell: their numbers exist.
    EXPECT_LT(cell, std::numeric_limits<std::int64_t>::max());
    EXPECT_GT(cell, std::numeric_limits<std::int64_t>::min());
  }
}

}  // namespace grid_cell_test
