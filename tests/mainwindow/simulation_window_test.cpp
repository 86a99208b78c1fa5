// The milling simulation in the main window: a pocket, a contour pass and
// four holes on a 200 x 150 blank, cut into the window's own pictures and
// shown on the view in two colour schemes and as the edge picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <numbers>

#include "core/novalue.h"
#include "support/main_window_world.h"
#include "ui/qt/qt_colors.h"

namespace simulation_window_test {

constexpr double kPi = std::numbers::pi;

struct MillingWindow : MainWindowWorld {
  MillingWindow() {
    main.ProjectType = 3;
    main.BlankMin = {0, 0, -20};
    main.BlankMax = {200, 150, 0};
    main.BlankValid = true;
    BuildProgram();
    Show();
    main.ActionReferensExecute();
  }

  TForma::GeomT& Add(double type, double v1, double v2, double v3, double v4, double v5, double z2, int tool,
                     double feed = 200) {
    EXPECT_TRUE(main.AddProgramElement());
    TForma::GeomT& e = *main.CurrentProgramElement;
    e = {};
    e.ElementType = type;
    e.X1 = v1;
    e.Y1 = v2;
    e.X2 = v3;
    e.Y2 = v4;
    e.Z1 = v5;
    e.Z2 = z2;
    e.Feed = feed;
    e.ToolNumber = tool;
    e.ToolShape = tool == 3 ? 2 : 1;
    e.ToolRadius = tool == 1 ? 5 : tool == 2 ? 3 : 1.2;
    e.ToolValue2 = tool == 3 ? 4 : 0;
    return e;
  }
  void Line(double x1, double y1, double x2, double y2, double z, int tool, double feed = 200) {
    Add(1, x1, y1, x2, y2, z, z, tool, feed);
  }
  // A pocket (tool 1, r 5, to -8) cleared in rows and finished round, a
  // contour pass with rounded corners (tool 2, r 3, to -4) and four holes
  // (a drill of Ø8 into holes of Ø10, to -15).
  void BuildProgram() {
    Line(0, 0, 45, 35, 5, 1, NoValue);
    for (int row = 0; row <= 8; ++row) {
      const double y = 35 + row * 8.75;
      const bool east = row % 2 == 0;
      Line(east ? 45 : 115, y, east ? 115 : 45, y, -8, 1);
      if (row < 8) Line(east ? 115 : 45, y, east ? 115 : 45, y + 8.75, -8, 1);
    }
    Line(45, 105, 45, 35, -8, 1);
    Line(45, 35, 115, 35, -8, 1);
    Line(115, 35, 115, 105, -8, 1);
    Line(115, 105, 45, 105, -8, 1);
    Line(45, 105, 20, 10, 5, 2, NoValue);
    // Round the blank's inside at 10 from its sides, corners of radius 10.
    Line(20, 10, 180, 10, -4, 2);
    Add(2, 180, 20, 10, -kPi / 2, 0, -4, 2);
    Line(190, 20, 190, 130, -4, 2);
    Add(2, 180, 130, 10, 0, kPi / 2, -4, 2);
    Line(180, 140, 20, 140, -4, 2);
    Add(2, 20, 130, 10, kPi / 2, kPi, -4, 2);
    Line(10, 130, 10, 20, -4, 2);
    Add(2, 20, 20, 10, kPi, 3 * kPi / 2, -4, 2);
    ASSERT_TRUE(main.AddHoleCycleRecord());
    TForma::HoleCycleT& hole = *main.CurrentHoleCycle;
    hole.CircleDiameter = 10;
    hole.Feed = 100;
    hole.SurfaceZ = 0;
    hole.SafetyDistance = 2;
    hole.BottomZ = -15;
    hole.RetractZ = 2;
    hole.PlungeStep = 5;
    for (const auto& [x, y] : {std::pair{150.0, 40.0}, {170.0, 40.0}, {170.0, 110.0}, {150.0, 110.0}}) {
      Add(1, x, y, x, y, 2, 2, 3, NoValue).HoleCycle = 1;
    }
  }

  // "Simulate" as the panel does it, every wait answered at once.
  void Simulate() {
    main.PanelOption.Visible = true;
    main.ButtonStart.Enabled = false;
    main.DrawFrozen = true;
    main.SavedView = {main.RotationX, main.RotationZ, main.ViewOriginX, main.ViewOriginY,
                      main.ViewScale, main.ViewAnchorX, main.ViewAnchorY};
    main.ButtonRapid2.Tag = 1;
    std::function<void()> tick = [this, &tick] {
      main.PressedKey = ui::VK_SPACE;
      main.PanelCursor.Tag = 0;
      if (main.Button3D.Enabled) main.ButtonStart.Enabled = true;
      world.Platform.onPump(world.Platform.PumpCount + 1, tick);
    };
    world.Platform.onPump(world.Platform.PumpCount + 1, tick);
    main.SimulateMilling();
    world.Platform.onPump(world.Platform.PumpCount + 1, [] {});
  }
  // The view as on screen, saved for a look when the variable names a file.
  QImage Shot(const char* variable) {
    QWidget* view = window.findChild<QWidget*>("View");
    QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* png = std::getenv(variable)) shot.save(png);
    return shot;
  }
  ui::Color At(const QImage& shot, double x, double y) {
    double sx, sy;
    main.WorldToScreen(x, y, 0, sx, sy);
    return ui::qt::FromQColor(shot.pixelColor(static_cast<int>(sx), static_cast<int>(sy)));
  }
};

TEST(SimulationWindow, ThePocketContourAndHolesInTwoSchemesAndTheEdges) {
  MillingWindow w;
  w.Simulate();
  const TForma::SimulationWindowT& area = w.main.SimulationWindow;
  // The whole blank is on the view, between the panels.
  double lx, ly, ux, uy;
  w.main.WorldToScreen(0, 150, 0, lx, uy);
  w.main.WorldToScreen(200, 0, 0, ux, ly);
  EXPECT_NEAR(area.Left, lx, 1);
  EXPECT_NEAR(area.Right, ux, 1);
  EXPECT_NEAR(area.Top, uy, 1);
  EXPECT_NEAR(area.Bottom, ly, 1);

  struct Case {
    int scheme;
    const char* png;
  } cases[] = {{0, "ZARNO_SIMULATION_PNG"}, {3, "ZARNO_SIMULATION_BLUE_PNG"}};
  for (const Case& c : cases) {
    w.main.ScrollBarColor.Position = c.scheme;
    w.main.RepaintSimulation();
    const QImage shot = w.Shot(c.png);
    EXPECT_EQ(w.At(shot, 80, 70), w.main.DepthColour(-8)) << "pocket, scheme " << c.scheme;
    EXPECT_EQ(w.At(shot, 100, 10), w.main.DepthColour(-4)) << "contour pass, scheme " << c.scheme;
    EXPECT_EQ(w.At(shot, 150, 40), w.main.DepthColour(-15)) << "hole, scheme " << c.scheme;
    EXPECT_EQ(w.At(shot, 150, 75), w.settings.ColorSimulationArea) << "uncut, scheme " << c.scheme;
    EXPECT_EQ(w.At(shot, 100, -20), w.settings.ColorBrush) << "outside, scheme " << c.scheme;
  }
  EXPECT_NE(w.main.DepthColour(-8), w.main.DepthColour(-15));

  w.main.UpdateSimulationEdges(2);
  const QImage edges = w.Shot("ZARNO_SIMULATION_EDGES_PNG");
  EXPECT_EQ(w.At(edges, 80, 70), w.settings.ColorBrush);
  // The hole's rim at its Ø10 and the pocket's rim are red.
  int red = 0;
  for (int x = area.Left; x < area.Right; ++x)
    for (int y = area.Top; y < area.Bottom; ++y) red += ui::qt::FromQColor(edges.pixelColor(x, y)) == ui::clRed;
  EXPECT_GT(red, 1000);
  EXPECT_EQ(ui::qt::FromQColor(edges.pixelColor(area.Left, (area.Top + area.Bottom) / 2)),
            w.settings.ColorContCreate);
}

// The panel through its buttons: the window shows the controls of the
// project's kind, and a run shows its progress; saved for a look when the
// variables name files.
TEST(SimulationWindow, ThePanelOfAMillingRunAndOfATurningAnimation) {
  for (const int project : {3, 2}) {
    MillingWindow w;
    w.main.ProjectType = project;
    if (project == 2) {
      // A turning pass: a line and a quarter arc.
      w.main.ClearProgram();
      w.main.BlankMin = {0, 0, -20};
      w.main.BlankMax = {200, 150, 0};
      w.main.BlankValid = true;
      w.Line(190, 140, 100, 140, 0, 1);
      w.Add(2, 100, 90, 50, std::numbers::pi / 2, std::numbers::pi, 0, 1);
      w.main.FinalizeProgram();
    }
    w.main.GroupBoxOption.Visible = true;
    auto* simulate = w.window.findChild<QAbstractButton*>("ButtonMillStart");
    ASSERT_NE(simulate, nullptr);
    // The paint enables "Симулировать" ("Simulate") over a valid blank.
    w.main.Repaint();
    w.window.grab();
    QCoreApplication::processEvents();
    ASSERT_TRUE(simulate->isEnabled()) << project;
    simulate->click();
    QWidget* panel = w.window.findChild<QWidget*>("PanelOption");
    EXPECT_TRUE(panel->isVisible()) << project;
    EXPECT_FALSE(w.window.findChild<QWidget*>("GroupBoxOption")->isVisible()) << project;
    EXPECT_FALSE(w.window.findChild<QWidget*>("Button3D")->isVisible()) << project;
    EXPECT_EQ(w.window.findChild<QWidget*>("ButtonRapid")->maximumWidth(), project == 3 ? 80 : 1);
    EXPECT_EQ(w.window.findChild<QWidget*>("PanelColorOpt")->width(), project == 3 ? 120 : 1);
    // The collision message sits in the panel, out of sight in turning.
    auto* cursor = panel->findChild<QLabel*>("PanelCursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->isVisible()) << project;
    EXPECT_EQ(cursor->width(), project == 3 ? 120 : 1);
    EXPECT_EQ(w.window.findChildren<QWidget*>("PanelCursor").size(), 1);

    // A look in the middle of the run, then "Закрыть" ("Cancel"): the run ends; once
    // more: the panel closes.
    w.main.ScrollBarRapid.Position = project == 3 ? 10 : 2;
    auto* abort = w.window.findChild<QAbstractButton*>("ButtonAbort");
    bool shot = false;
    int arcFrames = 0;
    std::function<void()> tick = [&] {
      const TForma::GeomT* e = w.main.CurrentProgramElement;
      const bool onArc = project == 2 && e && e->ElementType == 2;
      arcFrames += onArc;
      if (!shot && (project == 3 ? w.main.ProgressBarPosition > 20 : arcFrames == 30)) {
        shot = true;
        w.main.PaintView();
        const QImage look = w.window.grab().toImage();
        if (const char* png = std::getenv(project == 3 ? "ZARNO_PANEL_MILLING_PNG" : "ZARNO_PANEL_TURNING_PNG"))
          look.save(png);
        EXPECT_EQ(w.window.findChild<QProgressBar*>("ProgressBar")->value(), w.main.ProgressBarPosition);
        abort->click();
      }
      w.world.Platform.onPump(w.world.Platform.PumpCount + 1, tick);
    };
    w.world.Platform.onPump(w.world.Platform.PumpCount + 1, tick);
    w.window.findChild<QAbstractButton*>("ButtonStart")->click();
    w.world.Platform.onPump(w.world.Platform.PumpCount + 1, [] {});
    EXPECT_TRUE(shot) << project;
    EXPECT_TRUE(panel->isVisible()) << project;
    // After the run one press closes the panel, milling and turning alike.
    EXPECT_TRUE(w.main.ButtonStart.Enabled) << project;
    abort->click();
    EXPECT_FALSE(panel->isVisible()) << project;
    EXPECT_TRUE(w.window.findChild<QWidget*>("GroupBoxOption")->isVisible()) << project;
    if (const char* png = std::getenv("ZARNO_OPTION_BOX_PNG")) w.window.grab().save(png);
  }
}

// A run's picture goes with its panel: "Simulate" once more (or a row the
// tool-centre check then refuses) freezes the view on the scene until Start,
// never on the picture of the run closed before, of this project or another.
TEST(SimulationWindow, AClosedRunsPictureIsNotShownAgain) {
  MillingWindow w;
  w.Simulate();
  // The run ends on its edge picture.
  w.main.UpdateSimulationEdges(2);
  const QImage run = w.Shot("ZARNO_SIMULATION_RUN_PNG");
  // "Закрыть" ("Cancel") after the run: the panel closes and the scene comes back.
  w.main.ButtonStart.Enabled = true;
  w.main.ButtonAbortClick();
  ASSERT_FALSE(w.main.DrawFrozen);
  const QImage scene = w.Shot("ZARNO_SIMULATION_CLOSED_PNG");
  ASSERT_NE(scene, run);
  // "Simulate": the view stays as it is until the run starts.
  w.main.DrawFrozen = true;
  EXPECT_EQ(w.Shot("ZARNO_SIMULATION_AGAIN_PNG"), scene);
}

// The stepping bar follows the program only while it has the keyboard focus;
// leaving it, or the speed bar, clears the status bar.
TEST(SimulationWindow, TheBarsKnowTheirFocusAndLeavingOneClearsTheStatusBar) {
  MillingWindow w;
  w.main.FinalizeProgram();
  w.main.ScrollBarTool.Min = -1;
  w.main.ScrollBarTool.Max = w.main.ProgramElementCount + 1;
  w.main.GroupBoxOption.Visible = true;
  w.main.Repaint();
  auto* stepping = w.window.findChild<QScrollBar*>("ScrollBarTool");
  auto* speed = w.window.findChild<QScrollBar*>("ScrollBarRapid");
  QWidget* view = w.window.findChild<QWidget*>("View");
  ASSERT_TRUE(stepping && speed && view);
  const auto focus = [](QWidget* control) {
    control->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  };

  // Without the focus a scroll moves the bar only.
  focus(view);
  w.main.CurrentProgramElement = w.main.ProgramElement(1);
  stepping->setValue(3);
  EXPECT_EQ(w.main.ScrollBarTool.Position, 3);
  EXPECT_EQ(w.main.CurrentProgramElement, w.main.ProgramElement(1));
  // With it, the program steps to the bar's element and shows it.
  focus(stepping);
  EXPECT_TRUE(w.main.ScrollBarTool.Focused);
  stepping->setValue(4);
  EXPECT_EQ(w.main.CurrentProgramElement, w.main.ProgramElement(4));
  EXPECT_FALSE(w.main.StatusBar.Panels[0].Text.empty());

  struct Case {
    const char* what;
    QScrollBar* bar;
    ui::ScrollBar& state;
    bool panel;  // in the simulation panel, else in the option box
  } cases[] = {{"stepping bar", stepping, w.main.ScrollBarTool, false},
               {"speed bar", speed, w.main.ScrollBarRapid, true}};
  for (const Case& c : cases) {
    w.main.GroupBoxOption.Visible = !c.panel;
    w.main.PanelOption.Visible = c.panel;
    w.main.Repaint();
    focus(c.bar);
    EXPECT_TRUE(c.state.Focused) << c.what;
    w.main.StatusBar.Panels[0].Text = "X10";
    focus(view);
    EXPECT_FALSE(c.state.Focused) << c.what;
    EXPECT_TRUE(w.main.StatusBar.Panels[0].Text.empty()) << c.what;
  }

  // Hiding the option box under the focus is a leaving too, and a scroll
  // then no longer steps.
  w.main.PanelOption.Visible = false;
  w.main.GroupBoxOption.Visible = true;
  w.main.Repaint();
  focus(stepping);
  ASSERT_TRUE(w.main.ScrollBarTool.Focused);
  w.main.StatusBar.Panels[0].Text = "X10";
  w.main.GroupBoxOption.Visible = false;
  w.main.Repaint();
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.main.ScrollBarTool.Focused);
  EXPECT_TRUE(w.main.StatusBar.Panels[0].Text.empty());
  stepping->setValue(6);
  EXPECT_EQ(w.main.CurrentProgramElement, w.main.ProgramElement(4));
}

}  // namespace simulation_window_test
