// The tool-centre path check on small programs built element by element:
// the offset, the joins, the faults, the report and the cut-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_text.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "machining/refusal_checks.h"
#include "support/world.h"

namespace tool_centre_test {

using GeomT = TFormaProgram::GeomT;
using kernel::Point;
constexpr double pi = std::numbers::pi;
constexpr char kMessage[] = "Invalid parameter input !";

// An element: type, the six geometry values and the compensation.
struct E {
  double type, x1, y1, x2, y2, z1, z2;
  int comp = 0;
};
E L(double x1, double y1, double x2, double y2, int comp, double z = -1) { return {1, x1, y1, x2, y2, z, z, comp}; }
// A plunge or retract at (x, y).
E V(double x, double y, double z1, double z2, int comp = 0) { return {1, x, y, x, y, z1, z2, comp}; }
E A(double cx, double cy, double r, double a1, double a2, int comp, double z = -1) {
  return {2, cx, cy, r, a1, a2, z, comp};
}

// The tool every element carries unless a case says otherwise.
struct Tool {
  double shape = 1, radius = 2, value2 = 0;
  int number = 1;
  int hole = 0;
};

class Program : public TFormaProgram {
public:
  struct PointerMove {
    double x, y, z;
  };
  std::vector<PointerMove> PointerMoves;
  void MovePointerToWorld(double X, double Y, double Z) override { PointerMoves.push_back({X, Y, Z}); }
};

struct Fixture {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  Program program;

  Fixture() { settings.Messages.InvalidInput = kMessage; }

  void Build(const std::vector<E>& elements, Tool tool = {}) {
    if (tool.hole) {
      ASSERT_TRUE(program.AddHoleCycleRecord());
    }
    for (const E& e : elements) {
      ASSERT_TRUE(program.AddProgramElement());
      GeomT& g = *program.CurrentProgramElement;
      g.ElementType = e.type;
      g.X1 = e.x1;
      g.Y1 = e.y1;
      g.X2 = e.x2;
      g.Y2 = e.y2;
      g.Z1 = e.z1;
      g.Z2 = e.z2;
      g.Compensation = static_cast<std::uint8_t>(e.comp);
      g.ToolShape = tool.shape;
      g.ToolRadius = tool.radius;
      g.ToolValue2 = tool.value2;
      g.ToolNumber = tool.number;
      g.HoleCycle = tool.hole;
      g.ToolName = "Mill 4";
      g.ProcessName = "Pocket";
    }
  }
};

std::string Describe(const TFormaProgram& p) {
  std::ostringstream s;
  s.precision(12);
  for (int i = 1; i <= p.ProgramElementCount; ++i) {
    const GeomT* e = p.ProgramElement(i);
    if (!e) {
      s << "  " << i << ": empty\n";
      continue;
    }
    s << "  " << i << ": " << e->ElementType << " (" << e->X1 << ", " << e->Y1 << ", " << e->X2 << ", " << e->Y2
      << ", " << e->Z1 << ", " << e->Z2 << ")\n";
  }
  return s.str();
}

// Compares the slots 1..count with the expected elements (nullopt: an empty
// slot), each geometry value within 1e-9.
::testing::AssertionResult SameProgram(const TFormaProgram& p, const std::vector<std::optional<E>>& want) {
  if (p.ProgramElementCount != static_cast<int>(want.size()))
    return ::testing::AssertionFailure() << "count " << p.ProgramElementCount << ", want " << want.size() << "\n"
                                         << Describe(p);
  for (int i = 1; i <= p.ProgramElementCount; ++i) {
    const GeomT* e = p.ProgramElement(i);
    const auto& w = want[static_cast<std::size_t>(i - 1)];
    if (!e || !w) {
      if (bool(e) != bool(w)) return ::testing::AssertionFailure() << "slot " << i << " differs\n" << Describe(p);
      continue;
    }
    const double got[7] = {e->ElementType, e->X1, e->Y1, e->X2, e->Y2, e->Z1, e->Z2};
    const double exp[7] = {w->type, w->x1, w->y1, w->x2, w->y2, w->z1, w->z2};
    for (int j = 0; j < 7; ++j)
      if (std::fabs(got[j] - exp[j]) > 1e-9)
        return ::testing::AssertionFailure() << "element " << i << " value " << j << " is " << got[j] << ", want "
                                             << exp[j] << "\n"
                                             << Describe(p);
  }
  return ::testing::AssertionSuccess();
}

double Direction(double fromX, double fromY, double toX, double toY) {
  double a = std::atan2(toY - fromY, toX - fromX);
  return a < 0 ? a + 2 * pi : a;
}

const std::optional<E> none;

struct Case {
  const char* name;
  std::vector<E> program;
  bool result;
  int fault;  // 0: none
  std::vector<std::optional<E>> after;
  double faultX = 0, faultY = 0;
};

// A plunge, three G41 (G42) lines round a corner pair and a retract. The end
// elements of the stretch stay on the contour; the middle one moves and the
// joins meet it.
TEST(BuildToolCentrePath, OffsetsJoinsAndCutsOffPrograms) {
  const double lineArcX = 15 - std::sqrt(45.0);
  const double s7 = std::sqrt(7.0);
  const Case cases[] = {
      // As LinuxCNC's interpreter moves the tool centre: the line switching
      // the compensation on ends square to itself and meets the next on its
      // own offset; the line switching it off runs from where the offset of
      // the one before it ends.
      {"G41 lines between plunge and retract",
       {V(0, 0, 5, -1), L(0, 0, 10, 0, 1), L(10, 0, 10, 10, 1), L(10, 10, 0, 10, 1), V(0, 10, -1, 5)},
       true,
       0,
       {V(0, 0, 5, -1), L(0, 0, 8, 2, 1), L(8, 2, 8, 10, 1), L(8, 10, 0, 10, 1), V(0, 10, -1, 5)}},
      {"a right angle inside a longer stretch",
       {L(0, 0, 10, 0, 1), L(10, 0, 20, 0, 1), L(20, 0, 20, 10, 1), L(20, 10, 20, 20, 1)},
       true,
       0,
       {L(0, 2, 0, 2, 1), L(0, 2, 18, 2, 1), L(18, 2, 18, 20, 1), L(18, 20, 18, 20, 1)}},
      {"an approach line shorter than the radius after a plunge",
       {V(0, 0, 5, -1), L(0, 0, 1.5, 0, 1), L(1.5, 0, 1.5, 10, 1), V(1.5, 10, -1, 5)},
       false,
       2,
       {V(0, 0, 5, -1), none, none, none},
       1.5,
       0},
      {"an approach line exactly one radius long",
       {V(0, 0, 5, -1), L(0, 0, 2, 0, 1), L(2, 0, 2, -10, 1), V(2, -10, -1, 5)},
       true,
       0,
       {V(0, 0, 5, -1), L(0, 0, 2, 2, 1), L(2, 2, 2, -10, 1), V(2, -10, -1, 5)}},
      {"the same line a hair shorter",
       {V(0, 0, 5, -1), L(0, 0, 1.999, 0, 1), L(1.999, 0, 1.999, -10, 1), V(1.999, -10, -1, 5)},
       false,
       2,
       {V(0, 0, 5, -1), none, none, none},
       1.999,
       0},
      {"a leaving line shorter than the radius before a retract",
       {V(0, 0, 5, -1), L(0, 0, 10, 0, 1), L(10, 0, 10, 1, 1), V(10, 1, -1, 5)},
       false,
       3,
       {V(0, 0, 5, -1), L(0, 0, 10, 2, 1), none, none},
       10,
       1},
      {"a short line next to a compensated plunge is no approach",
       {V(0, 0, 5, -1, 1), L(0, 0, 1, 0, 1), L(1, 0, 1, -10, 1), V(1, -10, -1, 5, 1)},
       true,
       0,
       {V(0, 0, 5, -1, 1), L(0, 0, 5, 10, 1), L(5, 10, 1, -10, 1), V(1, -10, -1, 5, 1)}},
      {"the same short line in an inside corner is turned round by the join",
       {V(0, 0, 5, -1, 1), L(0, 0, 1, 0, 1), L(1, 0, 1, 10, 1), V(1, 10, -1, 5, 1)},
       false,
       2,
       {V(0, 0, 5, -1, 1), none, none, none},
       -5.0 / 3,
       -10.0 / 3},
      {"a line running straight back cannot be joined",
       {L(0, 0, 10, 0, 1), L(10, 0, 20, 0, 1), L(20, 0, 10, 0, 1), L(10, 0, 0, 0, 1)},
       false,
       2,
       {L(0, 2, 0, 2, 1), none, none, none},
       20,
       2},
      {"a half circle anywhere is named instead of the gap",
       {A(5, 0, 5, 0, pi, 0), L(0, 0, 10, 0, 1), L(10, 0, 20, 0, 1), L(20, 0, 10, 0, 1), L(10, 0, 0, 0, 1)},
       false,
       1,
       {none, none, none, none, none},
       0,
       0},
      {"a quarter circle leaves the gap named",
       {A(5, 0, 5, 0, pi / 2, 0), L(0, 0, 10, 0, 1), L(10, 0, 20, 0, 1), L(20, 0, 10, 0, 1), L(10, 0, 0, 0, 1)},
       false,
       3,
       {A(5, 0, 5, 0, pi / 2, 0), L(0, 2, 0, 2, 1), none, none, none},
       20,
       2},
      {"a line meeting a clockwise arc at a corner",
       {L(-10, 0, 0, 0, 1), L(0, 0, 10, 0, 1), A(15, 0, -5, pi, pi / 2, 1), A(15, 0, -5, pi / 2, 0, 1)},
       true,
       0,
       {L(-10, 2, -10, 2, 1), L(-10, 2, lineArcX, 2, 1), A(15, 0, -7, Direction(15, 0, lineArcX, 2), pi / 2, 1),
        A(15, 0, -7, pi / 2, 0, 1)}},
      {"two counter-clockwise arcs at a corner",
       {A(0, 0, 10, -pi / 2, 0, 1), A(10, 10, 10, -pi / 2, 0, 1)},
       true,
       0,
       {A(0, 0, 8, -pi / 2, Direction(0, 0, 5 + s7, 5 - s7), 1),
        A(10, 10, 8, Direction(10, 10, 5 + s7, 5 - s7), 0, 1)}},
      {"a line meeting an arc behind its end takes the nearer, second crossing",
       {L(-10, 0, 0, 0, 2), L(0, 0, 10, 0, 2), A(8, 0, 2, 0, pi / 2, 2)},
       true,
       0,
       {L(-10, -2, -10, -2, 2), L(-10, -2, 8 + std::sqrt(12.0), -2, 2),
        A(8, 0, 4, Direction(8, 0, 8 + std::sqrt(12.0), -2), pi / 2, 2)}},
      {"two clockwise arcs meet at the other crossing",
       {A(0, 0, -10, pi, pi / 2, 2), A(10, 10, -10, pi, pi / 2, 2)},
       true,
       0,
       {A(0, 0, -8, pi, Direction(0, 0, 5 - s7, 5 + s7), 2), A(10, 10, -8, Direction(10, 10, 5 - s7, 5 + s7), pi / 2, 2)}},
      {"concentric arcs 0.05 apart leave a gap",
       {A(0, 0, 10, 0, pi / 2, 1), A(0, 0, 8.05, pi / 2, pi, 0)},
       false,
       1,
       {none, none},
       0,
       8},
      {"concentric arcs 0.005 apart are close enough",
       {A(0, 0, 10, 0, pi / 2, 1), A(0, 0, 8.005, pi / 2, pi, 0)},
       true,
       0,
       {A(0, 0, 8, 0, pi / 2, 1), A(0, 0, 8.005, pi / 2, pi, 0)}},
      {"a counter-clockwise arc too small for the tool with G41",
       {A(0, 0, 1.5, 0, pi / 2, 1)},
       false,
       1,
       {none},
       0,
       1.5},
      {"the same arc with G42 grows",
       {A(0, 0, 1.5, 0, pi / 2, 2)},
       true,
       0,
       {A(0, 0, 3.5, 0, pi / 2, 2)}},
      {"a clockwise arc with G41 grows",
       {A(0, 0, -10, pi / 2, 0, 1)},
       true,
       0,
       {A(0, 0, -12, pi / 2, 0, 1)}},
      {"a clockwise arc too small with G42",
       {A(0, 0, -1, pi / 2, 0, 2)},
       false,
       1,
       {none},
       1,
       0},
      {"an arc of the tool's radius shrinks to a point",
       {A(0, 0, 2, 0, pi / 2, 1)},
       true,
       0,
       {A(0, 0, 0, 0, pi / 2, 1)}},
      {"G40 moves only",
       {V(0, 0, 5, -1), L(0, 0, 10, 0, 0), A(10, 5, 5, -pi / 2, 0, 0)},
       true,
       0,
       {V(0, 0, 5, -1), L(0, 0, 10, 0, 0), A(10, 5, 5, -pi / 2, 0, 0)}},
      {"an arc without sweep and one without radius are passed over",
       {A(0, 0, 10, 1, 1, 1), A(0, 0, 0, 0, 1, 1)},
       true,
       0,
       {A(0, 0, 10, 1, 1, 1), A(0, 0, 0, 0, 1, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Build(c.program);
    if (c.fault) f.world.Platform.answerMessage(ui::idOk);
    f.program.MouseWorldX = f.program.MouseWorldY = -99;
    const auto generation = f.program.ProgramGeneration;
    EXPECT_EQ(f.program.BuildToolCentrePath(), c.result);
    EXPECT_TRUE(SameProgram(f.program, c.after));
    EXPECT_EQ(f.program.EquidistantCount, 0);
    const auto& asked = f.world.Platform.AskedLog;
    if (c.fault == 0) {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(f.program.ProgramGeneration, generation);
      EXPECT_EQ(f.program.MouseWorldX, -99);
      continue;
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, "message");
    // The tool, the row, then the value that does not fit against the tool.
    const std::string named = std::string(kMessage) + "\rMill 4\rPocket\r";
    EXPECT_TRUE(asked[0].text.starts_with(named)) << asked[0].text;
    EXPECT_GT(asked[0].text.size(), named.size() + 1) << asked[0].text;
    EXPECT_TRUE(asked[0].text.ends_with("\r")) << asked[0].text;
    EXPECT_NEAR(f.program.MouseWorldX, c.faultX, 1e-9);
    EXPECT_NEAR(f.program.MouseWorldY, c.faultY, 1e-9);
    ASSERT_EQ(f.program.PointerMoves.size(), 1u);
    EXPECT_EQ(f.program.PointerMoves[0].x, f.program.MouseWorldX);
    EXPECT_EQ(f.program.PointerMoves[0].y, f.program.MouseWorldY);
    EXPECT_EQ(f.program.PointerMoves[0].z, c.program[static_cast<std::size_t>(c.fault - 1)].z2);
    EXPECT_GT(f.program.ProgramGeneration, generation);
    // Nothing may keep pointing at a freed element.
    const TFormaProgram::GeomT* current = f.program.CurrentProgramElement;
    bool alive = current == nullptr;
    for (int i = 1; i < c.fault; ++i) alive = alive || current == f.program.ProgramElement(i);
    EXPECT_TRUE(alive);
  }
}

// A line that the joins turn round is a fault like an arc whose radius
// changes sign: the tool (radius 2) does not fit between the walls around
// it. Widths just below and above the tool's diameter, in a pocket whose
// short wall follows the first element of the stretch, a slot whose floor
// lies between two walls, and a valley line between two bumps.
TEST(BuildToolCentrePath, ALineTurnedRoundByTheJoinsIsAFault) {
  struct Shape {
    const char* name;
    std::vector<E> (*program)(double w);
    int fault;  // the faulty element, when w is below the limit
    double limit;
    Point (*pointer)(double w);
  };
  const double bumpLimit = 2 * std::sqrt(45.0) - 10;
  const Shape shapes[] = {
      {"pocket",
       [](double w) {
         return std::vector<E>{V(0, 0, 5, -1),     L(0, 0, 20, 0, 1), L(20, 0, 20, w, 1), L(20, w, 0, w, 1),
                               L(0, w, 0, 0, 1), V(0, 0, -1, 5)};
       },
       3, 4, [](double w) { return Point{18, w - 2}; }},
      {"slot",
       [](double w) {
         return std::vector<E>{V(-10, 10, 5, -1),  L(-10, 10, 0, 10, 1), L(0, 10, 0, 0, 1),
                               L(0, 0, w, 0, 1),   L(w, 0, w, 10, 1),     L(w, 10, w + 10, 10, 1),
                               V(w + 10, 10, -1, 5)};
       },
       4, 4, [](double w) { return Point{w - 2, 2}; }},
      {"a line between two arcs",
       [](double w) {
         return std::vector<E>{A(0, 0, -5, pi, 0, 1), L(5, 0, 5 + w, 0, 1), A(10 + w, 0, -5, pi, 0, 1)};
       },
       2, bumpLimit, [](double w) { return Point{10 + w - std::sqrt(45.0), 2}; }},
  };
  for (const Shape& shape : shapes) {
    for (const double w : {shape.limit - 0.1, shape.limit + 0.1}) {
      SCOPED_TRACE(std::string(shape.name) + " " + std::to_string(w));
      const bool fits = w > shape.limit;
      Fixture f;
      f.Build(shape.program(w));
      if (!fits) f.world.Platform.answerMessage(ui::idOk);
      EXPECT_EQ(f.program.BuildToolCentrePath(), fits);
      EXPECT_EQ(f.world.Platform.AskedLog.size(), fits ? 0u : 1u);
      if (fits) continue;
      for (int i = 1; i <= f.program.ProgramElementCount; ++i)
        EXPECT_EQ(f.program.ProgramElement(i) == nullptr, i >= shape.fault) << "slot " << i;
      const Point at = shape.pointer(w);
      EXPECT_NEAR(f.program.MouseWorldX, at.x, 1e-9);
      EXPECT_NEAR(f.program.MouseWorldY, at.y, 1e-9);
    }
  }
}

// A whole circle is written from a point back to itself: its ends tell no
// order. Reached over a slight kink towards the tool (the control carrying
// on from the line's offset a little round the circle), it is still one
// turn for the control, no arc started past its end; likewise away from
// the tool. The tool goes round outside it: inside, the line's tool would
// cut the circle's wall where the line runs into it.
TEST(BuildToolCentrePath, AWholeCircleAfterASlightKinkIsNoFault) {
  for (const double y : {-9.8, -10.2}) {
    SCOPED_TRACE(y);
    Fixture f;
    f.Build({L(-40, 2 * y + 10, -20, y, 2), L(-20, y, 0, -10, 2), A(0, 0, 10, -pi / 2, 3 * pi / 2, 2),
             L(0, -10, 20, -10, 2)});
    EXPECT_TRUE(f.program.BuildToolCentrePath());
    EXPECT_TRUE(f.world.Platform.AskedLog.empty()) << f.world.Platform.AskedLog.front().text;
  }
}

// Which elements the check moves: G41/G42 with a tool number and the
// compensation radius of the tool's shape, outside hole cycles.
TEST(BuildToolCentrePath, OffsetsOnlyEligibleElementsByTheShapesRadius) {
  struct ToolCase {
    const char* name;
    Tool tool;
    double radius;  // of the arc of radius 10 afterwards
  };
  const ToolCase cases[] = {
      {"a cylinder by its radius", {1, 2, 0, 1, 0}, 8},
      {"a pointed tool by half its diameter, not its tip length", {2, 7, 3, 1, 0}, 7},
      {"a form tool is not compensated", {3, 0.5, 0.3, 1, 0}, 10},
      {"no tool shape", {0, 2, 0, 1, 0}, 10},
      {"tool number 0", {1, 2, 0, 0, 0}, 10},
      {"radius 0", {1, 0, 5, 1, 0}, 10},
      {"a pointed tool of diameter 0", {2, 7, 0, 1, 0}, 10},
      {"a move of a hole cycle", {1, 2, 0, 1, 1}, 10},
  };
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Build({A(0, 0, 10, 0, pi / 2, 1)}, c.tool);
    EXPECT_TRUE(f.program.BuildToolCentrePath());
    ASSERT_EQ(f.program.ProgramElementCount, 1);
    EXPECT_EQ(f.program.ProgramElement(1)->X2, c.radius);
  }
}

TEST(BuildToolCentrePath, EmptyProgramIsFalseAndShowsNothing) {
  Fixture f;
  ASSERT_TRUE(f.program.AddEquidistantElement());
  EXPECT_FALSE(f.program.BuildToolCentrePath());
  EXPECT_TRUE(f.world.Platform.AskedLog.empty());
  EXPECT_TRUE(f.program.PointerMoves.empty());
}

TEST(BuildToolCentrePath, ScratchListIsEmptiedOfWhatItHeldBefore) {
  Fixture f;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.program.AddEquidistantElement());
  f.Build({A(0, 0, 10, 0, pi / 2, 1)});
  EXPECT_TRUE(f.program.BuildToolCentrePath());
  EXPECT_EQ(f.program.EquidistantCount, 0);
}

// Ends closer than 0.001 are left apart; from there on they are joined.
TEST(BuildToolCentrePath, JoinsOnlyEndsThatLieApart) {
  struct JoinCase {
    double gap;
    bool joined;
  };
  for (const JoinCase& c : {JoinCase{0.0005, false}, JoinCase{0.002, true}}) {
    SCOPED_TRACE(c.gap);
    Fixture f;
    // The middle line's end moves to (10, 2); the G40 line starts beside it.
    f.Build({L(0, -10, 0, 0, 1), L(0, 0, 10, 0, 1), L(10 + c.gap, 2, 20, 12, 0)});
    EXPECT_TRUE(f.program.BuildToolCentrePath());
    ASSERT_EQ(f.program.ProgramElementCount, 3);
    const GeomT& a = *f.program.ProgramElement(2);
    const GeomT& b = *f.program.ProgramElement(3);
    if (!c.joined) {
      EXPECT_EQ(a.X2, 10);
      EXPECT_NEAR(a.Y2, 2, 1e-12);
      EXPECT_EQ(b.X1, 10 + c.gap);
      continue;
    }
    EXPECT_EQ(a.X2, b.X1);
    EXPECT_EQ(a.Y2, b.Y1);
    // The crossing lies on both carriers: y = x / 5 and the G40 line.
    EXPECT_NEAR(a.Y2, a.X2 / 5, 1e-9);
    EXPECT_NEAR((a.X2 - 20) * 10 - (a.Y2 - 12) * (10 - c.gap), 0, 1e-9);
  }
}

TEST(ReportToolPathFault, NamesOnlyWhatTheElementCarries) {
  struct NameCase {
    std::string tool, process, text;
  };
  const NameCase cases[] = {
      {"", "", std::string(kMessage) + "\r"},
      {"Drill", "", std::string(kMessage) + "\rDrill\r"},
      {"", "N10 G1 X5", std::string(kMessage) + "\rN10 G1 X5\r"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.text);
    Fixture f;
    f.Build({A(3, 4, -2, 0, pi, 1)});
    f.program.ProgramElement(1)->ToolName = c.tool;
    f.program.ProgramElement(1)->ProcessName = c.process;
    f.world.Platform.answerMessage(ui::idOk);
    f.program.ReportToolPathFault(1);
    ASSERT_EQ(f.world.Platform.AskedLog.size(), 1u);
    EXPECT_EQ(f.world.Platform.AskedLog[0].text, c.text);
    EXPECT_NEAR(f.program.MouseWorldX, 1, 1e-12);
    EXPECT_NEAR(f.program.MouseWorldY, 4, 1e-12);
  }
  Fixture f;
  f.Build({A(3, 4, -2, 0, pi, 1)});
  f.program.ReportToolPathFault(2);
  EXPECT_TRUE(f.world.Platform.AskedLog.empty());
  EXPECT_TRUE(f.program.PointerMoves.empty());
}


// Outlines with rounded corners, milled round by the tool's side. The
// corners' arcs meet the sides at tangents, so the control cuts every
// element at its full offset, except where the compensation is switched on
// and off: the first line runs from its programmed start to where the offset
// arc after it starts, a last line from where the offset arc before it ends
// to its programmed end, and the retract rises where the path ended. A
// corner arc that the tool's side lies inside of and that is smaller than
// the tool cannot be cut: the row is refused at that arc, naming its radius
// and the tool's.
namespace rounded {

struct P2 {
  double x, y;
};

// A corner's arc of radius rc between the sides u (in) and v (out), both
// unit and square to each other.
E CornerArc(P2 corner, P2 u, P2 v, double rc, int comp) {
  const bool left = u.x * v.y - u.y * v.x > 0;
  const P2 from{corner.x - rc * u.x, corner.y - rc * u.y};
  const P2 to{corner.x + rc * v.x, corner.y + rc * v.y};
  // The centre lies on the side the path turns to.
  const P2 n = left ? P2{-u.y, u.x} : P2{u.y, -u.x};
  const P2 c{from.x + rc * n.x, from.y + rc * n.y};
  return A(c.x, c.y, left ? rc : -rc, Direction(c.x, c.y, from.x, from.y), Direction(c.x, c.y, to.x, to.y), comp);
}

P2 Unit(P2 a, P2 b) {
  const double l = std::hypot(b.x - a.x, b.y - a.y);
  return {(b.x - a.x) / l, (b.y - a.y) / l};
}

// The contour round the corners, each rounded by rc: from the end of the
// first corner's arc (or from the middle of the first side) once round.
std::vector<E> Outline(const std::vector<P2>& corners, double rc, int comp, bool midSide) {
  const std::size_t n = corners.size();
  std::vector<E> path;
  for (std::size_t k = 0; k < n; ++k) {
    const P2 a = corners[k], b = corners[(k + 1) % n], c = corners[(k + 2) % n];
    const P2 u = Unit(a, b), v = Unit(b, c);
    const P2 from = k == 0 && midSide ? P2{(a.x + b.x) / 2, (a.y + b.y) / 2} : P2{a.x + rc * u.x, a.y + rc * u.y};
    path.push_back(L(from.x, from.y, b.x - rc * u.x, b.y - rc * u.y, comp));
    path.push_back(CornerArc(b, u, v, rc, comp));
  }
  // The first corner's arc closes the outline; from mid-side the first
  // side's first half follows it.
  std::rotate(path.begin(), path.end() - 1, path.end());
  path.push_back(path.front());
  path.erase(path.begin());
  if (midSide) {
    const P2 a = corners[0], b = corners[1];
    const P2 u = Unit(a, b);
    path.push_back(L(a.x + rc * u.x, a.y + rc * u.y, (a.x + b.x) / 2, (a.y + b.y) / 2, comp));
  }
  return path;
}

P2 StartOf(const E& e) {
  if (e.type == 1) return {e.x1, e.y1};
  return {e.x1 + std::fabs(e.x2) * std::cos(e.y2), e.y1 + std::fabs(e.x2) * std::sin(e.y2)};
}
P2 EndOf(const E& e) {
  if (e.type == 1) return {e.x2, e.y2};
  return {e.x1 + std::fabs(e.x2) * std::cos(e.z1), e.y1 + std::fabs(e.x2) * std::sin(e.z1)};
}

// The element at its full offset r to the left of its direction.
E Offset(E e, double r) {
  if (e.type == 2) {
    e.x2 -= r;
    return e;
  }
  const P2 u = Unit({e.x1, e.y1}, {e.x2, e.y2});
  e.x1 -= r * u.y, e.y1 += r * u.x, e.x2 -= r * u.y, e.y2 += r * u.x;
  return e;
}

}  // namespace rounded

TEST(BuildToolCentrePath, RoundedOutlinesAreCutAsTheControlCutsThem) {
  using namespace rounded;
  constexpr double rc = 10;
  struct Shape {
    const char* name;
    std::vector<P2> corners;  // counter-clockwise
  };
  const Shape shapes[] = {
      {"plate", {{0, 0}, {120, 0}, {120, 80}, {0, 80}}},
      // One corner turns the other way: the tool stands on its arc's other
      // side.
      {"L", {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 80}, {0, 80}}},
  };
  for (const Shape& shape : shapes)
    for (const bool clockwise : {false, true})
      for (const int comp : {1, 2})
        for (const double tool : {4.0, rc, 14.0})
          for (const bool midSide : {false, true}) {
            std::vector<P2> corners = shape.corners;
            if (clockwise) std::reverse(corners.begin(), corners.end());
            SCOPED_TRACE(std::string(shape.name) + (clockwise ? " clockwise" : " counter-clockwise") +
                         (comp == 1 ? " G41" : " G42") + " tool radius " + std::to_string(tool) +
                         (midSide ? " from mid-side" : " from a corner"));
            const double r = comp == 1 ? tool : -tool;
            const std::vector<E> outline = Outline(corners, rc, comp, midSide);
            const P2 start = StartOf(outline.front());
            std::vector<E> program = {V(start.x, start.y, 5, -1)};
            program.insert(program.end(), outline.begin(), outline.end());
            const P2 end = EndOf(outline.back());
            program.push_back(V(end.x, end.y, -1, 5));

            // The first arc the tool does not fit into, or a line moving
            // onto or off the outline shorter than the tool's radius.
            int fault = 0;
            std::string told;
            for (std::size_t k = 0; k < program.size() && fault == 0; ++k) {
              const E& e = program[k];
              const double length = std::hypot(e.x2 - e.x1, e.y2 - e.y1);
              const bool approach = k == 1 || k + 2 == program.size();
              // Where: the element's start, and the side of the contour the
              // tool stands on.
              const P2 at = StartOf(e);
              const std::string place = std::string(e.type == 2 ? "arc" : "line") + " at X" +
                                        DataTextServices::FormatNumber(3, at.x) + " Y" +
                                        DataTextServices::FormatNumber(3, at.y) +
                                        (comp == 1 ? ", tool on the left: " : ", tool on the right: ");
              if (e.type == 2 && e.x2 * (e.x2 - r) < 0) told = place + "R10 < R" + std::to_string(int(tool));
              else if (e.type == 1 && e.comp && approach && length < tool)
                told = place + "L" + std::to_string(int(length)) + " < R" + std::to_string(int(tool));
              if (!told.empty()) fault = static_cast<int>(k) + 1;
            }

            Fixture f;
            f.Build(program, {1, tool, 0, 1, 0});
            if (fault) f.world.Platform.answerMessage(ui::idOk);
            EXPECT_EQ(f.program.BuildToolCentrePath(), fault == 0);
            if (fault) {
              ASSERT_EQ(f.world.Platform.AskedLog.size(), 1u);
              EXPECT_EQ(f.world.Platform.AskedLog[0].text,
                        std::string(kMessage) + "\rMill 4\rPocket\r" + told + "\r");
              EXPECT_TRUE(refusalcheck::Holds(told));
              for (int i = 1; i <= f.program.ProgramElementCount; ++i)
                EXPECT_EQ(f.program.ProgramElement(i) == nullptr, i >= fault) << "slot " << i;
              const P2 at = EndOf(program[static_cast<std::size_t>(fault - 1)]);
              EXPECT_NEAR(f.program.MouseWorldX, at.x, 1e-9);
              EXPECT_NEAR(f.program.MouseWorldY, at.y, 1e-9);
              continue;
            }
            EXPECT_TRUE(f.world.Platform.AskedLog.empty());
            std::vector<std::optional<E>> want = {program.front()};
            for (const E& e : outline) want.emplace_back(Offset(e, r));
            // Compensation on: from the programmed start to the offset arc.
            const P2 onArc = StartOf(*want[2]);
            want[1] = L(start.x, start.y, onArc.x, onArc.y, comp);
            if (midSide) {
              // Off: from the offset arc to the programmed end.
              const P2 offArc = EndOf(*want[want.size() - 2]);
              want.back() = L(offArc.x, offArc.y, end.x, end.y, comp);
            }
            const P2 up = EndOf(*want.back());
            want.emplace_back(V(up.x, up.y, -1, 5));
            EXPECT_TRUE(SameProgram(f.program, want));
          }
}

// A corner the tool goes round on its outside where an arc meets a line at
// an angle: the offsets do not cross, and the tool turns about the corner
// point on an arc of its own radius (tool radius 6), as a control does. A
// semicircular bay of radius 10 in the side of a plate: with G41 the tool
// runs inside the bay and goes round both its corners; with G42 it runs
// outside it and the offsets cross at both corners. The line switching the
// compensation on after a plunge ends square to itself before it turns.
TEST(BuildToolCentrePath, TheToolTurnsAboutACornerItGoesRoundOnItsOutside) {
  const double bayX = 70 + std::sqrt(16.0 * 16 - 6 * 6);
  struct BayCase {
    const char* name;
    std::vector<E> program;
    std::vector<std::optional<E>> after;
  };
  const BayCase cases[] = {
      // As LinuxCNC's interpreter moves the tool centre for the same moves.
      {"G41, the compensation switched on at the bay's first corner",
       {V(0, 0, 5, -1), L(0, 0, 60, 0, 1), A(70, 0, 10, pi, 0, 1), L(80, 0, 120, 0, 1), L(120, 0, 120, 80, 1),
        L(120, 80, 0, 80, 1), L(0, 80, 0, 0, 1), V(0, 0, -1, 5)},
       {V(0, 0, 5, -1), L(0, 0, 60, 6, 1), A(60, 0, -6, pi / 2, 0, 1), A(70, 0, 4, pi, 0, 1),
        A(80, 0, -6, pi, pi / 2, 1), L(80, 6, 114, 6, 1), L(114, 6, 114, 74, 1), L(114, 74, 0, 74, 1),
        L(0, 74, 0, 0, 1), V(0, 0, -1, 5)}},
      {"G41, the bay inside the stretch and the line after it where it is switched off",
       {V(0, -20, 5, -1), L(0, -20, 0, 0, 1), L(0, 0, 60, 0, 1), A(70, 0, 10, pi, 0, 1), L(80, 0, 120, 0, 1),
        V(120, 0, -1, 5)},
       {V(0, -20, 5, -1), L(0, -20, -6, 0, 1), A(0, 0, -6, pi, pi / 2, 1), L(0, 6, 60, 6, 1),
        A(60, 0, -6, pi / 2, 0, 1), A(70, 0, 4, pi, 0, 1), L(74, 0, 120, 0, 1), V(120, 0, -1, 5)}},
      {"G42 switched on at an outside corner",
       {V(0, 0, 5, -1), L(0, 0, 10, 0, 2), L(10, 0, 10, 10, 2), L(10, 10, 0, 10, 2), V(0, 10, -1, 5)},
       {V(0, 0, 5, -1), L(0, 0, 10, -6, 2), A(10, 0, 6, 3 * pi / 2, 2 * pi, 2), L(16, 0, 16, 10, 2),
        L(16, 10, 0, 10, 2), V(0, 10, -1, 5)}},
      {"G42 outside the bay",
       {V(0, 0, 5, -1), L(0, 0, 60, 0, 2), A(70, 0, 10, pi, 0, 2), L(80, 0, 120, 0, 2), L(120, 0, 120, -80, 2),
        V(120, -80, -1, 5)},
       {V(0, 0, 5, -1), L(0, 0, 140 - bayX, -6, 2), A(70, 0, 16, Direction(70, 0, 140 - bayX, -6), Direction(70, 0, bayX, -6), 2),
        L(bayX, -6, 120, -6, 2), L(120, -6, 120, -80, 2), V(120, -80, -1, 5)}},
  };
  for (const BayCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Build(c.program, {1, 6, 0, 1, 0});
    f.program.FinalizeProgram();
    const auto generation = f.program.ProgramGeneration;
    EXPECT_TRUE(f.program.BuildToolCentrePath());
    EXPECT_TRUE(f.world.Platform.AskedLog.empty());
    EXPECT_TRUE(SameProgram(f.program, c.after));
    // Whoever keeps an index into the program sees it changed; the stepping
    // bar reaches the last element.
    if (c.after.size() > c.program.size()) {
      EXPECT_GT(f.program.ProgramGeneration, generation);
    }
    EXPECT_EQ(f.program.ScrollBarTool.Max, f.program.ProgramElementCount + 1);
  }
}

}  // namespace tool_centre_test
