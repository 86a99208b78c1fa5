#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "turn_test_support.h"

namespace turn_transform_test {

using namespace turntest;

constexpr double Unset = 777;

struct Values {
  double e1 = 0, e2 = 0, e3 = 0, l1 = 0, a1 = 0, l2 = 0, a2 = 0, typ = 0;
};

struct TransformCase {
  const char* name;
  std::vector<El> input;
  Values v;
  bool result;
  std::vector<El> want = {};
};

// The crossing of the circles about (0, 0) with radius 4 and about (-4, 8)
// with radius 6 that lies nearer to (0.8, 4.4): x = 2y - 7.5 on both.
const double kCrossY = (30 + std::sqrt(95.0)) / 10;
const double kCrossX = 2 * kCrossY - 7.5;
// The line y = 10.5 meets the circle about (3, 10) of radius 1.5 at 3 ± √2.
const double kGrooveHalf = std::sqrt(2.0);
const double kGrooveAngle = std::atan2(0.5, kGrooveHalf);

TEST(TurnTransform, BuildsTheContourTheToolFollows) {
  const std::vector<TransformCase> cases = {
      {"shift only", {L(0, 10, -10, 10), L(-10, 10, -10, 20)}, {.e1 = 1, .e2 = 2}, true,
       {L(1, 12, -9, 12), L(-9, 12, -9, 22)}},
      {"no value counts as no shift", {L(0, 10, -10, 10)}, {.e1 = NoValue, .e2 = NoValue, .e3 = NoValue, .typ = 1},
       true, {L(0, 10, -10, 10, 0, 1)}},
      {"g40 ignores the allowance", {L(0, 10, -10, 10), L(-10, 10, -10, 20)}, {.e3 = 5}, true,
       {L(0, 10, -10, 10), L(-10, 10, -10, 20)}},
      {"g41 offsets left of travel", {L(0, 10, -10, 10), L(-10, 10, -10, 20)}, {.e3 = 1, .typ = 1}, true,
       {L(0, 9, -11, 9, 0, 1), L(-11, 9, -11, 20, 0, 1)}},
      {"g42 offsets right of travel", {L(0, 10, -10, 10), L(-10, 10, -10, 20)}, {.e3 = 1, .typ = 2}, true,
       {L(0, 11, -9, 11, 0, 2), L(-9, 11, -9, 20, 0, 2)}},
      {"lines of one direction keep their gap", {L(0, 0, -5, 0), L(-6, 0, -10, 0)}, {.e3 = 1, .typ = 2}, true,
       {L(0, 1, -5, 1, 0, 2), L(-6, 1, -10, 1, 0, 2)}},
      {"zero-length line and zero sweep skipped", {L(0, 10, -5, 10), L(-5, 10, -5, 10), A(0, 0, 3, 1, 1),
                                                  L(-5, 10, -5, 20)},
       {.e3 = 1, .typ = 1}, true, {L(0, 9, -6, 9, 0, 1), L(-6, 9, -6, 20, 0, 1)}},
      // A half-circle groove: both joins, and the trimmed half turn stays.
      {"semicircular groove with an allowance", {L(10, 10, 5, 10), A(3, 10, -2, 0, pi), L(1, 10, -5, 10)},
       {.e3 = 0.5, .typ = 2}, true,
       {L(10, 10.5, 3 + kGrooveHalf, 10.5, 0, 2), A(3, 10, -1.5, kGrooveAngle, pi - kGrooveAngle, 0, 2),
        L(3 - kGrooveHalf, 10.5, -5, 10.5, 0, 2)}},
      {"arc after arc", {A(0, 0, 5, 0, pi / 2), A(-4, 8, -5, std::atan2(-3.0, 4.0) + 2 * pi, pi)},
       {.e3 = 1, .typ = 1}, true,
       {A(0, 0, 4, 0, std::atan2(kCrossY, kCrossX), 0, 1),
        A(-4, 8, -6, std::atan2(kCrossY - 8, kCrossX + 4), pi, 0, 1)}},
      // Trimming turns the arc's sweep past half a turn: it is dropped.
      {"arc moved across half a turn", {L(0, 0, 10, 0), A(15, 0, 5, pi, 2 * pi - 0.01)}, {.e3 = 1, .typ = 1}, true,
       {L(0, 1, 15 - std::sqrt(15.0), 1, 0, 1)}},
      {"approach and departure", {L(0, 10, -10, 10)}, {.l1 = 5, .a1 = 0, .l2 = 3, .a2 = pi / 2, .typ = 2}, true,
       {L(5, 10, 0, 10, 0, 2), L(0, 10, -10, 10, 0, 2), L(-10, 10, -10, 13, 0, 2)}},
      {"an approach at an angle", {L(0, 10, -10, 10)}, {.l1 = 2, .a1 = pi / 6}, true,
       {L(std::sqrt(3.0), 11, 0, 10), L(0, 10, -10, 10)}},
      {"negative lengths count by magnitude", {L(0, 10, -10, 10)}, {.l1 = -5, .a1 = 0, .l2 = -3, .a2 = pi / 2},
       true, {L(5, 10, 0, 10), L(0, 10, -10, 10), L(-10, 10, -10, 13)}},
      {"approach of length 0 or without angle", {L(0, 10, -10, 10)},
       {.l1 = 0, .a1 = 0, .l2 = 3, .a2 = NoValue}, true, {L(0, 10, -10, 10)}},
      {"approach of no length", {L(0, 10, -10, 10)}, {.l1 = NoValue, .a1 = 1, .l2 = 0, .a2 = 1}, true,
       {L(0, 10, -10, 10)}},
      {"empty input", {}, {}, false},
      {"everything skipped", {L(1, 1, 1, 1), A(0, 0, 2, 1, 1)}, {.e3 = 1, .typ = 1}, false},
      {"radius changing sign", {L(0, 0, 2, 0), A(2, 2, 2, 3 * pi / 2, 2 * pi)}, {.e3 = 3, .typ = 1}, false},
      {"line and circle without crossing", {L(0, 0, 10, 0), A(5, 20, 2, 0, pi / 2)}, {}, false},
      {"circles without crossing", {A(0, 0, 1, 0, pi / 2), A(10, 0, 1, pi / 2, pi)}, {}, false},
      {"opposite lines have no crossing", {L(0, 0, 10, 0), L(9, 1, 0, 1)}, {}, false},
      {"unknown compensation", {L(0, 0, 10, 0)}, {.typ = 3}, false},
  };
  for (const TransformCase& c : cases) {
    Fixture f;
    PutAll(f.turn.InputElements, c.input);
    Put(f.turn.ContourElements, L(0, 0, 1, 1));  // emptied first
    double sx = Unset, sy = Unset, ex = Unset, ey = Unset;
    const Values& v = c.v;
    EXPECT_EQ(f.turn.TransformTurnContour(sx, sy, v.e1, v.e2, v.e3, v.l1, v.a1, v.l2, v.a2, v.typ, ex, ey), c.result)
        << c.name << "\n" << Describe(f.turn.ContourElements);
    if (!c.result) {
      EXPECT_TRUE(sx == Unset && sy == Unset && ex == Unset && ey == Unset) << c.name;
      continue;
    }
    EXPECT_TRUE(SameElements(f.turn.ContourElements, c.want, 1e-9)) << c.name;
    if (f.turn.ContourElements.Count == static_cast<int>(c.want.size())) {
      const turn::Point s = turn::StartOf(*f.turn.ContourElements.Element(1));
      const turn::Point e = turn::EndOf(*f.turn.ContourElements.Element(f.turn.ContourElements.Count));
      EXPECT_TRUE(sx == s.x && sy == s.y && ex == e.x && ey == e.y) << c.name;
    }
    EXPECT_EQ(f.turn.InputElements.Count, static_cast<int>(c.input.size())) << c.name;
  }
}

TEST(TurnTransform, AFullContourListStops) {
  Fixture f;
  for (int i = 0; i < TFormaTurn::MaxElements; ++i) Put(f.turn.InputElements, L(-i, 10, -i - 1, 10));
  double sx = Unset, sy = Unset, ex = Unset, ey = Unset;
  EXPECT_TRUE(f.turn.TransformTurnContour(sx, sy, 0, 0, 0, 0, 0, 0, 0, 0, ex, ey));
  EXPECT_EQ(ey, 10);
  sx = sy = ex = ey = Unset;
  // The approach line no longer fits.
  EXPECT_FALSE(f.turn.TransformTurnContour(sx, sy, 0, 0, 0, 5, 0, 0, 0, 0, ex, ey));
  EXPECT_TRUE(sx == Unset && ey == Unset);
  EXPECT_EQ(f.turn.ContourElements.Count, TFormaTurn::MaxElements);
}

// Points along every element of a list, about 0.01 apart.
std::vector<turn::Point> Samples(const TFormaTurn::ElementList& list) {
  std::vector<turn::Point> points;
  for (int i = 1; i <= list.Count; ++i) {
    const TFormaTurn::ElementT* e = list.Element(i);
    if (!e) continue;
    const auto& g = e->Geometry;
    const bool arc = e->ElementType == 2;
    const turn::Point a = turn::StartOf(*e), b = turn::EndOf(*e);
    const double sweep = arc ? turn::Sweep(*e) : 0;
    const double length = arc ? std::fabs(sweep * g[2]) : std::hypot(b.x - a.x, b.y - a.y);
    const int n = 1 + static_cast<int>(length / 0.01);
    for (int k = 0; k <= n; ++k) {
      const double t = static_cast<double>(k) / n;
      points.push_back(arc ? turn::Point{g[0] + std::fabs(g[2]) * std::cos(g[3] + t * sweep),
                                         g[1] + std::fabs(g[2]) * std::sin(g[3] + t * sweep)}
                           : turn::Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
  }
  return points;
}

// A profile, and the contour wanted of it (none: only the distance is
// checked).
struct AllowanceCase {
  const char* name;
  std::vector<El> input;
  std::vector<El> want;
};

// The contour of the input with g42 and the allowance is the one wanted,
// comes nowhere nearer the profile than the allowance, and its ends are
// the ones returned.
void ExpectAllowanceKept(const AllowanceCase& c, double allowance) {
  SCOPED_TRACE(c.name);
  Fixture f;
  PutAll(f.turn.InputElements, c.input);
  double sx = Unset, sy = Unset, ex = Unset, ey = Unset;
  ASSERT_TRUE(f.turn.TransformTurnContour(sx, sy, 0, 0, allowance, 0, 0, 0, 0, 2, ex, ey))
      << Describe(f.turn.ContourElements);
  if (!c.want.empty()) {
    EXPECT_TRUE(SameElements(f.turn.ContourElements, c.want, 1e-9));
  }
  const std::vector<turn::Point> profile = Samples(f.turn.InputElements);
  double nearest = 1e9;
  for (const turn::Point& p : Samples(f.turn.ContourElements))
    for (const turn::Point& q : profile) nearest = std::fmin(nearest, std::hypot(p.x - q.x, p.y - q.y));
  EXPECT_GE(nearest, allowance - 0.001) << Describe(f.turn.ContourElements);
  ASSERT_GT(f.turn.ContourElements.Count, 0);
  const turn::Point s = turn::StartOf(*f.turn.ContourElements.Element(1));
  const turn::Point e = turn::EndOf(*f.turn.ContourElements.Element(f.turn.ContourElements.Count));
  EXPECT_TRUE(sx == s.x && sy == s.y && ex == e.x && ey == e.y);
}

// A line of the profile that the joins of the allowance turn round is
// removed and its neighbours joined again, so that no point of the contour
// comes nearer the profile than the allowance. Shoulders of several lengths
// with g42 and an allowance of 0.9: below 0.9 the shoulder turns round.
TEST(TurnTransform, ALineTheJoinsTurnRoundIsRemoved) {
  auto shoulder = [](double h) {
    return std::vector<El>{L(0, 5.3, -5, 5.3), L(-5, 5.3, -5, 5.3 + h), L(-5, 5.3 + h, -5, 6.5)};
  };
  const double arcJoinX = -6 + std::sqrt(1.9 * 1.9 - 0.4 * 0.4);
  const std::vector<AllowanceCase> cases = {
      {"a shoulder of 0.5 on a face", shoulder(0.5), {L(0, 6.2, -4.1, 6.2, 0, 2), L(-4.1, 6.2, -4.1, 6.5, 0, 2)}},
      {"a shoulder of 0.2", shoulder(0.2), {L(0, 6.2, -4.1, 6.2, 0, 2), L(-4.1, 6.2, -4.1, 6.5, 0, 2)}},
      {"a shoulder of 0.85", shoulder(0.85), {L(0, 6.2, -4.1, 6.2, 0, 2), L(-4.1, 6.2, -4.1, 6.5, 0, 2)}},
      {"a shoulder of 0.95 stays", shoulder(0.95),
       {L(0, 6.2, -4.1, 6.2, 0, 2), L(-4.1, 6.2, -4.1, 6.25, 0, 2), L(-4.1, 6.25, -4.1, 6.5, 0, 2)}},
      {"a shoulder of 1.1 stays", shoulder(1.1), {}},
      {"the last line", {L(0, 5.3, -5, 5.3), L(-5, 5.3, -5, 5.8)}, {L(0, 6.2, -4.1, 6.2, 0, 2)}},
      {"the first line", {L(0, 5.3, -0.5, 5.3), L(-0.5, 5.3, -0.5, 10)}, {L(0.4, 6.2, 0.4, 10, 0, 2)}},
      {"a fillet after the shoulder",
       {L(0, 5.3, -5, 5.3), L(-5, 5.3, -5, 5.8), A(-6, 5.8, 1, 0, pi / 2)},
       {L(0, 6.2, arcJoinX, 6.2, 0, 2), A(-6, 5.8, 1.9, std::atan2(0.4, arcJoinX + 6), pi / 2, 0, 2)}},
  };
  for (const AllowanceCase& c : cases) ExpectAllowanceKept(c, 0.9);
}

// Where the offsets of two elements meet nowhere, or only beyond the
// allowance of a recess beside them, the allowance goes round the outside
// corner on an arc about it, and a hollow arc smaller than the allowance
// gives way to the elements round it; what would otherwise stop keeps the
// allowance everywhere. Shafts turned with g42 and an allowance of 1: steps
// rounded by a quarter turn of radius 1.5 (whose shrunk circle the next
// offset misses) and 0.6 (no offset left), a fillet of 0.5 into a wall,
// undercuts whose mouth edge the joined offsets overshoot, looping past the
// far wall's offset or into its allowance.
TEST(TurnTransform, TheAllowanceGoesRoundOutsideCornersItCannotJoin) {
  const double low = 5.6 - std::sqrt(0.84);
  const std::vector<AllowanceCase> cases = {
      {"a step rounded by 1.5",
       {L(0, 5, -5, 5), A(-5, 6.5, -1.5, 3 * pi / 2, pi), L(-6.5, 6.5, -10, 6.5)},
       {L(0, 6, -5, 6, 0, 2), A(-5, 6.5, -0.5, 3 * pi / 2, pi, 0, 2), A(-6.5, 6.5, 1, 0, pi / 2, 0, 2),
        L(-6.5, 7.5, -10, 7.5, 0, 2)}},
      {"a step rounded by 0.6",
       {L(0, 5, -5, 5), A(-5, 5.6, -0.6, 3 * pi / 2, pi), L(-5.6, 5.6, -10, 5.6)},
       {L(0, 6, -low, 6, 0, 2), A(-5.6, 5.6, 1, std::atan2(0.4, std::sqrt(0.84)), pi / 2, 0, 2),
        L(-5.6, 6.6, -10, 6.6, 0, 2)}},
      {"a fillet of 0.5 into a wall",
       {L(0, 5, -5, 5), A(-5, 5.5, -0.5, 3 * pi / 2, pi), L(-5.5, 5.5, -5.5, 8), L(-5.5, 8, -10, 8)},
       {L(0, 6, -4.5, 6, 0, 2), L(-4.5, 6, -4.5, 8, 0, 2), A(-5.5, 8, 1, 0, pi / 2, 0, 2), L(-5.5, 9, -10, 9, 0, 2)}},
      {"an undercut 2.8 wide at its mouth",
       {L(0, 5.5, -3, 5.5), L(-3, 5.5, -2.2, 4.5), L(-2.2, 4.5, -5.8, 4.5), L(-5.8, 4.5, -5.8, 5.5),
        L(-5.8, 5.5, -10, 5.5)},
       {L(0, 6.5, -3, 6.5, 0, 2), A(-3, 5.5, 1, pi / 2, pi, 0, 2), L(-4, 5.5, -4.8, 5.5, 0, 2),
        L(-4.8, 5.5, -4.8, 5.5, 0, 2), A(-5.8, 5.5, 1, 0, pi / 2, 0, 2), L(-5.8, 6.5, -10, 6.5, 0, 2)}},
      {"an undercut leaning back over its bottom",
       {L(0, 5.5, -3, 5.5), L(-3, 5.5, -3, 4.3), L(-3, 4.3, -6.4, 4.3), L(-6.4, 4.3, -5.6, 5.5),
        L(-5.6, 5.5, -10, 5.5)},
       {L(0, 6.5, -3, 6.5, 0, 2), A(-3, 5.5, 1, pi / 2, pi, 0, 2), L(-4, 5.5, -4, 5.3, 0, 2),
        L(-4, 5.3, -5.6 + std::sqrt(0.96), 5.3, 0, 2), A(-5.6, 5.5, 1, std::atan2(-0.2, std::sqrt(0.96)), pi / 2, 0, 2),
        L(-5.6, 6.5, -10, 6.5, 0, 2)}},
      {"an undercut 2.2 wide at its mouth",
       {L(0, 6.5, -5, 6.5), L(-5, 6.5, -4.2, 4.7), L(-4.2, 4.7, -7.2, 4.7), L(-7.2, 4.7, -7.2, 6.5),
        L(-7.2, 6.5, -12, 6.5)},
       {}},
  };
  constexpr double allowance = 1;
  for (const AllowanceCase& c : cases) ExpectAllowanceKept(c, allowance);
  // A hollow arc smaller than the allowance at the end of the profile still
  // stops the transformation, as does a recess narrower than twice the
  // allowance, which its offsets would have to bridge.
  Fixture f;
  double sx = Unset, sy = Unset, ex = Unset, ey = Unset;
  PutAll(f.turn.InputElements, {L(0, 5, -5, 5), A(-5, 5.6, -0.6, 3 * pi / 2, pi)});
  EXPECT_FALSE(f.turn.TransformTurnContour(sx, sy, 0, 0, allowance, 0, 0, 0, 0, 2, ex, ey));
  f.turn.ClearTurnLists();
  PutAll(f.turn.InputElements, {L(0, 6.5, -5, 6.5), L(-5, 6.5, -5, 4.5), L(-5, 4.5, -6.8, 4.5),
                                L(-6.8, 4.5, -6.8, 6.5), L(-6.8, 6.5, -12, 6.5)});
  EXPECT_FALSE(f.turn.TransformTurnContour(sx, sy, 0, 0, allowance, 0, 0, 0, 0, 2, ex, ey));
  EXPECT_TRUE(sx == Unset && ey == Unset);
}

struct UndercutCase {
  const char* name;
  std::vector<El> contour;
  std::vector<El> want;
};

// Each element of the result lies within a few sample steps of the wanted
// one: same type, same compensation, ends and arc centre and radius within
// the tolerance.
::testing::AssertionResult CloseTo(const TFormaTurn::ElementList& list, const std::vector<El>& want, double tol) {
  if (list.Count != static_cast<int>(want.size()))
    return ::testing::AssertionFailure() << "got " << list.Count << " elements:\n" << Describe(list);
  for (std::size_t k = 0; k < want.size(); ++k) {
    const TFormaTurn::ElementT& e = *list.Element(static_cast<int>(k) + 1);
    TFormaTurn::ElementT w;
    w.ElementType = want[k].type;
    for (int j = 0; j < 5; ++j) w.Geometry[static_cast<std::size_t>(j)] = want[k].g[j];
    const turn::Point s1 = turn::StartOf(e), s2 = turn::StartOf(w), e1 = turn::EndOf(e), e2 = turn::EndOf(w);
    bool same = e.ElementType == w.ElementType && e.Compensation == want[k].comp && e.Feed == 0 &&
                std::hypot(s1.x - s2.x, s1.y - s2.y) <= tol && std::hypot(e1.x - e2.x, e1.y - e2.y) <= tol;
    if (w.ElementType == 2)
      same = same && std::fabs(e.Geometry[0] - w.Geometry[0]) < 1e-12 &&
             std::fabs(e.Geometry[1] - w.Geometry[1]) < 1e-12 && e.Geometry[2] == w.Geometry[2];
    if (!same) return ::testing::AssertionFailure() << "element " << k + 1 << " differs; got:\n" << Describe(list);
  }
  return ::testing::AssertionSuccess();
}

TEST(TurnUndercuts, CutsAwayWhatRunsBack) {
  const std::vector<UndercutCase> cases = {
      {"monotone profile keeps its shape",
       {L(0, 10, -10, 10, 0, 2), L(-10, 10, -10, 15, 0, 2), A(-15, 15, 5, 0, pi / 2, 0, 2),
        L(-15, 20, -25, 20, 0, 2)},
       {L(0, 10, -10, 10, 0, 2), L(-10, 10, -10, 15, 0, 2), A(-15, 15, 5, 0, pi / 2, 0, 2),
        L(-15, 20, -25, 20, 0, 2)}},
      {"recess whose floor runs back",
       {L(0, 10, -10, 10), L(-10, 10, -10, 5), L(-10, 5, -6, 5), L(-6, 5, -6, 15), L(-6, 15, -20, 15)},
       {L(0, 10, -10, 10), L(-10, 10, -10, 15), L(-10, 15, -20, 15)}},
      {"arcs below radius 0.01 are bridged",
       {L(0, 10, -10, 10, 0, 1), A(-10, 10.005, 0.005, 3 * pi / 2, pi, 0, 1), L(-10.005, 10.005, -10.005, 20, 0, 1)},
       {L(0, 10, -10, 10, 0, 1), L(-10, 10, -10.005, 10.005, 0, 1), L(-10.005, 10.005, -10.005, 20, 0, 1)}},
      {"a gap of one step stays open",
       {L(0, 10, -10, 10), L(-10, 10.0015, -10, 20)},
       {L(0, 10, -10, 10), L(-10, 10.0015, -10, 20)}},
  };
  for (const UndercutCase& c : cases) {
    Fixture f;
    PutAll(f.turn.ContourElements, c.contour);
    const turn::Point s = turn::StartOf(*f.turn.ContourElements.Element(1));
    const turn::Point e = turn::EndOf(*f.turn.ContourElements.Element(f.turn.ContourElements.Count));
    double sx = s.x, sy = s.y, ex = e.x, ey = e.y;
    ASSERT_TRUE(f.turn.RemoveUndercuts(sx, sy, ex, ey)) << c.name;
    EXPECT_TRUE(CloseTo(f.turn.ContourElements, c.want, 0.0025)) << c.name;
    ASSERT_GT(f.turn.ContourElements.Count, 0) << c.name;
    const turn::Point s2 = turn::StartOf(*f.turn.ContourElements.Element(1));
    const turn::Point e2 = turn::EndOf(*f.turn.ContourElements.Element(f.turn.ContourElements.Count));
    EXPECT_TRUE(sx == s2.x && sy == s2.y && ex == e2.x && ey == e2.y) << c.name;
    EXPECT_TRUE(f.turn.UndercutSamples.empty()) << c.name;
  }
}

TEST(TurnUndercuts, RunsAlongTheMainDirectionSampleBySample) {
  // Every element of the result starts within a step of where the one before
  // ended, and lines along an axis lean by one step at most.
  Fixture f;
  PutAll(f.turn.ContourElements, {L(0, 10, -10, 10), L(-10, 10, -10, 15), L(-10, 15, -20, 15)});
  double sx = 0, sy = 10, ex = -20, ey = 15;
  ASSERT_TRUE(f.turn.RemoveUndercuts(sx, sy, ex, ey));
  ASSERT_EQ(f.turn.ContourElements.Count, 3) << Describe(f.turn.ContourElements);
  const auto& list = f.turn.ContourElements;
  EXPECT_NEAR(list.Element(1)->Geometry[3], 10.001, 1e-6);
  EXPECT_EQ(list.Element(2)->Geometry[0], -10);
  EXPECT_NEAR(list.Element(2)->Geometry[1], 10.002, 1e-12);
  for (int i = 2; i <= 3; ++i) {
    const turn::Point p = turn::EndOf(*list.Element(i - 1)), s = turn::StartOf(*list.Element(i));
    EXPECT_LE(std::hypot(p.x - s.x, p.y - s.y), 0.0011) << i;
  }
}

TEST(TurnUndercuts, NothingToSampleFails) {
  Fixture f;
  double sx = 1, sy = 2, ex = 3, ey = 1;
  EXPECT_FALSE(f.turn.RemoveUndercuts(sx, sy, ex, ey));
  // The nearly flat line leans one step down (the main direction falls) and
  // so becomes shorter than a step.
  PutAll(f.turn.ContourElements, {L(0, 0, 0.0005, 0.0009), A(0, 0, 0.009, 0, 1)});
  EXPECT_FALSE(f.turn.RemoveUndercuts(sx, sy, ex, ey));
  EXPECT_TRUE(sx == 1 && sy == 2 && ex == 3 && ey == 1);
  EXPECT_EQ(f.turn.ContourElements.Count, 2);
}


// Random turned shafts written from the face towards the chuck: lengths
// along the axis between shoulders, chamfers, square grooves (many narrower
// than twice the larger allowances), undercuts leaning under the shoulder
// before them, fillets into a shoulder and half-turn bumps; a collar last.
std::vector<El> RandomShaft(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0, 1);
  auto within = [&](double low, double high) { return low + (high - low) * unit(random); };
  std::vector<El> shaft;
  turn::Point at{0, std::round(within(6, 16)) / 2};
  double top = at.y;
  if (unit(random) < 0.3) shaft.push_back(L(0, 0, at.x, at.y));
  auto lineTo = [&](double x, double y) {
    shaft.push_back(L(at.x, at.y, x, y));
    at = {x, y};
    top = std::max(top, y);
  };
  lineTo(-within(2, 6), at.y);
  for (int features = 2 + static_cast<int>(unit(random) * 4); features > 0; --features) {
    const double depth = std::min(within(1, 3), at.y - 1);
    switch (static_cast<int>(unit(random) * 6)) {
      case 0: lineTo(at.x, at.y + std::round(within(2, 8)) / 2); break;
      case 1: {
        const double c = within(0.5, 1.5);
        lineTo(at.x - c, at.y + c);
        break;
      }
      case 2:
        if (depth < 0.5) break;
        lineTo(at.x, at.y - depth);
        lineTo(at.x - within(1, 4), at.y);
        lineTo(at.x, at.y + depth);
        break;
      case 3:
        if (depth < 0.5) break;
        lineTo(at.x + 0.8, at.y - depth);
        lineTo(at.x - within(2, 4), at.y);
        lineTo(at.x, at.y + depth);
        break;
      case 4: {
        const double r = within(0.5, 2);
        shaft.push_back(A(at.x, at.y + r, -r, 1.5 * pi, pi));
        at = {at.x - r, at.y + r};
        top = std::max(top, at.y);
        break;
      }
      default: {
        const double r = within(0.5, 1.5);
        shaft.push_back(A(at.x - r, at.y, r, 0, pi));
        top = std::max(top, at.y + r);
        at = {at.x - 2 * r, at.y};
        break;
      }
    }
    lineTo(at.x - within(2, 6), at.y);
  }
  lineTo(at.x, top + within(1, 3));
  lineTo(at.x - within(3, 6), at.y);
  return shaft;
}

// The same profile run the other way.
std::vector<El> Reversed(const std::vector<El>& profile) {
  std::vector<El> reversed(profile.rbegin(), profile.rend());
  for (El& e : reversed) {
    if (e.type == 1) {
      std::swap(e.g[0], e.g[2]);
      std::swap(e.g[1], e.g[3]);
    } else {
      e.g[2] = -e.g[2];
      std::swap(e.g[3], e.g[4]);
    }
  }
  return reversed;
}

// The profile as a drawing's chaining hands it over: every element starts
// `gap` further along itself, away from the end of the one before.
std::vector<El> Opened(std::vector<El> profile, double gap) {
  for (El& e : profile) {
    if (e.type == 1) {
      const double length = std::hypot(e.g[2] - e.g[0], e.g[3] - e.g[1]);
      e.g[0] += (e.g[2] - e.g[0]) * gap / length;
      e.g[1] += (e.g[3] - e.g[1]) * gap / length;
    } else {
      e.g[3] += std::copysign(gap / std::fabs(e.g[2]), e.g[2]);
    }
  }
  return profile;
}

// A turning window that transforms a profile: whether it built.
struct Transformed {
  Fixture f;
  bool built = false;
  Transformed() = default;
  Transformed(const std::vector<El>& profile, double allowance, int typ) { Run(profile, allowance, typ); }
  void Run(const std::vector<El>& profile, double allowance, int typ) {
    f.turn.ClearTurnLists();
    PutAll(f.turn.InputElements, profile);
    double sx = Unset, sy = Unset, ex = Unset, ey = Unset;
    built = f.turn.TransformTurnContour(sx, sy, 0, 0, allowance, 0, 0, 0, 0, typ, ex, ey);
  }
};

// Every arc of the first contour (the allowance round a corner, an offset
// fillet or bump) lies on a circle of the second.
::testing::AssertionResult ArcsKept(const TFormaTurn::ElementList& from, const TFormaTurn::ElementList& in,
                                    double tolerance = 1e-5) {
  for (int i = 1; i <= from.Count; ++i) {
    const TFormaTurn::ElementT* a = from.Element(i);
    if (!a || a->ElementType != 2) continue;
    bool kept = false;
    for (int k = 1; k <= in.Count && !kept; ++k) {
      const TFormaTurn::ElementT* b = in.Element(k);
      kept = b && b->ElementType == 2 &&
             std::hypot(a->Geometry[0] - b->Geometry[0], a->Geometry[1] - b->Geometry[1]) < tolerance &&
             std::fabs(std::fabs(a->Geometry[2]) - std::fabs(b->Geometry[2])) < tolerance;
    }
    if (!kept) return ::testing::AssertionFailure() << "arc " << i << " lost: " << Describe(*a);
  }
  return ::testing::AssertionSuccess();
}

// Chaining joins ends up to 0.01 apart: a profile whose every joint is open
// by a micrometre is built as often as the exact one is, its allowance going
// round the same corners, from the face (g42) and from the chuck (g41).
// (Where a recess is as deep as the allowance, coincidences of the exact
// profile decide, and a micrometre may decide the other way: such runs are
// counted, not matched one by one.)
TEST(TurnTransform, EndsAChainLeftApartFormCornersAsEndsThatMeet) {
  std::mt19937 random(111);
  int runs = 0, builtExact = 0, builtOpened = 0, both = 0;
  Transformed exact, opened;
  for (int i = 0; i < 200 && !::testing::Test::HasFailure(); ++i) {
    const std::vector<El> shaft = RandomShaft(random);
    for (const bool fromChuck : {false, true}) {
      const std::vector<El> profile = fromChuck ? Reversed(shaft) : shaft;
      for (const double allowance : {0.0, 0.3, 1.0, 2.0}) {
        const int typ = fromChuck ? 1 : 2;
        exact.Run(profile, allowance, typ);
        opened.Run(Opened(profile, 1e-6), allowance, typ);
        ++runs;
        builtExact += exact.built;
        builtOpened += opened.built;
        if (!exact.built || !opened.built) continue;
        ++both;
        const std::string trace = "shaft " + std::to_string(i) + (fromChuck ? " from the chuck" : "") +
                                  ", allowance " + std::to_string(allowance) + ":\n" +
                                  Describe(exact.f.turn.InputElements);
        EXPECT_TRUE(ArcsKept(exact.f.turn.ContourElements, opened.f.turn.ContourElements)) << trace;
        const TFormaTurn::ElementList& a = exact.f.turn.ContourElements;
        const TFormaTurn::ElementList& b = opened.f.turn.ContourElements;
        ASSERT_TRUE(a.Count > 0 && b.Count > 0) << trace;
        const turn::Point endA = turn::EndOf(*a.Element(a.Count)), endB = turn::EndOf(*b.Element(b.Count));
        EXPECT_LT(std::hypot(endA.x - endB.x, endA.y - endB.y), 1e-5) << trace;
      }
    }
  }
  // As many are built (within the coincidences above: one in a thousand),
  // nearly all that one builds the other builds too, and most are built.
  EXPECT_LE(std::abs(builtOpened - builtExact) * 1000, builtExact) << builtOpened << " against " << builtExact;
  EXPECT_GE(both * 100, builtExact * 99) << both << " of " << builtExact;
  EXPECT_GT(builtExact * 4, runs * 3) << builtExact << " of " << runs;
  RecordProperty("runs", runs);
  RecordProperty("builtExact", builtExact);
  RecordProperty("builtOpened", builtOpened);
}

// A transformation that stops says why and where: the allowance, the place
// on the profile and, for a recess narrower than twice the allowance, its
// width there; the cycle run's fault says the same.
TEST(TurnTransform, AStopSaysWhyAndWhere) {
  struct Case {
    const char* name;
    std::vector<El> input;
    double allowance;
    int typ;
    TurnFault fault;
    turn::Point at = {};
    double width = 0;
  };
  const std::vector<El> lineBeyondFull = [] {
    std::vector<El> v;
    for (int i = 0; i < TFormaTurn::MaxElements; ++i) v.push_back(L(-i, 10, -i - 1, 10));
    return v;
  }();
  const Case cases[] = {
      {"a square groove 1.5 wide under an allowance of 1",
       {L(0, 10, -5, 10), L(-5, 10, -5, 7), L(-5, 7, -6.5, 7), L(-6.5, 7, -6.5, 10), L(-6.5, 10, -15, 10)}, 1, 2,
       TurnFault::RecessTooNarrow, {-5, 7}, 1.5},
      {"a round groove of radius 0.5 ending the profile", {L(0, 10, -5, 10), A(-5.5, 10, -0.5, 0, pi)}, 1, 2,
       TurnFault::RecessTooNarrow, {-5.5, 9.5}, 1},
      {"a circle far from the line before it", {L(0, 0, 10, 0), A(5, 20, 2, 0, pi / 2)}, 0, 0,
       TurnFault::OffsetsNotJoined, {7, 20}},
      {"a shaft that builds", {L(0, 10, -5, 10), L(-5, 10, -5, 12), L(-5, 12, -9, 12)}, 1, 2, TurnFault::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    PutAll(f.turn.InputElements, c.input);
    f.turn.CycleFault = TurnFault::None;
    double sx = Unset, sy = Unset, ex = Unset, ey = Unset;
    EXPECT_EQ(f.turn.TransformTurnContour(sx, sy, 0, 0, c.allowance, 0, 0, 0, 0, c.typ, ex, ey),
              c.fault == TurnFault::None);
    const TurnStop& stop = f.turn.TransformStop;
    EXPECT_EQ(stop.Fault, c.fault);
    EXPECT_EQ(f.turn.CycleFault, c.fault);
    if (c.fault == TurnFault::None) continue;
    EXPECT_EQ(stop.Allowance, c.allowance);
    EXPECT_NEAR(stop.At.x, c.at.x, 1e-6);
    EXPECT_NEAR(stop.At.y, c.at.y, 1e-6);
    EXPECT_NEAR(stop.Width, c.width, 1e-4);
  }
  // The approach beyond a full list.
  Fixture f;
  PutAll(f.turn.InputElements, lineBeyondFull);
  double sx = Unset, sy = Unset, ex = Unset, ey = Unset;
  EXPECT_FALSE(f.turn.TransformTurnContour(sx, sy, 0, 0, 0, 5, 0, 0, 0, 0, ex, ey));
  EXPECT_EQ(f.turn.TransformStop.Fault, TurnFault::ContourFull);
}

// Roughing starts at the contour's start: on a profile chained from the
// chuck it finds nothing to cut, and says that this is why; from the face
// it roughs.
TEST(TurnTransform, ARoughingFromTheChuckSaysWhyItFindsNothing) {
  const std::vector<El> fromFace = {L(0, 5, -10, 5), L(-10, 5, -10, 8), L(-10, 8, -30, 8)};
  for (const int cycle : {1, 2}) {
    SCOPED_TRACE(cycle);
    for (const bool fromChuck : {false, true}) {
      Fixture f;
      PutAll(f.turn.InputElements, fromChuck ? Reversed(fromFace) : fromFace);
      TurnCycleValues v;
      v.Cycle = cycle;
      v.Typ = fromChuck ? 1 : 2;
      v.E3 = 0.5;
      v.M = 1;
      v.F = 0.2;
      const TurnVerdict verdict = f.turn.RunTurnCycle(v, TurnBlank{});
      EXPECT_EQ(verdict.Fault, fromChuck ? TurnFault::FromChuck : TurnFault::None) << fromChuck;
      EXPECT_EQ(f.turn.CycleFault, fromChuck ? TurnFault::FromChuck : TurnFault::None) << fromChuck;
    }
  }
}

// What a dialog can be given: joints 0.009 apart, a profile of one element,
// a departure of 999,999 at any angle. The contour is built and keeps the
// allowance (less the gap closed), or the stop says why; nothing hangs.
TEST(TurnTransform, BadInput) {
  // Joints 0.009 apart, each gap across the travel too.
  const std::vector<El> exact = {L(0, 5, -4, 5), L(-4, 5, -4, 7), L(-4, 7, -8, 7), A(-8, 8, -1, 1.5 * pi, pi),
                                 L(-9, 8, -14, 8), L(-14, 8, -13.2, 6.5), L(-13.2, 6.5, -17, 6.5),
                                 L(-17, 6.5, -17, 9), L(-17, 9, -22, 9)};
  std::vector<El> apart = exact;
  for (std::size_t k = 1; k < apart.size(); ++k) {
    El& e = apart[k];
    const double a = 0.7 * static_cast<double>(k);
    if (e.type == 1) {
      e.g[0] += 0.009 * std::cos(a);
      e.g[1] += 0.009 * std::sin(a);
    } else {
      e.g[3] += std::copysign(0.009 / std::fabs(e.g[2]), e.g[2]);
    }
  }
  for (const double allowance : {0.0, 0.5}) {
    SCOPED_TRACE(allowance);
    const Transformed whole(exact, allowance, 2), gapped(apart, allowance, 2);
    ASSERT_TRUE(whole.built);
    ASSERT_TRUE(gapped.built) << Describe(gapped.f.turn.ContourElements);
    EXPECT_TRUE(ArcsKept(whole.f.turn.ContourElements, gapped.f.turn.ContourElements, 0.02));
    // No gap is left in the contour, and it keeps the allowance but for
    // what closing a gap moved.
    const TFormaTurn::ElementList& c = gapped.f.turn.ContourElements;
    for (int i = 2; i <= c.Count; ++i) {
      const turn::Point p = turn::EndOf(*c.Element(i - 1)), q = turn::StartOf(*c.Element(i));
      EXPECT_LT(std::hypot(p.x - q.x, p.y - q.y), 1e-7) << i << "\n" << Describe(c);
    }
    const std::vector<turn::Point> profile = Samples(gapped.f.turn.InputElements);
    double nearest = 1e9;
    for (const turn::Point& p : Samples(c))
      for (const turn::Point& q : profile) nearest = std::fmin(nearest, std::hypot(p.x - q.x, p.y - q.y));
    EXPECT_GE(nearest, allowance - 0.009 - 0.001);
  }
  // A profile of one element, with an allowance, an approach and a departure.
  for (const El& one : {L(0, 5, -10, 5), A(-5, 5, -5, 0, pi), A(-5, 5, 2, pi, 0)}) {
    Fixture f;
    Put(f.turn.InputElements, one);
    double sx = Unset, sy = Unset, ex = Unset, ey = Unset;
    EXPECT_TRUE(f.turn.TransformTurnContour(sx, sy, 0, 0, 1, 2, pi / 2, 2, pi / 2, 2, ex, ey))
        << Describe(f.turn.InputElements) << Describe(f.turn.ContourElements);
    EXPECT_EQ(f.turn.ContourElements.Count, 3);
    EXPECT_EQ(f.turn.TransformStop.Fault, TurnFault::None);
  }
  // A departure of 999,999 at every angle the dialog offers: one that runs
  // back over the part is told as such, with the place it comes too near.
  for (int degrees = 0; degrees <= 360; degrees += 30) {
    Fixture f;
    PutAll(f.turn.InputElements, exact);
    double sx = Unset, sy = Unset, ex = Unset, ey = Unset;
    const double a = degrees * pi / 180;
    // Any way down it passes nearer than the allowance to the collar's last
    // point (v-22 w18).
    const bool overThePart = degrees > 180 && degrees < 360;
    ASSERT_EQ(f.turn.TransformTurnContour(sx, sy, 0, 0, 0.5, 0, 0, 999999, a, 2, ex, ey), !overThePart) << degrees;
    if (overThePart) {
      EXPECT_EQ(f.turn.TransformStop.Fault, TurnFault::LeadTooNear) << degrees;
      continue;
    }
    ASSERT_GE(f.turn.ContourElements.Count, 2) << degrees;
    const turn::Point end = turn::EndOf(*f.turn.ContourElements.Element(f.turn.ContourElements.Count - 1));
    EXPECT_NEAR(ex, end.x + 999999 * std::cos(a), 1e-6) << degrees;
    EXPECT_NEAR(ey, end.y + 999999 * std::sin(a), 1e-6) << degrees;
    // Every cycle ends with a path or a reason (roughing fills its list on
    // a departure that long at most).
    for (const int cycle : {0, 1, 2}) {
      TurnCycleValues v;
      v.Cycle = cycle;
      v.E3 = 0.5;
      v.Typ = 2;
      v.L2 = 999999;
      v.A2 = a;
      v.M = 0.5;
      v.F = 0.2;
      const TurnVerdict verdict = f.turn.RunTurnCycle(v, TurnBlank{});
      EXPECT_TRUE(verdict.Fault != TurnFault::None || f.turn.PathElements.Count > 0) << degrees << " " << cycle;
    }
  }
}

}  // namespace turn_transform_test
