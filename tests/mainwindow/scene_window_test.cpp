// The main window showing a real program: the scene in the view and a
// stepped program element in the status bar's eight panels.
#include <gtest/gtest.h>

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
#include "support/world.h"

namespace scene_window_test {

std::string PanelText(TFormaWindow& window, int i) {
  auto* label = window.findChild<QLabel*>(QString("StatusBarPanel%1").arg(i));
  return label ? label->text().toStdString() : "<missing>";
}

TEST(SceneWindow, ShowsTheProgramAndTheSteppedElementInTheStatusBar) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  world.Platform.advance(1000);
  settings.SetLanguage(1);

  std::string error;
  const std::vector<std::string> contours = {
      "%1", "(Pocket)", "g41", "x-30 y-20", "x30 y-20", "x30 y20", "x-30 y20", "x-30 y-20",
      "%2", "g81", "x-40 y-30", "x40 y-30", "x40 y30", "x-40 y30"};
  ASSERT_EQ(geom.CompileContours(contours, error), CompileStatus::Done) << error;
  for (int n = 1; n <= 2; ++n) geom.ContourVisible[static_cast<std::size_t>(n)] = 1;
  main.ProjectType = 3;
  main.ProjectSettingsList = {"x1=-50 x2=50 y1=-40 y2=40 z1=-10 z2=0", "smax=4000"};
  main.RunProcessTable({"NAME=Contour", "TOOL=Mill 6", "T=1", "Q=6", "S=3000", "FV=200", "FH=400", "CN=91",
                        "CZ0=0", "CZ1=2", "CZ2=3", "CZ3=10", "LABEL=1", "NAME=Drill", "TOOL=Drill 5", "T=2",
                        "S=2000", "FV=100", "FH=200", "CN=83", "CD=8", "CZ0=0", "CZ1=2", "CZ2=12", "CZ3=5", "CI=3",
                        "LABEL=2"},
                       error);
  ASSERT_EQ(error, "");
  ASSERT_GT(main.ProgramElementCount, 5);
  ASSERT_TRUE(main.BlankValid);

  main.PanelRight.Visible = true;
  main.PanelLeft.Visible = true;
  main.SpeedButtonCursor.Checked = true;
  window.resize(1280, 800);
  window.QMainWindow::show();
  main.ZoomToExtents();

  // Step to the first feed move of the compensated contour.
  int stepped = 0;
  for (int i = 1; i <= main.ProgramElementCount && !stepped; ++i) {
    const TForma::GeomT* e = main.ProgramElement(i);
    if (e->Compensation == 1 && e->Feed != NoValue && e->ElementType == 1) stepped = i;
  }
  ASSERT_GT(stepped, 0);
  main.GroupBoxOption.Visible = true;
  main.ScrollBarTool.Min = 0;
  main.ScrollBarTool.Max = main.ProgramElementCount + 1;
  main.ScrollBarTool.Position = stepped;
  main.GotoProgramElement(stepped);
  // The mouse over the view, for the texts beside the cursor.
  main.MouseX = 900;
  main.MouseY = 300;
  main.ScreenToWorld(900, 300, main.MouseWorldX, main.MouseWorldY);
  main.Picked.Name = "Pocket";
  main.Picked.Contour = 1;
  main.Picked.Compensation = 1;

  EXPECT_EQ(main.StatusBar.Tag, 1);
  EXPECT_EQ(PanelText(window, 0), "T1");
  EXPECT_EQ(PanelText(window, 1), "S3000/4000");
  EXPECT_EQ(PanelText(window, 3), "G/1/41");
  EXPECT_EQ(PanelText(window, 6), "Mill 6");
  EXPECT_EQ(PanelText(window, 7), "Contour");
  EXPECT_EQ(main.ActiveTool.Compensation, 1);

  const QImage shot = window.grab().toImage();
  if (const char* png = std::getenv("ZARNO_SCENE_WINDOW_PNG")) shot.save(png);
  // The tool path reached the window: the compensation colour is on screen.
  const QColor left = QColor::fromRgb(static_cast<QRgb>(0xFF000000u | ((settings.ColorToolType1 & 0xFF) << 16) |
                                                        (settings.ColorToolType1 & 0xFF00) |
                                                        ((settings.ColorToolType1 >> 16) & 0xFF)));
  int found = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) found += shot.pixelColor(x, y) == left;
  EXPECT_GT(found, 20);
}

// A turning program: the shaft's profile and the finishing path with the
// turning tool, drawn in the window; ZARNO_SCENE_WINDOW_TURN_PNG names a file
// for a look.
TEST(SceneWindow, ShowsATurningProgram) {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window(main);
  world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  world.Platform.advance(1000);
  settings.SetLanguage(1);

  std::string error;
  const std::vector<std::string> contours = {"%1", "(Shaft)", "g42", "x5 y0", "x0 y5", "x-20 y5", "x-20 y10 rd3",
                                             "x-40 y10 rd2", "x-45 y15", "x-60 y15", "x-60 y0"};
  ASSERT_EQ(geom.CompileContours(contours, error), CompileStatus::Done) << error;
  ASSERT_EQ(error, "");
  geom.ContourVisible[1] = 1;
  main.ProjectType = 2;
  main.ProjectSettingsList = {"v1=-65 v2=8 w=40"};
  main.RunProcessTable({"NAME=Form", "TOOL=Form", "T=1", "Q=30 60 3 0", "F=0.2", "LABEL=1"}, error);
  ASSERT_EQ(error, "");
  ASSERT_GT(main.ProgramElementCount, 5);
  ASSERT_TRUE(main.BlankValid);

  main.PanelRight.Visible = true;
  main.PanelLeft.Visible = true;
  main.SpeedButtonCursor.Checked = true;
  window.resize(1280, 800);
  window.QMainWindow::show();
  main.ZoomToExtents();
  // Step to an element in the middle of the path: the form tool stands there.
  main.GroupBoxOption.Visible = true;
  main.ScrollBarTool.Min = 0;
  main.ScrollBarTool.Max = main.ProgramElementCount + 1;
  main.ScrollBarTool.Position = main.ProgramElementCount / 2;
  main.GotoProgramElement(main.ScrollBarTool.Position);
  main.MouseX = 700;
  main.MouseY = 250;
  main.ScreenToWorld(700, 250, main.MouseWorldX, main.MouseWorldY);
  main.Repaint();

  const QImage shot = window.grab().toImage();
  if (const char* png = std::getenv("ZARNO_SCENE_WINDOW_TURN_PNG")) shot.save(png);
  // The compensated path (right of the contour) reached the window.
  const QColor right = QColor::fromRgb(static_cast<QRgb>(0xFF000000u | ((settings.ColorToolType2 & 0xFF) << 16) |
                                                         (settings.ColorToolType2 & 0xFF00) |
                                                         ((settings.ColorToolType2 >> 16) & 0xFF)));
  int found = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) found += shot.pixelColor(x, y) == right;
  EXPECT_GT(found, 20);
}

}  // namespace scene_window_test
