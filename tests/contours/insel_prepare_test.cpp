// Island pocketing: gathering, offsetting, the hatch start and chain numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "compile_helpers.h"
#include "contours/insel_form.h"

namespace insel_prepare_test {

using compiletest::SplitText;
using IslandElementT = TFormaInsel::IslandElementT;
using Status = TFormaInsel::IslandStatus;
// Angle values below are radians; the expected arc angles are written in terms of this constant.
constexpr double pi = std::numbers::pi;

// Each case builds a fresh fixture: the three forms are created in one World, and `world` is
// declared first so it exists before the references are initialised from it.
struct Island {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInsel& insel = world.create<TFormaInsel>();

  // Compiles the contour text into `geom`, where `TFormaInsel` reads it back. The asserts here end
  // only this helper, not the calling test, so a compile failure is reported and the caller goes
  // on.
  void Compile(const std::string& text) {
    std::string error;
    ASSERT_EQ(geom.CompileContours(SplitText(text), error), CompileStatus::Done) << text;
    ASSERT_EQ(error, "") << text;
  }
  // Fills `Selections` from slot 1 upward, one slot per pair (contour number, kind), and narrows
  // the kind to a byte. A negative contour number selects the contour reversed. Slots past the
  // given pairs are left as the fixture made them.
  void Select(std::vector<std::pair<int, int>> selections) {
    int k = 1;
    for (auto [contour, kind] : selections) insel.Selections[k++] = {contour, static_cast<std::uint8_t>(kind)};
  }
};

// One expected element: `type` 1 is a line and 2 an arc, `v1`..`v5` are the five geometry values,
// and `contour` is the ordinal the element should carry after gathering.
struct Want {
  double type, v1, v2, v3, v4, v5;
  int contour;
  int kind = 0;
};

// Prints every entry of a 1-based list with ten significant digits, so a failing comparison shows
// the whole list rather than one value.
std::string Describe(const TFormaInsel::ElementList& list) {
  std::ostringstream s;
  s.precision(10);
  for (int i = 1; i <= list.Count(); ++i) {
    const IslandElementT* e = list[i];
    if (!e) {
      s << "  (empty)\n";
      continue;
    }
    s << "  " << e->ElementType << " (" << e->Geometry[0] << ", " << e->Geometry[1] << ", " << e->Geometry[2]
      << ", " << e->Geometry[3] << ", " << e->Geometry[4] << ") c" << e->Contour << " k" << int(e->Kind) << "\n";
  }
  return s.str();
}

::testing::AssertionResult Holds(const TFormaInsel::ElementList& list, const std::vector<Want>& want,
                                 double tolerance = 1e-9) {
  // A length mismatch is reported before any element is compared.
  if (list.Count() != static_cast<int>(want.size()))
    return ::testing::AssertionFailure() << "count " << list.Count() << ", want " << want.size() << ":\n"
                                         << Describe(list);
  for (int i = 1; i <= list.Count(); ++i) {
    const IslandElementT* e = list[i];
    const Want& w = want[static_cast<std::size_t>(i - 1)];
    const double v[5] = {w.v1, w.v2, w.v3, w.v4, w.v5};
    // A null entry never matches, and every element must also be marked `Taken == 1`.
    bool same = e && e->ElementType == w.type && e->Contour == w.contour && e->Kind == w.kind && e->Taken == 1;
    // Geometry is compared by absolute tolerance only. Arc angles are taken as stored, so 0 and 2π
    // count as different here.
    for (int j = 0; same && j < 5; ++j) same = std::fabs(e->Geometry[j] - v[j]) <= tolerance;
    if (!same) return ::testing::AssertionFailure() << "element " << i << " differs:\n" << Describe(list);
  }
  return ::testing::AssertionSuccess();
}

// A line from (x1, y1) to (x2, y2), with its unused fifth value 0.
Want L(double x1, double y1, double x2, double y2, int contour = 1, int kind = 0) {
  return {1, x1, y1, x2, y2, 0, contour, kind};
}
// An arc given as centre, signed radius, then start and end angle. The cases below show a `b-5`
// move giving radius -5, so the sign carries the turning direction.
Want A(double cx, double cy, double r, double a1, double a2, int contour = 1, int kind = 0) {
  return {2, cx, cy, r, a1, a2, contour, kind};
}

// A 20 by 20 square traced counter-clockwise from the origin under G41, used as one closed contour
// in several cases.
const char* kSquare20 = "%1\ng41\nx0 y0\nx20 y0\nx20 y20\nx0 y20\nx0 y0\n";

TEST(IslandGather, CopiesReversesClosesAndSkips) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::pair<int, int>> selections;
    bool ok;
    std::vector<Want> want;
    int contours;
  };
  // Reversing (-3) lists the elements backwards with their ends swapped and the kind turned from 1
  // to 2. For the arc, the radius sign flips and the angles swap: A(5,0,-5,π,0) becomes
  // A(5,0,5,0,π). The case that ends with too few elements still leaves its two elements in the
  // list. A missing contour 7 still raises `ContourCount` to 1.
  const std::vector<Case> cases = {
      {"a contour as stored", "%3\ng41\nx0 y0\nx10 y0 b-5\nx10 y10\nx0 y0\n", {{3, 1}}, true,
       {A(5, 0, -5, pi, 0, 1, 1), L(10, 0, 10, 10, 1, 1), L(10, 10, 0, 0, 1, 1)}, 1},
      {"a negative number reverses, G41 becomes G42", "%3\ng41\nx0 y0\nx10 y0 b-5\nx10 y10\nx0 y0\n", {{-3, 1}},
       true, {L(0, 0, 10, 10, 1, 2), L(10, 10, 10, 0, 1, 2), A(5, 0, 5, 0, pi, 1, 2)}, 1},
      {"an open contour gets a closing line", "%1\nx0 y0\nx10 y0\nx10 y10\n", {{1, 0}}, true,
       {L(0, 0, 10, 0), L(10, 0, 10, 10), L(10, 10, 0, 0)}, 1},
      {"a drilling contour gets no ordinal", "%1\ng81\nx5 y5\n%2\nx0 y0\nx10 y0\nx10 y10\n",
       {{1, 3}, {2, 0}}, true, {L(0, 0, 10, 0), L(10, 0, 10, 10), L(10, 10, 0, 0)}, 1},
      {"zero-length lines are left out", "%1\nx0 y0\nx0 y0\nx10 y0\nx10 y0\nx10 y10\nx0 y0\n", {{1, 0}}, true,
       {L(0, 0, 10, 0), L(10, 0, 10, 10), L(10, 10, 0, 0)}, 1},
      {"two elements are too few", "%1\nx0 y0\nx10 y0\nx0 y0\n", {{1, 0}}, false,
       {L(0, 0, 10, 0), L(10, 0, 0, 0)}, 1},
      {"no selection", "%1\nx0 y0\nx10 y0\nx10 y10\n", {}, false, {}, 0},
      {"a contour that does not exist counts but gives nothing", "%1\nx0 y0\nx10 y0\n", {{7, 1}}, false, {}, 1},
  };
  // A new fixture for each case, so no list or status carries over from the previous one.
  for (const auto& c : cases) {
    Island f;
    f.Compile(c.text);
    f.Select(c.selections);
    EXPECT_EQ(f.insel.GatherIslandContours(), c.ok) << c.name;
    // `LastStatus` is Done exactly when gathering returns true, otherwise Failed.
    EXPECT_EQ(f.insel.LastStatus, c.ok ? Status::Done : Status::Failed) << c.name;
    EXPECT_TRUE(Holds(f.insel.SourceElements, c.want)) << c.name;
    EXPECT_EQ(f.insel.ContourCount, c.contours) << c.name;
  }
}

// The trailing `frl 5` adds elements to the compiled contour, yet only the four sides of the
// square are gathered.
TEST(IslandGather, ApproachElementsAreLeftOut) {
  Island f;
  f.Compile("%1\ng41\nx0 y0\nx20 y0\nx20 y20\nx0 y20\nx0 y0\nfrl 5\n");
  f.Select({{1, 1}});
  ASSERT_TRUE(f.insel.GatherIslandContours());
  EXPECT_TRUE(Holds(f.insel.SourceElements, {L(0, 0, 20, 0, 1, 1), L(20, 0, 20, 20, 1, 1), L(20, 20, 0, 20, 1, 1),
                                             L(0, 20, 0, 0, 1, 1)}));
}

// 10005 moves with x rising by 1 and y alternating 1, 0, so none has zero length. Gathering stops
// once the list holds 10001 entries and reports ListFull.
TEST(IslandGather, AFullSourceListStopsTheGathering) {
  Island f;
  std::string text = "%1\nx0 y0\n";
  for (int i = 1; i <= 10005; ++i) text += "x" + std::to_string(i) + " y" + std::to_string(i % 2) + "\n";
  f.Compile(text);
  f.Select({{1, 0}});
  EXPECT_FALSE(f.insel.GatherIslandContours());
  EXPECT_EQ(f.insel.LastStatus, Status::ListFull);
  EXPECT_EQ(f.insel.SourceElements.Count(), 10001);
}

// 10001 appends succeed and the 10002nd is refused. `Remove(5)` leaves a null entry that still
// counts toward the limit. A refused append leaves `Generation` unchanged, while `Compact` drops
// the null entry (10000 remain) and raises it.
TEST(IslandLists, AppendRefusesWhileMoreThanTenThousandAreHeld) {
  Island f;
  auto& list = f.insel.ResultElements;
  for (int i = 0; i < 10001; ++i) ASSERT_TRUE(list.Append());
  list.Remove(5);  // an empty entry still counts
  const auto generation = f.insel.Generation;
  EXPECT_FALSE(list.Append());
  EXPECT_EQ(list.Count(), 10001);
  EXPECT_EQ(f.insel.Generation, generation);
  list.Compact();
  EXPECT_GT(f.insel.Generation, generation);
  EXPECT_EQ(list.Count(), 10000);
  EXPECT_TRUE(list.Append());
  // A freshly appended entry starts with `Taken` 1 and `Contour` 0, and `Current` points at it.
  EXPECT_EQ(list.Current->Taken, 1);
  EXPECT_EQ(list.Current->Contour, 0);
  EXPECT_EQ(list.Current, list[10001]);
  const auto beforeClear = f.insel.Generation;
  // Clearing empties every list shown here, and indexing an empty list then gives null rather than
  // failing.
  f.insel.ClearIslandData();
  EXPECT_GT(f.insel.Generation, beforeClear);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list[1], nullptr);
}

// A double click clears the application's busy flag. Destroying the form clears the selections,
// the tool radius and the offset list.
TEST(IslandEvents, DoubleClickCancelsAndDestroyClears) {
  Island f;
  Application.BusyFlag = 1;
  f.insel.FormDblClick();
  EXPECT_EQ(Application.BusyFlag, 0);
  f.insel.Selections[1] = {4, 1};
  f.insel.ToolRadius = 3;
  ASSERT_TRUE(f.insel.OffsetElements.Append());
  f.insel.FormDestroy();
  EXPECT_EQ(f.insel.Selections[1].Contour, 0);
  EXPECT_EQ(f.insel.ToolRadius, 0);
  EXPECT_EQ(f.insel.OffsetElements.Count(), 0);
}

struct OffsetCase {
  const char* name;
  const char* text;
  std::vector<std::pair<int, int>> selections;
  double radius;
  bool ok;
  Status status;
  std::vector<Want> want;  // empty: not compared
};

// Runs every case with `PlainSearch` set as given. Gathering must succeed first. The offset list
// must stay filled even when offsetting fails, because it is kept for the preview.
void CheckOffsets(const std::vector<OffsetCase>& cases, bool plain) {
  for (const auto& c : cases) {
    Island f;
    f.Compile(c.text);
    f.Select(c.selections);
    f.insel.ToolRadius = c.radius;
    f.insel.PlainSearch = plain;
    ASSERT_TRUE(f.insel.GatherIslandContours()) << c.name;
    EXPECT_EQ(f.insel.OffsetIslandContours(), c.ok) << c.name;
    EXPECT_EQ(f.insel.LastStatus, c.status) << c.name;
    if (!c.want.empty()) {
      EXPECT_TRUE(Holds(f.insel.OffsetElements, c.want, 1e-9)) << c.name;
    }
    EXPECT_GT(f.insel.OffsetElements.Count(), 0) << c.name << ": the offsets stay for the preview";
  }
}

// Built once and shared, so both search modes are checked against the same table. Kind 1 on a
// counter-clockwise contour moves inward by R, for example 0..20 becomes 2..18 with R 2. Kind 2
// moves outward. In the D shape, the line y=0 moves to y=-1 and the radius-5 arc grows to 6, so
// they meet at x=±√35, at arc angles π+asin(1/6) and 2π−asin(1/6). An island at y 3 grows to y 1,
// past the wall's offset at y 2, so the offsets cross.
const std::vector<OffsetCase>& OffsetCases() {
  static const std::vector<OffsetCase> cases = {
      {"the square of side 20 gives side 16 with exact corners", kSquare20, {{1, 1}}, 2, true, Status::Done,
       {L(2, 2, 18, 2), L(18, 2, 18, 18), L(18, 18, 2, 18), L(2, 18, 2, 2)}},
      {"kind 2 offsets to the right", kSquare20, {{1, 2}}, 2, true, Status::Done,
       {L(-2, -2, 22, -2), L(22, -2, 22, 22), L(22, 22, -2, 22), L(-2, 22, -2, -2)}},
      {"kind 0 stays and only a gap is closed", "%1\nx0 y0\nx10 y0\nx10 y10\nx0 y10\n", {{1, 0}}, 2, true,
       Status::Done, {L(0, 0, 10, 0), L(10, 0, 10, 10), L(10, 10, 0, 10), L(0, 10, 0, 0)}},
      {"an arc that vanishes lets its neighbours meet",
       "%1\ng41\nx0 y0\nx20 y0\nx20 y10\nx17 y10 b1.5\nx0 y10\nx0 y0\n", {{1, 1}}, 2, true, Status::Done,
       {L(2, 2, 18, 2), L(18, 2, 18, 8), L(18, 8, 2, 8), L(2, 8, 2, 2)}},
      {"a D-shaped island offset outwards", "%1\ng42\nx-5 y0\nx0 y0\nx5 y0\nx-5 y0 b5\n", {{1, 2}}, 1, true, Status::Done,
       {L(-std::sqrt(35.0), -1, 0, -1), L(0, -1, std::sqrt(35.0), -1),
        A(0, 0, 6, 2 * pi - std::asin(1.0 / 6), pi + std::asin(1.0 / 6))}},
      {"the first element vanishing fails", "%1\ng41\nx0 y0\nx3 y0 b1.5\nx20 y0\nx20 y20\nx0 y20\nx0 y0\n",
       {{1, 1}}, 2, false, Status::Failed, {}},
      {"a slot narrower than 2R leaves opposite lines to join", "%1\ng41\nx0 y0\nx20 y0\nx20 y2 b1\nx0 y2\nx0 y0\n",
       {{1, 1}}, 2, false, Status::Failed, {}},
      {"an island within 2R of the wall", "%1\ng41\nx0 y0\nx40 y0\nx40 y20\nx0 y20\nx0 y0\n%2\ng41\nx5 y3\nx5 y17\n"
       "x15 y17\nx15 y3\nx5 y3\n", {{1, 1}, {2, 1}}, 2, false, Status::OffsetsCross, {}},
      {"an island clear of the wall", "%1\ng41\nx0 y0\nx40 y0\nx40 y20\nx0 y20\nx0 y0\n%2\ng41\nx10 y6\nx10 y14\n"
       "x20 y14\nx20 y6\nx10 y6\n", {{1, 1}, {2, 1}}, 2, true, Status::Done,
       {L(2, 2, 38, 2), L(38, 2, 38, 18), L(38, 18, 2, 18), L(2, 18, 2, 2), L(8, 4, 8, 16, 2),
        L(8, 16, 22, 16, 2), L(22, 16, 22, 4, 2), L(22, 4, 8, 4, 2)}},
      {"a neck narrower than 2R crosses itself",
       "%1\ng41\nx0 y0\nx40 y0\nx40 y20\nx22 y20\nx22 y3\nx18 y3\nx18 y20\nx0 y20\nx0 y0\n", {{1, 1}}, 2.5,
       false, Status::OffsetsCross, {}},
  };
  return cases;
}

// The same table must pass with `PlainSearch` off and on.
TEST(IslandOffset, ContoursByTheirKinds) { CheckOffsets(OffsetCases(), false); }

TEST(IslandOffset, TheGridFindsWhatAllPairsFind) { CheckOffsets(OffsetCases(), true); }

// The drilling contour takes kind 3 and no ordinal, so contour 2 is offset by its own kind 1 and
// its elements are numbered contour 1.
TEST(IslandOffset, ADrillingSelectionLeavesTheNextContourItsOwnKind) {
  Island f;
  f.Compile(std::string("%1\ng81\nx5 y5\n") + "%2\ng41\nx0 y0\nx20 y0\nx20 y20\nx0 y20\nx0 y0\n");
  f.Select({{1, 3}, {2, 1}});
  f.insel.ToolRadius = 2;
  ASSERT_TRUE(f.insel.GatherIslandContours());
  ASSERT_TRUE(f.insel.OffsetIslandContours());
  EXPECT_TRUE(Holds(f.insel.OffsetElements, {L(2, 2, 18, 2), L(18, 2, 18, 18), L(18, 18, 2, 18), L(2, 18, 2, 2)}));
}

TEST(IslandOffset, JoinOffsetNeighbours) {
  struct Case {
    const char* name;
    Want p, n;
    bool ok;
    Want p2, n2;
  };
  const double r3 = std::sqrt(3.0);
  const std::vector<Case> cases = {
      {"ends that meet stay", L(0, 0, 10, 0), L(10, 0.0005, 10, 10), true, L(0, 0, 10, 0), L(10, 0.0005, 10, 10)},
      {"two lines meet at their crossing", L(0, 0, 8, 0), L(10, 2, 10, 10), true, L(0, 0, 10, 0), L(10, 0, 10, 10)},
      {"parallel lines fail", L(0, 0, 8, 0), L(10, 2, 20, 2), false, {}, {}},
      {"a join that turns the next line round fails", L(0, 0, 8, 0), L(11, 4, 12, 2), false, {}, {}},
      {"line then arc", L(-10, 0, -3, 0), A(0, 0, 2, pi / 2, pi), true, L(-10, 0, -2, 0), A(0, 0, 2, pi, pi)},
      {"arc then line", A(0, 0, 2, 0, pi / 2), L(-1, 4, -1, 10), true, A(0, 0, 2, 0, 2 * pi / 3),
       L(-1, r3, -1, 10)},
      {"arc then arc", A(0, 0, 2, 0, pi / 3), A(2, 0, 2, 5 * pi / 6, pi), true, A(0, 0, 2, 0, pi / 3),
       A(2, 0, 2, 2 * pi / 3, pi)},
      {"a line that misses the circle fails", L(-10, 5, -5, 5), A(0, 0, 2, pi / 2, pi), false, {}, {}},
      {"a semicircle stays a semicircle", L(-10, 0, -6, 0), A(0, 0, 5, pi, 0), true, L(-10, 0, -5, 0),
       A(0, 0, 5, pi, 0)},
  };
  // The third argument is the contour being joined: both elements carry contour 1 here. For the
  // turned-round case, y=0 meets the line through (11,4) and (12,2) at x=13. The second line would
  // then run from (13,0) back toward (12,2), against its own direction, so the join fails. Arc
  // then arc: the two radius-2 circles meet at (1,√3), which is angle π/3 on the first and 2π/3 on
  // the second.
  for (const auto& c : cases) {
    Island f;
    IslandElementT p, n;
    p.Contour = n.Contour = 1;
    p.ElementType = c.p.type;
    p.Geometry = {c.p.v1, c.p.v2, c.p.v3, c.p.v4, c.p.v5};
    n.ElementType = c.n.type;
    n.Geometry = {c.n.v1, c.n.v2, c.n.v3, c.n.v4, c.n.v5};
    EXPECT_EQ(f.insel.JoinOffsetNeighbours(p, n, 1), c.ok) << c.name;
    if (!c.ok) continue;
    const double pv[5] = {c.p2.v1, c.p2.v2, c.p2.v3, c.p2.v4, c.p2.v5}, nv[5] = {c.n2.v1, c.n2.v2, c.n2.v3, c.n2.v4,
                                                                                c.n2.v5};
    for (int j = 0; j < 5; ++j) {
      // Arc angles (indices 3 and 4 of an arc) are compared modulo 2π. Every other value uses the
      // huge modulus 1e300, which leaves the difference as it is.
      EXPECT_NEAR(std::remainder(p.Geometry[j] - pv[j], p.ElementType == 2 && j >= 3 ? 2 * pi : 1e300), 0, 1e-9)
          << c.name << " first " << j;
      EXPECT_NEAR(std::remainder(n.Geometry[j] - nv[j], n.ElementType == 2 && j >= 3 ? 2 * pi : 1e300), 0, 1e-9)
          << c.name << " second " << j;
    }
  }
  // `p` belongs to contour 2 while the call joins contour 1, so its end must stay at x=8.
  Island f;
  IslandElementT p, n;
  p.Contour = 2;
  p.ElementType = n.ElementType = 1;
  p.Geometry = {0, 0, 8, 0, 0};
  n.Geometry = {10, 2, 10, 10, 0};
  EXPECT_TRUE(f.insel.JoinOffsetNeighbours(p, n, 1)) << "another contour's element is left alone";
  EXPECT_EQ(p.Geometry[2], 8);
}

// The start is the pocket point farthest to the right of the hatch direction on the 40 by 20
// rectangle. Angle 0 heads along +x, so right is −y and the start lies on y=0. At π/2 right is +x,
// giving x=40. At π/4 it is the corner (40,0). A NaN angle fails. Only the coordinate that the
// rectangle fixes is compared.
TEST(IslandHatchStart, FarthestRightOfTheHatchDirection) {
  struct Case {
    double angle;
    bool ok;
    double x, y;  // NAN: not compared
    Status status;
  };
  const std::vector<Case> cases = {
      {0, true, NAN, 0, Status::Done},
      {pi / 2, true, 40, NAN, Status::Done},
      {pi, true, NAN, 20, Status::Done},
      {3 * pi / 2, true, 0, NAN, Status::Done},
      {pi / 4, true, 40, 0, Status::Done},
      {NAN, false, NAN, NAN, Status::Failed},
  };
  for (bool plain : {false, true}) {
    for (const auto& c : cases) {
      Island f;
      f.Compile("%1\nx0 y0\nx40 y0\nx40 y20\nx0 y20\nx0 y0\n");
      f.Select({{1, 0}});
      ASSERT_TRUE(f.insel.GatherIslandContours());
      ASSERT_TRUE(f.insel.OffsetIslandContours());
      f.insel.HatchAngle = c.angle;
      f.insel.PlainSearch = plain;
      EXPECT_EQ(f.insel.FindHatchStart(), c.ok) << c.angle;
      EXPECT_EQ(f.insel.LastStatus, c.status) << c.angle;
      if (!std::isnan(c.x)) {
        EXPECT_NEAR(f.insel.HatchStartX, c.x, 1e-9) << c.angle;
      }
      if (!std::isnan(c.y)) {
        EXPECT_NEAR(f.insel.HatchStartY, c.y, 1e-9) << c.angle;
      }
    }
  }
}

// Seventeen angles from 0 in steps of 0.37 rad, on a contour with arcs and an inner island. The
// two search modes must give bit-identical start points.
TEST(IslandHatchStart, IndexAndPlainLoopsAgreeOnArcs) {
  for (double angle = 0; angle < 2 * pi; angle += 0.37) {
    double got[2][2];
    for (int plain = 0; plain < 2; ++plain) {
      Island f;
      f.Compile("%1\ng41\nx0 y0\nx30 y0\nx30 y10 b-12\nx20 y25\nx5 y25 b8\nx0 y0\n%2\ng42\nx10 y10\nx15 y10 b-2.5\n"
                "x10 y10 b-2.5\n");
      f.Select({{1, 1}, {2, 1}});
      f.insel.ToolRadius = 1;
      f.insel.HatchAngle = angle;
      f.insel.PlainSearch = plain == 1;
      ASSERT_TRUE(f.insel.GatherIslandContours());
      ASSERT_TRUE(f.insel.OffsetIslandContours());
      ASSERT_TRUE(f.insel.FindHatchStart());
      got[plain][0] = f.insel.HatchStartX;
      got[plain][1] = f.insel.HatchStartY;
    }
    EXPECT_EQ(got[0][0], got[1][0]) << angle;
    EXPECT_EQ(got[0][1], got[1][1]) << angle;
  }
}

// A vertex at y -32770 makes the search report OutOfRange. A fixture with nothing gathered also
// returns false.
TEST(IslandHatchStart, APocketReachingTheReferenceLineIsRefused) {
  Island f;
  f.Compile("%1\nx0 y0\nx40 y0\nx40 y-32770\nx0 y0\n");
  f.Select({{1, 0}});
  ASSERT_TRUE(f.insel.GatherIslandContours());
  ASSERT_TRUE(f.insel.OffsetIslandContours());
  f.insel.HatchAngle = 0;
  EXPECT_FALSE(f.insel.FindHatchStart());
  EXPECT_EQ(f.insel.LastStatus, Status::OutOfRange);
  Island empty;
  EXPECT_FALSE(empty.insel.FindHatchStart());
}

TEST(IslandChains, NumberedWhereTheEndsPart) {
  Island f;
  // The assert inside the lambda ends only the lambda, so a refused append does not stop the test
  // here.
  auto add = [&](double x1, double y1, double x2, double y2) {
    ASSERT_TRUE(f.insel.ResultElements.Append());
    f.insel.ResultElements.Current->ElementType = 1;
    f.insel.ResultElements.Current->Geometry = {x1, y1, x2, y2, 0};
  };
  std::int32_t elements = -1, chains = -1;
  // On an empty list the element count is written as 0 but the chain count is left untouched.
  f.insel.NumberChains(elements, chains);
  EXPECT_EQ(elements, 0);
  EXPECT_EQ(chains, -1) << "nothing is written for an empty list";
  add(0, 0, 1, 0);
  // The 0.0009 gap to the previous end is treated as joined, while the jump from x 3 to x 5 starts
  // chain 2, giving chains 1,1,1,2,2.
  add(1, 0.0009, 2, 0);
  add(2, 0, 3, 0);
  add(5, 0, 6, 0);
  add(6, 0, 7, 0);
  f.insel.NumberChains(elements, chains);
  EXPECT_EQ(elements, 5);
  EXPECT_EQ(chains, 2);
  std::vector<double> got;
  for (int i = 1; i <= 5; ++i) got.push_back(f.insel.ResultElements[i]->Chain);
  EXPECT_EQ(got, (std::vector<double>{1, 1, 1, 2, 2}));
}

}  // namespace insel_prepare_test
