// The 2D lines and arcs taken from the model: plane extraction in its three
// modes and the turning profile, from the STEP fixtures read and placed as
// the window does it, and from small edge and face records where a file
// cannot show the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/form_commands.h"
#include "core/input_form.h"
#include "step/step_forms.h"
#include "support/input_answer.h"
#include "ui/testing/test_platform.h"

namespace model_extract_test {

using P = TFormaModel::PointT;
using Geometry = std::array<double, 5>;
constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum class Mode { None, Plan, PlanAll, Top };

// The model window with the STEP reader, shown, and the input dialog its
// placement commands ask through.
struct Forms : steptest::OpenedModel {
  // Checks one plane mode's menu item, as its command does, and the picking
  // mode Plan with the picked height, or none.
  bool Extract(Mode mode, std::optional<double> pickedZ = std::nullopt) {
    model.PBlockSelectModelPlan.Checked = mode == Mode::Plan;
    model.PBlockSelectModelPlanAll.Checked = mode == Mode::PlanAll;
    model.PBlockSelectModelTop.Checked = mode == Mode::Top;
    for (ui::Action* a : {&model.SelectPlan, &model.SelectRot, &model.SelectBlock, &model.SelectLine})
      a->Checked = false;
    if (pickedZ) {
      model.SelectPlan.Checked = true;
      model.PickedPoint = {0, 0, *pickedZ};
    }
    return model.ExtractPlaneElements();
  }
};

// An element as text, rounded so that the placed fixtures' last bits do not
// count: "L x1 y1 x2 y2" with the lesser end first, "O x y |r|" for a full
// circle, "A x y r a0 a1" for an open arc.
std::string Text(const TFormaModel::ExtractedElementT& e) {
  const auto& g = e.Geometry;
  auto n = [](double v) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v) < 5e-5 ? 0.0 : v,
                                   std::chars_format::fixed, 4);
    return std::string(buffer, end.ptr);
  };
  if (e.ElementType == 1) {
    std::string a = n(g[0]) + " " + n(g[1]), b = n(g[2]) + " " + n(g[3]);
    if (b < a) std::swap(a, b);
    return "L " + a + " " + b;
  }
  if (std::fabs(g[4] - g[3]) == 2 * kPi) return "O " + n(g[0]) + " " + n(g[1]) + " " + n(std::fabs(g[2]));
  return "A " + n(g[0]) + " " + n(g[1]) + " " + n(g[2]) + " " + n(g[3]) + " " + n(g[4]);
}

// The distinct elements of the store.
std::set<std::string> Distinct(const TFormaModel& m) {
  std::set<std::string> texts;
  for (std::int32_t i = 1; i <= m.ExtractedElementCount; ++i) texts.insert(Text(*m.ExtractedElements[i]));
  return texts;
}
std::vector<std::string> InOrder(const TFormaModel& m) {
  std::vector<std::string> texts;
  for (std::int32_t i = 1; i <= m.ExtractedElementCount; ++i) texts.push_back(Text(*m.ExtractedElements[i]));
  return texts;
}

std::string Show(const std::set<std::string>& texts) {
  std::string all;
  for (const auto& t : texts) all += "\n  " + t;
  return all;
}

// ---- Plane extraction of the fixtures ----

TEST(ModelExtract, ThePlaneModesOfTheFixtures) {
  // The fixtures are centred when loaded: box.stp is 10 by 20 by 30,
  // plate_4_holes.stp 20 by 20 by 10 with holes of radius 3 at (±5, ±5).
  const std::set<std::string> boxOutline = {"L -5.0000 -10.0000 -5.0000 10.0000", "L -5.0000 -10.0000 5.0000 -10.0000",
                                            "L -5.0000 10.0000 5.0000 10.0000", "L 5.0000 -10.0000 5.0000 10.0000"};
  const std::set<std::string> plateOutline = {"L -10.0000 -10.0000 -10.0000 10.0000",
                                              "L -10.0000 -10.0000 10.0000 -10.0000",
                                              "L -10.0000 10.0000 10.0000 10.0000", "L 10.0000 -10.0000 10.0000 10.0000"};
  std::set<std::string> plate = plateOutline;
  for (const char* hole : {"O -5.0000 -5.0000 3.0000", "O -5.0000 5.0000 3.0000", "O 5.0000 -5.0000 3.0000",
                           "O 5.0000 5.0000 3.0000"})
    plate.insert(hole);
  // The box lying on its side: 30 by 20 seen from the top, 10 high.
  const std::set<std::string> sideways = {"L -15.0000 -10.0000 -15.0000 10.0000", "L -15.0000 -10.0000 15.0000 -10.0000",
                                          "L -15.0000 10.0000 15.0000 10.0000", "L 15.0000 -10.0000 15.0000 10.0000"};
  struct Case {
    const char* name;
    const char* file;
    const char* turn;  // typed into "Повернуть модель на угол" ("Rotate model by angle"), or none
    Mode mode;
    std::optional<double> pickedZ;
    std::set<std::string> elements;
    std::vector<std::string> holes;
  };
  const Case cases[] = {
      {"box, every horizontal edge: top and bottom outline fall together", "box.stp", nullptr, Mode::PlanAll, {},
       boxOutline, {}},
      {"box from the top: the vertical edges have no length", "box.stp", nullptr, Mode::Top, {}, boxOutline, {}},
      {"box at the top face's height", "box.stp", nullptr, Mode::Plan, 15.0, boxOutline, {}},
      {"box at a height within 0.001 of the top", "box.stp", nullptr, Mode::Plan, 15.0009, boxOutline, {}},
      {"box at a height between its faces", "box.stp", nullptr, Mode::Plan, 0.0, {}, {}},
      {"box at the picked height with no picking mode", "box.stp", nullptr, Mode::Plan, {}, {}, {}},
      {"box turned on its side, at its new top", "box.stp", "a0 b90", Mode::Plan, 5.0, sideways, {}},
      {"plate, every horizontal edge: outline and whole holes", "plate_4_holes.stp", nullptr, Mode::PlanAll, {}, plate,
       {"6"}},
      {"plate at its top", "plate_4_holes.stp", nullptr, Mode::Plan, 5.0, plate, {"6"}},
      {"plate from the top", "plate_4_holes.stp", nullptr, Mode::Top, {}, plate, {"6"}},
      {"plate upside down: the holes keep their place and sense", "plate_4_holes.stp", "a180", Mode::PlanAll, {},
       [] {
         std::set<std::string> s;
         for (const char* t : {"L -10.0000 -10.0000 -10.0000 10.0000", "L -10.0000 -10.0000 10.0000 -10.0000",
                               "L -10.0000 10.0000 10.0000 10.0000", "L 10.0000 -10.0000 10.0000 10.0000",
                               "O -5.0000 -5.0000 3.0000", "O -5.0000 5.0000 3.0000", "O 5.0000 -5.0000 3.0000",
                               "O 5.0000 5.0000 3.0000"})
           s.insert(t);
         return s;
       }(),
       {"6"}},
      // The holes' circles now stand upright; their seam lines, on the side of
      // each hole towards +X, fall together in pairs.
      {"plate standing on an edge: from the top only lines", "plate_4_holes.stp", "a90", Mode::Top, {},
       {"L -10.0000 -5.0000 -10.0000 5.0000", "L -10.0000 -5.0000 10.0000 -5.0000", "L -10.0000 5.0000 10.0000 5.0000",
        "L 10.0000 -5.0000 10.0000 5.0000", "L -2.0000 -5.0000 -2.0000 5.0000", "L 8.0000 -5.0000 8.0000 5.0000"},
       {}},
  };
  for (const Case& c : cases) {
    Forms f;
    f.OpenStep(c.file);
    ASSERT_GT(f.model.FaceCount, 0) << c.file;
    if (c.turn) f.Turn(c.turn);
    const bool found = f.Extract(c.mode, c.pickedZ);
    EXPECT_EQ(found, !c.elements.empty()) << c.name;
    EXPECT_EQ(Distinct(f.model), c.elements) << c.name << Show(Distinct(f.model));
    EXPECT_EQ(f.model.ListBoxDrill.Items, c.holes) << c.name;
    // A circle's halves come back whole: no half arc is left over.
    for (const std::string& t : Distinct(f.model)) EXPECT_NE(t[0], 'A') << c.name << ": " << t;
  }
}

TEST(ModelExtract, WithoutAPickingModeThePickedHeightIsForgotten) {
  Forms f;
  f.OpenStep("box.stp");
  for (ui::Action* a : {&f.model.SelectPlan, &f.model.SelectRot, &f.model.SelectBlock, &f.model.SelectLine})
    a->Checked = false;
  f.model.PickedPoint = {1, 2, 15};
  f.model.PBlockSelectModelTop.Checked = true;
  EXPECT_TRUE(f.model.ExtractPlaneElements());
  EXPECT_EQ(f.model.PickedPoint.Z, NoValue);
  EXPECT_EQ(f.model.PickedPoint.X, 1);
  // At the picked height the top face's edges would be found; without a
  // picking mode that height is gone and nothing is.
  f.model.PickedPoint = {1, 2, 15};
  f.model.PBlockSelectModelTop.Checked = false;
  f.model.PBlockSelectModelPlan.Checked = true;
  EXPECT_FALSE(f.model.ExtractPlaneElements());
  EXPECT_EQ(f.model.ExtractedElementCount, 0);
  f.model.PBlockSelectModelPlan.Checked = false;
  f.model.PBlockSelectModelTop.Checked = true;
  for (ui::Action* a : {&f.model.SelectPlan, &f.model.SelectRot, &f.model.SelectBlock, &f.model.SelectLine}) {
    f.model.PickedPoint = {1, 2, 15};
    a->Checked = true;
    EXPECT_TRUE(f.model.ExtractPlaneElements());
    EXPECT_EQ(f.model.PickedPoint.Z, 15);
    a->Checked = false;
  }
}

TEST(ModelExtract, AnStlModelAndHiddenFacesGiveNothing) {
  {
    Forms f;
    f.Open(std::string(ZARNO_TEST_DATA "/model3d/box_binary.stl"), CmdOpenStl);
    ASSERT_EQ(f.model.MeshFacetCount, 12);
    for (Mode mode : {Mode::Plan, Mode::PlanAll, Mode::Top}) {
      EXPECT_FALSE(f.Extract(mode, 5.0));
      EXPECT_EQ(f.model.ExtractedElementCount, 0);
    }
    EXPECT_FALSE(f.model.ExtractTurningProfile());
    EXPECT_EQ(f.model.ExtractedElementCount, 0);
  }
  for (const char* file : {"plate_4_holes.stp", "cylinder.stp"}) {
    Forms f;
    f.OpenStep(file);
    if (std::string(file) == "cylinder.stp") f.Turn("b90");
    for (std::int32_t i = 1; i <= f.model.FaceCount; ++i) f.model.Faces[i].Visible = 0;
    f.model.PropagateFaceVisibility();
    EXPECT_FALSE(f.Extract(Mode::Top)) << file;
    EXPECT_FALSE(f.model.ExtractTurningProfile()) << file;
    EXPECT_EQ(f.model.ExtractedElementCount, 0) << file;
  }
}

// ---- Plane extraction of single edges ----

struct LineEdge {
  P start, end;
  std::optional<P> middle = std::nullopt;  // (start + end) / 2 when not given
};
struct CircleEdge {
  P center;
  double radius;
  double from, to;  // angles in the circle's plane, counter-clockwise about +Z
  double axisZ = 1;
};

// A model of the given edges only.
void Build(TFormaModel& m, const std::vector<LineEdge>& lines, const std::vector<CircleEdge>& circles) {
  for (const LineEdge& l : lines) {
    ASSERT_TRUE(m.AppendLineEdge());
    auto& e = m.LineEdges[static_cast<std::size_t>(m.LineEdgeCount)];
    e.Start = l.start, e.End = l.end;
    e.Middle = l.middle ? *l.middle : P{(l.start.X + l.end.X) / 2, (l.start.Y + l.end.Y) / 2, (l.start.Z + l.end.Z) / 2};
  }
  for (const CircleEdge& c : circles) {
    ASSERT_TRUE(m.AppendCircleEdge());
    auto& e = m.CircleEdges[static_cast<std::size_t>(m.CircleEdgeCount)];
    e.Center = c.center, e.Radius = c.radius, e.Axis = {0, 0, c.axisZ};
    e.Sweep = c.to - c.from;
    auto at = [&](double a) { return P{c.center.X + c.radius * std::cos(a), c.center.Y + c.radius * std::sin(a), c.center.Z}; };
    e.Start = at(c.from), e.End = at(c.to);
  }
}

TEST(ModelExtract, SingleEdgesInThePlaneModes) {
  const double h = kPi / 2;
  struct Case {
    const char* name;
    Mode mode;
    std::optional<double> pickedZ;
    std::vector<LineEdge> lines;
    std::vector<CircleEdge> circles;
    std::vector<std::string> elements;
  };
  const Case cases[] = {
      {"a circle in two halves is one full circle at its height",
       Mode::PlanAll, {}, {}, {{{2, 3, 7}, 4, 0, kPi}, {{2, 3, 7}, 4, kPi, 2 * kPi}},
       {"O 2.0000 3.0000 4.0000"}},
      {"halves running clockwise, or about the downward axis, close too",
       Mode::PlanAll, {}, {},
       {{{0, 0, 0}, 4, kPi, 0}, {{0, 0, 0}, 4, 2 * kPi, kPi}, {{9, 0, 0}, 4, 0, kPi, -1}, {{9, 0, 0}, 4, kPi, 2 * kPi, -1}},
       {"O 0.0000 0.0000 4.0000", "O 9.0000 0.0000 4.0000"}},
      {"the halves of two touching circles of one radius close each its own",
       Mode::PlanAll, {}, {},
       {{{0, 0, 0}, 4, 0, kPi}, {{8, 0, 0}, 4, kPi, 2 * kPi}, {{0, 0, 0}, 4, kPi, 2 * kPi}, {{8, 0, 0}, 4, 0, kPi}},
       {"O 0.0000 0.0000 4.0000", "O 8.0000 0.0000 4.0000"}},
      {"a hole's top and bottom circle, whole or in halves, with their seams anywhere, are one circle",
       Mode::PlanAll, {},
       {},
       {{{2, 3, 0}, 4, 0, 2 * kPi}, {{2, 3, -10}, 4, 1, 1 + 2 * kPi}, {{2.0007, 3, -20}, 4.0009, 2, 2 - 2 * kPi, -1},
        {{9, 3, 0}, 4, 0, kPi}, {{9, 3, 0}, 4, kPi, 2 * kPi}, {{9, 3, -10}, 4, 0, kPi}, {{9, 3, -10}, 4, kPi, 2 * kPi}},
       {"O 2.0000 3.0000 4.0000", "O 9.0000 3.0000 4.0000"}},
      {"circles of another diameter or centre in the plane stay",
       Mode::PlanAll, {}, {},
       {{{2, 3, 0}, 4, 0, 2 * kPi}, {{2, 3, -5}, 3, 0, 2 * kPi}, {{2.0011, 3, -10}, 4, 0, 2 * kPi},
        {{2, 3, -10}, 4, 0, kPi}},
       {"O 2.0000 3.0000 4.0000", "O 2.0000 3.0000 3.0000", "O 2.0011 3.0000 4.0000",
        "A 2.0000 3.0000 4.0000 0.0000 3.1416"}},
      {"a circle in three pieces stays three arcs",
       Mode::PlanAll, {}, {},
       {{{0, 0, 0}, 4, h, 7 * kPi / 6}, {{0, 0, 0}, 4, 7 * kPi / 6, 11 * kPi / 6}, {{0, 0, 0}, 4, 11 * kPi / 6, 5 * h}},
       {"A 0.0000 0.0000 4.0000 1.5708 3.6652", "A 0.0000 0.0000 4.0000 3.6652 5.7596",
        "A 0.0000 0.0000 4.0000 5.7596 1.5708"}},
      {"two tangent fillets of one radius stay two arcs",
       Mode::PlanAll, {}, {}, {{{0, 0, 0}, 2, 0, h}, {{0, 4, 0}, 2, -h, -kPi}},
       {"A 0.0000 0.0000 2.0000 0.0000 1.5708", "A 0.0000 4.0000 -2.0000 4.7124 3.1416"}},
      {"an S-curve stays two arcs",
       Mode::PlanAll, {}, {}, {{{0, 0, 0}, 2, kPi, 0}, {{4, 0, 0}, 2, kPi, 3 * h}},
       {"A 0.0000 0.0000 -2.0000 3.1416 0.0000", "A 4.0000 0.0000 2.0000 3.1416 4.7124"}},
      {"two quarters of one circle stay two arcs",
       Mode::PlanAll, {}, {}, {{{0, 0, 0}, 2, 0, h}, {{0, 0, 0}, 2, h, kPi}},
       {"A 0.0000 0.0000 2.0000 0.0000 1.5708", "A 0.0000 0.0000 2.0000 1.5708 3.1416"}},
      {"a vertical line gives nothing, a short projection neither",
       Mode::Top, {}, {{{1, 1, 0}, {1, 1, 9}}, {{1, 1, 0}, {1.0009, 1, 0}}}, {}, {}},
      {"a line with its ends exchanged and an arc run backwards are not added twice",
       Mode::PlanAll, {}, {{{0, 0, 0}, {5, 1, 0}}, {{5, 1, 3}, {0, 0, 3}}},
       {{{0, 0, 0}, 2, 0, h}, {{0, 0, 0}, 2, h, 0}},
       {"L 0.0000 0.0000 5.0000 1.0000", "A 0.0000 0.0000 2.0000 0.0000 1.5708"}},
      {"0.0 and -0.0 are the same coordinate",
       Mode::PlanAll, {}, {{{0.0, 0, 0}, {5, 0.0, 0}}, {{-0.0, 0, 1}, {5, -0.0, 1}}, {{5, 0.0, 2}, {-0.0, 0, 2}}}, {},
       {"L 0.0000 0.0000 5.0000 0.0000"}},
      {"a value that is no number or too large gives no element",
       Mode::Top, {}, {{{kNaN, 0, 0}, {5, 0, 0}}, {{0, 0, 0}, {2e15, 0, 0}}, {{kNaN, 0, 0}, {5, 0, 0}}},
       {{{kNaN, 0, 0}, 2, 0, h}}, {}},
      {"every horizontal edge: an inclined line or one whose middle is off is left out",
       Mode::PlanAll, {}, {{{0, 0, 0}, {5, 0, 1}}, {{0, 0, 0}, {5, 0, 0}, P{2.5, 0, 0.5}}, {{0, 1, 0}, {5, 1, 0.0009}}},
       {}, {"L 0.0000 1.0000 5.0000 1.0000"}},
      {"from the top an inclined line is projected",
       Mode::Top, {}, {{{0, 0, 0}, {5, 0, 1}}}, {}, {"L 0.0000 0.0000 5.0000 0.0000"}},
      {"at the picked height: start, end and middle within 0.001",
       Mode::Plan, 2.0,
       {{{0, 0, 2}, {5, 0, 2.001}}, {{0, 1, 2}, {5, 1, 2}, P{2.5, 1, 2.01}}, {{0, 2, 1}, {5, 2, 3}}},
       {{{0, 0, 2.0005}, 1, 0, kPi}, {{0, 0, 2.1}, 1, kPi, 2 * kPi}},
       {"L 0.0000 0.0000 5.0000 0.0000", "A 0.0000 0.0000 1.0000 0.0000 3.1416"}},
      {"with no plane mode checked every edge counts as from the top",
       Mode::None, {}, {{{0, 0, 0}, {5, 0, 1}}}, {}, {"L 0.0000 0.0000 5.0000 0.0000"}},
  };
  for (const Case& c : cases) {
    Forms f;
    Build(f.model, c.lines, c.circles);
    const bool found = f.Extract(c.mode, c.pickedZ);
    EXPECT_EQ(found, !c.elements.empty()) << c.name;
    EXPECT_EQ(InOrder(f.model), c.elements) << c.name;
  }
}

// A hole's circles are told repeated by their centres, wherever they lie:
// centres beyond any cell number share the outermost cells and are still
// measured, and a centre that is no number equals none.
TEST(ModelExtract, RepeatedCirclesFarOutOrWithoutACentre) {
  const double far = 1e300;
  struct Case {
    const char* name;
    std::vector<std::array<double, 2>> centres, kept;
  } cases[] = {
      {"the same circle far out twice is one", {{far, 0}, {far, 0}}, {{far, 0}}},
      {"circles far out on either side are two", {{far, 0}, {-far, 0}}, {{far, 0}, {-far, 0}}},
      {"far out along Y as along X", {{0, far}, {0, -far}, {0, far}}, {{0, far}, {0, -far}}},
      {"circles without a centre are never the same", {{kNaN, 0}, {kNaN, 0}}, {{kNaN, 0}, {kNaN, 0}}},
      {"a near circle beside a far one", {{far, 0}, {2, 3}, {2, 3}}, {{far, 0}, {2, 3}}},
  };
  auto text = [](const std::vector<std::array<double, 2>>& centres) {
    std::string all;
    for (const auto& c : centres)
      for (double v : c) {
        char buffer[32];
        all.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
        all += ' ';
      }
    return all;
  };
  for (const Case& c : cases) {
    Forms f;
    for (const auto& centre : c.centres) {
      ASSERT_TRUE(f.model.AppendExtractedElement());
      f.model.CurrentExtractedElement->ElementType = 2;
      f.model.CurrentExtractedElement->Geometry = {centre[0], centre[1], 4, 0, 2 * kPi};
    }
    f.model.DropRepeatedCircles();
    std::vector<std::array<double, 2>> kept;
    for (std::int32_t i = 1; i <= f.model.ExtractedElementCount; ++i)
      kept.push_back({f.model.ExtractedElements[i]->Geometry[0], f.model.ExtractedElements[i]->Geometry[1]});
    EXPECT_EQ(text(kept), text(c.kept)) << c.name;
  }
}

TEST(ModelExtract, TheRecordsOfAnEdgeAndWhatItsElementTakes) {
  Forms f;
  Build(f.model, {{{1, 2, 3}, {4, 5, 3}}}, {{{1, 1, 6}, 2, 0, kPi / 2}, {{8, 1, 6}, 2, kPi / 2, 0, -1}});
  f.model.CircleEdges[1].Visible = 0;
  ASSERT_TRUE(f.model.AppendCircleEdge());  // made from a spline: skipped
  f.model.CircleEdges[3] = f.model.CircleEdges[2];
  f.model.CircleEdges[3].FromSpline = 1;
  ASSERT_TRUE(f.model.AppendCircleEdge());  // tilted: not horizontal
  f.model.CircleEdges[4] = f.model.CircleEdges[2];
  f.model.CircleEdges[4].Axis = {0, 0.05, 0.998};
  ASSERT_TRUE(f.Extract(Mode::PlanAll));
  ASSERT_EQ(f.model.ExtractedElementCount, 2);
  const auto& line = *f.model.ExtractedElements[1];
  EXPECT_EQ(line.ElementType, 1);
  EXPECT_EQ(line.Geometry, (Geometry{1, 2, 4, 5, 0}));
  EXPECT_EQ(line.Z, 0);
  const auto& arc = *f.model.ExtractedElements[2];
  EXPECT_EQ(arc.ElementType, 2);
  // Clockwise about the downward axis is counter-clockwise seen from above.
  EXPECT_EQ(arc.Geometry[2], 2);
  EXPECT_NEAR(arc.Geometry[3], kPi / 2, 1e-12);
  EXPECT_NEAR(arc.Geometry[4], 0, 1e-12);
  EXPECT_EQ(arc.Z, 6);
  EXPECT_EQ(arc.Enabled, 1);
  EXPECT_EQ(f.model.CurrentExtractedElement, &arc);
}

TEST(ModelExtract, APlaneExtractionStartsFromAnEmptyStoreAndList) {
  Forms f;
  Build(f.model, {{{0, 0, 0}, {5, 0, 0}}}, {});
  ASSERT_TRUE(f.model.AppendExtractedElement());
  f.model.CurrentExtractedElement->ElementType = 2;
  f.model.CurrentExtractedElement->Geometry = {0, 0, 9, 0, 2 * kPi};
  f.model.ListBoxDrill.Items = {"18"};
  const auto generation = f.model.ExtractedElementGeneration;
  ASSERT_TRUE(f.Extract(Mode::Top));
  EXPECT_EQ(InOrder(f.model), std::vector<std::string>{"L 0.0000 0.0000 5.0000 0.0000"});
  EXPECT_TRUE(f.model.ListBoxDrill.Items.empty());
  EXPECT_GT(f.model.ExtractedElementGeneration, generation);
  // Nothing found empties the store all the same.
  f.model.LineEdges[1].Visible = 0;
  EXPECT_FALSE(f.Extract(Mode::Top));
  EXPECT_EQ(f.model.ExtractedElementCount, 0);
}

// 100,001 distinct edges at one height: the store takes 100,000 and the run
// stops there, with its hole list.
TEST(ModelExtract, AFullStoreStopsTheRun) {
  {
    Forms f;
    std::vector<LineEdge> lines;
    for (int i = 0; i < 100'001; ++i) lines.push_back({{0, double(i), 0}, {5, double(i), 0}});
    Build(f.model, lines, {{{0, 0, 0}, 2, 0, 2 * kPi}});
    EXPECT_TRUE(f.Extract(Mode::PlanAll));
    ASSERT_EQ(f.model.ExtractedElementCount, 100'000);
    EXPECT_EQ(Text(*f.model.ExtractedElements[100'000]), "L 0.0000 99999.0000 5.0000 99999.0000");
    EXPECT_TRUE(f.model.ListBoxDrill.Items.empty());
  }
  {
    Forms f;
    std::vector<CircleEdge> circles;
    for (int i = 0; i < 100'001; ++i) circles.push_back({{10.0 * i, 0, 0}, 1.0 + i % 2, 0, 2 * kPi});
    Build(f.model, {}, circles);
    EXPECT_TRUE(f.Extract(Mode::PlanAll));
    ASSERT_EQ(f.model.ExtractedElementCount, 100'000);
    EXPECT_EQ(f.model.ListBoxDrill.Items, (std::vector<std::string>{"4", "2"}));
  }
}

// The duplicate test through the exact values answers as comparing with every
// stored element does, on many near and equal lines and arcs.
TEST(ModelExtract, TheDuplicateTestIsTheComparisonWithEveryStoredElement) {
  // Centres, radii and angles 0.0008 apart on either side of 0.01 close
  // circles within the tolerance.
  const double values[] = {0.0, -0.0, 1.0, 1.0 + 1e-15, -1.0, 2.5, 0.0096, 0.0104};
  std::vector<LineEdge> lines;
  std::vector<CircleEdge> circles;
  unsigned seed = 7;
  auto pick = [&] {
    seed = seed * 1103515245u + 12345u;
    return values[(seed >> 16) % std::size(values)];
  };
  for (int i = 0; i < 3000; ++i) lines.push_back({{pick(), pick(), 0}, {pick() + 3, pick(), 0}});
  for (int i = 0; i < 3000; ++i) {
    const double a = pick(), b = pick();
    circles.push_back({{pick(), pick(), 0}, 1 + std::fabs(pick()), a, b, pick() < 0 ? -1.0 : 1.0});
  }
  Forms f;
  Build(f.model, lines, circles);
  // Radii of either sign and zero, whose two forms are equal in more ways.
  for (std::int32_t i = 1; i <= f.model.CircleEdgeCount; i += 3) f.model.CircleEdges[i].Radius = pick();
  f.Extract(Mode::Top);

  // The same run with the plain comparison with every stored element, and
  // the plain search for the open arc that a piece closes.
  std::vector<std::pair<double, Geometry>> kept;
  auto holds = [&](double type, const Geometry& g) {
    for (const auto& [t, s] : kept) {
      if (t != type) continue;
      if (type == 1 && ((s[0] == g[0] && s[1] == g[1] && s[2] == g[2] && s[3] == g[3]) ||
                        (s[0] == g[2] && s[1] == g[3] && s[2] == g[0] && s[3] == g[1])))
        return true;
      if (type == 2 && s[0] == g[0] && s[1] == g[1] &&
          ((s[2] == g[2] && s[3] == g[3] && s[4] == g[4]) || (s[2] == -g[2] && s[3] == g[4] && s[4] == g[3])))
        return true;
    }
    return false;
  };
  auto near = [](double x1, double y1, const P& p) { return std::hypot(x1 - p.X, y1 - p.Y) <= 0.001; };
  auto closes = [&](Geometry& q, const ModelArrays::CircleEdgeT& e, double r) {
    if ((q[3] == 0 && q[4] == 2 * kPi) || std::fabs(std::fabs(q[2]) - std::fabs(r)) > 0.001 ||
        std::hypot(q[0] - e.Center.X, q[1] - e.Center.Y) > 0.001)
      return false;
    const double qr = std::fabs(q[2]);
    const double sx = q[0] + qr * std::cos(q[3]), sy = q[1] + qr * std::sin(q[3]);
    const double ex = q[0] + qr * std::cos(q[4]), ey = q[1] + qr * std::sin(q[4]);
    return (near(sx, sy, e.Start) && near(ex, ey, e.End)) || (near(ex, ey, e.Start) && near(sx, sy, e.End));
  };
  for (std::int32_t i = 1; i <= f.model.LineEdgeCount; ++i) {
    const auto& e = f.model.LineEdges[i];
    const Geometry g{e.Start.X, e.Start.Y, e.End.X, e.End.Y, 0};
    if (std::hypot(g[0] - g[2], g[1] - g[3]) >= 0.001 && !holds(1, g)) kept.push_back({1, g});
  }
  int merged = 0;
  for (std::int32_t i = 1; i <= f.model.CircleEdgeCount; ++i) {
    const auto& e = f.model.CircleEdges[i];
    double r = e.Sweep < 0 ? -e.Radius : e.Radius;
    if (e.Axis.Z < 0) r = -r;
    const Geometry g{e.Center.X, e.Center.Y, r, kernel::DirectionAngle({e.Center.X, e.Center.Y}, {e.Start.X, e.Start.Y}),
                     kernel::DirectionAngle({e.Center.X, e.Center.Y}, {e.End.X, e.End.Y})};
    if (holds(2, g)) continue;
    const auto q = std::find_if(kept.begin(), kept.end(), [&](auto& k) { return k.first == 2 && closes(k.second, e, r); });
    if (q == kept.end()) {
      kept.push_back({2, g});
      continue;
    }
    q->second = {q->second[0], q->second[1], std::fabs(q->second[2]), 0, 2 * kPi};
    ++merged;
  }
  EXPECT_GT(merged, 10);
  // Of the whole circles that share centre and diameter within the
  // tolerance, the first stays.
  std::vector<std::pair<double, Geometry>> once;
  auto closed = [](const Geometry& g) {
    const double r = std::fabs(g[2]);
    return r != 0 && std::hypot(r * std::cos(g[3]) - r * std::cos(g[4]), r * std::sin(g[3]) - r * std::sin(g[4])) <= 0.001;
  };
  int repeated = 0;
  for (const auto& k : kept) {
    const bool again = k.first == 2 && closed(k.second) && std::any_of(once.begin(), once.end(), [&](const auto& o) {
      return o.first == 2 && closed(o.second) && std::hypot(o.second[0] - k.second[0], o.second[1] - k.second[1]) <= 0.001 &&
             std::fabs(std::fabs(o.second[2]) - std::fabs(k.second[2])) <= 0.001;
    });
    repeated += again;
    if (!again) once.push_back(k);
  }
  EXPECT_GT(repeated, 10);
  kept = once;
  ASSERT_EQ(f.model.ExtractedElementCount, static_cast<std::int32_t>(kept.size()));
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const auto& e = *f.model.ExtractedElements[k + 1];
    EXPECT_EQ(e.ElementType, kept[k].first) << k;
    EXPECT_EQ(e.Geometry, kept[k].second) << k;
  }
}

// ---- Turning profile ----

TEST(ModelExtract, TheTurningProfilesOfTheFixtures) {
  struct Case {
    const char* name;
    const char* file;
    const char* turn;
    std::set<std::string> elements;
  };
  const Case cases[] = {
      {"a cylinder about X: its side and its two end faces down to the axis", "cylinder.stp", "b90",
       {"L -10.0000 5.0000 10.0000 5.0000", "L -10.0000 0.0000 -10.0000 5.0000", "L 10.0000 0.0000 10.0000 5.0000"}},
      {"a cylinder about Z has no profile about X", "cylinder.stp", nullptr, {}},
      {"a cone about X: its side from radius 10 to 4", "cone.stp", "b90",
       {"L -10.0000 10.0000 10.0000 4.0000", "L -10.0000 0.0000 -10.0000 10.0000", "L 10.0000 0.0000 10.0000 4.0000"}},
  };
  for (const Case& c : cases) {
    Forms f;
    f.OpenStep(c.file);
    if (c.turn) f.Turn(c.turn);
    const bool found = f.model.ExtractTurningProfile();
    EXPECT_EQ(found, !c.elements.empty()) << c.name;
    EXPECT_EQ(Distinct(f.model), c.elements) << c.name << Show(Distinct(f.model));
  }
}

TEST(ModelExtract, TheProfileAddsToTheStoreEachTime) {
  Forms f;
  f.OpenStep("cylinder.stp");
  f.Turn("b90");
  ASSERT_TRUE(f.model.ExtractTurningProfile());
  const std::vector<std::string> once = InOrder(f.model);
  ASSERT_FALSE(once.empty());
  const auto generation = f.model.ExtractedElementGeneration;
  ASSERT_TRUE(f.model.ExtractTurningProfile());
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(InOrder(f.model), twice);
  EXPECT_GT(f.model.ExtractedElementGeneration, generation);
}

// A face about X with the given kind and surface values, and its circle edges.
struct ProfileFace {
  enum Kind { Cylinder, Cone, Plane, Torus, Revolution } kind;
  P normal = {1, 0, 0};
  P origin = {0, 0, 0};
  std::array<double, 11> values{};
  struct Edge {
    P center, axis;
    double radius;
    P start{}, end{}, middle{};
  };
  std::vector<Edge> edges = {};
};

void Build(TFormaModel& m, const std::vector<ProfileFace>& faces) {
  std::int32_t id = 100;
  for (const ProfileFace& pf : faces) {
    ++id;
    for (const auto& pe : pf.edges) {
      ASSERT_TRUE(m.AppendCircleEdge());
      auto& e = m.CircleEdges[static_cast<std::size_t>(m.CircleEdgeCount)];
      e.Face = id, e.Center = pe.center, e.Axis = pe.axis, e.Radius = pe.radius;
      e.Start = pe.start, e.End = pe.end, e.Middle = pe.middle;
    }
    ASSERT_TRUE(m.AppendFace());
    auto& f = m.Faces[static_cast<std::size_t>(m.FaceCount)];
    f.FaceId = f.FaceNumber = id;
    f.Normal = pf.normal, f.Origin = pf.origin, f.SurfaceValues = pf.values;
    f.Cylindrical = pf.kind == ProfileFace::Cylinder, f.Conical = pf.kind == ProfileFace::Cone;
    f.Planar = pf.kind == ProfileFace::Plane, f.Toroidal = pf.kind == ProfileFace::Torus;
    f.Revolution = pf.kind == ProfileFace::Revolution;
  }
}

TEST(ModelExtract, TheProfileOfFaceRecords) {
  const double s = std::sqrt(0.5);
  auto values = [](double v2, double v3, double v4, double v5, double v8) {
    std::array<double, 11> v{};
    v[2] = v2, v[3] = v3, v[4] = v4, v[5] = v5, v[8] = v8;
    return v;
  };
  struct Case {
    const char* name;
    std::vector<ProfileFace> faces;
    std::vector<std::string> elements;
  };
  const Case cases[] = {
      {"a cylinder and a cone along X, the cone's normal reversed; off the axis or across it nothing",
       {{ProfileFace::Cylinder, {1, 0, 0}, {0, 0.0009, 0}, values(0, 5, 5, -10, 10)},
        {ProfileFace::Cone, {-1, 0, 0}, {3, 0, 7}, values(0, 5, 2, 10, 14)},
        {ProfileFace::Cylinder, {1, 0, 0}, {0, 0.002, 0}, values(0, 5, 5, -10, 10)},
        {ProfileFace::Cylinder, {0.99, 0.14, 0}, {}, values(0, 5, 5, -10, 10)}},
       {"L -10.0000 5.0000 10.0000 5.0000", "L 10.0000 5.0000 14.0000 2.0000"}},
      {"a shoulder between two radii; an edge off the axis and an equal radius are passed over",
       {{ProfileFace::Plane, {1, 0, 0}, {}, {},
         {{{4, 0.5, 0}, {1, 0, 0}, 9}, {{4, 0, 0}, {1, 0, 0}, 8}, {{4, 0, 0}, {1, 0, 0}, -8.0009},
          {{4, 0.0011, 0}, {1, 0, 0}, 5}, {{4, 0, 0}, {1, 0, 0}, 2}, {{4, 0, 0}, {1, 0, 0}, 1}}}},
       {"L 4.0000 2.0000 4.0000 8.0000"}},
      {"an end face with one radius goes down to the axis; one with none gives nothing",
       {{ProfileFace::Plane, {-1, 0, 0}, {}, {}, {{{-6, 0, 0}, {1, 0, 0}, 8}, {{-6, 0, 0}, {-1, 0, 0}, 8}}},
        {ProfileFace::Plane, {1, 0, 0}, {}, {}, {{{6, 2, 0}, {1, 0, 0}, 8}}}},
       {"L -6.0000 0.0000 -6.0000 8.0000"}},
      // The same arc in another plane through the axis, clockwise there, is
      // the same arc of the profile: taken once.
      {"a torus' tube arc in the plane through the axis, counter-clockwise and clockwise, in any such plane",
       {{ProfileFace::Torus, {1, 0, 0}, {}, values(2, 0, 0, 0, 0),
         {{{0, 10, 0}, {0, 0, 1}, 2, {2, 10, 0}, {0, 12, 0}, {2 * s, 10 + 2 * s, 0}},
          {{0, 6, 8}, {0, 0.8, -0.6}, 2, {0, 7.2, 9.6}, {2, 6, 8}, {2 * s, 6 + 1.2 * s, 8 + 1.6 * s}},
          // The seam circle of a groove in the XZ plane: Y is 0, the centre
          // lies 10 from the axis.
          {{3, 0, -10}, {0, 1, 0}, 2, {5, 0, -10}, {3, 0, -12}, {3 + 2 * s, 0, -10 - 2 * s}},
          {{3, 0.0004, 0.0008}, {0, 1, 0}, 2, {5, 0, 0}, {3, 0, 2}, {3 + 2 * s, 0, 2 * s}},
          // Wrong radius, centre on the axis, axis along X: left out.
          {{0, 10, 0}, {0, 0, 1}, 3, {3, 10, 0}, {0, 13, 0}, {3 * s, 10 + 3 * s, 0}},
          {{0, 0.0005, 0}, {0, 0, 1}, 2, {2, 0, 0}, {0, 2, 0}, {2 * s, 2 * s, 0}},
          {{0, 10, 0}, {1, 0, 0}, 2, {2, 10, 0}, {0, 12, 0}, {2 * s, 10 + 2 * s, 0}}}}},
       {"A 0.0000 10.0000 2.0000 0.0000 1.5708", "A 3.0000 10.0000 2.0000 0.0000 1.5708"}},
      // A face the model holds in pieces is one line of the profile: an end
      // face as a disc and a ring in one plane, a side as two halves of one
      // cylinder and as two cylinders end to end (lines are shown from their
      // lower end).
      {"the pieces of one straight line are one line",
       {{ProfileFace::Plane, {-1, 0, 0}, {}, {}, {{{-6, 0, 0}, {1, 0, 0}, 8}}},
        {ProfileFace::Plane, {-1, 0, 0}, {}, {}, {{{-6, 0, 0}, {1, 0, 0}, 8}, {{-6, 0, 0}, {1, 0, 0}, 9}}},
        {ProfileFace::Cylinder, {1, 0, 0}, {}, values(0, 5, 5, -10, 0)},
        {ProfileFace::Cylinder, {1, 0, 0}, {}, values(0, 5, 5, -10, 0)},
        {ProfileFace::Cylinder, {1, 0, 0}, {}, values(0, 5, 5, 0, 10)},
        {ProfileFace::Plane, {1, 0, 0}, {}, {}, {{{4, 0, 0}, {1, 0, 0}, 9}, {{4, 0, 0}, {1, 0, 0}, 8}}}},
       {"L -10.0000 5.0000 10.0000 5.0000", "L -6.0000 0.0000 -6.0000 9.0000", "L 4.0000 8.0000 4.0000 9.0000"}},
      {"a surface of revolution takes every edge in a plane through the axis",
       {{ProfileFace::Revolution, {-1, 0, 0}, {}, {},
         {{{5, 0, 0}, {0, 0, 1}, 3, {8, 0, 0}, {2, 0, 0}, {5, 3, 0}},
          {{5, 6, 8}, {0, 0.8, -0.6}, 3, {2, 6, 8}, {8, 6, 8}, {5, 6 * 1.3, 8 * 1.3}}}}},
       {"A 5.0000 0.0000 3.0000 0.0000 3.1416", "A 5.0000 10.0000 -3.0000 3.1416 0.0000"}},
  };
  for (const Case& c : cases) {
    Forms f;
    Build(f.model, c.faces);
    const bool found = f.model.ExtractTurningProfile();
    EXPECT_EQ(found, !c.elements.empty()) << c.name;
    EXPECT_EQ(InOrder(f.model), c.elements) << c.name;
    for (std::int32_t i = 1; i <= f.model.ExtractedElementCount; ++i) EXPECT_EQ(f.model.ExtractedElements[i]->Z, 0);
  }
}

// A middle point half a turn from the start puts the arcsine's argument a
// rounding beyond 1, and a zero radius makes it 0 / 0: either arc is taken
// counter-clockwise from its start to its end.
TEST(ModelExtract, TheProfileArcOfAHalfTurnOrNoRadius) {
  for (double radius : {1.0 / 3, 0.0}) {
    Forms f;
    const double r = radius;
    Build(f.model, {{ProfileFace::Revolution, {1, 0, 0}, {}, {},
                     {{{0, 5, 0}, {0, 0, 1}, r, {r, 5, 0}, {-r, 5, 0}, {-r * (1 + 1e-15), 5, 0}}}}});
    ASSERT_TRUE(f.model.ExtractTurningProfile()) << radius;
    EXPECT_EQ(f.model.ExtractedElements[1]->Geometry, (Geometry{0, 5, r, 0, r > 0 ? kPi : 0})) << radius;
  }
}

TEST(ModelExtract, AFullStoreStopsTheProfile) {
  Forms f;
  std::vector<ProfileFace> faces(3, {ProfileFace::Cylinder, {1, 0, 0}, {}, {}});
  Build(f.model, faces);
  for (int i = 0; i < TFormaModel::ExtractedElementLimit - 1; ++i) ASSERT_TRUE(f.model.AppendExtractedElement());
  EXPECT_TRUE(f.model.ExtractTurningProfile());
  EXPECT_EQ(f.model.ExtractedElementCount, TFormaModel::ExtractedElementLimit);
  EXPECT_FALSE(f.model.ExtractTurningProfile());
}

}  // namespace model_extract_test
