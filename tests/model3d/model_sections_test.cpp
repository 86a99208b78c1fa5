// The section without a context: the bars' set-up from the model box, the
// active bar, the clip planes of the slice and the cut with their sides and
// tilt, and the info text.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "model_forms.h"

namespace model_sections_test {

using modeltest::ModelForms;

struct Sections : ModelForms {
  TFormaModel& m = model;
  Sections() {
    m.ModelBox = {.MaxX = 50, .MaxY = 30.2, .MaxZ = 7.5, .MinX = -50, .MinY = -20.4, .MinZ = -2.5};
    m.GroupBoxPlan.Visible = true;
  }
};

TEST(ModelSections, TheBarsAreSetUpFromTheBoxWhenTheXBarAsks) {
  Sections f;
  TFormaModel& m = f.m;
  m.ScrollBarPlanY.Position = 7;
  m.ResetSectionBars();
  m.ScrollBarPlanY.Position = 7;  // set up again from the lowest position
  m.SectionSetup(4);
  EXPECT_EQ(m.ScrollBarPlanX.Tag, 0);
  const struct {
    const char* axis;
    const ui::ScrollBar& bar;
    int max;
    double offset;
  } bars[] = {
      {"x", m.ScrollBarPlanX, 105, -50},
      {"y", m.ScrollBarPlanY, 56, -20},  // extent 50.6
      {"z", m.ScrollBarPlanZ, 15, -2},   // -2.5 rounds half to even
  };
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(bars[k].bar.Position, 0) << bars[k].axis;
    EXPECT_EQ(bars[k].bar.Max, bars[k].max) << bars[k].axis;
    EXPECT_TRUE(bars[k].bar.Enabled) << bars[k].axis;
    EXPECT_EQ(m.Section.Offset[k], bars[k].offset) << bars[k].axis;
  }
  EXPECT_EQ(m.SectionState, 0) << "every bar at its lowest position";

  // Without the request the bars keep what the operator set.
  m.ScrollBarPlanX.Position = 50;
  m.SectionSetup(4);
  EXPECT_EQ(m.ScrollBarPlanX.Position, 50);
  EXPECT_EQ(m.SectionState, 1);
  EXPECT_EQ(m.Section.Axis, 1);
  EXPECT_EQ(m.Section.Coordinate, 0);
  EXPECT_EQ(m.Section.HalfWidth, 0.5);
  m.ShowSectionInfo();
  EXPECT_EQ(m.EditInfo.Text, "   x0");

  // A bar is active strictly between its bounds.
  for (int position : {0, 105}) {
    m.ScrollBarPlanX.Position = position;
    m.SectionSetup(4);
    EXPECT_EQ(m.SectionState, 0) << position;
  }
  m.ScrollBarPlanZ.Position = 12;
  m.SectionSetup(4);
  EXPECT_EQ(m.Section.Axis, 3);
  EXPECT_EQ(m.Section.Coordinate, 10);
  m.ShowSectionInfo();
  EXPECT_EQ(m.EditInfo.Text, "   z10");
  // The box hidden: no section.
  m.GroupBoxPlan.Visible = false;
  m.SectionSetup(4);
  EXPECT_EQ(m.SectionState, 0);
}

TEST(ModelSections, AModelWhoseBoxIsAPointGetsBarsOfFive) {
  ModelForms f;
  TFormaModel& m = f.model;
  m.ModelBox = {.MaxX = 3.4, .MaxY = 3.4, .MaxZ = 3.4, .MinX = 3.4, .MinY = 3.4, .MinZ = 3.4};
  m.GroupBoxPlan.Visible = true;
  m.ResetSectionBars();
  m.SectionSetup(1);
  EXPECT_EQ(m.ScrollBarPlanX.Max, 5);
  EXPECT_EQ(m.Section.Offset[0], 3);
  m.ScrollBarPlanY.Position = 2;
  m.SectionSetup(1);
  EXPECT_EQ(m.Section.Coordinate, 5);
}

TEST(ModelSections, MovingABarPutsTheOthersAtTheirLowestPosition) {
  Sections f;
  TFormaModel& m = f.m;
  m.ResetSectionBars();
  m.SectionSetup(1);
  m.ScrollBarPlanX.Position = 20;
  m.ScrollBarPlanZ.Position = 3;
  m.ScrollBarPlanY.Position = 9;
  m.ScrollBarPlanXScroll(m.ScrollBarPlanY);
  EXPECT_EQ(m.ScrollBarPlanX.Position, 0);
  EXPECT_EQ(m.ScrollBarPlanZ.Position, 0);
  EXPECT_EQ(m.ScrollBarPlanY.Position, 9);
  // A disabled bar moves nothing.
  m.ScrollBarPlanX.Position = 20;
  m.ScrollBarPlanZ.Enabled = false;
  m.ScrollBarPlanXScroll(m.ScrollBarPlanZ);
  EXPECT_EQ(m.ScrollBarPlanX.Position, 20);
}

// A plane scaled to a unit normal.
std::array<double, 4> Unit(const std::array<double, 4>& p) {
  const double n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  return {p[0] / n, p[1] / n, p[2] / n, p[3] / n};
}

TEST(ModelSections, TheSliceAndTheCutKeepTheirSidesAndTilt) {
  using Plane = std::array<double, 4>;
  const double s60 = std::sqrt(3.0) / 2;
  // c = 10 on every axis, w = 2 at scale 1.
  const struct Case {
    const char* name;
    int axis, side, tilt, tiltSide, state;
    bool set0, set1;
    Plane plane0, plane1;
  } cases[] = {
      {"x slice, +1: the band about x = 10", 1, 1, 0, 1, 1, true, true, {-1, 0, 0, 12}, {1, 0, 0, -8}},
      {"x cut, +1: x >= 10", 1, 1, 0, 1, 2, true, false, {1, 0, 0, -10}, {}},
      {"x slice, -1: the band about x = -10", 1, -1, 0, 1, 1, true, true, {1, 0, 0, 12}, {-1, 0, 0, -8}},
      {"x cut, -1: x <= -10", 1, -1, 0, 1, 2, true, false, {-1, 0, 0, -10}, {}},
      {"y slice, +1", 2, 1, 0, 1, 1, true, true, {0, -1, 0, 12}, {0, 1, 0, -8}},
      {"y cut, +1: y >= 10", 2, 1, 0, 1, 2, true, false, {0, 1, 0, -10}, {}},
      {"y cut, -1: y <= -10", 2, -1, 0, 1, 2, true, false, {0, -1, 0, -10}, {}},
      {"z slice, +1: the band about z = -10", 3, 1, 0, 1, 1, true, true, {0, 0, 1, 12}, {0, 0, -1, -8}},
      {"z cut, +1: z <= -10", 3, 1, 0, 1, 2, true, false, {0, 0, -1, -10}, {}},
      {"z cut, -1: z >= 10", 3, -1, 0, 1, 2, true, false, {0, 0, 1, -10}, {}},
      {"x cut tilted 30 degrees", 1, 1, 30, 1, 2, true, false, {s60, 0, -0.5, -10}, {}},
      {"x cut tilted the other way", 1, 1, 30, -1, 2, true, false, {s60, 0, 0.5, -10}, {}},
      {"y cut tilted 30 degrees", 2, 1, 30, 1, 2, true, false, {0, s60, -0.5, -10}, {}},
      {"no tilt below 1 degree", 1, 1, 0, -1, 2, true, false, {1, 0, 0, -10}, {}},
      {"a tilt side of 0 is no tilt", 1, 1, 30, 0, 2, true, false, {1, 0, 0, -10}, {}},
      {"a z cut never tilts", 3, 1, 30, 1, 2, true, false, {0, 0, -1, -10}, {}},
      {"a side of 0 draws no plane", 2, 0, 0, 1, 1, false, false, {}, {}},
      {"no section state, no plane", 1, 1, 0, 1, 0, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    ModelForms f;
    TFormaModel& m = f.model;
    m.Section = {.Offset = {}, .Axis = c.axis, .Coordinate = 10, .HalfWidth = 2};
    for (ui::Action* side : {&m.SpeedButtonPlan1, &m.SpeedButtonPlan2, &m.SpeedButtonPlan3}) side->Tag = c.side;
    m.ScrollBarPlanA.Position = c.tilt;
    m.SpeedButtonPlan4.Tag = c.tiltSide;
    m.SectionState = static_cast<std::uint8_t>(c.state);
    const TFormaModel::ClipPlanesT planes = m.SectionClipPlanes();
    ASSERT_EQ(planes.SetPlane0, c.set0) << c.name;
    ASSERT_EQ(planes.SetPlane1, c.set1) << c.name;
    for (int k = 0; k < 4; ++k) {
      if (c.set0) {
        EXPECT_NEAR(Unit(planes.Plane0)[k], c.plane0[k], 1e-12) << c.name << " plane 0, value " << k;
      }
      if (c.set1) {
        EXPECT_NEAR(Unit(planes.Plane1)[k], c.plane1[k], 1e-12) << c.name << " plane 1, value " << k;
      }
    }
  }
}

}  // namespace model_sections_test
