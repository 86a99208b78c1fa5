// The instance lines: preparing a file's text, reducing a line to its row of
// numbers, and the tick of long loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "step_forms.h"

namespace step_lines_test {

using namespace steptest;
using Lines = std::vector<std::string>;

TEST(StepLines, PreparingGivesEachInstanceAWholeLineOfItsOwn) {
  const struct Case {
    const char* name;
    std::string text;
    Lines lines;
  } cases[] = {
      {"line ends", "#1=A(1);\r\n#2=B(2);\r#3=C(3);\n\n#4=D(4);", {"#1=A(1);", "#2=B(2);", "#3=C(3);", "", "#4=D(4);"}},
      {"a last line end adds no line", "#1=A(1);\n", {"#1=A(1);"}},
      {"upper case, ASCII letters only", "#1=cartesian_point('b\xc3\xa4r',(1.e-3));",
       {"#1=CARTESIAN_POINT('B\xc3\xa4R',(1.E-3));"}},
      {"three lines", "#1=A(1,\n  2,\n3);\n#2=B(2);", {"#1=A(1,  2,3);", "", "", "#2=B(2);"}},
      {"the first line trimmed, the others as they are", "  #1 = A( \n  2 );  ", {"#1 = A(  2 );  ", ""}},
      {"a complete line keeps its blanks", "  #1 = A ( 1 ) ;  ", {"  #1 = A ( 1 ) ;  "}},
      {"a line without = is not joined", "DATA\n#1=A(\n1);", {"DATA", "#1=A(1);", ""}},
      {"the last instance without ;", "#1=A(1);\n#2=B(2,\n3)", {"#1=A(1);", "#2=B(2,3)", ""}},
      {"no ; at all", "#1=A(\n#2=B(\nC", {"#1=A(#2=B(C", "", ""}},
      {"several instances on one line", "#1=A(1);#2=B(2); #3=C(3);",
       {"#1=A(1);", "#2=B(2);", " #3=C(3);"}},
      {"a ; in a label splits nothing", "#1=A('x;y');#2=B('it''s;');#3=C(3);",
       {"#1=A('X;Y');", "#2=B('IT''S;');", "#3=C(3);"}},
      {"text after the last ; stays", "#1=A(1);#2=B(2", {"#1=A(1);", "#2=B(2"}},
      {"blanks after the last ; split nothing", "#1=A(1);  \t", {"#1=A(1);  \t"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    StepForms f;
    f.step.TickCounter = 42;
    EXPECT_TRUE(f.step.PrepareTextLines(c.text));
    EXPECT_EQ(f.step.TextLines, c.lines) << c.name;
    EXPECT_LT(f.step.TickCounter, 42) << c.name;
  }
}

TEST(StepLines, AnInstanceLineBecomesItsRowOfNumbers) {
  const struct Case {
    const char* keyword;
    const char* line;
    std::vector<double> row;  // empty: refused
  } cases[] = {
      {"CARTESIAN_POINT", "#12=CARTESIAN_POINT('',(1.5,-2.,0.));", {12, 1.5, -2, 0}},
      {"CARTESIAN_POINT", "#12=CARTESIAN_POINT('NONE',(0.E+000,1.E-003,2.5E+01));", {12, 0, 0.001, 25}},
      {"CARTESIAN_POINT", "  #12 = CARTESIAN_POINT ( '' , ( 1.5 , -2. , 0. ) ) ;  ", {12, 1.5, -2, 0}},
      {"CARTESIAN_POINT", "#12=CARTESIAN_POINT('',(+1.5,1.5E+2,-1.E-8));", {12, 1.5, 150, 0}},
      // Enumerations leave lone points, each the value 0; a word with an E
      // ends the row.
      {"ADVANCED_FACE", "#1=ADVANCED_FACE('',(#2,#3),#4,.T.);", {1, 2, 3, 4, 0, 0}},
      {"EDGE_CURVE", "#9=EDGE_CURVE('',#1,.UNSPECIFIED.,#3);", {9, 1, 0}},
      {"ORIENTED_EDGE", "#20=ORIENTED_EDGE('',*,*,#21,.F.);", {20, 21, 0, 0}},
      {"AXIS2_PLACEMENT_3D", "#5=AXIS2_PLACEMENT_3D('',#6,#7,$);", {5, 6, 7}},
      // The name after "=" must be the keyword itself.
      {"TOROIDAL_SURFACE", "#8=DEGENERATE_TOROIDAL_SURFACE('',#9,10.,2.,.T.);", {}},
      {"TOROIDAL_SURFACE", "#8=TOROIDAL_SURFACE('',#9,10.,2.);", {8, 9, 10, 2}},
      {"B_SPLINE_CURVE", "#5=(BOUNDED_CURVE()B_SPLINE_CURVE(3,(#1,#2),.UNSPECIFIED.,.F.,.F.)CURVE());", {}},
      {"LINE", "#5=POLYLINE('',(#1,#2));", {}},
      {"LINE", "#5=LINE", {5}},
      {"VECTOR", "5=VECTOR('',#2,1.);", {}},
      {"VECTOR", "#5=DIRECTION('',(1.,0.,0.));", {}},
      // Every NONE goes, also one that the removal of another makes; but the
      // keyword must stand in the line before.
      {"VECTOR", "#3=VECNONNONEETOR('VECTOR',#2,1.);", {3, 2, 1}},
      {"VECTOR", "#3=VECNONETOR('',#2,1.);", {}},
      // Only the first quoted text is a label.
      {"VECTOR", "#5=VECTOR('A 1',#2,'7');", {5, 2, 7}},
      {"VECTOR", "#5=VECTOR('#2,3.);", {5}},
      // A doubled quote ends the label early: its E ends the row.
      {"CARTESIAN_POINT", "#5=CARTESIAN_POINT('IT''S E',(1.,2.,3.));", {5}},
      // The reader takes numbers up to 999,999.
      {"CARTESIAN_POINT", "#1234567=CARTESIAN_POINT('',(1.,2.,3.));", {}},
      {"CARTESIAN_POINT", "#5=CARTESIAN_POINT('',(1.,1234567.,3.));", {5, 1}},
      {"CARTESIAN_POINT", "#5=CARTESIAN_POINT('',(1.,1.E400,3.));", {5, 1}},
      {"VERTEX_POINT", "#5=VERTEX_POINT('',#1234567);", {5}},
      // 65535 is a number like any other, not the end of the row.
      {"VECTOR", "#65535=VECTOR('',#65535,1.);", {65535, 65535, 1}},
  };
  for (const Case& c : cases) {
    StepForms f;
    const bool accepted = f.step.ParseEntityLine(c.keyword, c.line);
    EXPECT_EQ(accepted, !c.row.empty()) << c.line;
    if (!accepted) continue;
    std::vector<double> row;
    for (std::size_t k = 1; k <= f.step.RowLength(); ++k) row.push_back(f.step.RowValue(k));
    EXPECT_EQ(row, c.row) << c.line;
  }
}

TEST(StepLines, EveryHundredthTickPumpsAndAsksWhetherTheLoadMayGoOn) {
  StepForms f;
  f.model.PanelProgress.Visible = true;
  f.world.Platform.onPump(2, [&] { f.model.PanelProgress.Visible = false; });
  for (int call = 1; call <= 300; ++call) {
    const bool goOn = f.step.StepProgressTick();
    EXPECT_EQ(f.world.Platform.PumpCount, call / 100) << call;
    EXPECT_EQ(goOn, call < 200 || (call > 200 && call != 300)) << call;
  }
  EXPECT_EQ(f.step.TickCounter, 0);
  EXPECT_TRUE(f.model.LoadReport.Cancelled);
}

}  // namespace step_lines_test
