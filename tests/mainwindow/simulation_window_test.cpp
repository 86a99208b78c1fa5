// The milling simulation in the main window: a pocket, a contour pass and
// four holes on a 200 x 150 blank, cut into the window's own pictures and
// shown on the view in two colour schemes and as the edge picture.
#include <gtest/gtest.h>

#include <QImage>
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

}  // namespace simulation_window_test
