// The floor of a row's cuts, step by step: where the tool stands, the
// chords of the cuts, the floor at x, the candidate places and the depth of
// a nose, and the nose along a move; each against what the step's contract
// says, the last ones also against a look at every place and every step.
#include <cmath>
#include <optional>
#include <vector>

#include "core/novalue.h"
#include "core/tolerances.h"
#include "machining/turn_cut_floor.h"
#include "machining/turn_path_check.h"
#include "turn_test_support.h"

namespace turn_cut_floor_test {

using namespace turntest;
using kernel::Point;
using turn_check::CutChord;
using turn_check::CutFloor;
using turn_check::FloorStretch;
using turn_check::SweptNose;
using ElementT = TFormaTurn::ElementT;

// The list is numbered from 1 to Count, so the loop copies every element, in order, into a plain
// vector.
std::vector<ElementT> Moves(const std::vector<El>& path) {
  TFormaTurn::ElementList list;
  PutAll(list, path);
  std::vector<ElementT> moves;
  for (std::int32_t i = 1; i <= list.Count; ++i) moves.push_back(*list.Element(i));
  return moves;
}

CutFloor FloorOf(const std::vector<El>& path) {
  const std::vector<ElementT> moves = Moves(path);
  // The floor is built from the moves together with where the tool stands at the start of each.
  return CutFloor(moves, turn_check::StartsAsCut(moves));
}

// The floor at x as its definition says: the lowest chord covering x.
std::optional<double> LowestChord(const std::vector<CutChord>& chords, double x) {
  std::optional<double> floor;
  for (const CutChord& c : chords)
    if (x >= c.chord.left - turn_check::kCover && x <= c.chord.right + turn_check::kCover) {
      const double y = turn_check::ChordFloor(c, x);
      floor = floor ? std::min(*floor, y) : y;
    }
  return floor;
}

// The feed given to the cutting moves; Rapid marks the moves that cut nothing.
const double f = 0.2;

TEST(TurnCutFloor, EachMoveIsCutFromWhereTheToolStands) {
  const struct {
    const char* guards;
    std::vector<El> path;
    std::vector<Point> want;
  } cases[] = {
      {"moves that meet start at their own starts", {L(0, 10, -5, 10, f), L(-5, 10, -5, 12, f)}, {{0, 10}, {-5, 10}}},
      {"a move left out: the next is cut from where the tool stands",
       {L(0, 10, -15, 10, f), L(-15.0001, 10, -40, 10, f)}, {{0, 10}, {-15, 10}}},
      {"an arc starts where the move before ended", {L(0, 10, -5, 10, f), A(-5, 12, -2, 3 * pi / 2, pi, f)},
       {{0, 10}, {-5, 10}}},
      {"an element of another type is passed over", {L(0, 10, -5, 10, f), {3, {}}, L(-5.1, 10, -9, 10, f)},
       {{0, 10}, {0, 0}, {-5, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    const std::vector<Point> starts = turn_check::StartsAsCut(Moves(c.path));
    ASSERT_EQ(starts.size(), c.want.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
      EXPECT_NEAR(starts[k].x, c.want[k].x, 1e-12) << k;
      EXPECT_NEAR(starts[k].y, c.want[k].y, 1e-12) << k;
    }
  }
}

TEST(TurnCutFloor, TheChordsOfTheCutsAreTheFeedMovesAsThePathCheckReadsThem) {
  const El arc = A(-5, 12, -2, 3 * pi / 2, pi, f);
  const struct {
    const char* guards;
    std::vector<El> path;
    std::size_t chords;
    // For each listed chord, whether it is a wall, a move across the axis.
    std::vector<bool> walls;  // of the first chords
  } cases[] = {
      {"a rapid cuts nothing", {L(0, 10, -5, 10, Rapid), L(-5, 10, -9, 10, f)}, 1, {false}},
      {"a move with no feed given cuts", {L(0, 10, -5, 10, 0)}, 1, {false}},
      {"a move across the axis is a wall", {L(0, 10, 0, 5, f)}, 1, {true}},
      {"a wall leaning along the axis by less than the across-axis tolerance is a wall",
       {L(0, 10, -1e-8, 5, f)}, 1, {true}},
      {"a move leaning by more is a chord", {L(0, 10, -1e-6, 5, f)}, 1, {false}},
      {"an arc in as many chords as the path check reads it in", {arc}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    const std::vector<ElementT> moves = Moves(c.path);
    const std::vector<CutChord> chords = turn_check::CutChords(moves, turn_check::StartsAsCut(moves));
    // Rows with a fixed count give it directly; the arc row asks ChordCount.
    const std::size_t want = c.chords ? c.chords : static_cast<std::size_t>(turn_check::ChordCount(moves[0]));
    ASSERT_EQ(chords.size(), want);
    for (std::size_t k = 0; k < c.walls.size(); ++k) EXPECT_EQ(chords[k].wall, c.walls[k]) << k;
  }
  // The arc's chords run from its start to its end, each within the
  // chord sagitta of it.
  const std::vector<ElementT> moves = Moves({arc});
  const std::vector<CutChord> chords = turn_check::CutChords(moves, turn_check::StartsAsCut(moves));
  ASSERT_GT(chords.size(), 10u);
  EXPECT_NEAR(kernel::Distance(chords.front().chord.a, turn::StartOf(moves[0])), 0, 1e-12);
  EXPECT_NEAR(kernel::Distance(chords.back().chord.b, turn::EndOf(moves[0])), 0, 1e-12);
  for (const CutChord& c : chords) {
    const Point middle{(c.chord.a.x + c.chord.b.x) / 2, (c.chord.a.y + c.chord.b.y) / 2};
    // Each chord's midpoint lies inside the circle of radius 2 about (-5,12); its depth inside
    // must not exceed the chord sagitta.
    EXPECT_LE(2 - kernel::Distance(middle, {-5, 12}), tolerance::kTurningChordSagitta + 1e-12);
  }
}

// Floor at x: the stretches hold the lowest chord wherever one passes,
// looked at against every chord at places all along each row's cuts and
// either side of every chord's end.
TEST(TurnCutFloor, TheFloorIsTheLowestCutEverywhere) {
  const struct {
    const char* guards;
    std::vector<El> path;
  } cases[] = {
      {"levels, each below the last, and the contour pieces between them",
       {L(2, 19, -30, 19, f), L(-30, 19, -29.5, 19.5, Rapid), L(-29.5, 19.5, 2, 19.5, Rapid), L(2, 19.5, 2, 18, Rapid),
        L(2, 18, -30, 18, f), L(-30, 18, -30, 19, f), L(-30, 19, -29.5, 19.5, Rapid), L(-29.5, 19.5, 2, 17, Rapid),
        L(2, 17, -30, 17, f), L(-30, 17, -30, 18, f)}},
      {"two tapers crossing away from their ends",
       {L(0, 20, -20, 10, f), L(-20, 10, -20, 25, Rapid), L(-20, 25, 0, 25, Rapid), L(0, 25, 0, 10, Rapid),
        L(0, 10, -20, 20, f)}},
      {"a groove with a wall leaning 1e-8 and a move left out",
       {L(0, 10, -20, 10, f), L(-20, 10, -20.00000001, 7, f), L(-20.0001, 7, -25, 7, f), L(-25, 7, -25, 10, f),
        L(-25, 10, -40, 10, f)}},
      {"a level under the crossing of two tapers with the same ends",
       {L(0, 0, -20, 20, f), L(-20, 20, 0, 20, Rapid), L(0, 20, -20, 0, f), L(-20, 0, 0, 5, Rapid),
        L(0, 5, -20, 5, f)}},
      {"an arc over a level, and a gap no cut passes",
       {L(0, 10, -10, 10, f), A(-12, 10, 2, 0, pi, f), L(-14, 10, -14, 15, Rapid), L(-14, 15, -30, 15, Rapid),
        L(-30, 15, -30, 9, Rapid), L(-30, 9, -40, 9, f)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    const CutFloor floor = FloorOf(c.path);
    const std::vector<CutChord>& chords = floor.Chords();
    // The stretches in order, none overlapping.
    for (std::size_t i = 1; i < floor.Stretches().size(); ++i)
      EXPECT_LE(floor.Stretches()[i - 1].to, floor.Stretches()[i].from) << i;
    std::vector<double> places;
    // Every 0.01 across -41 to 3, which covers the x range of every path here.
    for (double x = -41; x <= 3; x += 0.01) places.push_back(x);
    for (const CutChord& chord : chords)
      for (const double end : {chord.chord.left, chord.chord.right})
        for (const double d : {-1e-9, -1e-12, -1e-13, 0.0, 1e-13, 1e-12, 1e-9}) places.push_back(end + d);
    for (const double x : places) {
      const std::optional<double> want = LowestChord(chords, x), got = floor.At(x);
      // ASSERT so that *got and *want can be read below.
      ASSERT_EQ(got.has_value(), want.has_value()) << x;
      if (got) {
        ASSERT_NEAR(*got, *want, 1e-9) << x;
      }
    }
  }
  // The ridge where the tapers cross parts the floor: each taper is the
  // floor on its own side of v-10, the one falling towards the chuck on the
  // chuck's side.
  const CutFloor ridge = FloorOf(cases[1].path);
  std::size_t sides = 0;
  for (const FloorStretch& s : ridge.Stretches()) {
    const kernel::Segment& c = ridge.Chords()[s.chord].chord;
    // A chord falls towards -x when its end of larger x is also its higher end.
    const bool falling = c.a.x > c.b.x ? c.a.y > c.b.y : c.b.y > c.a.y;
    if (s.to <= -10 + 1e-9) {
      EXPECT_TRUE(falling) << s.from << ".." << s.to;
      ++sides;
    } else if (s.from >= -10 - 1e-9) {
      EXPECT_FALSE(falling) << s.from << ".." << s.to;
      ++sides;
    }
  }
  // Every stretch lies wholly on one side of the ridge; none spans it.
  EXPECT_EQ(sides, ridge.Stretches().size());
}

TEST(TurnCutFloor, TheNoseSweptBetweenTwoPlacesHasOneLowerEdge) {
  const struct {
    const char* guards;
    SweptNose nose;
    double x, want;
  } cases[] = {
      {"a nose standing still: its bottom below its centre", turn_check::NoseAt({0, 10}, 2), 0, 8},
      {"a nose standing still: its side at its centre's height", turn_check::NoseAt({0, 10}, 2), 2, 10},
      {"a nose standing still, halfway out", turn_check::NoseAt({0, 10}, 2), 1, 10 - std::sqrt(3.0)},
      {"swept along the axis: its bottom all along", {{0, 10}, {-10, 10}, 2}, -5, 8},
      {"swept along the axis: the nose at the far end past it", {{0, 10}, {-10, 10}, 2}, -11, 10 - std::sqrt(3.0)},
      {"swept up at 45°: the edge between the noses", {{0, 0}, {10, 10}, std::sqrt(2.0)}, 5, 3},
      {"swept up at 45°: the lower nose before the edge", {{0, 0}, {10, 10}, std::sqrt(2.0)}, 0, -std::sqrt(2.0)},
      {"swept straight across the axis: the lower nose", {{0, 10}, {0, 4}, 2}, 0, 2},
  };
  for (const auto& c : cases) EXPECT_NEAR(turn_check::NoseBottom(c.nose, c.x), c.want, 1e-12) << c.guards;
}

TEST(TurnCutFloor, TheNoseReachesDeepestWhereItsEdgeRunsAlongTheCut) {
  auto chord = [](Point a, Point b) { return CutChord{kernel::LineSegment(a, b), false}; };
  // rising is the line y = x + 10; its stretch's third value 0 points to chord 0.
  const CutChord level = chord({-20, 10}, {20, 10}), rising = chord({-20, -10}, {20, 30});
  const CutChord wall{kernel::LineSegment({5, 10}, {5, 4}), true};
  const struct {
    const char* guards;
    CutChord c;
    FloorStretch s;
    SweptNose nose;
    double want;
  } cases[] = {
      {"a level under a nose: below its centre", level, {-20, 20, 0}, turn_check::NoseAt({1, 10.5}, 1), 1},
      {"a cut rising at 45°: where the edge rises at 45°", rising, {-20, 20, 0}, turn_check::NoseAt({0, 10.5}, 2),
       std::sqrt(2.0)},
      {"the place off the stretch: its end nearer to it", rising, {-20, 0.5, 0}, turn_check::NoseAt({0, 10.5}, 2),
       0.5},
      {"a wall's foot is level", wall, {5 - 1e-12, 5 + 1e-12, 0}, turn_check::NoseAt({4, 6}, 2), 5 - 1e-12},
      {"a level under a nose swept along it: the edge's end towards the start",
       level, {-20, 20, 0}, {{5, 10.5}, {-5, 10.5}, 1}, -5},
      {"a cut rising under a nose swept along the axis: the far nose where its edge rises alike",
       rising, {-20, 20, 0}, {{0, 12}, {4, 12}, 2}, 4 + std::sqrt(2.0)},
  };
  for (const auto& c : cases) EXPECT_NEAR(turn_check::DeepestPlace(c.c, c.s, c.nose), c.want, 1e-9) << c.guards;
}

// The depth against a look at the floor less the nose's edge at every
// place a micrometre apart.
TEST(TurnCutFloor, TheDepthIsWhereTheNoseReachesDeepest) {
  // A collar at 10 with a groove from v-20 to v-25 down to 7.
  const std::vector<El> groove = {L(0, 10, -20, 10, f), L(-20, 10, -20, 7, f), L(-20, 7, -25, 7, f),
                                  L(-25, 7, -25, 10, f), L(-25, 10, -40, 10, f)};
  const std::vector<El> tapers = {L(0, 20, -20, 10, f), L(-20, 10, -20, 25, Rapid), L(-20, 25, 0, 25, Rapid),
                                  L(0, 25, 0, 10, Rapid), L(0, 10, -20, 20, f)};
  const struct {
    const char* guards;
    std::vector<El> path;
    SweptNose nose;
    bool reaches;
  } cases[] = {
      {"a nose resting on the collar", groove, turn_check::NoseAt({-10, 10.8}, 0.8), false},
      {"a nose down the groove's wall facing the chuck, its centre towards the face", groove,
       turn_check::NoseAt({-19.2, 8.8}, 0.8), true},
      {"a nose in the groove, clear of its walls", groove, turn_check::NoseAt({-22.5, 7.8}, 0.8), false},
      // The tapers cross at v-10 at 15, the floor falling 0.05 within 0.1
      // of it either side.
      {"a nose centred 0.1 short of the ridge where two tapers cross, 0.04 below its top", tapers,
       turn_check::NoseAt({-10.1, 15.76}, 0.8), true},
      {"a nose of 1e6 above the part", groove, turn_check::NoseAt({1e6, 1e6 + 10}, 1e6), false},
      {"a nose of 1e6 whose bottom dips 0.5 into the collar", groove, turn_check::NoseAt({-10, 1e6 + 9.5}, 1e6), true},
      {"a nose of 1e-9 on the collar", groove, turn_check::NoseAt({-10, 10 + 1e-9}, 1e-9), false},
      {"a nose swept along the collar", groove, {{-1, 10.8}, {-18, 10.8}, 0.8}, false},
      {"a nose swept along the collar into the groove's far wall", groove, {{-1, 10.8}, {-30, 10.8}, 0.8}, false},
      {"a nose swept along the groove's floor past its far wall", groove, {{-21, 7.8}, {-30, 7.8}, 0.8}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.guards);
    const CutFloor floor = FloorOf(c.path);
    // Reach gives a depth and its deepest place only where the nose goes into the floor by more
    // than kTurningTouch.
    const auto reach = floor.Reach(c.nose, tolerance::kTurningTouch);
    EXPECT_EQ(reach.has_value(), c.reaches);
    // Every place a micrometre apart within the nose's reach.
    const double from = std::min(c.nose.from.x, c.nose.to.x) - c.nose.r;
    const double to = std::max(c.nose.from.x, c.nose.to.x) + c.nose.r;
    // Starts far below any depth so the first place looked at sets it.
    double deepest = -1e300;
    // Limited to where the paths lie, in steps of 1e-3, from the nose's left edge to its right
    // edge.
    for (double x = std::max(from, -41.0); x <= std::min(to, 3.0); x += 1e-3)
      if (const auto y = floor.At(x)) deepest = std::max(deepest, *y - turn_check::NoseBottom(c.nose, x));
    if (reach) {
      EXPECT_GE(reach->depth, deepest - 1e-9);
      // The grid can miss the true deepest place, so the reported depth may exceed its estimate by
      // at most one grid step.
      EXPECT_LE(reach->depth, deepest + 1e-3);
      // The reported depth must be the floor at the deepest place less that place's height.
      EXPECT_NEAR(*floor.At(reach->deepest.x) - reach->deepest.y, reach->depth, 1e-9);
    } else {
      // Without a reach, no grid place may go deeper than the touch tolerance.
      EXPECT_LE(deepest, tolerance::kTurningTouch);
    }
  }
}

// Along a move, against every step looked at one by one: the first step
// whose nose reaches into the floor, and where, whatever the nose's size.
TEST(TurnCutFloor, AlongAMoveTheFirstStepIntoTheFloorIsFound) {
  // A rapid arc from v-5 to v-15 at 11 dipping to 9.5, below the collar.
  const double cy = 55.75 / 3, radius = cy - 9.5;
  // The negative radius makes the arc clockwise, from (-5,11) at its first angle through the
  // bottom to (-15,11).
  const El dip = A(-10, cy, -radius, std::atan2(11 - cy, 5), std::atan2(11 - cy, -5), Rapid);
  const std::vector<El> path = {L(0, 10, -20, 10, f), L(-20, 10, -20, 7, f), L(-20, 7, -25, 7, f),
                                L(-25, 7, -25, 10, f), L(-25, 10, -40, 10, f), A(-45, 10, 5, 0, pi / 2, f),
                                L(-45, 15, -45.3, 14, f), L(-45.3, 14, -5, 14, Rapid), L(-5, 14, -5, 11, Rapid),
                                dip};
  const CutFloor floor = FloorOf(path);
  const std::vector<ElementT> moves = Moves(path);
  const std::vector<Point> starts = turn_check::StartsAsCut(moves);
  for (const double nose : {1e-9, 1e-3, 0.1, 0.8, 3.0, 1e6}) {
    // The nose's centre stands this far from the tip in x and in y.
    const Point offset{nose, nose};
    for (std::size_t k = 0; k < moves.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "nose " << nose << ", move " << k);
      const ElementT& e = moves[k];
      const kernel::Segment s = kernel::SegmentOf(ElementGeometryOf(e));
      const bool line = e.ElementType == 1;
      // A line is stepped from where the tool stands, while an arc is stepped from its own start.
      const Point a = line ? starts[k] : s.a;
      const double length = line ? kernel::Length(s.b - a) : s.r * std::fabs(s.sweep);
      // Steps of a quarter of the nose, at least one and at most 100000, so the 1e6 nose and the
      // 1e-9 nose both keep the loop bounded.
      const int n = std::max(1, static_cast<int>(std::min(std::ceil(length / (nose / 4)), 100000.0)));
      std::optional<turn_check::NoseReach> want;
      // Stops at the first step that reaches; ReachAlong must report that same step.
      for (int i = 0; i <= n && !want; ++i) {
        const double t = static_cast<double>(i) / n;
        const Point tip = line ? Point{a.x + (s.b.x - a.x) * t, a.y + (s.b.y - a.y) * t}
                               : Point{s.c.x + s.r * std::cos(s.from + s.sweep * t),
                                       s.c.y + s.r * std::sin(s.from + s.sweep * t)};
        want = floor.Reach(turn_check::NoseAt(tip + offset, nose), tolerance::kTurningTouch);
      }
      const auto got = turn_check::ReachAlong(floor, e, starts[k], offset, nose);
      // The rapid dip bottoms at 9.5, 0.5 into the collar, so a nose smaller than 1 must be found
      // reaching there.
      if (k == moves.size() - 1 && nose < 1) {
        EXPECT_TRUE(want.has_value()) << "the rapid arc dips into the collar";
      }
      ASSERT_EQ(got.has_value(), want.has_value());
      if (!got) continue;
      // Exact equality: ReachAlong must land on the very step that the one-by-one search found.
      EXPECT_EQ(got->deepest.x, want->deepest.x);
      EXPECT_EQ(got->deepest.y, want->deepest.y);
    }
  }
}

}  // namespace turn_cut_floor_test
