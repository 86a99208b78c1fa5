// Finishing a program, stepping through it and the simulation's stop test.
#include <cmath>
#include <numbers>

#include "core/forms.h"
#include "interpreter_helpers.h"

namespace program_elements_test {

using namespace interpretertest;

using GeomT = TFormaProgram::GeomT;
constexpr double pi = std::numbers::pi;

GeomT& Add(Program& p, double type, double x1, double y1, double x2, double y2, double z1, double z2) {
  EXPECT_TRUE(p.AddProgramElement());
  GeomT& e = *p.CurrentProgramElement;
  e.ElementType = type;
  e.X1 = x1;
  e.Y1 = y1;
  e.X2 = x2;
  e.Y2 = y2;
  e.Z1 = z1;
  e.Z2 = z2;
  return e;
}

TEST(FinalizeProgram, DropsOnlyMovesThatGoNowhere) {
  struct Case {
    const char* name;
    double type, x1, y1, x2, y2, z1, z2;
    int hole;
    double helix;
    bool stays;
  };
  const Case cases[] = {
      {"a line", 1, 0, 0, 1, 0, 0, 0, 0, 0, true},
      {"a zero-length line", 1, 1, 1, 1, 1, 2, 2, 0, 0, false},
      {"a vertical move", 1, 1, 1, 1, 1, 2, 3, 0, 0, true},
      {"a hole position", 1, 1, 1, 1, 1, 2, 2, 1, 0, true},
      {"an arc of equal angles", 2, 0, 0, 5, 1, 1, 0, 0, 0, false},
      {"a helix of equal angles", 2, 0, 0, 5, 1, 1, 0, 0, 2, true},
      {"a full circle 0..2pi", 2, 0, 0, 5, 0, 2 * pi, 0, 0, 0, true},
      {"an arc", 2, 0, 0, 5, 0, 1, 0, 0, 0, true},
      // Angles a whole number of turns apart are a full circle, also where
      // their cosines and sines round to the same values (0.163).
      {"a full circle from 0.163", 2, 0, 0, 5, 0.163, 0.163 + 2 * pi, 0, 0, 0, true},
      {"two clockwise turns from 0.171", 2, 0, 0, -5, 0.171, 0.171 - 4 * pi, 0, 0, 0, true},
  };
  ASSERT_TRUE(std::cos(0.163) == std::cos(0.163 + 2 * pi) && std::sin(0.163) == std::sin(0.163 + 2 * pi));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    ASSERT_TRUE(p.AddHoleCycleRecord());
    Add(p, 1, 0, 0, 10, 0, 0, 0);
    GeomT& e = Add(p, c.type, c.x1, c.y1, c.x2, c.y2, c.z1, c.z2);
    e.HoleCycle = c.hole;
    e.HelixDepth = c.helix;
    const auto generation = p.ProgramGeneration;
    p.FinalizeProgram();
    EXPECT_EQ(p.ProgramElementCount, c.stays ? 2 : 1);
    EXPECT_EQ(p.CurrentProgramElement, p.ProgramElement(p.ProgramElementCount));
    EXPECT_GT(p.ProgramGeneration, generation);
  }
}

TEST(FinalizeProgram, WhatRemainsOfAProgram) {
  {
    Program p;
    Add(p, 1, 1, 1, 1, 1, 0, 0);
    p.FinalizeProgram();
    EXPECT_EQ(p.ProgramElementCount, 0);
    EXPECT_FALSE(p.ScrollBarTool.Enabled);
    EXPECT_EQ(p.ScrollBarTool.Max, 0);
  }
  {
    // Elements without geometry only: the whole program goes, hole records too.
    Program p;
    ASSERT_TRUE(p.AddHoleCycleRecord());
    Add(p, 0, 0, 0, 0, 0, 0, 0);
    Add(p, 0, 1, 0, 0, 0, 0, 0);
    p.FinalizeProgram();
    EXPECT_EQ(p.ProgramElementCount, 0);
    EXPECT_EQ(p.HoleCycleCount, 0);
  }
  {
    // Empty slots are packed away.
    Program p;
    Add(p, 1, 0, 0, 1, 0, 0, 0);
    Add(p, 1, 0, 0, 2, 0, 0, 0);
    Add(p, 1, 0, 0, 3, 0, 0, 0);
    ASSERT_EQ(p.ProgramElementCount, 3);
    p.ProgramElements[2].reset();
    p.FinalizeProgram();
    ASSERT_EQ(p.ProgramElementCount, 2);
    EXPECT_EQ(p.ProgramElement(2)->X2, 3);
    EXPECT_EQ(p.ScrollBarTool.Min, -1);
    EXPECT_EQ(p.ScrollBarTool.Position, -1);
    EXPECT_EQ(p.ScrollBarTool.Max, 3);
    EXPECT_TRUE(p.ScrollBarTool.Enabled);
    EXPECT_TRUE(p.SpeedButtonEnabledProcess.Enabled);
  }
}

TEST(FinalizeProgram, ThePathCheckIsOfferedInMillingForCompensatedMoves) {
  struct Case {
    int projectType;
    int compensation;
    bool enabled;
  };
  for (const Case& c : {Case{3, 1, true}, Case{3, 2, true}, Case{3, 0, false}, Case{2, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.projectType << " G4" << c.compensation);
    Program p;
    p.ProjectType = c.projectType;
    p.ActionRadius.Tag = 1;
    p.ActionKonturEquidistTest.Enabled = true;
    p.ActionKonturEquidistTest.Tag = 1;
    Application.BusyFlag = 1;
    Add(p, 1, 0, 0, 1, 0, 0, 0).Compensation = static_cast<std::uint8_t>(c.compensation);
    p.FinalizeProgram();
    EXPECT_EQ(p.ActionRadius.Enabled, c.enabled);
    EXPECT_EQ(p.ActionRadius.Tag, 0);
    EXPECT_FALSE(p.ActionKonturEquidistTest.Enabled);
    EXPECT_EQ(p.ActionKonturEquidistTest.Tag, 0);
    EXPECT_EQ(Application.BusyFlag, 0);
    EXPECT_FALSE(p.ButtonMillStart.Enabled);
  }
}

TEST(FinalizeProgram, TheToolFilterNamesEachToolIndexUpToTheFirstMissing) {
  struct Case {
    std::vector<int> indexes;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {{1, 1, 2, 3}, {"", "T1", "T2", "T3"}},
      {{1, 3, 3}, {"", "T1"}},
      {{2, 3}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    Program p;
    for (int i : c.indexes) {
      GeomT& e = Add(p, 1, 0, 0, i, 0, 0, 0);
      e.ToolIndex = i;
      e.ToolName = " T" + std::to_string(i) + " ";
    }
    p.ComboBoxTool.Items = {"old"};
    p.ComboBoxTool.ItemIndex = 1;
    p.FinalizeProgram();
    EXPECT_EQ(p.ComboBoxTool.Items, c.items);
    EXPECT_EQ(p.ComboBoxTool.Enabled, !c.items.empty());
    EXPECT_EQ(p.ComboBoxTool.ItemIndex, -1);
  }
}

TEST(GotoProgramElement, MovesTheToolAndHonoursTheToolFilter) {
  Program p;
  GeomT& line = Add(p, 1, 1, 2, 3, 4, 5, 6);
  line.ToolIndex = 1;
  line.Feed = 100;
  line.ToolShape = 1;
  line.ToolRadius = 2;
  GeomT& arc = Add(p, 2, 10, 0, -5, 0, pi / 2, 7);
  arc.ToolIndex = 2;
  arc.Feed = 50;
  arc.Compensation = 1;
  struct Case {
    int index;
    int filter;
    double x, y, z;
    double feed;
    int compensation;
  };
  const Case cases[] = {
      {0, -1, 1, 2, 5, 100, 0},        // the start of the first move
      {1, -1, 3, 4, 6, 100, 0},        // the end of move 1
      {2, -1, 10, 5, 7, 50, 1},        // the end of the arc
      {3, -1, NoValue, 2, 5, 100, 0},  // count + 1 only hides the tool
      {2, 1, NoValue, 2, 5, 100, 0},   // filtered out
      {2, 2, 10, 5, 7, 50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " filter " << c.filter);
    p.ComboBoxTool.ItemIndex = c.filter;
    p.ActiveTool = {};
    p.ActiveTool.LastY = 2;
    p.ActiveTool.LastZ = 5;
    p.ActiveTool.Feed = 100;
    const int drawn = p.Drawn;
    p.GotoProgramElement(c.index);
    EXPECT_NEAR(p.ActiveTool.LastX, c.x, 1e-12);
    EXPECT_NEAR(p.ActiveTool.LastY, c.y, 1e-12);
    EXPECT_NEAR(p.ActiveTool.LastZ, c.z, 1e-12);
    EXPECT_EQ(p.ActiveTool.Feed, c.feed);
    EXPECT_EQ(p.ActiveTool.Compensation, c.compensation);
    EXPECT_EQ(p.Drawn, drawn + 1);
  }
  // -1 takes the tool data of the current element but shows no tool.
  p.ComboBoxTool.ItemIndex = -1;
  p.CurrentProgramElement = p.ProgramElement(1);
  p.GotoProgramElement(-1);
  EXPECT_EQ(p.ActiveTool.LastX, NoValue);
  EXPECT_EQ(p.ActiveTool.ToolRadius, 2);
  EXPECT_EQ(p.ActiveTool.ToolShape, 1);
}

TEST(SimulationStopRequested, TestsInOrder) {
  struct Case {
    int busy;
    bool startEnabled, panelShown;
    int projectType;
    bool viewChanged;
    bool stop;
  };
  const Case cases[] = {
      {0, false, true, 3, false, true},  {1, true, true, 3, false, true},  {1, false, false, 3, false, true},
      {1, false, true, 2, true, false},  {1, false, true, 3, true, true},   {1, false, true, 3, false, false},
  };
  for (const Case& c : cases) {
    Program p;
    Application.BusyFlag = c.busy;
    p.ButtonStart.Enabled = c.startEnabled;
    p.PanelOption.Visible = c.panelShown;
    p.ProjectType = c.projectType;
    p.ViewChanged = c.viewChanged;
    EXPECT_EQ(p.SimulationStopRequested(), c.stop)
        << c.busy << c.startEnabled << c.panelShown << c.projectType << c.viewChanged;
  }
  Application.BusyFlag = 0;
}

TEST(StoreModalStateInElement, CopiesTheToolStateAndClearsTheLabel) {
  Program p;
  p.ActiveTool = {3, 2, 120, 80, 4, 4, 8, 2, 5, 3, 1, 2000, 12, "Bohren", "Drill", 2, 10, 20, 30};
  ASSERT_TRUE(p.AddProgramElement());
  GeomT& e = *p.CurrentProgramElement;
  e.Label = 9;
  e.CycleIndex = 4;
  p.StoreModalStateInElement();
  EXPECT_EQ(e.HoleCycle, 3);
  EXPECT_EQ(e.Reversed, 2);
  EXPECT_EQ(e.Feed, 120);
  EXPECT_EQ(e.SpindleCode, 4);
  EXPECT_EQ(e.CoolantCode, 8);
  EXPECT_EQ(e.ToolShape, 2);
  EXPECT_EQ(e.ToolRadius, 5);
  EXPECT_EQ(e.ToolValue2, 3);
  EXPECT_EQ(e.ToolValue3, 1);
  EXPECT_EQ(e.SpindleSpeed, 2000);
  EXPECT_EQ(e.ToolNumber, 12);
  EXPECT_EQ(e.ProcessName, "Bohren");
  EXPECT_EQ(e.ToolIndex, 4);
  EXPECT_EQ(e.ToolName, "Drill");
  EXPECT_EQ(e.Compensation, 2);
  EXPECT_EQ(e.Label, 0);
  EXPECT_EQ(e.CycleIndex, 4) << "left for the caller";
}

}  // namespace program_elements_test
