// Road 6: a saved turning program opened with the main window's "Показать
// управляющие программы" ("Show programs"): the view shows its moves, fitted
// to them; then File | Exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/all_forms.h"
#include "roads/road.h"

namespace road6_view_turning_program_window_test {

using roads::Road;
using roads::WindowOf;

TEST(Road6, ASavedTurningProgramOpenedWithShowNcProgramsShowsItsMoves) {
  Road road;
  TempFolder temp;
  // A turning program as saved: a rapid to the start, a straight cut, an
  // arc and an incremental cut, in the program's own file.
  const std::string program = temp.path("shaft.nc");
  WriteFile(program, "T=\"TURN 1\"\r\nG0 X20 Z0\r\nG1 X40 Z-10 F0.2\r\nG3 X60 Z-20 K-10 I0\r\nG91 G1 Z-5\r\nM02\r\n");
  road.world.Platform.answerFile(program);
  std::vector<std::string> moves;
  int kind = 0;
  double scale = 1;
  const int rc = road.run([&] {
    road.step("Показать управляющие программы");
    Road::Click(*Forma, "ViewProgram");
    Road::Pause(100);  // the view repaints as a user looks at it
    for (std::int32_t i = 1; i <= Forma->ProgramElementCount; ++i) moves.emplace_back(Forma->ElementLine(*Forma->ProgramElement(i)));
    kind = Forma->NcProgramKind;
    scale = Forma->ViewScale;
    road.step("the main window's File | Exit");
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(kind, 2) << "read as a turning program";
  EXPECT_EQ(moves, (std::vector<std::string>{"G1 X40 Z-10 F0.2", "G3 X60 Z-20 K-10 I0", "G91 G1 Z-5"}));
  EXPECT_NE(scale, 1) << "the view is fitted to the program";
  EXPECT_FALSE(Forma);
  road.world.Platform.expectAllUsed();
}

}  // namespace road6_view_turning_program_window_test
