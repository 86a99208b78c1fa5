// The main window's tool-path check toggle over the whole window set.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "all_forms.h"
#include "ui/testing/test_platform.h"

namespace tool_path_check_test {

using GeomT = TFormaProgram::GeomT;
constexpr double pi = std::numbers::pi;

// A line or arc made with G41 by a cylinder of radius 2, as the process
// interpreter leaves it.
void AddMove(TForma& form, double type, double x1, double y1, double x2, double y2, double z1) {
  ASSERT_TRUE(form.AddProgramElement());
  GeomT& e = *form.CurrentProgramElement;
  e.ElementType = type;
  e.X1 = x1;
  e.Y1 = y1;
  e.X2 = x2;
  e.Y2 = y2;
  e.Z1 = z1;
  e.Z2 = -1;
  e.Compensation = 1;
  e.ToolShape = 1;
  e.ToolRadius = 2;
  e.ToolNumber = 3;
  e.ToolName = "Mill 4";
}

std::vector<double> Geometry(const TForma& form) {
  std::vector<double> values;
  for (int i = 1; i <= form.ProgramElementCount; ++i)
    if (const GeomT* e = form.ProgramElement(i)) values.insert(values.end(), {e->X1, e->Y1, e->X2, e->Y2, e->Z1});
  return values;
}

TEST(ActionRadius, TogglesTheCheckAndInterpretsAgainEachTime) {
  World world;
  CreateAllForms(world);
  ui::testing::RecordingView view(*Forma);
  Forma->ProjectType = 3;
  AddMove(*Forma, 2, 0, 0, 10, 0, pi / 2);
  AddMove(*Forma, 2, 0, 0, 10, pi / 2, pi);
  Forma->FinalizeProgram();
  ASSERT_TRUE(Forma->ActionRadius.Enabled);
  const std::vector<double> plain = Geometry(*Forma);
  const int runs = FormaStringGrid->ActionAutoRuns;

  Forma->ActionRadiusExecute();
  EXPECT_EQ(FormaStringGrid->ActionAutoRuns, runs + 1);
  EXPECT_TRUE(FormaStringGrid->ActionAuto.Enabled);
  EXPECT_EQ(Forma->ActionRadius.Tag, 1);
  ASSERT_EQ(Forma->ProgramElementCount, 2);
  EXPECT_EQ(Forma->ProgramElement(1)->X2, 8);
  EXPECT_EQ(Forma->ProgramElement(2)->X2, 8);
  EXPECT_EQ(Forma->EquidistantCount, 0);
  EXPECT_EQ(view.Repaints, 1);
  const std::vector<double> centre = Geometry(*Forma);
  EXPECT_NE(centre, plain);

  // Switching off only interprets again: the check does not run a second
  // time on what it has already offset.
  Forma->ActionRadiusExecute();
  EXPECT_EQ(FormaStringGrid->ActionAutoRuns, runs + 2);
  EXPECT_EQ(Forma->ActionRadius.Tag, 0);
  EXPECT_EQ(view.Repaints, 2);
  EXPECT_EQ(Geometry(*Forma), centre);
  EXPECT_TRUE(world.Platform.AskedLog.empty());
}

TEST(ActionRadius, AFaultIsReportedAndTheProgramCutOff) {
  World world;
  CreateAllForms(world);
  ui::testing::RecordingView view(*Forma);
  Forma->ProjectType = 3;
  // A counter-clockwise arc of radius 1.5 is too tight for the tool.
  AddMove(*Forma, 2, 0, 0, 10, 0, pi / 2);
  AddMove(*Forma, 2, 0, 10, 1.5, 0, pi / 2);
  Forma->FinalizeProgram();
  world.Platform.answerMessage(ui::idOk);

  Forma->ActionRadiusExecute();
  EXPECT_EQ(Forma->ActionRadius.Tag, 1);
  ASSERT_EQ(world.Platform.AskedLog.size(), 1u);
  // The refusal names the value that does not fit against the tool.
  EXPECT_EQ(world.Platform.AskedLog[0].text, FormaSettings->Messages.InvalidInput + "\rMill 4\rarc at X1.5 Y10, tool on the left: R1.5 < R2\r");
  EXPECT_NEAR(Forma->MouseWorldX, 0, 1e-9);
  EXPECT_NEAR(Forma->MouseWorldY, 11.5, 1e-9);
  EXPECT_EQ(Forma->ProgramElementCount, 2);
  EXPECT_NE(Forma->ProgramElement(1), nullptr);
  EXPECT_EQ(Forma->ProgramElement(2), nullptr);
  world.Platform.expectAllUsed();
}

}  // namespace tool_path_check_test
