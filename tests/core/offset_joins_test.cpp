// The two rules offset chains are joined by: the join at the crossing of the
// carriers, for each pair of element types, and the turned line. The contour
// offsets, the island pocketing, the construction buffer and the tool
// centre's path all join by it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/tolerances.h"
#include "core/offset_joins.h"

namespace offset_joins_test {

constexpr double pi = std::numbers::pi;

ElementGeometry L(double x1, double y1, double x2, double y2) { return {kLineType, x1, y1, x2, y2, 0}; }
ElementGeometry A(double cx, double cy, double r, double a1, double a2) { return {kArcType, cx, cy, r, a1, a2}; }

::testing::AssertionResult Same(const ElementGeometry& got, const ElementGeometry& want) {
  const double g[6] = {got.Type, got.V1, got.V2, got.V3, got.V4, got.V5};
  const double w[6] = {want.Type, want.V1, want.V2, want.V3, want.V4, want.V5};
  for (int k = 0; k < 6; ++k)
    if (std::fabs(g[k] - w[k]) > 1e-9)
      return ::testing::AssertionFailure() << "got " << g[0] << " (" << g[1] << ", " << g[2] << ", " << g[3] << ", "
                                           << g[4] << ", " << g[5] << ")";
  return ::testing::AssertionSuccess();
}

TEST(OffsetJoins, NeighboursMeetAtTheCrossingOfTheirCarriers) {
  // The circles about (0, 0) of radius 4 and about (-4, 8) of radius 6 cross
  // on x = 2y - 7.5; this one lies nearer to (0.8, 4.4).
  const double crossY = (30 + std::sqrt(95.0)) / 10, crossX = 2 * crossY - 7.5;
  struct Case {
    const char* name;
    ElementGeometry a, b;
    double meet;
    CarrierJoin join;
    ElementGeometry wantA, wantB;
  };
  const Case cases[] = {
      {"two lines at the crossing of the lines", L(0, 0, 10, 0), L(12, 2, 12, 10), tolerance::kJoinGap,
       CarrierJoin::Joined, L(0, 0, 12, 0), L(12, 0, 12, 10)},
      {"ends nearer than the meeting distance are left as they are", L(0, 0, 10, 0), L(10.0005, 0, 10.0005, 5),
       tolerance::kJoinGap, CarrierJoin::Met, L(0, 0, 10, 0), L(10.0005, 0, 10.0005, 5)},
      {"the same ends with exact meeting are joined", L(0, 0, 10, 0), L(10.0005, 0, 10.0005, 5),
       tolerance::kCoincident, CarrierJoin::Joined, L(0, 0, 10.0005, 0), L(10.0005, 0, 10.0005, 5)},
      {"lines of one direction keep their gap", L(0, 0, 5, 0), L(6, 1, 10, 1), tolerance::kCoincident,
       CarrierJoin::OneDirection, L(0, 0, 5, 0), L(6, 1, 10, 1)},
      // Their angles lie just below 2π and just above 0: compared as plain
      // numbers they would be joined a billion times their distance away.
      {"lines of one direction either side of the X axis keep their gap", L(0, 0, 10, -1e-9),
       L(11, 1, 21, 1 + 1e-9), tolerance::kJoinGap, CarrierJoin::OneDirection, L(0, 0, 10, -1e-9),
       L(11, 1, 21, 1 + 1e-9)},
      {"opposite lines do not cross", L(0, 0, 10, 0), L(9, 1, 0, 1), tolerance::kCoincident, CarrierJoin::NoCrossing,
       L(0, 0, 10, 0), L(9, 1, 0, 1)},
      {"a line and an arc at the crossing nearer to the line's end", L(0, 0, 5, 0), A(10, 0, -3, 3 * pi / 4, pi / 4),
       tolerance::kCoincident, CarrierJoin::Joined, L(0, 0, 7, 0), A(10, 0, -3, pi, pi / 4)},
      {"a line ending midway between the crossings takes the first along it", L(0, 0, 10, 0),
       A(10, 0, -3, 3 * pi / 4, pi / 4), tolerance::kCoincident, CarrierJoin::Joined, L(0, 0, 7, 0),
       A(10, 0, -3, pi, pi / 4)},
      {"an arc and a line at the crossing nearer to the line's start", A(0, 0, 5, 0, pi / 2), L(-3, 6, -3, 10),
       tolerance::kCoincident, CarrierJoin::Joined, A(0, 0, 5, 0, std::atan2(4.0, -3.0)), L(-3, 4, -3, 10)},
      {"two arcs at the crossing nearer to the second's start", A(0, 0, 4, 0, pi / 2),
       A(-4, 8, -6, std::atan2(-3.0, 4.0) + 2 * pi, pi), tolerance::kCoincident, CarrierJoin::Joined,
       A(0, 0, 4, 0, std::atan2(crossY, crossX)), A(-4, 8, -6, std::atan2(crossY - 8, crossX + 4) + 2 * pi, pi)},
      {"a line and a circle apart do not cross", L(0, 0, 10, 0), A(5, 20, 2, 0, pi / 2), tolerance::kCoincident,
       CarrierJoin::NoCrossing, L(0, 0, 10, 0), A(5, 20, 2, 0, pi / 2)},
      {"circles apart do not cross", A(0, 0, 1, 0, pi / 2), A(10, 0, 1, pi / 2, pi), tolerance::kCoincident,
       CarrierJoin::NoCrossing, A(0, 0, 1, 0, pi / 2), A(10, 0, 1, pi / 2, pi)},
      // Both crossings of two circles that touch are the touching point.
      {"circles touching once meet where they touch", A(0, 0, 4, -pi / 2, pi / 2), A(6, 0, 2, pi / 2, pi),
       tolerance::kCoincident, CarrierJoin::Joined, A(0, 0, 4, -pi / 2, 0), A(6, 0, 2, pi, pi)},
      {"an element of another type is left alone", {0, 1, 2, 3, 4, 5}, L(12, 2, 12, 10), tolerance::kCoincident,
       CarrierJoin::Met, {0, 1, 2, 3, 4, 5}, L(12, 2, 12, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementGeometry a = c.a, b = c.b;
    EXPECT_EQ(JoinAtCrossing(a, b, c.meet), c.join);
    EXPECT_TRUE(Same(a, c.wantA));
    EXPECT_TRUE(Same(b, c.wantB));
  }
}

// The line that switches a tool's compensation on: its start stays on the
// contour, its end moved square to its programmed direction, along which
// it runs on to its neighbour.
TEST(OffsetJoins, ALineRunningOnInItsProgrammedDirectionMeetsItsNeighbour) {
  struct Case {
    const char* name;
    ElementGeometry a;
    double angle;
    ElementGeometry b;
    CarrierJoin join;
    ElementGeometry wantA, wantB;
  };
  const Case cases[] = {
      {"a line at the crossing along the direction given, not along its own slant", L(10, -8, 8, 0), pi / 2,
       L(10, -2, 0, -2), CarrierJoin::Joined, L(10, -8, 8, -2), L(8, -2, 0, -2)},
      {"an arc at the crossing nearer to the line's end", L(5, -10, 3, 0), pi / 2, A(0, 5, 5, 3 * pi / 2, 2 * pi),
       CarrierJoin::Joined, L(5, -10, 3, 1), A(0, 5, 5, std::atan2(-4.0, 3.0) + 2 * pi, 2 * pi)},
      // The direction given lies just below 2π, the neighbour's just above
      // 0: compared as plain numbers they would be joined a billion times
      // their distance away.
      {"a neighbour of its direction either side of +X keeps its gap", L(0, 0, 10, 0), 2 * pi - 1e-10,
       L(11, 1, 21, 1 + 1e-9), CarrierJoin::OneDirection, L(0, 0, 10, 0), L(11, 1, 21, 1 + 1e-9)},
      {"ends nearer than the meeting distance are left as they are", L(10, -8, 8, 0), pi / 2, L(8.0005, 0, 0, 0),
       CarrierJoin::Met, L(10, -8, 8, 0), L(8.0005, 0, 0, 0)},
      {"an arc is no line to run on", A(0, 0, 4, 0, pi / 2), pi, L(-3, 6, -3, 10), CarrierJoin::Met,
       A(0, 0, 4, 0, pi / 2), L(-3, 6, -3, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementGeometry a = c.a, b = c.b;
    EXPECT_EQ(JoinAlongAtCrossing(a, c.angle, b, tolerance::kJoinGap), c.join);
    EXPECT_TRUE(Same(a, c.wantA));
    EXPECT_TRUE(Same(b, c.wantB));
  }
}

TEST(OffsetJoins, ALineRunningAgainstItsProgrammedDirectionIsTurnedRound) {
  struct Case {
    const char* name;
    kernel::Point start, end, programmed;
    bool turned;
  };
  const Case cases[] = {
      {"still along its direction", {0, 0}, {3, 0}, {5, 0}, false},
      {"shortened past its start", {0, 0}, {-1, 0}, {5, 0}, true},
      {"turned a little more than square", {0, 0}, {-0.01, 1}, {5, 0}, true},
      {"turned exactly square has no direction against it", {0, 0}, {0, 1}, {5, 0}, false},
      {"joined down to a point has no direction left", {2, 2}, {2 - 5e-8, 2}, {5, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TurnedRound(c.start, c.end, c.programmed), c.turned) << c.name;
}

}  // namespace offset_joins_test
