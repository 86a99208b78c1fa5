// The steps of the tool-centre check, each on a path made for it: what the
// offset moves and marks, how the joins meet, which gaps, turned lines and
// swept arcs are faults, and what the cut-off does to the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "machining/refusal_checks.h"
#include "machining/tool_centre_path.h"
#include "support/world.h"

namespace tool_centre_steps_test {

using centre_path::ElementT;
using centre_path::PathT;
using GeomT = TFormaProgram::GeomT;
constexpr double pi = std::numbers::pi;

// An element: type, the six geometry values and the compensation.
struct E {
  double type, x1, y1, x2, y2, z1, z2;
  int comp = 0;
};
// A line at the one depth z at both ends, -1 unless given, so it lies flat in the XY plane.
E L(double x1, double y1, double x2, double y2, int comp, double z = -1) { return {1, x1, y1, x2, y2, z, z, comp}; }
// A move straight along Z from z1 to z2 at one point, always uncompensated: a plunge when z2 is
// below z1, a retract when it is above.
E V(double x, double y, double z1, double z2) { return {1, x, y, x, y, z1, z2, 0}; }
// The radius's sign sets the direction, as in A(0, 0, -10, 1, 0, 1) turning from 1 radian down to
// 0; the centre goes to x1 and y1, the signed radius to x2, the start and end angles to y2 and z1,
// and the depth to z2.
E A(double cx, double cy, double r, double a1, double a2, int comp, double z = -1) {
  return {2, cx, cy, r, a1, a2, z, comp};
}

// Builds a record for a tool of shape 1 and number 1 with the given radius; the compensation 0, 1
// or 2 is narrowed to a byte, which the cases name G40, G41 and G42.
GeomT Record(const E& e, double radius) {
  GeomT g;
  g.ElementType = e.type;
  g.X1 = e.x1, g.Y1 = e.y1, g.X2 = e.x2, g.Y2 = e.y2, g.Z1 = e.z1, g.Z2 = e.z2;
  g.Compensation = static_cast<std::uint8_t>(e.comp);
  g.ToolShape = 1;
  g.ToolRadius = radius;
  g.ToolNumber = 1;
  return g;
}

// What a step is given or leaves for one element beyond its geometry.
struct Flags {
  // The signed offset the element is taken to have: 2 for a Ø4 tool on the left and -2 on the
  // right in these cases.
  double offset = 0;
  bool startKept = false, endKept = false;
  // Only its type and five values reach the path element; its z2 is not carried over.
  std::optional<E> programmed = std::nullopt;  // else the geometry itself
  // Whether the element switches the compensation on or off.
  bool entry = false, exit = false;
};

// A path over records it owns, a Ø4 tool unless said otherwise.
struct Steps {
  // Records are held by unique_ptr, so the pointers handed to PathOver keep pointing at them while
  // the vector grows.
  std::vector<std::unique_ptr<GeomT>> records;
  PathT path;
  Steps(const std::vector<E>& elements, const std::vector<Flags>& flags = {}, double radius = 2) {
    std::vector<GeomT*> moves;
    for (const E& e : elements) {
      records.push_back(std::make_unique<GeomT>(Record(e, radius)));
      moves.push_back(records.back().get());
    }
    // The flags are written onto the path's elements after PathOver, so they replace whatever it
    // set for those fields.
    path = centre_path::PathOver(moves);
    for (std::size_t i = 0; i < flags.size(); ++i) {
      // The first flag goes to path element 1, the numbering the tests report elements by.
      ElementT& element = path.elements[i + 1];
      element.offset = flags[i].offset;
      element.startKept = flags[i].startKept;
      element.endKept = flags[i].endKept;
      element.entry = flags[i].entry;
      element.exit = flags[i].exit;
      if (const auto& p = flags[i].programmed) element.programmed = {p->type, p->x1, p->y1, p->x2, p->y2, p->z1};
    }
  }
};

::testing::AssertionResult SameGeometry(const Steps& s, const std::vector<E>& want) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    const GeomT& g = *s.records[i];
    const double got[7] = {g.ElementType, g.X1, g.Y1, g.X2, g.Y2, g.Z1, g.Z2};
    const double exp[7] = {want[i].type, want[i].x1, want[i].y1, want[i].x2, want[i].y2, want[i].z1, want[i].z2};
    for (int j = 0; j < 7; ++j)
      if (std::fabs(got[j] - exp[j]) > 1e-9)
        return ::testing::AssertionFailure() << "element " << i + 1 << " value " << j << " is " << got[j]
                                             << ", want " << exp[j];
  }
  return ::testing::AssertionSuccess();
}

// Each case runs OffsetElements alone on the plain program, then checks the fault, its message,
// the moved geometry, each element's offset and its kept and switching marks, and that the path
// counts as offset exactly when some element got a non-zero offset.
TEST(CentrePathSteps, OffsetMovesEligibleElementsAndMarksTheEndsItKeeps) {
  struct Case {
    const char* name;
    std::vector<E> program;
    std::vector<E> after;
    std::vector<double> offsets;
    std::vector<int> kept;  // per element: 1 start kept, 2 end kept, 3 both; 4 switches on, 8 off
    int fault = 0;
    std::string why = "";
  };
  // Traced for the first case, G41 with R2: the line along +X has its left at +Y, so its start
  // rises to (0, 2) while its end stays at (10, 0); the line up at X10 moves to X8 at both ends;
  // the line back along -X has its left at -Y, so its end drops to (0, 8) and its start is kept.
  // In the arc case a counter-clockwise R10 with the tool on the right grows to 12, a clockwise
  // one with the tool on the left grows to -12, and an R2 with the tool inside shrinks to 0.
  const Case cases[] = {
      {"a G41 stretch of three lines: the first keeps its end, the last its start",
       {L(0, 0, 10, 0, 1), L(10, 0, 10, 10, 1), L(10, 10, 0, 10, 1)},
       {L(0, 2, 10, 0, 1), L(8, 0, 8, 10, 1), L(10, 10, 0, 8, 1)},
       {2, 2, 2},
       {2, 0, 1}},
      {"G42 between a plunge and a retract: the line switching it on moves its end only, the one switching it "
       "off neither end",
       {V(0, 0, 5, -1), L(0, 0, 10, 0, 2), L(10, 0, 10, 10, 2), V(10, 10, -1, 5)},
       {V(0, 0, 5, -1), L(0, 0, 10, -2, 2), L(10, 0, 10, 10, 2), V(10, 10, -1, 5)},
       {0, -2, -2, 0},
       {0, 1 | 4, 3 | 8, 0}},
      {"a compensated plunge switches nothing",
       {{1, 0, 0, 0, 0, 5, -1, 1}, L(0, 0, 10, 0, 1), L(10, 0, 10, 10, 1)},
       {{1, 0, 0, 0, 0, 5, -1, 1}, L(0, 0, 10, 2, 1), L(10, 0, 8, 10, 1)},
       {0, 2, 2},
       {0, 1, 1}},
      {"arcs change their radius by the tool's, to exactly 0 too",
       {A(0, 0, 10, 0, 1, 2), A(0, 0, -10, 1, 0, 1), A(0, 0, 2, 0, 1, 1)},
       {A(0, 0, 12, 0, 1, 2), A(0, 0, -12, 1, 0, 1), A(0, 0, 0, 0, 1, 1)},
       {-2, 2, 2},
       {0, 0, 0}},
      {"elements a tool cannot be offset on are passed over",
       {L(0, 0, 10, 0, 0), {1, 0, 0, 10, 0, -1, -2, 1}, A(0, 0, 5, 1, 1, 1), A(0, 0, 0, 0, 1, 1)},
       {L(0, 0, 10, 0, 0), {1, 0, 0, 10, 0, -1, -2, 1}, A(0, 0, 5, 1, 1, 1), A(0, 0, 0, 0, 1, 1)},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {"an arc the tool does not fit into is the fault",
       {L(0, 0, 10, 0, 1), A(10, 1.5, 1.5, -pi / 2, 0, 1)},
       {L(0, 2, 10, 0, 1), A(10, 1.5, 1.5, -pi / 2, 0, 1)},
       {2, 0},
       {2, 0},
       2,
       "arc at X10 Y0, tool on the left: R1.5 < R2"},
      {"a line after a plunge shorter than the radius is the fault",
       {V(0, 0, 5, -1), L(0, 0, 1.5, 0, 1), L(1.5, 0, 1.5, 10, 1)},
       {V(0, 0, 5, -1), L(0, 0, 1.5, 0, 1), L(1.5, 0, 1.5, 10, 1)},
       {0, 0, 0},
       {0, 0, 0},
       2,
       "line at X0 Y0, tool on the left: L1.5 < R2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Steps s(c.program);
    centre_path::OffsetElements(s.path);
    EXPECT_EQ(s.path.fault, c.fault);
    EXPECT_EQ(s.path.why, c.why);
    // A message, when there is one, must also satisfy refusalcheck::Holds.
    if (!c.why.empty()) {
      EXPECT_TRUE(refusalcheck::Holds(s.path.why));
    }
    EXPECT_TRUE(SameGeometry(s, c.after));
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
      const ElementT& e = s.path.elements[i + 1];
      EXPECT_DOUBLE_EQ(e.offset, c.offsets[i]) << "element " << i + 1;
      EXPECT_EQ(e.startKept, (c.kept[i] & 1) != 0) << "element " << i + 1;
      EXPECT_EQ(e.endKept, (c.kept[i] & 2) != 0) << "element " << i + 1;
      EXPECT_EQ(e.entry, (c.kept[i] & 4) != 0) << "element " << i + 1;
      EXPECT_EQ(e.exit, (c.kept[i] & 8) != 0) << "element " << i + 1;
    }
    EXPECT_EQ(s.path.offset, c.offsets.end() != std::find_if(c.offsets.begin(), c.offsets.end(),
                                                             [](double r) { return r != 0; }));
  }
}

TEST(CentrePathSteps, JoinBringsNeighboursTogether) {
  // In the line-to-arc case, Y2 meets the circle of R5 about (10, 0) where (X-10)² = 25 - 4 = 21,
  // so at X = 10 ± √21; the crossing nearer the line's end at X12 is 10 + √21, about 14.58, and
  // the arc then starts at the angle atan2(2, √21).
  const double root21 = std::sqrt(21.0);
  struct Case {
    const char* name;
    std::vector<E> program;
    std::vector<Flags> flags;
    std::vector<E> after;
  };
  const Case cases[] = {
      {"two offset lines meet at the crossing of their carriers",
       {L(0, 2, 10, 2, 1), L(8, 0, 8, 10, 1)},
       {{2}, {2}},
       {L(0, 2, 8, 2, 1), L(8, 2, 8, 10, 1)}},
      {"ends less than 0.001 apart are left as they are",
       {L(0, 2, 10, 2, 1), L(10.0005, 2, 10, 10, 1)},
       {{2}, {2}},
       {L(0, 2, 10, 2, 1), L(10.0005, 2, 10, 10, 1)}},
      {"lines in one direction are left apart",
       {L(0, 2, 10, 2, 1), L(12, 2, 20, 2, 1)},
       {{2}, {2}},
       {L(0, 2, 10, 2, 1), L(12, 2, 20, 2, 1)}},
      {"a line meets an arc at the crossing nearer to its end",
       {L(0, 2, 12, 2, 1), A(10, 0, 5, 0, pi / 2, 1)},
       {{2}, {2}},
       {L(0, 2, 10 + root21, 2, 1), A(10, 0, 5, std::atan2(2, root21), pi / 2, 1)}},
      {"the line switching the compensation on ends where the offset arc starts",
       {L(-20, 0, 0, 0, 1), A(10, 0, -12, pi, pi / 2, 1)},
       {{2, true, true}, {2, false, false, A(10, 0, -10, pi, pi / 2, 1)}},
       {L(-20, 0, -2, 0, 1), A(10, 0, -12, pi, pi / 2, 1)}},
      {"at an outside corner that line keeps its own offset instead",
       {L(-20, 0, 0, 0, 1), A(10, 0, 8, pi, 3 * pi / 2, 1)},
       {{2, true, true}, {2, false, false, A(10, 0, 10, pi, 3 * pi / 2, 1)}},
       {L(-20, 0, 0, 2, 1), A(10, 0, 8, pi, 3 * pi / 2, 1)}},
      {"the line switching it off starts where the offset arc ends",
       {A(0, 10, -12, 3 * pi / 2, pi, 1), L(-10, 10, -12, 30, 1)},
       {{2, false, false, A(0, 10, -10, 3 * pi / 2, pi, 1)}, {2, true, false, L(-10, 10, -10, 30, 1)}},
       {A(0, 10, -12, 3 * pi / 2, pi, 1), L(-12, 10, -12, 30, 1)}},
      {"a retract straight after an offset arc rises where the arc ended",
       {A(0, 0, 8, 0, pi / 2, 1), V(0, 10, -1, 5)},
       {{2, false, false, A(0, 0, 10, 0, pi / 2, 1)}, {}},
       {A(0, 0, 8, 0, pi / 2, 1), {1, 0, 8, 0, 8, -1, 5, 0}}},
      // As LinuxCNC's interpreter moves the tool: the line switching the
      // compensation on ends square to itself, then turns onto the next.
      {"a line switching the compensation on meets its successor on its own offset in an inside corner",
       {L(10, -8, 8, 0, 1), L(10, -2, 0, -2, 1)},
       {{2, true, false, L(10, -8, 10, 0, 1), true}, {2, false, false, L(10, 0, 0, 0, 1)}},
       {L(10, -8, 8, -2, 1), L(8, -2, 0, -2, 1)}},
      {"at an outside corner it stays square to itself for the tool to turn about the corner",
       {L(0, -10, -2, 0, 1), L(0, 2, 10, 2, 1)},
       {{2, true, false, L(0, -10, 0, 0, 1), true}, {2, false, false, L(0, 0, 10, 0, 1)}},
       {L(0, -10, -2, 0, 1), L(0, 2, 10, 2, 1)}},
      // The line's programmed direction lies just below 2π, its
      // successor's just above 0: compared as plain numbers, they would
      // meet some five billion away.
      {"a line switching it on keeps its gap to a successor of its direction either side of +X",
       {L(0, 0, 10, 2, 1), L(11, 3, 21, 3 + 1e-9, 1)},
       {{2, true, false, L(0, 0, 10, -1e-9, 1), true}, {2, false, false, L(11, 1, 21, 1 + 1e-9, 1)}},
       {L(0, 0, 10, 2, 1), L(11, 3, 21, 3 + 1e-9, 1)}},
      {"... and either side of -X, where angles from -π to π would part",
       {L(0, 0, -10, -2, 1), L(-11, -3, -21, -3 - 1e-9, 1)},
       {{2, true, false, L(0, 0, -10, 1e-9, 1), true}, {2, false, false, L(-11, -1, -21, -1 - 1e-9, 1)}},
       {L(0, 0, -10, -2, 1), L(-11, -3, -21, -3 - 1e-9, 1)}},
      {"a line switching it off starts where its predecessor's offset ends",
       {L(0, 2, 10, 2, 1), L(10, 0, 10, -10, 1)},
       {{2, false, false, L(0, 0, 10, 0, 1)}, {2, true, true, std::nullopt, false, true}},
       {L(0, 2, 10, 2, 1), L(10, 2, 10, -10, 1)}},
      {"an uncompensated element is joined to nothing",
       {L(0, 0, 10, 0, 0), L(8, 0, 8, 10, 1)},
       {{0}, {2}},
       {L(0, 0, 10, 0, 0), L(8, 0, 8, 10, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Steps s(c.program, c.flags);
    // Only JoinNeighbours runs here, on geometry already offset as the flags describe, and only
    // the records' geometry is checked.
    centre_path::JoinNeighbours(s.path);
    EXPECT_TRUE(SameGeometry(s, c.after));
  }
}

// FindTurnedLine looks for an offset line whose joined ends have come out the other way round. In
// these cases the fault is the number of the element at fault, and the message sets the wall's
// length against the tool's diameter, as in L3 < L4 for R2.
TEST(CentrePathSteps, TurnedLineIsAWallTooShortForTheTool) {
  struct Case {
    const char* name;
    std::vector<E> program;  // the centre path after the joins
    std::vector<Flags> flags;
    // The fault set on the path before the search.
    int faultBefore;
    int fault;
    std::string why;
  };
  // A G42 slot 3 wide for a Ø4 tool: the centre path of the joins shows
  // nothing, the full offsets of its walls cross over.
  const std::vector<E> slot = {V(0, -10, 5, -1), L(0, -10, 0, -2, 2), L(0, -2, 1.4, -2, 2), L(1.4, -2, 3, -10, 2),
                               V(3, -10, -1, 5)};
  const std::vector<Flags> slotFlags = {{},
                                        {-2, true, true, L(0, -10, 0, 0, 2)},
                                        {-2, false, false, L(0, 0, 3, 0, 2)},
                                        {-2, false, true, L(3, 0, 3, -10, 2)},
                                        {}};
  const Case cases[] = {
      // Between two inside corners of a G41 wall 3 long the offsets of its
      // neighbours cross it 2 in from either end.
      {"a line the joins turned round",
       {L(2, 10, 2, 2, 1), L(2, 2, 1, 2, 1), L(1, 2, 1, 10, 1)},
       {{2, false, false, L(0, 10, 0, 0, 1)}, {2, false, false, L(0, 0, 3, 0, 1)}, {2, false, false, L(3, 0, 3, 10, 1)}},
       0,
       2,
       "line at X0 Y0, tool on the left: L3 < L4 (R2)"},
      {"a line joined down to a point has no direction to judge",
       {L(1, 2, 1, 2, 1)},
       {{2, false, false, L(0, 0, 4, 0, 1)}},
       0,
       0,
       ""},
      {"a line that was not offset is not judged",
       {L(3, 2, 1, 2, 0)},
       {{0, false, false, L(0, 0, 4, 0, 0)}},
       0,
       0,
       ""},
      {"a wall hidden by the stretch's kept ends, found between the full offsets", slot, slotFlags, 0, 3, "line at X0 Y0, tool on the right: L3 < L4 (R2)"},
      {"a fault found before bounds the search", slot, slotFlags, 3, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Steps s(c.program, c.flags);
    // The path is marked offset by hand and given the case's earlier fault, since no other step
    // runs here.
    s.path.offset = true;
    s.path.fault = c.faultBefore;
    centre_path::FindTurnedLine(s.path);
    EXPECT_EQ(s.path.fault, c.fault);
    EXPECT_EQ(s.path.why, c.why);
    if (!c.why.empty()) {
      EXPECT_TRUE(refusalcheck::Holds(s.path.why));
    }
  }
}

TEST(CentrePathSteps, GapsAreFaultsExceptAtOutsideCorners) {
  struct Case {
    const char* name;
    std::vector<E> program;
    std::vector<Flags> flags;
    std::int64_t limit;
    bool found;
    int fault;
    std::vector<std::pair<int, E>> corners;
    // The fault's place and the gap against what the check allows.
    std::string why = "";
  };
  // Two lines on the left at an outside corner at (10, 0): the first ends at (10, 2) and the
  // second starts at (12, 0).
  const std::vector<E> outside = {L(0, 2, 10, 2, 1), L(12, 0, 12, -10, 1)};
  const std::vector<Flags> outsideFlags = {{2, false, false, L(0, 0, 10, 0, 1)}, {2, false, false, L(10, 0, 10, -10, 1)}};
  // Traced: a gap after element 1 gives fault 1, and the allowance reported is L0.01, so 0.0099
  // passes and 0.02 fails. At the inside corner the first line ends at (10, 2) and the second
  // starts at (8, 0), √8 ≈ 2.828 apart. At the outside corner the same distance is bridged by a
  // clockwise R2 arc about the programmed corner (10, 0), from π/2 to 0, placed before element 2.
  const Case cases[] = {
      {"joined neighbours", {L(0, 2, 8, 2, 1), L(8, 2, 8, 10, 1)}, {{2}, {2}}, 100, false, 0, {}},
      {"0.0099 apart is no gap", {L(0, 2, 8, 2, 1), L(8.0099, 2, 8, 10, 1)}, {{2}, {2}}, 100, false, 0, {}},
      {"0.02 apart is a gap after the first", {L(0, 2, 8, 2, 1), L(8.02, 2, 8, 10, 1)}, {{2}, {2}}, 100, true, 1, {},
       "corner at X8 Y2, tool on the left: L0.02 > L0.01 (R2)"},
      {"a stretch that ends off its G40 successor", {L(0, 2, 10, 2, 1), L(10, 0, 20, 0, 0)}, {{2}, {0}}, 100, true, 1, {},
       "corner at X10 Y2, tool on the left: L2 > L0.01 (R2)"},
      {"a retract after the stretch is no gap", {L(0, 2, 10, 2, 1), V(10, 0, -1, 5)}, {{2}, {}}, 100, false, 0, {}},
      {"an outside corner gets the arc the tool turns on", outside, outsideFlags, 100, false, 0,
       {{2, A(10, 0, -2, pi / 2, 0, 1)}}},
      {"no room for the corner arc: the element before it", outside, outsideFlags, 2, true, 1,
       {{2, A(10, 0, -2, pi / 2, 0, 1)}}, "N3 > N2"},
      {"the same gap at an inside corner is a fault",
       {L(0, 2, 10, 2, 1), L(8, 0, 8, 10, 1)},
       {{2, false, false, L(0, 0, 10, 0, 1)}, {2, false, false, L(10, 0, 10, 10, 1)}},
       100,
       true,
       1,
       {},
       "corner at X10 Y0, tool on the left: L2.828 > L0.01 (R2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Steps s(c.program, c.flags);
    // FindGap returns whether it found a fault. With a limit of 2, the two elements and the corner
    // arc would make 3, so it reports N3 > N2 against element 1 yet still records the corner.
    EXPECT_EQ(centre_path::FindGap(s.path, c.limit), c.found);
    EXPECT_EQ(s.path.fault, c.fault);
    EXPECT_EQ(s.path.why, c.why);
    if (!c.why.empty()) {
      EXPECT_TRUE(refusalcheck::Holds(s.path.why));
    }
    ASSERT_EQ(s.path.corners.size(), c.corners.size());
    for (std::size_t i = 0; i < c.corners.size(); ++i) {
      // Each corner pairs the element number it goes before with its arc record, compared here on
      // the first six values.
      const auto& [before, arc] = s.path.corners[i];
      const E& want = c.corners[i].second;
      EXPECT_EQ(before, c.corners[i].first);
      const double got[6] = {arc.ElementType, arc.X1, arc.Y1, arc.X2, arc.Y2, arc.Z1};
      const double exp[6] = {want.type, want.x1, want.y1, want.x2, want.y2, want.z1};
      for (int j = 0; j < 6; ++j) EXPECT_NEAR(got[j], exp[j], 1e-9) << "value " << j;
    }
  }
}

// NameSweptArc runs after a gap fault at element 1. It turns the fault into 2, naming the arc,
// when the programmed sweep and the offset sweep lie on opposite sides of half a turn, counting
// exactly half as across. Traced: 0 to 3 radians is 171.887° and 0 to 3.3 is 189.076°, so the
// first case is named; 3 against 2 and 4 against 5 leave fault 1 and no message.
TEST(CentrePathSteps, SweepNamesTheArcTheOffsetTurnedOverHalfATurn) {
  struct Case {
    const char* name;
    E programmed;
    E now;
    int fault;
    std::string why;
  };
  const Case cases[] = {
      {"a sweep moved across half a turn", A(0, 0, 10, 0, 3, 1), A(0, 0, 8, 0, 3.3, 1), 2, "arc at X10 Y0, tool on the left: A189.076 > A180 (A171.887 drawn) (R2)"},
      {"exactly half a turn counts as across", A(0, 0, 10, 0, pi, 1), A(0, 0, 8, 0, pi, 1), 2, "arc at X10 Y0, tool on the left: A180 = A180 (A180 drawn) (R2)"},
      {"both below half a turn: the gap stays the fault", A(0, 0, 10, 0, 3, 1), A(0, 0, 8, 0, 2, 1), 1, ""},
      {"both above", A(0, 0, 10, 0, 4, 1), A(0, 0, 8, 0, 5, 1), 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An offset line ending at (10, 2), then the arc under test, whose programmed shape comes from
    // the flags.
    Steps s({L(0, 2, 10, 2, 1), c.now}, {{2}, {2, false, false, c.programmed}});
    s.path.fault = 1;
    centre_path::NameSweptArc(s.path);
    EXPECT_EQ(s.path.fault, c.fault);
    EXPECT_EQ(s.path.why, c.why);
    if (!c.why.empty()) {
      EXPECT_TRUE(refusalcheck::Holds(s.path.why));
    }
  }
}

// Lists the X1 of each slot of the program as a whole number, with "-" where the slot holds no
// element, so the cut-off's inserts and removals read as one string.
std::string Describe(const TFormaProgram& p) {
  std::ostringstream s;
  for (std::int32_t i = 1; i <= p.ProgramElementCount; ++i) {
    const GeomT* e = p.ProgramElement(i);
    s << (i > 1 ? " " : "") << (e ? std::to_string(static_cast<int>(e->X1)) : "-");
  }
  return s.str();
}

// CutOff either inserts the corner arcs or, given a fault, reports it and removes the elements
// from the fault on. Traced: corners before slots 1, 3 and 4 give 101 1 2 103 3 104, where 4 lies
// past the last slot. Fault 2 leaves 1 - -, with the slots kept but emptied. A fault of 3 with no
// message reports the tool's radius R2 instead.
TEST(CentrePathSteps, CutOffInsertsTheCornerArcsOrRemovesFromTheFaultOn) {
  struct Case {
    const char* name;
    int fault;
    std::string why;
    std::vector<int> corners;  // slots the corner arcs go before
    std::string program;       // X1 of every slot afterwards; "-" empty
    std::string message;       // the text after the message and the tool
  };
  const Case cases[] = {
      {"corner arcs go in before the slots they name", 0, "", {1, 3, 4}, "101 1 2 103 3 104", ""},
      {"a fault with its value", 2, "R1 < R2", {}, "1 - -", "R1 < R2\r"},
      {"a gap names the tool's radius", 3, "", {3}, "1 2 -", "R2\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.create<TFormaDaten>();
    // The settings' invalid-input text opens the message checked below, followed by the tool name.
    world.create<TFormaSettings>().Messages.InvalidInput = "Invalid";
    TFormaProgram program;
    std::vector<GeomT*> moves;
    for (int x = 1; x <= 3; ++x) {
      // Each new element becomes CurrentProgramElement, which is then overwritten with a G41 line
      // at X = 1, 2 or 3 so Describe can tell the slots apart.
      ASSERT_TRUE(program.AddProgramElement());
      *program.CurrentProgramElement = Record(L(x, 0, x, 5, 1), 2);
      program.CurrentProgramElement->ToolName = "Mill";
      moves.push_back(program.CurrentProgramElement);
    }
    // Kept to check that a cut-off without a fault leaves the current element where it was.
    GeomT* const last = program.CurrentProgramElement;
    PathT path = centre_path::PathOver(moves);
    path.fault = c.fault;
    path.why = c.why;
    // Each corner arc is marked by an X1 of 100 plus the slot it goes before.
    for (int before : c.corners) path.corners.emplace_back(before, Record(L(100 + before, 0, 0, 0, 1), 2));
    centre_path::CutOff(program, path);
    EXPECT_EQ(Describe(program), c.program);
    if (c.fault == 0) {
      EXPECT_TRUE(world.Platform.AskedLog.empty());
      EXPECT_EQ(program.CurrentProgramElement, last) << "the current element stays";
    } else {
      ASSERT_EQ(world.Platform.AskedLog.size(), 1u);
      EXPECT_NE(world.Platform.AskedLog[0].text.find("Invalid\rMill\r" + c.message), std::string::npos)
          << world.Platform.AskedLog[0].text;
      // With a fault, the current element becomes the one just before it: element 1 for fault 2.
      EXPECT_EQ(program.CurrentProgramElement, program.ProgramElement(c.fault - 1));
    }
  }
}

}  // namespace tool_centre_steps_test
