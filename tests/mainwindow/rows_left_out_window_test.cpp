// A program saved without a row the interpreter refused: the main window's
// status line says how many rows the saved file left out, on screen at once.
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <string>
#include <vector>

#include "core/textfile.h"
#include "support/main_window_world.h"

namespace rows_left_out_window_test {

std::string PanelText(TFormaWindow& window, int i) {
  auto* label = window.findChild<QLabel*>(QString("StatusBarPanel%1").arg(i));
  return label ? label->text().toStdString() : "<missing>";
}

// The main window world with the process table reaching the main window's
// tool path, as the program sets it up.
struct ProgramWorld : MainWindowWorld {
  ProgramWorld() { FormaProgram = &main; }
  ~ProgramWorld() { FormaProgram = nullptr; }
};

TEST(RowsLeftOutWindow, SavingTellsTheRowsLeftOutInTheStatusLine) {
  ProgramWorld w;
  // A pocket narrower than its mill, which the interpreter refuses, and two
  // holes, which are drilled.
  std::string error;
  ASSERT_EQ(w.geom.CompileContours({"%1", "(Slot)", "g41", "x0 y0", "x40 y0", "x40 y8", "x0 y8", "x0 y0", "%2", "g81",
                                    "x10 y20", "x30 y20"},
                                   error),
            CompileStatus::Done)
      << error;
  for (int n = 1; n <= 2; ++n) w.geom.ContourVisible[static_cast<std::size_t>(n)] = 1;
  const std::vector<std::string> rows = {
      "NAME=Slot",   "TOOL=Mill 10", "T=1",      "Q=10",  "S=3000",       "FV=100", "FH=400", "CN=92",  "CZ0=0",
      "CZ1=2",       "CZ2=5",        "LABEL=1",  "",      "NAME=Drill",   "TOOL=Drill 5", "T=2", "S=2000", "FV=100",
      "FH=200",      "CN=81",        "CZ0=0",    "CZ1=2", "CZ2=10",       "CZ3=20", "LABEL=2"};
  w.main.ProjectType = 3;
  w.main.ProjectSettingsList = {"x1=-10 x2=50 y1=-10 y2=30 z1=-10 z2=0"};
  w.main.RunProcessTable(rows, error);
  ASSERT_EQ(error, "");
  ASSERT_TRUE(w.main.Leads && w.main.Leads->Refused.size() == 1u);
  w.Show();
  w.main.ActionReferensExecute();

  w.grid.ProcessList = rows;
  w.grid.LastRunSucceeded = true;
  w.grid.PostProcessorClick(nc::PostProcessor::Fanuc);
  ASSERT_FALSE(w.grid.MemoCnc.Lines.empty());
  ASSERT_EQ(w.grid.MemoCnc.Lines[4].rfind("(Row not machined: LABEL=1 / Slot: 1:", 0), 0u)
      << textfile::JoinLines(w.grid.MemoCnc.Lines);

  TempFolder folder;
  w.world.Platform.answerFile(folder.path("plate.nc"));
  w.grid.ButtonProgramSaveClick();
  ASSERT_TRUE(std::filesystem::exists(folder.path("plate.nc")));
  ASSERT_FALSE(w.settings.Messages.ProgramRowsLeftOut.empty());
  const QImage shot = w.Shot("ZARNO_ROWS_LEFT_OUT_PNG");
  EXPECT_EQ(PanelText(w.window, 7), w.settings.Messages.ProgramRowsLeftOut + " 1");
  EXPECT_EQ(w.main.StatusBar.Tag, 1);
  EXPECT_FALSE(shot.isNull());
}

}  // namespace rows_left_out_window_test
