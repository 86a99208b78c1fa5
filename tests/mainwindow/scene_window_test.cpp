// The main window showing a real program: the scene in the view and a
// stepped program element in the status bar's eight panels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <cstdlib>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_window.h"
#include "ncoutput/stringgrid_form.h"
#include "support/main_window_world.h"

namespace scene_window_test {

std::string PanelText(TFormaWindow& window, int i) {
  auto* label = window.findChild<QLabel*>(QString("StatusBarPanel%1").arg(i));
  return label ? label->text().toStdString() : "<missing>";
}

// The main window with its forms, a project of the given type compiled from
// contour texts and run through a process table, shown at 1280 x 800.
struct ProjectWindow : MainWindowWorld {
  // Compiles the contours (1 and 2 shown) and runs the processes; the test
  // fails when either reports an error.
  void Load(int projectType, const std::vector<std::string>& contours, const std::vector<std::string>& settingsLines,
            const std::vector<std::string>& processes) {
    std::string error;
    ASSERT_EQ(geom.CompileContours(contours, error), CompileStatus::Done) << error;
    ASSERT_EQ(error, "");
    for (int n = 1; n <= 2; ++n) geom.ContourVisible[static_cast<std::size_t>(n)] = 1;
    main.ProjectType = projectType;
    main.ProjectSettingsList = settingsLines;
    main.RunProcessTable(processes, error);
    ASSERT_EQ(error, "");
    ASSERT_GT(main.ProgramElementCount, 5);
    ASSERT_TRUE(main.BlankValid);
  }
  void Show() {
    main.SpeedButtonCursor.Checked = true;
    MainWindowWorld::Show();
    main.ActionReferensExecute();
  }
  // Steps the option box's bar to program element i.
  void Step(int i) {
    main.GroupBoxOption.Visible = true;
    main.ScrollBarTool.Min = 0;
    main.ScrollBarTool.Max = main.ProgramElementCount + 1;
    main.ScrollBarTool.Position = i;
    main.GotoProgramElement(i);
  }
  // The mouse over the view, for the texts beside the cursor.
  void Mouse(int x, int y) {
    main.MouseX = x;
    main.MouseY = y;
    main.ScreenToWorld(x, y, main.MouseWorldX, main.MouseWorldY);
  }
};

TEST(SceneWindow, ShowsTheProgramAndTheSteppedElementInTheStatusBar) {
  ProjectWindow w;
  TForma& main = w.main;
  w.Load(3,
         {"%1", "(Pocket)", "g41", "x-30 y-20", "x30 y-20", "x30 y20", "x-30 y20", "x-30 y-20", "%2", "g81",
          "x-40 y-30", "x40 y-30", "x40 y30", "x-40 y30"},
         {"x1=-50 x2=50 y1=-40 y2=40 z1=-10 z2=0", "smax=4000"},
         {"NAME=Contour", "TOOL=Mill 6", "T=1", "Q=6", "S=3000", "FV=200", "FH=400", "CN=91", "CZ0=0", "CZ1=2",
          "CZ2=3", "CZ3=10", "LABEL=1", "NAME=Drill", "TOOL=Drill 5", "T=2", "S=2000", "FV=100", "FH=200", "CN=83",
          "CD=8", "CZ0=0", "CZ1=2", "CZ2=12", "CZ3=5", "CI=3", "LABEL=2"});
  w.Show();

  // Step to the first feed move of the compensated contour.
  int stepped = 0;
  for (int i = 1; i <= main.ProgramElementCount && !stepped; ++i) {
    const TForma::GeomT* e = main.ProgramElement(i);
    if (e->Compensation == 1 && e->Feed != NoValue && e->ElementType == 1) stepped = i;
  }
  ASSERT_GT(stepped, 0);
  w.Step(stepped);
  w.Mouse(900, 300);
  main.Picked.Name = "Pocket";
  main.Picked.Contour = 1;
  main.Picked.Compensation = 1;

  EXPECT_EQ(main.StatusBar.Tag, 1);
  EXPECT_EQ(PanelText(w.window, 0), "T1");
  EXPECT_EQ(PanelText(w.window, 1), "S3000/4000");
  EXPECT_EQ(PanelText(w.window, 3), "G/1/41");
  EXPECT_EQ(PanelText(w.window, 6), "Mill 6");
  EXPECT_EQ(PanelText(w.window, 7), "Contour");
  EXPECT_EQ(main.ActiveTool.Compensation, 1);

  // The tool path reached the window: the compensation colour is on screen.
  EXPECT_GT(ProjectWindow::Count(w.Shot("ZARNO_SCENE_WINDOW_PNG"), w.settings.ColorToolType1), 20);
}

// A turning program: the shaft's profile, the blank and the path of a form
// tool, which stands at the stepped element.
TEST(SceneWindow, ShowsATurningProgram) {
  ProjectWindow w;
  w.Load(2,
         {"%1", "(Shaft)", "g42", "x5 y0", "x0 y5", "x-20 y5", "x-20 y10 rd3", "x-40 y10 rd2", "x-45 y15", "x-60 y15",
          "x-60 y0"},
         {"v1=-65 v2=8 w=40"}, {"NAME=Form", "TOOL=Form", "T=1", "Q=30 60 3 0", "F=0.2", "LABEL=1"});
  w.Show();
  w.Step(w.main.ProgramElementCount / 2);
  w.Mouse(700, 250);
  w.main.Repaint();
  // The compensated path (right of the contour) reached the window.
  EXPECT_GT(ProjectWindow::Count(w.Shot("ZARNO_SCENE_WINDOW_TURN_PNG"), w.settings.ColorToolType2), 20);
}

}  // namespace scene_window_test

namespace scene_window_test {

// A milling project with a pocket, one process row and a blank 100 x 80,
// shown in the main window.
struct BlankWindow : MainWindowWorld {
  BlankWindow() {
    FormaProgram = &main;
    main.ProcessTypMillClick();
    grid.StringGrid.SetSize(grid.StringGrid.ColCount, 2);
    for (const auto& [header, text] : std::vector<std::pair<const char*, std::string>>{
             {"Name", "Pocket"}, {"Tool", "Mill"}, {"T", "1"}, {"S", "1000"}, {"CN", "91"}, {"CZ0", "0"},
             {"CZ1", "2"}, {"CZ2", "2"}, {"CZ3", "5"}, {"FV", "100"}, {"FH", "200"}, {"Label", "1"}}) {
      int col = -1;
      EXPECT_TRUE(grid.FindColumn(header, col)) << header;
      grid.SetCell(col, 1, text);
    }
    geom.ContourTexts[1] = {"(Pocket)", "g41", "x-30 y-20", "x30 y-20", "x30 y20", "x-30 y20", "x-30 y-20"};
    main.ProjectSettingsList = {"x1=-50 x2=50 y1=-40 y2=40 z1=-10 z2=0"};
    main.RefreshView(1);
    Show();
    world.Platform.advance(1000);
    main.ActionReferensExecute();
  }
  ~BlankWindow() { FormaProgram = nullptr; }
};

// The blank typed into the project settings is drawn at the repaint tick,
// also while the simulation panel keeps a picture made with the old one:
// the panel closes as its "Close" does. A tick that leaves the blank as it
// was keeps the panel and its picture.
TEST(SceneWindow, AnEditedBlankIsRedrawnAtOnce) {
  const struct {
    const char* name;
    bool openPanel;
    bool run;
    bool editBlank;
  } cases[] = {
      {"the plain view", false, false, true},
      {"the simulation panel open", true, false, true},
      {"after a simulation run", true, true, true},
      {"the panel open, the blank unchanged", true, true, false},
  };
  for (const auto& c : cases) {
    BlankWindow w;
    if (c.openPanel) w.main.ButtonMillStartClick();
    if (c.run) w.main.ButtonStartClick();
    w.main.RefreshView(0);
    w.world.Platform.advance(1000);
    const QImage before = w.Shot("ZARNO_BLANK_BEFORE_PNG");
    if (c.editBlank) w.main.ProjectSettingsList = {"x1=-20 x2=20 y1=-40 y2=40 z1=-10 z2=0"};
    w.main.RefreshView(1);
    w.world.Platform.advance(400);
    const QImage after = w.Shot("ZARNO_BLANK_AFTER_PNG");
    EXPECT_DOUBLE_EQ(w.main.BlankMax.X, c.editBlank ? 20 : 50) << c.name;
    if (!c.editBlank) {
      EXPECT_TRUE(w.main.PanelOption.Visible) << c.name;
      EXPECT_GT(w.main.SimulationWidth, 0) << c.name;
      EXPECT_EQ(before, after) << c.name;
      continue;
    }
    EXPECT_FALSE(w.main.PanelOption.Visible) << c.name;
    EXPECT_FALSE(w.main.DrawFrozen) << c.name;
    EXPECT_NE(before, after) << c.name;
    // The dash-dot outline of the blank 40 x 80 is on screen.
    EXPECT_GT(MainWindowWorld::Count(after, w.settings.ColorEnabled), 250) << c.name;
  }
}

}  // namespace scene_window_test
