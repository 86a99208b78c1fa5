// Road 1: a DXF drawing of a plate read into the DXF window from the main
// window; in the main window's view its outline and its bore chained and its
// four holes grouped, each saved as a contour; contour milling, a pocket and
// drilling put into the process table from the shipped templates; the TNC
// and the Fanuc programs generated and saved; the project saved, closed by a
// new project and opened again, and the same two programs saved once more;
// then File | Exit, and after a new start of the program the project opened
// from its file gives the same programs again.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QTableView>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/all_forms.h"
#include "roads/road.h"
#include "roads/road_steps.h"

namespace road1_dxf_to_programs_window_test {

using roads::Road;
using roads::WindowOf;

// The mouse brought over a point of the drawing in the main window's view,
// as a user points at an element before a command picks it.
void PointAt(double x, double y) {
  QWidget* view = WindowOf(*Forma)->findChild<QWidget*>("View");
  double sx = 0, sy = 0;
  Forma->WorldToScreenFlat(x, y, sx, sy);
  roads::MoveOn(view, QPoint(int(std::lround(sx)), int(std::lround(sy))));
  roads::MoveOn(view, QPoint(int(std::lround(sx)), int(std::lround(sy))));
}

// The drawing's elements the main window's view shows (the drawing's block
// definitions are not drawn).
int ShownElements() {
  ExternalGeometry& dxf = *Forma->DxfGeometry;
  if (!dxf.Shown()) return 0;
  int n = 0;
  for (std::int32_t i = 1; i <= dxf.Count(); ++i) n += dxf.Visible(i);
  return n;
}

// The contour numbers the contour store holds, in order.
std::vector<int> Contours() {
  std::vector<int> numbers;
  for (int n = 1; n <= 254; ++n)
    if (!FormaGeom->ContourTexts[std::size_t(n)].empty()) numbers.push_back(n);
  return numbers;
}

// A value typed into a cell of the process table and the cell left.
void Type(int row, int column, const std::string& text) {
  auto* table = WindowOf(*FormaStringGrid)->findChild<QTableView*>("StringGrid");
  QAbstractItemModel* cells = table->model();
  cells->setData(cells->index(row - FormaStringGrid->StringGrid.FixedRows, column), QString::fromStdString(text),
                 Qt::EditRole);
}

// A template of the shipped template folder loaded with "Шаблоны" ("Processes"), the
// reference plane and depth asked for answered with "0 0" (the template's
// own heights).
void LoadTemplate(Road& road, const std::string& file) {
  road.world.Platform.answerFile(FormaSettings->PathProcesses + file);
  roads::AnswerInputWindow("0 0");
  Road::Click(*FormaStringGrid, "PMuster");
}

// The program of the post-processor `post` generated in the program panel
// and saved as `file`.
void SaveProgram(Road& road, const char* post, const std::string& file) {
  Road::Click(*FormaStringGrid, post);
  road.world.Platform.answerFile(file);
  Road::Click(*FormaStringGrid, "ButtonProgramSave");
}

TEST(Road1, DxfPlateChainedAndDrilledInTheMainWindowGivesTncAndFanucProgramsThatTheReopenedProjectRepeats) {
  Road road;
  TempFolder temp;
  const std::string drawing = std::string(ZARNO_TEST_DATA) + "/dxf/plate_holes_r2000.dxf";
  const std::string project = temp.path("plate.zo");
  const std::string tnc = temp.path("plate.h"), fanuc = temp.path("plate.nc");
  const std::string again = temp.path("again");
  std::filesystem::create_directories(again);
  const std::string tncAgain = again + "/plate.h", fanucAgain = again + "/plate.nc";

  int shown = 0, toolPath = 0, contoursAfterNew = -1;
  std::vector<int> contours;
  std::vector<std::string> outline, bore, holes;
  std::string caption = "?", reopenedCaption = "?";
  std::vector<std::string> rows;
  const int rc = road.run([&] {
    road.step("File | New | milling");
    Road::Click(*Forma, "ProcessTypMill");

    Road::WhenModal(*FormaDxf, [&] {
      road.step("File | Open of the drawing in the DXF window");
      road.world.Platform.answerFile(drawing);
      Road::Click(*FormaDxf, "POpen");
      ASSERT_TRUE(roads::WaitUntil([] { return FormaDxf->ElementCount > 0; })) << "the drawing was not read";
      road.step("closing the DXF window");
      Road::Click(*FormaDxf, "PClose");
    });
    road.step("opening the DXF window");
    Road::Click(*Forma, "SpeedButtonDxf");
    // The main window fits its view to the new drawing as it repaints.
    Road::Pause(300);
    shown = ShownElements();
    ASSERT_EQ(shown, 13) << "the drawing is not in the main window's view";

    road.step("chaining the outline (Ctrl+1) and saving it as a G41 contour");
    PointAt(60, 0);
    Road::Click(*Forma, "ActionGroupBlock");
    Road::Click(*Forma, "SpeedButtonTyp1");
    Road::Click(*Forma, "ActionKonturSave");

    road.step("chaining the bore (Ctrl+1) and saving it as a G41 contour");
    PointAt(75, 40);
    Road::Click(*Forma, "ActionGroupBlock");
    Road::Click(*Forma, "SpeedButtonTyp1");
    Road::Click(*Forma, "ActionKonturSave");

    road.step("grouping the holes (Ctrl+3) and saving them as G81 points");
    PointAt(14, 10);
    Road::Click(*Forma, "ActionGroupHole");
    Road::Click(*Forma, "SpeedButtonTyp3");
    Road::Click(*Forma, "ActionKonturSave");
    contours = Contours();
    ASSERT_EQ(contours.size(), 3u) << "three contours saved";
    outline = FormaGeom->ContourTexts[std::size_t(contours[0])];
    bore = FormaGeom->ContourTexts[std::size_t(contours[1])];
    holes = FormaGeom->ContourTexts[std::size_t(contours[2])];

    road.step("the process table from the main window");
    Road::Click(*Forma, "SpeedButtonProcess");
    road.step("the contour milling template");
    LoadTemplate(road, "10 Kontur/Kontur schlichten.txt");
    road.step("the pocket template");
    LoadTemplate(road, "09 Kreistasche/Kreistasche Schruppen.txt");
    road.step("the drilling template");
    LoadTemplate(road, "02 Bohrungen/Bohren D8.txt");
    road.step("the contours typed into the Label column");
    const int label = FormaStringGrid->ColumnLabel;
    Type(1, label, std::to_string(contours[0]));
    Type(2, label, std::to_string(contours[1]));
    Type(3, label, std::to_string(contours[2]));
    Type(4, label, std::to_string(contours[2]));
    Road::Pause(300);  // the table runs the processes as the user looks
    caption = FormaStringGrid->Caption;
    toolPath = Forma->ProgramElementCount;
    for (int r = 1; r < FormaStringGrid->StringGrid.RowCount; ++r)
      rows.push_back(FormaStringGrid->StringGrid.Cells[std::size_t(FormaStringGrid->ColumnName)][std::size_t(r)]);

    road.step("the program panel: TNC 530 saved");
    Road::Click(*FormaStringGrid, "PProgram");
    SaveProgram(road, "Tnc530", tnc);
    road.step("the program panel: Fanuc saved");
    SaveProgram(road, "Fanuc", fanuc);

    road.step("saving the project");
    road.world.Platform.answerFile(project);
    Road::Click(*Forma, "FilesSave");
    road.step("closing the project with File | New | milling");
    Road::Click(*Forma, "ProcessTypMill");
    contoursAfterNew = int(Contours().size());
    road.step("opening the saved project");
    road.world.Platform.answerFile(project);
    Road::Click(*Forma, "ActionOpen");
    Road::Pause(300);
    reopenedCaption = FormaStringGrid->Caption;
    road.step("the reopened project's programs saved");
    Road::Click(*FormaStringGrid, "PProgram");
    SaveProgram(road, "Tnc530", tncAgain);
    SaveProgram(road, "Fanuc", fanucAgain);

    road.step("the main window's File | Exit");
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(shown, 13) << "the outline's four lines and four corner arcs, four holes and the bore";
  EXPECT_EQ(contours, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(outline, (std::vector<std::string>{"( )", "g41", "x60 y0", "x115", "x120 y5 b5", "y75", "x115 y80 b5",
                                              "x5", "x0 y75 b5", "y5", "x5 y0 b5", "x60"}))
      << "the outline from the picked point round and back to it";
  EXPECT_EQ(bore, (std::vector<std::string>{"( )", "g41", "x75 y40", "x45 b15", "x75 b15"})) << "the bore in two halves";
  EXPECT_EQ(holes, (std::vector<std::string>{"( )", "g81", "x10 y10", "y70", "x110", "y10"}))
      << "the four holes, nearest first from the picked one";
  EXPECT_EQ(caption, "") << "the process table runs without an error";
  EXPECT_GT(toolPath, 0) << "the tool path is in the main window's view";
  EXPECT_EQ(rows, (std::vector<std::string>{"Kontur Schlichten", "Kreistasche Schruppen", "Zentrieren D8", "Bohren D8"}));

  const std::string tncText = FileBytes(tnc), fanucText = FileBytes(fanuc);
  auto has = [](const std::string& program, const std::string& lines) {
    return program.find(lines) != std::string::npos;
  };
  EXPECT_EQ(tncText.rfind("0 BEGIN PGM plate MM\r\n", 0), 0u) << tncText;
  // The outline's subprogram, led in and out square to its first side from
  // 7 inside it (the tool's radius 5 and the safety distance 2) and run on
  // over its start by the radius, the pocket's depth passes, each led onto
  // the bore along its radius and back to the lead-in above the part, and
  // the drilling at the four holes.
  EXPECT_TRUE(has(tncText, " L X+60 Y+7 R0 FMAX M3\r\n")) << tncText;
  EXPECT_TRUE(has(tncText, " L Y+0 RL FQ5\r\n50 L X+115\r\n51 CC X+115 Y+5\r\n52 C X+120 Y+5 DR+\r\n")) << tncText;
  EXPECT_TRUE(has(tncText, " L X+60\r\n63 L X+65\r\n64 L Y+7 R0\r\n")) << tncText;
  EXPECT_TRUE(has(tncText, " CALL LBL 102\r\n")) << tncText;
  EXPECT_TRUE(has(tncText, " L Z+1 FMAX\r\n136 L X+68.659 Y+40 FMAX\r\n137 L Z-10 FQ4\r\n138 L X+75 RL FQ5\r\n"))
      << tncText;
  EXPECT_TRUE(has(tncText, " Q201=-20 ;TIEFE ~\r\n")) << tncText;
  EXPECT_TRUE(has(tncText, " L Y+70 FMAX M99\r\n73 L X+110 FMAX M99\r\n74 L Y+10 FMAX M99\r\n")) << tncText;
  EXPECT_TRUE(has(fanucText, "M98 P1\r\n")) << fanucText;
  EXPECT_TRUE(has(fanucText, "G0 X60 Y7 M3\r\n")) << fanucText;
  EXPECT_TRUE(has(fanucText, "G1 Y0 G41 F#105\r\nG1 X115\r\nG3 X120 Y5 I0 J5\r\n")) << fanucText;
  EXPECT_TRUE(has(fanucText, "G1 X60\r\nG1 X65\r\nG1 Y7 G40\r\n")) << fanucText;
  EXPECT_TRUE(has(fanucText, "G1 X+75 G41 F#105\r\nG3 X45 I-15 J0\r\nG3 X75 I15 J0\r\nG3 X72.99 Y47.5 I-15 J0\r\n"
                             "G1 X+67.794 Y+44.5 G40\r\nG0 Z1\r\nG0 X+68.659 Y+40\r\nG1 Z-3 F#104\r\n"))
      << fanucText;
  EXPECT_TRUE(has(fanucText, "M98 P102\r\n")) << fanucText;
  EXPECT_TRUE(has(fanucText, "G99 G83 R2 Z-20 F120 Q5\r\nY70\r\nX110\r\nY10\r\nG80\r\n")) << fanucText;
  const std::string saved = FileBytes(project);
  EXPECT_EQ(saved.rfind("{Zarno}\r\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("Label=3"), std::string::npos) << saved;

  EXPECT_EQ(contoursAfterNew, 0) << "the new project starts empty";
  EXPECT_EQ(reopenedCaption, "") << "the reopened project runs without an error";
  EXPECT_EQ(FileBytes(tncAgain), tncText) << "the reopened project gives the same TNC program";
  EXPECT_EQ(FileBytes(fanucAgain), fanucText) << "the reopened project gives the same Fanuc program";
  EXPECT_FALSE(Forma);

  // The program started afresh, nothing of the first run in memory: the
  // project opened from its file alone gives the same programs.
  const std::string next = temp.path("next");
  std::filesystem::create_directories(next);
  const std::string tncNext = next + "/plate.h", fanucNext = next + "/plate.nc";
  std::string nextCaption = "?";
  bool tableShown = false;
  int rowsNext = 0;
  const int rcNext = road.run([&] {
    road.step("opening the saved project after a new start");
    road.world.Platform.answerFile(project);
    Road::Click(*Forma, "ActionOpen");
    Road::Pause(300);
    nextCaption = FormaStringGrid->Caption;
    road.step("the process table from the main window after the new start");
    Road::Click(*Forma, "SpeedButtonProcess");
    tableShown = WindowOf(*FormaStringGrid)->isVisible();
    rowsNext = FormaStringGrid->StringGrid.RowCount - 1;
    road.step("the programs of the project opened after a new start");
    Road::Click(*FormaStringGrid, "PProgram");
    SaveProgram(road, "Tnc530", tncNext);
    SaveProgram(road, "Fanuc", fanucNext);
    road.step("the main window's File | Exit after the new start");
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_EQ(rcNext, 0);
  EXPECT_EQ(nextCaption, "") << "the project opened after a new start runs without an error";
  EXPECT_TRUE(tableShown);
  EXPECT_EQ(rowsNext, 4) << "the four processes read back";
  EXPECT_EQ(FileBytes(tncNext), tncText) << "the project opened after a new start gives the same TNC program";
  EXPECT_EQ(FileBytes(fanucNext), fanucText) << "the project opened after a new start gives the same Fanuc program";
  EXPECT_FALSE(Forma);
  road.world.Platform.expectAllUsed();
}

}  // namespace road1_dxf_to_programs_window_test
