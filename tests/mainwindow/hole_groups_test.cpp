// Hole groups: which circles one pick or one listed diameter groups, the
// nearest-first drilling order in the buffer, toggling single holes, and the
// hole list box.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "external_view_world.h"
#include "mainwindow/main_form.h"
#include "model3d/model_form.h"
#include "support/extracted_elements.h"
#include "support/vector_geometry.h"
#include "support/world.h"

namespace hole_groups_test {

using E = ExternalGeometry::ElementT;
using Segment = std::array<double, 4>;  // x1 y1 x2 y2

E Circle(double cx, double cy, double r, double a1 = 0, double a2 = 0) {
  E e;
  e.ElementType = 2;
  e.Geometry = {cx, cy, r, a1, a2};
  return e;
}

struct HoleWorld : ExternalViewWorld {
  std::array<VectorGeometry*, 2> sources{};  // DXF, model

  explicit HoleWorld(std::vector<E> dxf, std::vector<E> model = {}) {
    auto d = std::make_unique<VectorGeometry>();
    for (const E& e : dxf) d->Add(e);
    sources[0] = d.get();
    main.DxfGeometry = std::move(d);
    if (!model.empty()) {
      auto m = std::make_unique<VectorGeometry>();
      for (const E& e : model) m->Add(e);
      sources[1] = m.get();
      main.ModelGeometry = std::move(m);
    }
  }
  VectorGeometry& dxf() { return *sources[0]; }
  std::vector<Segment> Lines() const {
    std::vector<Segment> lines;
    for (std::int32_t i = 1; i <= main.Buffer.Count; ++i)
      if (const auto* e = main.Buffer.at(i)) {
        EXPECT_EQ(e->ElementType, 1);
        lines.push_back({e->Geometry[0], e->Geometry[1], e->Geometry[2], e->Geometry[3]});
      }
    return lines;
  }
  std::vector<std::int32_t> Marks(const VectorGeometry& g) const {
    std::vector<std::int32_t> marks;
    for (const auto& e : g.Elements) marks.push_back(e->GroupMark);
    return marks;
  }
};

void ExpectLines(const std::vector<Segment>& got, const std::vector<Segment>& want, const std::string& name) {
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < want.size(); ++i)
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << name << " line " << i + 1;
}

// Four holes of radius 5, one of radius 6, one of radius 5 stored mirrored
// (negative), one ignored hole of radius 5 and a half circle of radius 5.
std::vector<E> Plate() {
  E ignored = Circle(30, 30, 5);
  ignored.Ignored = true;
  return {Circle(0, 0, 5),    Circle(30, 0, 5),          Circle(10, 0, 5),  Circle(-20, 40, 5),
          Circle(20, 0, 6),   Circle(50, 0, -5),         ignored,           Circle(0, -30, 5, 0, std::numbers::pi)};
}

TEST(HoleGroups, OnePickGroupsTheCirclesOfItsSignedRadiusAndOrdersThemNearestFirst) {
  struct Case {
    std::string name;
    std::vector<E> elements;
    double x, y;
    std::vector<Segment> want;
    std::vector<std::int32_t> marks;  // after the command
    double radius;
    std::uint8_t compensation;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {"four holes from the picked one, always to the nearest left",
       Plate(),
       35,
       0,
       {{30, 0, 10, 0}, {10, 0, 0, 0}, {0, 0, -20, 40}},
       {1, 1, 1, 1, 0, 0, 0, 0},
       5,
       3,
       "4 / G81"},
      {"a mirrored circle groups only the mirrored ones: one point",
       Plate(),
       55,
       0,
       {{50, 0, 50, 0}},
       {0, 0, 0, 0, 0, 1, 0, 0},
       -5,
       3,
       "1 / G81"},
      {"ties go to the earlier hole",
       {Circle(0, 10, 2), Circle(0, -10, 2), Circle(0, 0, 2)},
       2,
       0,
       {{0, 0, 0, 10}, {0, 10, 0, -10}},
       {1, 1, 1},
       2,
       3,
       "3 / G81"},
      {"a circle stored from 0 to a whole turn is a hole",
       {Circle(0, 0, 3, 0, 2 * std::numbers::pi), Circle(20, 0, 3)},
       3,
       0,
       {{0, 0, 20, 0}},
       {1, 1},
       3,
       3,
       "2 / G81"},
      {"an arc whose directions agree but whose ends lie 0.004 apart is no hole",
       {Circle(0, 0, 5, 0, 2 * std::numbers::pi - 0.0008)},
       5,
       0,
       {},
       {0},
       0,
       0,
       ""},
      {"a circle of radius 0 is no hole", {Circle(0, 0, 0), Circle(20, 0, 0)}, 0, 0, {}, {0, 0}, 0, 0, ""},
  };
  for (const Case& c : cases) {
    HoleWorld w(c.elements);
    // What the buffer held before (an outline chained for G42) does not
    // matter: holes are drilling points.
    w.main.BufferCompensation = 2;
    w.MouseAt(c.x, c.y);
    w.main.ActionGroupHoleExecute();
    ExpectLines(w.Lines(), c.want, c.name);
    EXPECT_EQ(w.Marks(w.dxf()), c.marks) << c.name;
    EXPECT_EQ(w.main.HoleRadius, c.radius) << c.name;
    EXPECT_EQ(w.main.BufferCompensation, c.compensation) << c.name;
    EXPECT_EQ(w.main.BufferCaption, c.caption) << c.name;
    EXPECT_EQ(w.main.ActionGroupHolePath.Enabled, !c.want.empty()) << c.name;
    EXPECT_EQ(w.main.ActionGroupHoleDelete.Enabled, !c.want.empty()) << c.name;
    EXPECT_FALSE(w.main.ActionGroupHole.Checked || w.main.ActionGroupHolePath.Checked) << c.name;
    if (!c.want.empty()) {
      EXPECT_EQ(w.main.Picked.Source.Index, 0) << c.name << ": the ordering clears the pick";
    }
  }
}

// Each line of the drilling path goes to the hole that a scan of the whole
// list finds nearest to its start among those not yet drilled, the earlier
// one on equal distance; the path drills every hole once.
TEST(HoleGroups, EachStepGoesToTheNearestHoleOfAScanTheEarlierOnTies) {
  std::mt19937 random(54);
  std::uniform_int_distribution<int> cell(-12, 12);
  for (int round = 0; round < 20; ++round) {
    const std::string name = "round " + std::to_string(round);
    // Holes on a 10 grid, so that many lie at equal distances.
    std::vector<kernel::Point> centres;
    std::vector<E> holes;
    while (holes.size() < 80) {
      const kernel::Point c{10.0 * cell(random), 10.0 * cell(random)};
      if (std::find_if(centres.begin(), centres.end(), [&](kernel::Point o) { return o.x == c.x && o.y == c.y; }) !=
          centres.end())
        continue;
      centres.push_back(c);
      holes.push_back(Circle(c.x, c.y, 2));
      holes.back().GroupMark = 1;
    }
    HoleWorld w(holes);
    w.main.ActionGroupHolePath.Enabled = true;
    w.MouseAt(centres[static_cast<std::size_t>(round)].x + 2, centres[static_cast<std::size_t>(round)].y);
    w.main.ActionGroupHolePathExecute();

    const std::vector<Segment> lines = w.Lines();
    ASSERT_EQ(lines.size(), holes.size() - 1) << name;
    std::vector<bool> drilled(holes.size(), false);
    kernel::Point p{lines[0][0], lines[0][1]};
    for (std::size_t n = 0; n < centres.size(); ++n)
      if (centres[n].x == p.x && centres[n].y == p.y) drilled[n] = true;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      ASSERT_EQ(lines[k][0], p.x) << name << " line " << k + 1;
      ASSERT_EQ(lines[k][1], p.y) << name << " line " << k + 1;
      std::size_t nearest = holes.size();
      for (std::size_t n = 0; n < centres.size(); ++n)
        if (!drilled[n] && (nearest == holes.size() ||
                            kernel::Distance(p, centres[n]) < kernel::Distance(p, centres[nearest])))
          nearest = n;
      ASSERT_EQ(lines[k][2], centres[nearest].x) << name << " line " << k + 1;
      ASSERT_EQ(lines[k][3], centres[nearest].y) << name << " line " << k + 1;
      drilled[nearest] = true;
      p = centres[nearest];
    }
    EXPECT_EQ(w.Marks(w.dxf()), std::vector<std::int32_t>(holes.size(), 1)) << name;
  }
}

// More holes than the buffer holds lines: the path stops with the buffer
// full, and the holes drilled so far stay marked as drilled.
TEST(HoleGroups, AGroupLargerThanTheBufferFillsItAndStops) {
  constexpr int kColumns = 1000, kRows = 101;
  std::vector<E> holes;
  for (int column = 0; column < kColumns; ++column)
    for (int row = 0; row < kRows; ++row) {
      holes.push_back(Circle(column * 3.0, row * 3.0, 1));
      holes.back().GroupMark = 1;
    }
  HoleWorld w(holes);
  w.main.ActionGroupHolePath.Enabled = true;
  w.MouseAt(1, 0);
  w.main.ActionGroupHolePathExecute();

  ASSERT_EQ(w.main.Buffer.Count, 100'000);
  const std::vector<Segment> lines = w.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0][0], 0);
  EXPECT_EQ(lines[0][1], 0);
  std::vector<std::int32_t> want(holes.size(), 1);
  want[0] = 2;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) {
      ASSERT_EQ(lines[k][0], lines[k - 1][2]) << "line " << k + 1;
      ASSERT_EQ(lines[k][1], lines[k - 1][3]) << "line " << k + 1;
    }
    ASSERT_LE(kernel::Distance({lines[k][0], lines[k][1]}, {lines[k][2], lines[k][3]}), 3 * std::sqrt(2.0) + 1e-9)
        << "line " << k + 1 << " goes to a neighbour";
    const auto column = static_cast<std::size_t>(std::lround(lines[k][2] / 3)), row = static_cast<std::size_t>(std::lround(lines[k][3] / 3));
    std::int32_t& mark = want[column * kRows + row];
    ASSERT_EQ(mark, 1) << "line " << k + 1 << " drills a hole twice";
    mark = 2;
  }
  // The hole that did not fit is drilled too, its line lost.
  std::vector<std::int32_t> marks = w.Marks(w.dxf());
  std::size_t lost = 0;
  for (std::size_t n = 0; n < marks.size(); ++n)
    if (marks[n] != want[n]) {
      ++lost;
      EXPECT_EQ(marks[n], 2);
      EXPECT_EQ(want[n], 1);
    }
  EXPECT_EQ(lost, 1u);
}

// A chain of holes is saved as a drilling contour whatever kind the buffer
// held before, for one hole and for ten thousand, and a drilling row drills
// every hole of it.
TEST(HoleGroups, AChainIsSavedAsAHoleContourThatADrillingRowDrills) {
  for (const int side : {1, 2, 100}) {
    const std::string name = std::to_string(side * side) + " holes";
    std::vector<E> holes;
    for (int column = 0; column < side; ++column)
      for (int row = 0; row < side; ++row) holes.push_back(Circle(column * 3.0, row * 3.0, 1));
    HoleWorld w(holes);
    w.main.ProjectType = 3;
    w.main.BufferCompensation = 1;
    w.MouseAt(1, 0);
    w.main.ActionGroupHoleExecute();
    ASSERT_EQ(w.main.BufferCompensation, 3) << name;
    w.main.ActionKonturSaveExecute();
    const std::vector<std::string>& text = w.geom.ContourTexts[1];
    ASSERT_GE(text.size(), 3u) << name;
    EXPECT_EQ(text[1], "g81") << name;

    std::vector<std::string> lines = {"%1"};
    lines.insert(lines.end(), text.begin(), text.end());
    std::string error;
    ASSERT_EQ(w.geom.CompileContours(lines, error), CompileStatus::Done) << name;
    ASSERT_EQ(error, "") << name;
    EXPECT_EQ(w.geom.ContourKind(1), 3) << name;
    const std::vector<std::string> drilling = {"NAME=Zentrieren D8", "TOOL=Drill", "T=1", "S=1000", "FV=100",
                                               "CN=81",           "CZ0=0",      "CZ1=2", "CZ2=3",  "LABEL=1"};
    w.main.RunProcessTable(drilling, error);
    EXPECT_EQ(error, "") << name;
    // The moves of the row's hole cycle reach every hole.
    std::set<std::pair<double, double>> drilled;
    for (std::int32_t i = 1; i <= w.main.ProgramElementCount; ++i)
      if (const auto* e = w.main.ProgramElement(i); e && e->HoleCycle != 0) {
        drilled.insert({e->X1, e->Y1});
        drilled.insert({e->X2, e->Y2});
      }
    EXPECT_EQ(drilled.size(), static_cast<std::size_t>(side * side)) << name;
  }
}

TEST(HoleGroups, APickedHoleRebuildsTheOrderAndTogglesItsMembership) {
  HoleWorld w(Plate());
  w.MouseAt(35, 0);
  w.main.ActionGroupHoleExecute();

  // Ctrl+4 on the last hole of the order starts there.
  w.MouseAt(-15, 40);
  w.main.ActionGroupHolePathExecute();
  ExpectLines(w.Lines(), {{-20, 40, 0, 0}, {0, 0, 10, 0}, {10, 0, 30, 0}}, "from the last hole");

  // Ctrl+5 on a member takes it out.
  w.main.ActionGroupHoleDeleteExecute();
  ExpectLines(w.Lines(), {{0, 0, 10, 0}, {10, 0, 30, 0}}, "a member leaves");
  EXPECT_EQ(w.Marks(w.dxf()), (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0, 0}));

  // Ctrl+5 compares absolute radii: the mirrored circle joins.
  w.MouseAt(55, 0);
  w.main.ActionGroupHoleDeleteExecute();
  ExpectLines(w.Lines(), {{50, 0, 30, 0}, {30, 0, 10, 0}, {10, 0, 0, 0}}, "the mirrored circle joins");

  // A hole of another size changes nothing but the order's start; from
  // (30,0) the holes at (10,0) and (50,0) tie and the earlier one wins.
  w.MouseAt(26, 0);
  w.main.ActionGroupHoleDeleteExecute();
  ExpectLines(w.Lines(), {{30, 0, 10, 0}, {10, 0, 0, 0}, {0, 0, 50, 0}}, "another size");
  EXPECT_EQ(w.Marks(w.dxf()), (std::vector<std::int32_t>{1, 1, 1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(w.main.HoleRadius, 5);
}

TEST(HoleGroups, TheHoleListSelectsByAbsoluteDiameterAsDrillingPoints) {
  HoleWorld w({Circle(0, 0, 6), Circle(40, 0, -6), Circle(20, 0, 6.0005), Circle(80, 0, 5),
               Circle(60, 0, 6, 0, std::numbers::pi)},
              {Circle(0, 50, 6), Circle(0, 90, 4)});
  w.dxf().HoleList = {"10", "12"};
  w.MouseAt(-6, 0);

  // Ctrl+8 shows the box and selects its first diameter.
  w.main.ActionGroupListExecute();
  EXPECT_TRUE(w.main.GroupBoxListBox.Visible);
  EXPECT_EQ(w.main.FrontPanel, &w.main.GroupBoxListBox);
  EXPECT_EQ(w.main.ComboBoxDrill.Items, (std::vector<std::string>{"10", "12"}));
  EXPECT_EQ(w.main.ComboBoxDrill.ItemIndex, 0);
  EXPECT_EQ(w.Marks(w.dxf()), (std::vector<std::int32_t>{0, 0, 0, 1, 0}));
  EXPECT_EQ(w.main.LabeledEditComment.Text, "D10");
  EXPECT_EQ(w.main.LabeledEditDiametr.Text, "10");
  EXPECT_EQ(w.main.LabeledEditCount.Text, "1");

  // Choosing 12: every full circle of radius 6 ± 0.001 in both sources, the
  // mirrored one too, ordered as drilling points.
  w.main.ComboBoxDrill.ItemIndex = 1;
  w.main.ComboBoxDrillSelect();
  EXPECT_EQ(w.Marks(w.dxf()), (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(w.Marks(*w.sources[1]), (std::vector<std::int32_t>{1, 0}));
  ExpectLines(w.Lines(), {{0, 0, 20, 0}, {20, 0, 40, 0}}, "diameter 12");
  EXPECT_EQ(w.main.BufferCompensation, 3);
  EXPECT_TRUE(w.main.ActionGroupHolePath.Enabled && w.main.ActionGroupHoleDelete.Enabled);
  EXPECT_EQ(w.main.LabeledEditCount.Text, "3");
  EXPECT_EQ(w.main.LabeledEditComment.Text, "D12");
  EXPECT_EQ(w.main.LabeledEditDiametr.Text, "12");

  // The model's list replaces the DXF's; an entry without a number selects
  // nothing.
  w.sources[1]->HoleList = {"N/A"};
  w.main.ActionGroupListExecute();
  EXPECT_FALSE(w.main.GroupBoxListBox.Visible);
  w.main.ActionGroupListExecute();
  EXPECT_EQ(w.main.ComboBoxDrill.Items, (std::vector<std::string>{"N/A"}));
  EXPECT_EQ(w.Marks(w.dxf()), (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(w.main.HoleRadius, 0);

  // The close button hides the box; with external geometry hidden Ctrl+8
  // only repaints.
  w.main.SpeedButtonListBoxCloseClick();
  EXPECT_FALSE(w.main.GroupBoxListBox.Visible);
  w.main.SpeedButtonEnabledGeom.Checked = true;
  w.main.ActionGroupListExecute();
  EXPECT_FALSE(w.main.GroupBoxListBox.Visible);
}

// The model window's own hole list, built from its full circles when empty,
// takes the DXF's place while the model shows its elements in the main
// window; its group marks are the model's.
TEST(HoleGroups, TheModelsHoleListTakesTheDxfsPlaceWhileItsElementsAreShown) {
  HoleWorld w({Circle(0, 0, 6), Circle(40, 0, 6)});
  w.dxf().HoleList = {"12"};
  TFormaModel& model = w.world.create<TFormaModel>();
  ExtractElements(model, {Circle(0, 20, 4), Circle(30, 20, 4), Circle(45, 20, 10, 0, std::numbers::pi),
                          Circle(60, 20, -4)});
  w.MouseAt(-4, 20);

  w.main.ActionGroupListExecute();
  EXPECT_EQ(w.main.ComboBoxDrill.Items, (std::vector<std::string>{"8"}));
  EXPECT_EQ(model.ListBoxDrill.Items, (std::vector<std::string>{"8"}));
  std::vector<double> marks;
  for (std::int32_t i = 1; i <= model.ExtractedElementCount; ++i) marks.push_back(model.ExtractedElements[i]->Mark);
  EXPECT_EQ(marks, (std::vector<double>{1, 1, 0, 1}));
  EXPECT_EQ(w.Marks(w.dxf()), (std::vector<std::int32_t>{0, 0}));
  ExpectLines(w.Lines(), {{0, 20, 30, 20}, {30, 20, 60, 20}}, "the model's holes of diameter 8");
  EXPECT_EQ(w.main.LabeledEditCount.Text, "3");

  // With the model's button up the DXF's list stays.
  w.main.SpeedButtonListBoxCloseClick();
  model.SpeedButtonParent.Checked = false;
  w.main.ActionGroupListExecute();
  EXPECT_EQ(w.main.ComboBoxDrill.Items, (std::vector<std::string>{"12"}));
}

TEST(HoleGroups, EscInTheHoleListEditsSavesTheDrillingPoints) {
  HoleWorld w({Circle(0, 0, 6), Circle(40, 0, 6)});
  w.dxf().HoleList = {"12"};
  w.MouseAt(-6, 0);
  w.main.ActionGroupListExecute();
  ASSERT_EQ(w.main.Buffer.Count, 1);
  w.main.LabeledEditDiametrKeyDown(ui::VK_RETURN);
  EXPECT_EQ(w.main.Buffer.Count, 1) << "only Esc saves";
  w.main.LabeledEditDiametrKeyDown(ui::VK_ESCAPE);
  EXPECT_EQ(w.main.Buffer.Count, 0) << "the saved buffer is cleared";
  EXPECT_EQ(w.main.LabeledEditComment.Text, "");
  EXPECT_EQ(w.main.LabeledEditDiametr.Text, "");
}

}  // namespace hole_groups_test
