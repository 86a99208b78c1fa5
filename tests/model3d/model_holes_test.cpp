// The hole list the main window takes from the extracted elements; the hole
// finder of the model window, which lists the diameters of the complete
// circles of one axis and marks those ticked; the blanks around the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/form_commands.h"
#include "core/input_form.h"
#include "model_forms.h"
#include "step/step_forms.h"
#include "support/input_answer.h"
#include "ui/testing/test_platform.h"

namespace model_holes_test {

using modeltest::ModelForms;
// Arc angles and sweeps are in radians, so a whole turn is 2 * kPi and the cases build closed and
// open arcs from it.
constexpr double kPi = std::numbers::pi;

// One extracted element as the store keeps it. The cases use type 2 for arcs and 1 for a line; for
// arcs the third geometry value acts as the radius (its absolute value, doubled, is the listed
// diameter), and the difference of the last two decides whether the arc is closed.
struct Element {
  double type;
  std::array<double, 5> g;
};

// Each element gets a fresh slot from AppendExtractedElement and is then written through
// CurrentExtractedElement, so the append must come first; a failed ASSERT_TRUE returns only from
// this helper, and the calling test goes on with a shorter store.
void Store(TFormaModel& m, const std::vector<Element>& elements) {
  for (const Element& e : elements) {
    ASSERT_TRUE(m.AppendExtractedElement());
    m.CurrentExtractedElement->ElementType = e.type;
    m.CurrentExtractedElement->Geometry = e.g;
  }
}

// FillModelHoleList is expected to keep only full circles, list each diameter text once and put
// the largest first: radii -12.5, 5 (twice) and 0.25 give "25", "10", "0.5". The open arcs read as
// a distance at the rim: at radius 100, an angle short by 2e-5 leaves about 0.002, beyond 0.001,
// while 5e-6 leaves about 0.0005, within. Radius 3.12345 doubles to 6.2469 and shows as "6.247";
// 4.0000001 and 4 both read "8", so one item.
TEST(ModelHoleList, ClosedArcsOnceLargestFirst) {
  struct Case {
    const char* name;
    std::vector<Element> elements;
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {"full circles of either sense, largest first, each once",
       {{2, {0, 0, 5, 0, 2 * kPi}}, {2, {9, 9, -12.5, 2 * kPi, 0}}, {2, {30, 0, 5, 0, 2 * kPi}},
        {2, {1, 1, 0.25, 1, 1 + 2 * kPi}}},
       {"25", "10", "0.5"}},
      {"a half circle, a line, a zero radius and an arc open by more than 0.001 give nothing",
       {{2, {0, 0, 5, 0, kPi}}, {1, {0, 0, 10, 0, 0}}, {2, {0, 0, 0, 0, 2 * kPi}}, {2, {0, 0, 100, 0, 2 * kPi - 2e-5}}},
       {}},
      {"ends within 0.001 count as closed; three decimals",
       {{2, {0, 0, 100, 0, 2 * kPi - 5e-6}}, {2, {0, 0, 3.12345, 0, 2 * kPi}}},
       {"200", "6.247"}},
      {"equal numbers written alike are listed once",
       {{2, {0, 0, 4.0000001, 0, 2 * kPi}}, {2, {5, 5, 4, 0, 2 * kPi}}},
       {"8"}},
  };
  for (const Case& c : cases) {
    ModelForms f;
    Store(f.model, c.elements);
    // A stale item goes in first, so the check shows the list is replaced, not added to, whenever
    // the store holds elements.
    f.model.ListBoxDrill.Items = {"stale"};
    f.model.FillModelHoleList();
    EXPECT_EQ(f.model.ListBoxDrill.Items, c.list) << c.name;
  }
}

// Unlike the cases above, an empty store must not touch the list, so an earlier "12" survives.
TEST(ModelHoleList, EmptyStoreLeavesTheListAlone) {
  ModelForms f;
  f.model.ListBoxDrill.Items = {"12"};
  f.model.FillModelHoleList();
  EXPECT_EQ(f.model.ListBoxDrill.Items, std::vector<std::string>{"12"});
}

TEST(ModelHoleList, EmptySlotsAreSkipped) {
  ModelForms f;
  Store(f.model, {{2, {0, 0, 3, 0, 2 * kPi}}, {2, {0, 0, 7, 0, 2 * kPi}}});
  // Slot 1 holds the first stored element (radius 3), as the expected "14" from the radius-7
  // circle shows; a reset slot is skipped, not read.
  f.model.ExtractedElements[1].reset();
  f.model.FillModelHoleList();
  EXPECT_EQ(f.model.ListBoxDrill.Items, std::vector<std::string>{"14"});
}

}  // namespace model_holes_test

namespace model_hole_finder_test {

using P = TFormaModel::PointT;
constexpr double kPi = std::numbers::pi;

// The model window's forms with the STEP reader: a fixture opened as the
// operator opens it, turned by the angle command, picked as the pick pass
// leaves it.
struct Loaded : steptest::OpenedModel {
  // Opens the fixture through the STEP reader's forms and requires at least one face; an ASSERT
  // here returns only from this helper, so callers go on after a reported failure.
  void OpenStep(const std::string& name) {
    OpenedModel::OpenStep(name);
    ASSERT_GT(model.FaceCount, 0) << name;
  }
  // The plane face whose normal is Normal, picked in the plane mode; 0 when
  // there is none.
  std::int32_t PickPlane(const P& Normal) {
    // Faces run from 1 to FaceCount inclusive. The first plane face whose normal lies within 1e-3
    // of Normal, as a vector distance, is picked with plane mode on and turning mode off, so
    // PickAndMeasure takes the plane path; the returned PickedFace is whatever the pick left,
    // which callers require to be above 0.
    for (std::int32_t i = 1; i <= model.FaceCount; ++i) {
      const auto& f = model.Faces[static_cast<std::size_t>(i)];
      const P& n = f.Normal;
      if (f.Planar != 1 || std::hypot(n.X - Normal.X, n.Y - Normal.Y, n.Z - Normal.Z) > 1e-3) continue;
      model.SelectPlan.Checked = true;
      model.SelectRot.Checked = false;
      model.PickAndMeasure(i, f.PlanePoints[0]);
      return model.PickedFace;
    }
    return 0;
  }
  // Face 1 picked in the turning mode at Cursor: its circle of the nearest
  // centre is picked.
  void PickCircleOfFace1(const P& Cursor) {
    // Turning mode on and plane mode off, the reverse of PickPlane, so the pick looks for a circle
    // on face 1 instead of a plane.
    model.SelectPlan.Checked = false;
    model.SelectRot.Checked = true;
    model.PickAndMeasure(1, Cursor);
  }
  // Indices of circle edges, ascending from 1, whose HoleMark is 1; the tests compare this with
  // lists of expected edge indices.
  std::vector<std::int32_t> Marked() const {
    std::vector<std::int32_t> marked;
    for (std::int32_t i = 1; i <= model.CircleEdgeCount; ++i)
      if (model.CircleEdges[static_cast<std::size_t>(i)].HoleMark == 1) marked.push_back(i);
    return marked;
  }
};

// kHalf is the cosine of 45 degrees, so (0, -kHalf, kHalf) is the unit normal of the top face once
// the model is turned 45 degrees about X.
const P kUp{0, 0, 1}, kDown{0, 0, -1};
const double kHalf = std::sqrt(0.5);

// Each case opens a fixture, may turn it, picks either a plane face or a circle, then asks
// PDrillClick for the diameters along that axis. The list follows the order the edges come in, not
// size: the cone gives "8" before "20". The two torus cursors pick different circles of face 1,
// giving the tube's 10 or the ring's 50.
TEST(ModelHoleFinder, TheDiametersOfThePickedAxisFromTheFixtures) {
  struct Case {
    const char* name;
    const char* file;
    const char* turn;  // typed into the angle command first, or none
    P plane;           // the normal of the plane face picked ...
    std::optional<P> circle;  // ... or, given, the cursor of the circle pick
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {"a through hole, its top and bottom circles in halves", "plate_1_hole.stp", nullptr, kUp, {}, {"6"}},
      {"the bottom face's normal is the holes' axis turned over", "plate_1_hole.stp", nullptr, kDown, {}, {"6"}},
      {"a side face crosses no hole", "plate_1_hole.stp", nullptr, {1, 0, 0}, {}, {}},
      {"four holes of one diameter, listed once", "plate_4_holes.stp", nullptr, kUp, {}, {"6"}},
      {"three diameters and the countersinks' rims", "plate_mixed_36.stp", nullptr, kUp, {}, {"3", "5", "7", "9"}},
      {"the quarter arcs of the rounded rims are no holes", "plate_filleted_4.stp", nullptr, kUp, {}, {"6", "8"}},
      {"the small end first, as the edges come", "cone.stp", nullptr, kDown, {}, {"8", "20"}},
      {"the shoulders of a turned part", "turned_3.stp", nullptr, kUp, {}, {"20"}},
      {"the torus's tube circle picked: its axis across the ring", "torus.stp", nullptr, {}, P{20.5, 0, 0}, {"10"}},
      {"the torus's ring circle picked", "torus.stp", nullptr, {}, P{1, 0, 0}, {"50"}},
      {"turned by 45 degrees about X, the top face still finds its hole", "plate_1_hole.stp", "a45",
       {0, -kHalf, kHalf}, {}, {"6"}},
      {"turned by 45 degrees, the bottom face's normal is no axis turned over component by component",
       "plate_1_hole.stp", "a45", {0, kHalf, -kHalf}, {}, {}},
      {"turned by 90 degrees about Y, the holes lie along X", "plate_4_holes.stp", "b90", {1, 0, 0}, {}, {"6"}},
  };
  for (const Case& c : cases) {
    Loaded f;
    f.OpenStep(c.file);
    if (c.turn) f.Turn(c.turn);
    if (c.circle) {
      f.PickCircleOfFace1(*c.circle);
      ASSERT_GT(f.model.PickedCircleEdge, 0) << c.name;
    } else {
      ASSERT_GT(f.PickPlane(c.plane), 0) << c.name;
    }
    // Visible is set to the opposite of what is expected, so the check below proves that
    // PDrillClick shows the box when it finds diameters and hides it when it finds none.
    f.model.GroupBoxSelectDrill.Visible = c.list.empty();
    f.model.PDrillClick(&f.model.PDrill);
    EXPECT_EQ(f.model.CheckListBoxDrill.Items, c.list) << c.name;
    // A new list starts with every item unticked, and listing alone marks no edge.
    EXPECT_EQ(f.model.CheckListBoxDrill.Checked, std::vector<bool>(c.list.size(), false)) << c.name;
    EXPECT_EQ(f.model.GroupBoxSelectDrill.Visible, !c.list.empty()) << c.name;
    // BoxToFront must point at the hole box only when there is a list, and be null otherwise.
    EXPECT_EQ(f.model.BoxToFront, c.list.empty() ? nullptr : &f.model.GroupBoxSelectDrill) << c.name;
    EXPECT_TRUE(f.Marked().empty()) << c.name;
  }
}

// Circle edges put into the arrays: axis, centre, radius, sweep, spline flag.
struct Circle {
  P axis;
  P center;
  double radius;
  double sweep;
  // Defaults to 0, so most cases leave it out; 1 marks an edge made from a spline, which the
  // finder neither lists nor marks.
  std::uint8_t fromSpline = 0;
};

// Each append raises CircleEdgeCount and edges are numbered from 1, so the new edge sits in the
// slot at the new count.
void Put(TFormaModel& m, const std::vector<Circle>& circles) {
  for (const Circle& c : circles) {
    ASSERT_TRUE(m.AppendCircleEdge());
    auto& e = m.CircleEdges[static_cast<std::size_t>(m.CircleEdgeCount)];
    e.Axis = c.axis;
    e.Center = c.center;
    e.Radius = c.radius;
    e.Sweep = c.sweep;
    e.FromSpline = c.fromSpline;
  }
}

// The picked plane face gives the axis. Pieces of one circle, with matching axis and with centre
// and radius within 0.001, add up their sweeps, and 99.5 % of a turn counts as whole. An edge adds
// only later edges: with halves at edges 1 and 3 and a whole circle at 2, edge 1 takes in edge 3
// and gives "10", edge 3 finds nothing after it, and the list reads "10", "4" in edge order.
TEST(ModelHoleFinder, PiecesOfOneCircleAddUpToAWholeTurn) {
  struct Case {
    const char* name;
    std::vector<Circle> circles;
    std::vector<std::string> list;
  };
  const P o{0, 0, 0};
  // Three sweeps of a third add up to exactly one turn.
  const double third = 2 * kPi / 3;
  // In the 99.5 % case, 1e-12 puts the sweep just above the boundary; 0.994 of a turn stays short,
  // so only radius 5 gives "10". A whole edge counts alone whatever its sense, including the
  // negative sweep and the kDown axis.
  const Case cases[] = {
      {"one half alone", {{kUp, o, 5, kPi}}, {}},
      {"two halves", {{kUp, o, 5, kPi}, {kUp, o, 5, kPi}}, {"10"}},
      {"a circle in three pieces", {{kUp, o, 5, third}, {kUp, o, 5, third}, {kUp, o, 5, third}}, {"10"}},
      {"a whole edge of either sense", {{kUp, {9, 0, 0}, 2, -2 * kPi}, {kDown, o, 3, 2 * kPi}}, {"4", "6"}},
      {"99.5 % of a turn is whole, 99.4 % is not",
       {{kUp, o, 5, 0.995 * 2 * kPi + 1e-12}, {kUp, o, 6, 0.994 * 2 * kPi}}, {"10"}},
      {"a centre 0.0009 away still counts, 0.0011 away not",
       {{kUp, o, 5, kPi}, {kUp, {0.0009, 0, 0}, 5, kPi}, {kUp, o, 7, kPi}, {kUp, {0, 0, 0.0011}, 7, kPi}}, {"10"}},
      {"a radius 0.0009 apart still counts, 0.0011 apart not",
       {{kUp, o, 5, kPi}, {kUp, o, 5.0009, kPi}, {kUp, o, 7, kPi}, {kUp, o, 7.0011, kPi}}, {"10"}},
      {"the second half of another axis, or made from a spline, is no piece",
       {{kUp, o, 5, kPi}, {{1, 0, 0}, o, 5, kPi}, {kUp, o, 6, kPi}, {kUp, o, 6, kPi, 1}}, {}},
      {"a piece is completed only by later ones: the last half alone counts nothing",
       {{kUp, o, 5, kPi}, {kUp, {30, 0, 0}, 2, 2 * kPi}, {kUp, o, 5, kPi}}, {"10", "4"}},
      {"an edge made from a spline is no hole", {{kUp, o, 5, 2 * kPi, 1}}, {}},
      {"an axis turned over component by component matches: (0, 0, -1) and (1, 0, 0) sideways do not mix",
       {{kDown, o, 5, 2 * kPi}, {{0, 1, 0}, o, 6, 2 * kPi}}, {"10"}},
  };
  for (const Case& c : cases) {
    modeltest::ModelForms f;
    ASSERT_TRUE(f.model.AppendFace());
    // A plane face with its normal up, set as picked, gives the hole axis Z without loading a
    // model.
    f.model.Faces[1].Planar = 1;
    f.model.Faces[1].Normal = kUp;
    f.model.PickedFace = 1;
    Put(f.model, c.circles);
    f.model.PDrillClick(&f.model.PDrill);
    EXPECT_EQ(f.model.CheckListBoxDrill.Items, c.list) << c.name;
  }
}

// Pieces are looked up by their centres; they must be exactly those that a
// look at every later edge finds, also where centres lie about the borders of
// the lookup's cells.
TEST(ModelHoleFinder, PiecesAreThoseAmongAllLaterEdges) {
  // A fixed seed draws the same circles on each run, so a failure can be repeated.
  std::mt19937 random(86);
  // Picks one element of values uniformly; values must not be empty.
  auto pick = [&random](const auto& values) {
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
  };
  // Circles of a radius each, in pieces whose centres and radii stray a
  // little, so that whether one is whole turns on which pieces count.
  const std::vector<double> bases{0, 0.002, -0.002, 0.004, 10.002, -7.998};
  const std::vector<double> strays{-0.0006, -0.0004, 0, 0.0001, 0.0004, 0.0006};
  // No single sweep reaches a whole turn, so every hole comes from pieces; the negative quarter
  // takes a quarter off a sum.
  const std::vector<double> sweeps{kPi, kPi, 2 * kPi / 3, kPi / 2, -kPi / 2};
  // Against the upward plane, the X axis never counts, while kDown counts as well as kUp.
  const std::vector<P> axes{kUp, kUp, kUp, kDown, {1, 0, 0}};
  std::vector<Circle> circles;
  for (int g = 0; g < 400; ++g) {
    const P centre{pick(bases) + pick(strays), pick(bases) + pick(strays), pick(bases) + pick(strays)};
    const double radius = 1 + 0.01 * g;
    // Each group has 2, 3 or 4 pieces, each with its own random axis, stray, sweep and, about one
    // time in twenty, the spline flag.
    for (int k = 0, n = 2 + g % 3; k < n; ++k)
      circles.push_back({pick(axes),
                         {centre.X + pick(strays), centre.Y + pick(strays), centre.Z + pick(strays)},
                         radius + pick(strays),
                         pick(sweeps),
                         static_cast<std::uint8_t>(random() % 20 == 0)});
  }
  // Shuffling scatters each group's pieces, so which piece comes first, and sees the others as
  // later edges, varies.
  std::ranges::shuffle(circles, random);
  // Every later edge looked at.
  auto counts = [](const Circle& c) { return c.fromSpline == 0 && std::fabs(c.axis.X) < 0.5; };
  std::vector<std::string> want;
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const Circle& e = circles[i];
    if (!counts(e)) continue;
    double sweep = e.sweep;
    // A piece short of 99.5 % of a turn adds the signed sweeps of later counted edges whose radius
    // and centre lie within 0.001, and is dropped if it is still short.
    if (std::fabs(sweep) < 0.995 * 2 * kPi) {
      for (std::size_t j = i + 1; j < circles.size(); ++j) {
        const Circle& q = circles[j];
        const double apart = std::hypot(q.center.X - e.center.X, q.center.Y - e.center.Y, q.center.Z - e.center.Z);
        if (counts(q) && std::fabs(q.radius - e.radius) <= 0.001 && apart <= 0.001) sweep += q.sweep;
      }
      if (std::fabs(sweep) < 0.995 * 2 * kPi) continue;
    }
    // Four decimals, as the finder's texts are expected to read with these forms; duplicates are
    // kept out by text, in first-found order.
    const std::string text = DataTextServices::FormatNumber(4, 2 * e.radius);
    if (std::ranges::find(want, text) == want.end()) want.push_back(text);
  }
  // The bounds make sure the draw yields both holes and leftover pieces, so the comparison
  // exercises the piece rule.
  ASSERT_GE(want.size(), 20u) << "the circles make holes";
  ASSERT_LE(want.size(), 300u) << "and pieces that make none";

  modeltest::ModelForms f;
  ASSERT_TRUE(f.model.AppendFace());
  f.model.Faces[1].Planar = 1;
  f.model.Faces[1].Normal = kUp;
  f.model.PickedFace = 1;
  Put(f.model, circles);
  f.model.PDrillClick(&f.model.PDrill);
  EXPECT_EQ(f.model.CheckListBoxDrill.Items, want);
}

// The hole axis comes from a picked plane face when there is one, else from the picked circle; a
// curved face gives no axis of its own. A circle index beyond the edges, or nothing picked, leaves
// HoleAxis at (0, 0, 0) and the list empty.
TEST(ModelHoleFinder, ThePickedPlaneWinsOverThePickedCircle) {
  modeltest::ModelForms f;
  TFormaModel& m = f.model;
  // A hole along Z and a whole circle along Y.
  Put(m, {{kUp, {0, 0, 0}, 3, kPi}, {kUp, {0, 0, 0}, 3, kPi}, {{0, 1, 0}, {0, 0, 0}, 4, 2 * kPi}});
  ASSERT_TRUE(m.AppendFace());
  m.Faces[1].Planar = 1;
  m.Faces[1].Normal = kUp;
  ASSERT_TRUE(m.AppendFace());
  m.Faces[2].Cylindrical = 1;
  m.Faces[2].Normal = {0, 1, 0};
  struct Case {
    const char* name;
    std::int32_t face, circle;
    P axis;
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {"the circle alone", 0, 3, {0, 1, 0}, {"8"}},
      {"the plane and the circle", 1, 3, kUp, {"6"}},
      {"a curved face and the circle: the circle", 2, 3, {0, 1, 0}, {"8"}},
      {"the plane alone", 1, 0, kUp, {"6"}},
      {"a circle index beyond the edges is none", 0, 4, {0, 0, 0}, {}},
      {"nothing picked", 0, 0, {0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    m.PickedFace = c.face;
    m.PickedCircleEdge = c.circle;
    // A stale ticked item shows that the list is rebuilt on each click, and emptied when no axis
    // is found.
    m.CheckListBoxDrill.Clear();
    m.CheckListBoxDrill.Add("stale", true);
    m.PDrillClick(&m.PDrill);
    EXPECT_EQ(m.HoleAxis, c.axis) << c.name;
    EXPECT_EQ(m.CheckListBoxDrill.Items, c.list) << c.name;
  }
}

// TextDecimals sets the digits. Radius 1.23456 doubles to 2.46912 and 1.2346 to 2.4692: two texts
// at four decimals, but both read "2.47" at two, so one item. 6.25 twice gives 12.5 once. Trailing
// zeros are dropped ("12.5", not "12.5000"), and at zero decimals 12.5 reads "12".
TEST(ModelHoleFinder, TheTextsHaveTheTextDecimalsAndComeOnce) {
  struct Case {
    int decimals;
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {4, {"2.4691", "2.4692", "12.5"}},
      {2, {"2.47", "12.5"}},
      {0, {"2", "12"}},
  };
  for (const Case& c : cases) {
    modeltest::ModelForms f;
    f.daten.TextDecimals = c.decimals;
    ASSERT_TRUE(f.model.AppendFace());
    f.model.Faces[1].Planar = 1;
    f.model.Faces[1].Normal = kUp;
    f.model.PickedFace = 1;
    Put(f.model, {{kUp, {0, 0, 0}, 1.23456, 2 * kPi},
                  {kUp, {5, 0, 0}, 1.2346, 2 * kPi},
                  {kUp, {9, 0, 0}, 6.25, 2 * kPi},
                  {kUp, {20, 0, 0}, 6.25, 2 * kPi}});
    f.model.PDrillClick(&f.model.PDrill);
    EXPECT_EQ(f.model.CheckListBoxDrill.Items, c.list) << c.decimals << " decimals";
  }
}

// The ticked diameter is marked on every circle edge of that size along the hole axis, narrowed by
// the position text. The position takes x, y or z in either case, each with a value matched within
// 0.001, and a letter with no value filters nothing; unticking clears the marks.
TEST(ModelHoleFinder, TheTickedDiametersAreMarkedWhereThePositionSays) {
  Loaded f;
  f.OpenStep("plate_4_holes.stp");
  TFormaModel& m = f.model;
  ASSERT_GT(f.PickPlane(kUp), 0);
  m.PDrillClick(&m.PDrill);
  ASSERT_EQ(m.CheckListBoxDrill.Items, std::vector<std::string>{"6"});
  // Every piece of every hole: the halves of the rims and of the walls.
  auto marked = [&](auto keep) {
    std::vector<std::int32_t> want;
    for (std::int32_t i = 1; i <= m.CircleEdgeCount; ++i)
      if (keep(m.CircleEdges[static_cast<std::size_t>(i)].Center)) want.push_back(i);
    return want;
  };
  const auto all = marked([](const P&) { return true; });
  // Four holes of 8 pieces each.
  ASSERT_EQ(all.size(), 32u);
  struct Case {
    const char* name;
    std::string position;
    // keep selects the expected edges by centre with exact comparisons, which holds only because
    // the fixture's centres lie exactly on these coordinates.
    std::function<bool(const P&)> keep;
  };
  const Case cases[] = {
      {"no position", "", [](const P&) { return true; }},
      {"x in lower case", "x-5", [](const P& c) { return c.X == -5; }},
      {"x and y", "X-5 Y5", [](const P& c) { return c.X == -5 && c.Y == 5; }},
      {"z alone: the top rims", "z5", [](const P& c) { return c.Z == 5; }},
      {"within 0.001", "x5.0009", [](const P& c) { return c.X == 5; }},
      {"beyond 0.001", "x5.0011", [](const P&) { return false; }},
      {"no value given", "x", [](const P&) { return true; }},
  };
  for (const Case& c : cases) {
    m.EditDrill.Text = c.position;
    m.CheckListBoxDrill.Checked = {true};
    m.CheckListBoxDrillClick();
    EXPECT_EQ(f.Marked(), marked(c.keep)) << c.name;
    m.CheckListBoxDrill.Checked = {false};
    m.CheckListBoxDrillClick();
    EXPECT_TRUE(f.Marked().empty()) << c.name << ": unticked";
  }

  // "Показать все" ("Show all") ticks every diameter and marks; a new list starts afresh.
  m.EditDrill.Text = "y-5";
  // Ticking the box ticks every item and marks at once, still narrowed by the position y-5.
  m.CheckBoxDrill.Checked = true;
  m.CheckBoxDrillClick();
  EXPECT_EQ(m.CheckListBoxDrill.Checked, std::vector<bool>{true});
  EXPECT_EQ(f.Marked(), marked([](const P& c) { return c.Y == -5; }));
  // Listing again resets everything: marks cleared, position text emptied, and the box and every
  // item unticked.
  m.PDrillClick(&m.PDrill);
  EXPECT_TRUE(f.Marked().empty());
  EXPECT_EQ(m.EditDrill.Text, "");
  EXPECT_FALSE(m.CheckBoxDrill.Checked);
  EXPECT_EQ(m.CheckListBoxDrill.Checked, std::vector<bool>{false});

  // Closing the box clears the marks.
  m.CheckBoxDrill.Checked = true;
  // With the position empty, all 32 edges get marked before closing the box takes the marks away.
  m.CheckBoxDrillClick();
  EXPECT_EQ(f.Marked(), all);
  m.ButtonSelectDrillCloseClick();
  EXPECT_FALSE(m.GroupBoxSelectDrill.Visible);
  EXPECT_TRUE(f.Marked().empty());
}

// Marking judges each edge on its own: a quarter piece counts though it is no whole circle, and
// the turned-over axis counts, but an axis along X does not. Radius 3 for the item "6" is matched
// within 0.001, so 3.0009 is marked and 3.0011 is not; the spline edge and the radius-5 edge are
// passed over, leaving {1, 2, 4}.
TEST(ModelHoleFinder, MarkingTakesPiecesAndOnlyTheHoleAxis) {
  modeltest::ModelForms f;
  TFormaModel& m = f.model;
  ASSERT_TRUE(m.AppendFace());
  m.Faces[1].Planar = 1;
  m.Faces[1].Normal = kUp;
  m.PickedFace = 1;
  Put(m, {{kUp, {0, 0, 0}, 3, 2 * kPi},         // 1: the hole
          {kDown, {20, 0, 0}, 3, kPi / 2},      // 2: a quarter of that size, turned over
          {{1, 0, 0}, {40, 0, 0}, 3, 2 * kPi},  // 3: that size along X
          {kUp, {60, 0, 0}, 3.0009, kPi},       // 4: within 0.001 of its radius
          {kUp, {80, 0, 0}, 3.0011, kPi},       // 5: beyond
          {kUp, {99, 0, 0}, 3, 2 * kPi, 1},     // 6: made from a spline
          {kUp, {0, 0, 0}, 5, 2 * kPi}});       // 7: another diameter
  m.PDrillClick(&m.PDrill);
  ASSERT_EQ(m.CheckListBoxDrill.Items, (std::vector<std::string>{"6", "10"}));
  m.CheckListBoxDrill.Checked = {true, false};
  m.CheckListBoxDrillClick();
  std::vector<std::int32_t> marked;
  for (std::int32_t i = 1; i <= m.CircleEdgeCount; ++i)
    if (m.CircleEdges[static_cast<std::size_t>(i)].HoleMark == 1) marked.push_back(i);
  EXPECT_EQ(marked, (std::vector<std::int32_t>{1, 2, 4}));
  // An item that reads as no number is passed over.
  m.CheckListBoxDrill.Items = {"?", "10"};
  m.CheckListBoxDrill.Checked = {true, false};
  m.CheckListBoxDrillClick();
  // Edges 1, 2 and 4 were marked before this click, so the click clears all marks before it marks
  // anew.
  for (std::int32_t i = 1; i <= m.CircleEdgeCount; ++i)
    EXPECT_EQ(m.CircleEdges[static_cast<std::size_t>(i)].HoleMark, 0) << i;
}

// With no circle edges, PDrillClick leaves the list, its ticks, the position text, HoleAxis and
// the hidden box as they were.
TEST(ModelHoleFinder, AModelWithoutCirclesLeavesEverythingAsItWas) {
  Loaded f;
  f.OpenStep("box.stp");
  TFormaModel& m = f.model;
  ASSERT_EQ(m.CircleEdgeCount, 0);
  ASSERT_GT(f.PickPlane(kUp), 0);
  m.CheckListBoxDrill.Add("12", true);
  m.EditDrill.Text = "x1";
  m.HoleAxis = {1, 0, 0};
  m.PDrillClick(&m.PDrill);
  EXPECT_EQ(m.CheckListBoxDrill.Items, std::vector<std::string>{"12"});
  EXPECT_EQ(m.CheckListBoxDrill.Checked, std::vector<bool>{true});
  EXPECT_EQ(m.EditDrill.Text, "x1");
  EXPECT_EQ(m.HoleAxis, (P{1, 0, 0}));
  EXPECT_FALSE(m.GroupBoxSelectDrill.Visible);
  m.CheckListBoxDrillClick();  // marks nothing, and needs no circle
}

// NoPoint marks an unset point, as NoValue marks an unset number.
const P kNoPoint = TFormaModel::NoPoint;

// The state with no blank: every measure unset, while the allowance keeps 2.0, the margin the
// blanks below add around the model.
void ExpectNoBlank(const TFormaModel& m, const std::string& what) {
  EXPECT_EQ(m.BlankLength, NoValue) << what;
  EXPECT_EQ(m.BlankAllowance, 2.0) << what;
  EXPECT_EQ(m.BlankAxis, kNoPoint) << what;
  EXPECT_EQ(m.BlankStart, kNoPoint) << what;
  EXPECT_EQ(m.BlankRadius, NoValue) << what;
  for (double v : {m.BlankBox.MinX, m.BlankBox.MinY, m.BlankBox.MinZ, m.BlankBox.MaxX, m.BlankBox.MaxY,
                   m.BlankBox.MaxZ})
    EXPECT_EQ(v, NoValue) << what;
}

// The numbers fit a cylinder of radius 5 and length 20. Along Z its axis lies across X, so the rim
// points lie hypot(5, 10) from X, plus the allowance 2; the length is the diameter 10 plus 2 at
// each end, 14, starting at -7. Turned along X: radius 5 + 2 = 7, length 20 + 4 = 24, start -10 -
// 2 = -12.
TEST(ModelBlank, TheBodyOfRevolutionFitsTheModelWhereverItLiesAlongX) {
  struct Case {
    const char* name;
    const char* turn;
    const char* zero;  // the end face's centre moved to this point, or none
    double radius, length, start;
  };
  const Case cases[] = {
      {"the cylinder along Z, centred: its rims are farthest from X", nullptr, nullptr, std::hypot(5, 10) + 2, 14, -7},
      {"turned along X and centred", "b90", nullptr, 7, 24, -12},
      {"turned along X, its end face at x = 0", "b90", "x0", 7, 24, -2},
      {"turned along X, beyond the origin", "b90", "x-30", 7, 24, -32},
  };
  for (const Case& c : cases) {
    Loaded f;
    f.OpenStep("cylinder.stp");
    TFormaModel& m = f.model;
    if (c.turn) f.Turn(c.turn);
    if (c.zero) {
      // After the b90 turn the end face's centre is at x = -10. Moving it to x = 0 shifts the
      // model by 10, so the start goes from -12 to -2; moving it to x = -30 shifts it by -20,
      // giving -32.
      m.PickedPoint = {-10, 0, 0};
      // NullPointClick opens a modal input, so the answer is registered before the click for the
      // dialog to find.
      f.world.Platform.expectModal([&f, &c](ui::Form&) { AnswerInput(f.input, std::string(c.zero)); });
      m.NullPointClick();
    }
    // Item 0 asks for a body of revolution along X, item 1 for a box and item 2 for no blank.
    m.ComboBoxBlock.ItemIndex = 0;
    m.ComboBoxBlockClick();
    EXPECT_NEAR(m.BlankRadius, c.radius, 1e-9) << c.name;
    EXPECT_NEAR(m.BlankLength, c.length, 1e-9) << c.name;
    EXPECT_EQ(m.BlankAxis, (P{1, 0, 0})) << c.name;
    EXPECT_NEAR(m.BlankStart.X, c.start, 1e-9) << c.name;
    EXPECT_EQ(m.BlankStart.Y, 0) << c.name;
    EXPECT_EQ(m.BlankStart.Z, 0) << c.name;
    EXPECT_EQ(m.BlankBox.MinX, NoValue) << c.name << ": one blank at a time";
    EXPECT_EQ(m.ComboBoxBlock.ItemIndex, 0) << c.name;
  }
}

// The box spans ±5, ±10 and ±15, and the box blank adds 2 on each side. As a body of revolution
// along X, its radius reaches the farthest corner: hypot(10, 15) + 2.
TEST(ModelBlank, TheBoxBlankAndTheEmptyItem) {
  Loaded f;
  f.OpenStep("box.stp");
  TFormaModel& m = f.model;
  m.ComboBoxBlock.ItemIndex = 1;
  m.ComboBoxBlockClick();
  EXPECT_EQ(m.BlankBox.MinX, -7);
  EXPECT_EQ(m.BlankBox.MinY, -12);
  EXPECT_EQ(m.BlankBox.MinZ, -17);
  EXPECT_EQ(m.BlankBox.MaxX, 7);
  EXPECT_EQ(m.BlankBox.MaxY, 12);
  EXPECT_EQ(m.BlankBox.MaxZ, 17);
  EXPECT_EQ(m.BlankRadius, NoValue) << "one blank at a time";

  // A body of revolution replaces the box, and the empty item takes it away.
  m.ComboBoxBlock.ItemIndex = 0;
  m.ComboBoxBlockClick();
  EXPECT_EQ(m.BlankBox.MinX, NoValue);
  EXPECT_NEAR(m.BlankRadius, std::hypot(10, 15) + 2, 1e-9);
  m.ComboBoxBlock.ItemIndex = 2;
  m.ComboBoxBlockClick();
  ExpectNoBlank(m, "the empty item");
  // The empty item also clears the combo's selection to -1.
  EXPECT_EQ(m.ComboBoxBlock.ItemIndex, -1);

  // While a load runs the arrays are not measured.
  m.PanelProgress.Visible = true;
  m.ComboBoxBlock.ItemIndex = 1;
  m.ComboBoxBlockClick();
  ExpectNoBlank(m, "during a load");
  m.PanelProgress.Visible = false;

  // A turn of the model takes the blank away.
  m.ComboBoxBlockClick();
  ASSERT_EQ(m.BlankBox.MinX, -7);
  f.Turn("c90");
  ExpectNoBlank(m, "after a turn");
}

TEST(ModelBlank, NoBlankWithoutLoopVerticesOrABox) {
  // A mesh has a box but no loop vertices: no body of revolution, a box.
  Loaded f;
  // A mesh loaded from STL gives a box but no loop vertices, so item 0 gives no blank while item 1
  // still builds a box.
  f.Open(modeltest::Fixture("box_ascii.stl"), CmdOpenStl);
  TFormaModel& m = f.model;
  ASSERT_GT(m.MeshFacetCount, 0);
  // Set beforehand so the check shows the click clears an old blank, not merely that it makes no
  // new one.
  m.BlankRadius = 1;
  m.ComboBoxBlock.ItemIndex = 0;
  m.ComboBoxBlockClick();
  ExpectNoBlank(m, "a mesh");
  m.ComboBoxBlock.ItemIndex = 1;
  m.ComboBoxBlockClick();
  EXPECT_NE(m.BlankBox.MinX, NoValue);

  // An empty model has neither.
  modeltest::ModelForms empty;
  for (int item : {0, 1}) {
    empty.model.ComboBoxBlock.ItemIndex = item;
    empty.model.ComboBoxBlockClick();
    ExpectNoBlank(empty.model, "an empty model, item " + std::to_string(item));
  }
  // A box with one side not set is no box.
  empty.model.ModelBox = {5, 5, -NoValue, -5, -5, -5};
  empty.model.ComboBoxBlockClick();
  ExpectNoBlank(empty.model, "a box without its top");
}

}  // namespace model_hole_finder_test
