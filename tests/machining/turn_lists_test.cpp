/*
 * Tests the three element lists of TFormaTurn (path, contour and input) and the text the path list
 * is written out as. The lists are filled with the shared support helpers `Put` and `PutAll` from
 * `L` (line) and `A` (arc) records, and read back through the 1-based `Element`. The text tests
 * compare the written lines exactly. A last test feeds the text to `TFormaGeom::CompileContours`
 * and checks that geometry and feeds survive the rounding of the written numbers.
 */
#include <cmath>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "turn_test_support.h"

namespace turn_lists_test {

using namespace turntest;

TEST(TurnLists, EachListHoldsTenThousandElements) {
  Fixture f;
  // Each case pairs a list with its add member, called through a pointer to member, so one loop
  // checks all three lists against the one fixture.
  struct Case {
    const char* name;
    TFormaTurn::ElementList& list;
    bool (TFormaTurn::*add)();
  };
  for (const Case& c : {Case{"path", f.turn.PathElements, &TFormaTurn::AddPathElement},
                        Case{"contour", f.turn.ContourElements, &TFormaTurn::AddContourElement},
                        Case{"input", f.turn.InputElements, &TFormaTurn::AddInputElement}}) {
    for (int i = 0; i < TFormaTurn::MaxElements; ++i) ASSERT_TRUE((f.turn.*c.add)()) << c.name << " " << i;
    TFormaTurn::ElementT* last = c.list.Current;
    EXPECT_EQ(last, c.list.Element(10000)) << c.name;
    // The add past `MaxElements` must fail, and must leave `Count` and `Current` as the last
    // successful add left them.
    EXPECT_FALSE((f.turn.*c.add)()) << c.name;
    EXPECT_EQ(c.list.Count, 10000) << c.name;
    EXPECT_EQ(c.list.Current, last) << c.name;
    // A new record is all zero.
    EXPECT_EQ(last->Feed, 0);
    EXPECT_EQ(last->ElementType, 0);
    EXPECT_EQ(last->Compensation, 0);
  }
  // Clearing must raise `Generation`, empty all three lists and still allow adding afterwards.
  const auto before = f.turn.PathElements.Generation;
  f.turn.ClearTurnLists();
  EXPECT_EQ(f.turn.PathElements.Count + f.turn.ContourElements.Count + f.turn.InputElements.Count, 0);
  EXPECT_EQ(f.turn.PathElements.Current, nullptr);
  EXPECT_GT(f.turn.PathElements.Generation, before);
  EXPECT_EQ(f.turn.PathElements.Element(1), nullptr);
  EXPECT_TRUE(f.turn.AddPathElement());
}

TEST(TurnLists, ContourEndPoints) {
  Fixture f;
  // All four outputs start at 7, so a sum of 28 shows the empty contour returned false without
  // writing any of them.
  double sx = 7, sy = 7, ex = 7, ey = 7;
  EXPECT_FALSE(f.turn.TurnContourEndPoints(sx, sy, ex, ey));
  EXPECT_EQ(sx + sy + ex + ey, 28);

  // The clockwise arc has its centre at the origin, radius 2, and runs from angle pi/2 to 0, so it
  // ends at (2, 0). The start comes from the first element and the end from the last.
  PutAll(f.turn.ContourElements, {L(1, 2, 3, 4), A(0, 0, -2, pi / 2, 0)});
  EXPECT_TRUE(f.turn.TurnContourEndPoints(sx, sy, ex, ey));
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(sy, 2);
  EXPECT_NEAR(ex, 2, 1e-12);
  EXPECT_NEAR(ey, 0, 1e-12);
}

TEST(TurnLists, CompactionDropsElementsWithoutLengthAndKeepsTheOrder) {
  Fixture f;
  PutAll(f.turn.PathElements, {L(0, 0, 1, 0), L(1, 0, 1, 0), A(0, 0, 1, 0, 2 * pi), L(1, 0, 1, 5e-8),
                               A(0, 0, 1, 0, pi / 2, 0.2), L(0, 1, 0, 2, Rapid)});
  f.turn.PathElements.Slots[1].reset();  // an empty slot goes too
  f.turn.CompactPathElements();
  // The zero-length line, the whole-turn arc, the 5e-8 line and the reset slot all go. The quarter
  // arc and the rapid keep their order, and `Current` moves to the new last element.
  EXPECT_TRUE(SameElements(f.turn.PathElements, {A(0, 0, 1, 0, pi / 2, 0.2), L(0, 1, 0, 2, Rapid)}));
  EXPECT_EQ(f.turn.PathElements.Current, f.turn.PathElements.Element(2));

  f.turn.ClearPathElements();
  Put(f.turn.PathElements, L(3, 3, 3, 3));
  // A list whose only element has no length compacts to nothing, with a null `Current`.
  f.turn.CompactPathElements();
  EXPECT_EQ(f.turn.PathElements.Count, 0);
  EXPECT_EQ(f.turn.PathElements.Current, nullptr);
}

TEST(TurnPathText, WritesTheLinesToTheByte) {
  struct Case {
    const char* name;
    std::vector<El> path;
    std::vector<std::string> want;
  };
  // Worked from the first case: the writer emits "g40", then the start as a rapid. w is twice y,
  // so the first line starts at "v5 w20 max". Only the changed coordinate follows ("v-20"), and
  // the feed appears once. In "numbers", 2/3 becomes w0.6667 and -0.00004 becomes w0.
  const std::vector<Case> cases = {
      {"two feed lines", {L(5, 10, -20, 10, 0.2), L(-20, 10, -20, 15, 0.2)}, {"g40", "v5 w20 max", "v-20 f0.2", "w30"}},
      {"an arc of no radius writes nothing", {A(1, 1, 5e-8, 0, 1, 0.1)}, {"g40"}},
      {"an element of no known type writes nothing", {El{3, {1, 2, 3, 4, 5}, 0.1, 0}, L(0, 0, 1, 0)},
       {"g40", "v0 w0 max", "v1"}},
      {"more than half a turn", {A(0, 0, 10, 0, 3 * pi / 2)}, {"g40", "v10 w0 max", "v0 w-20 b10 2"}},
      {"exactly half a turn", {A(0, 0, 10, 0, pi)}, {"g40", "v10 w0 max", "v-10 b10"}},
      {"clockwise", {A(0, 0, -2.5, pi / 2, 0, 0.15)}, {"g40", "v0 w5 max", "v2.5 w0 b-2.5 f0.15"}},
      {"left compensation closed at the end",
       {L(0, 10, -10, 10, 0.1, 1), L(-10, 10, -10, 20, 0, 1)},
       {"g40", "v0 w20 max", "v-10 g41 f0.1", "w40 g40"}},
      // The closing scan sees g42 after g40 on the line that switched off, so
      // it closes once more at the end.
      {"right compensation switched off",
       {L(0, 10, -10, 10, 0.1, 2), L(-10, 10, -10, 20, 0.1, 0)},
       {"g40", "v0 w20 max", "v-10 g42 f0.1 g40", "w40 g40"}},
      {"rapids", {L(0, 10, -10, 10, Rapid), L(-10, 10, -10, 10, Rapid), L(-10, 10, -10, 12, 0.25)},
       {"g40", "v0 w20 max", "v-10 max", "", "w24 f0.25"}},
      {"off-switch onto an empty line",
       {L(0, 10, -1, 10, 0.1, 1), L(-1, 10, -1, 10, 0, 1), L(-1, 10, -2, 10, 0, 0)},
       {"g40", "v0 w20 max", "v-1 g41 f0.1", " g40", "v-2"}},
      {"a rapid that switches on", {L(0, 10, 0, 10, Rapid, 1), L(0, 10, 1, 10, 0.3)},
       {"g40", "v0 w20 max", "g41 max g40", "v1 f0.3 g40"}},
      {"feeds: repeated once, 0 never", {L(0, 1, 1, 1, 0.2), L(1, 1, 2, 1, 0.2), L(2, 1, 3, 1, 0), L(3, 1, 4, 1, 0.3)},
       {"g40", "v0 w2 max", "v1 f0.2", "v2", "v3", "v4 f0.3"}},
      {"numbers", {L(12.5, 1.0 / 3, 20, -0.00002, 1.0 / 7)}, {"g40", "v12.5 w0.6667 max", "v20 w0 f0.1429"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    PutAll(f.turn.PathElements, c.path);
    // Seeding the vector with "old" shows the writer replaces the lines rather than appending to
    // them.
    std::vector<std::string> lines = {"old"};
    EXPECT_TRUE(f.turn.WriteTurnPathText(lines)) << c.name;
    EXPECT_EQ(lines, c.want) << c.name;
  }
}

TEST(TurnPathText, EmptyPathLeavesTheLinesAlone) {
  Fixture f;
  std::vector<std::string> lines = {"old"};
  EXPECT_FALSE(f.turn.WriteTurnPathText(lines));
  EXPECT_EQ(lines, std::vector<std::string>{"old"});
  // Empty slots only count as empty.
  Put(f.turn.PathElements, L(0, 0, 1, 0));
  // The reset slot still counts toward the list, so the writer returns true but emits only the
  // opening "g40".
  f.turn.PathElements.Slots[1].reset();
  EXPECT_TRUE(f.turn.WriteTurnPathText(lines));
  EXPECT_EQ(lines, std::vector<std::string>{"g40"});
}

// The written text, compiled by the contour compiler, gives the path back:
// geometry, rapids and the feed in force at each element.
TEST(TurnPathText, CompilesBackToThePath) {
  Fixture f;
  TFormaGeom& geom = f.world.create<TFormaGeom>();
  std::vector<El> path = {
      L(20, 15, 10, 15, Rapid),
      L(10, 15, 10, 10, 0.2),
      L(10, 10, 0, 10, 0.2),
      A(0, 5, 5, pi / 2, 3 * pi / 2, 0.1),
      L(0, 0, -10, 0, 0.1),
      A(-10, 5, -5, 3 * pi / 2, pi, 0.1),
      L(-15, 5, -15, 20, Rapid),
      A(-15, 25, 5, 3 * pi / 2, pi, 0.3),
      A(-35, 25, -15, 0, pi / 3, 0.3),
  };
  // Arcs whose ends fall between the text's decimals: the centre rebuilt
  // from the written ends and radius must stay where it was, also for half
  // a turn, where a radius rounded like the ends moved it by 0.015.
  const auto endOf = [](const El& e) {
    // An arc's end is its centre plus the absolute radius at the end angle `g[4]`; the radius's
    // sign only sets the direction.
    return turn::Point{e.g[0] + std::fabs(e.g[2]) * std::cos(e.g[4]), e.g[1] + std::fabs(e.g[2]) * std::sin(e.g[4])};
  };
  std::vector<std::pair<double, double>> shapes = {{0.7371, 0.9995 * pi}, {-2.1137, 1.2 * pi}, {-3.3333, 0.5 * pi}};
  // Twelve half turns with alternating sign, growing by 0.3137: k = 0 gives -0.4123 and k = 1
  // gives 0.726.
  for (int k = 0; k < 12; ++k) shapes.emplace_back((k % 2 ? 1 : -1) * (0.4123 + 0.3137 * k), pi);
  for (std::size_t k = 0; k < shapes.size(); ++k) {
    const auto [r, sweep] = shapes[k];
    // Each arc starts where the last one ended, its chord turned a little more.
    const turn::Point at = endOf(path.back());
    const double a1 = 0.3 + 0.7 * static_cast<double>(k);
    // The centre sits |r| back from the previous end along angle `a1`, so the new arc starts
    // exactly there.
    const turn::Point c{at.x - std::fabs(r) * std::cos(a1), at.y - std::fabs(r) * std::sin(a1)};
    // A positive radius sweeps counter-clockwise and a negative one clockwise.
    path.push_back(A(c.x, c.y, r, a1, a1 + (r > 0 ? sweep : -sweep), 0.3));
  }
  // The feed the compiled element carries: the last one written.
  std::vector<double> feeds = {Rapid, 0.2, 0.2, 0.1, 0.1, 0.1, Rapid, 0.3, 0.3};
  // All the added arcs carry the feed 0.3.
  feeds.resize(path.size(), 0.3);
  PutAll(f.turn.PathElements, path);
  std::vector<std::string> lines;
  ASSERT_TRUE(f.turn.WriteTurnPathText(lines));
  std::string error;
  // The compiler reports failure only through `error`, so an empty string is required before the
  // elements are read.
  geom.CompileContours(lines, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(geom.ElementCount, static_cast<int>(path.size()));
  for (std::size_t k = 0; k < path.size(); ++k) {
    const TFormaGeom::GeomT& got = *geom.Element(static_cast<int>(k) + 1);
    TFormaTurn::ElementT want;
    want.ElementType = path[k].type;
    for (int j = 0; j < 5; ++j) want.Geometry[static_cast<std::size_t>(j)] = path[k].g[j];
    TFormaTurn::ElementT back;
    back.ElementType = got.ElementType;
    back.Geometry = got.Geometry;
    const std::string where = "element " + std::to_string(k + 1) + ": " + Describe(back);
    ASSERT_EQ(got.ElementType, want.ElementType) << where;
    const turn::Point s1 = turn::StartOf(back), s2 = turn::StartOf(want);
    const turn::Point e1 = turn::EndOf(back), e2 = turn::EndOf(want);
    EXPECT_NEAR(s1.x, s2.x, 0.001) << where;
    EXPECT_NEAR(s1.y, s2.y, 0.001) << where;
    EXPECT_NEAR(e1.x, e2.x, 0.001) << where;
    EXPECT_NEAR(e1.y, e2.y, 0.001) << where;
    // For arcs (type 2) the centre, signed radius and sweep are compared as well, since two ends
    // alone fit more than one circle.
    if (want.ElementType == 2) {
      EXPECT_NEAR(got.Geometry[0], want.Geometry[0], 0.001) << where;
      EXPECT_NEAR(got.Geometry[1], want.Geometry[1], 0.001) << where;
      EXPECT_NEAR(got.Geometry[2], want.Geometry[2], 0.001) << where;
      EXPECT_NEAR(turn::Sweep(back), turn::Sweep(want), 0.001) << where;
    }
    // The feed is compared exactly: the compiled element must carry the last feed written, with no
    // rounding.
    EXPECT_EQ(got.Feed, feeds[k]) << where;
  }
}

}  // namespace turn_lists_test
