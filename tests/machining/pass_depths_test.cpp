#include "machining/pass_depths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/novalue.h"

namespace pass_depths_test {

TEST(PassDepths, ContourPassesEndAtTheBottom) {
  struct Case {
    const char* name;
    double surface, depth, step;
    double count;
    std::vector<double> depths;  // exact
  };
  const Case cases[] = {
      {"steps from a surface at 0", 0, 6, 2, 3, {-2, -4, -6}},
      {"steps from a raised surface", 10, 6, 2, 3, {8, 6, 4}},
      {"the last step shorter", 0, 6, 4, 2, {-4, -6}},
      {"decimal steps end at the bottom, not a hair above it", 0, 0.3, 0.1, 3, {-0.1, -0.2, -0.3}},
      {"a step longer than the depth is one pass", 5, 2, 3, 1, {3}},
      {"no step is one pass", 5, 2, 0, 1, {3}},
      {"a missing step is one pass", 5, 2, NoValue, 1, {3}},
      {"a depth of 0 still cuts", 5, 0, 1, 1, {4.9999}},
      {"a missing depth too", 0, NoValue, 1, 1, {-0.0001}},
      {"signs do not count", 0, -6, -3, 2, {-3, -6}},
      {"a quotient rounded up to a whole number", 0, 3e9, 1e9, 3, {-1e9, -2e9, -3e9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const passes::ContourPassesT made = passes::ContourPassDepths(c.surface, c.depth, c.step);
    EXPECT_EQ(made.Count, c.count);
    EXPECT_EQ(made.Depths, c.depths);
  }
}

// As many passes as the program holds elements, and not one more.
TEST(PassDepths, RowsOfMorePassesThanAProgramHoldsAreOnlyCounted) {
  struct Case {
    const char* name;
    double depth, step;
    double count;
  };
  const Case cases[] = {
      {"the most passes", 100000, 1, 100000},
      {"one more", 100000.5, 1, 100001},
      {"a height typed as a depth", 140000, 0.5, 280000},
      {"a step of almost nothing", 1e14, 1e-290, 1e304},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const passes::ContourPassesT made = passes::ContourPassDepths(0, c.depth, c.step);
    EXPECT_DOUBLE_EQ(made.Count, c.count);
    const bool held = made.Count <= passes::kMostPasses;
    EXPECT_EQ(made.Depths.size(), held ? static_cast<std::size_t>(c.count) : 0u);
    if (held) {
      ASSERT_FALSE(made.Depths.empty());
      EXPECT_EQ(made.Depths.back(), -c.depth);
    }
  }
}

// The depths of a depth-pass contour run from the safety plane, the safety
// distance held to 1..10, down to the bottom.
TEST(PassDepths, DepthContourPassCounts) {
  struct Case {
    const char* name;
    double safety, depth, step;
    double count;
  };
  const Case cases[] = {
      {"steps from the safety plane", 2, 6, 2, 4},
      {"the last step shorter", 2, 6, 3, 3},
      {"no step", 2, 6, 0, 1},
      {"a step longer than the way", 2, 6, 9, 1},
      {"a small safety distance is 1", 0.5, 6, 7, 1},
      {"a large one is 10", 20, 0, 1, 10},
      {"a height typed as a depth", 2, 140000, 0.5, 280004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(passes::DepthContourPassCount(c.safety, c.depth, c.step), c.count);
  }
}

}  // namespace pass_depths_test
