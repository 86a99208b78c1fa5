// The milling simulation on a fixed view and blank, with small programs
// built as program elements: the heights it leaves, the colours of depths,
// the pauses and stops of its loop, and bad input that must end cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "support/world.h"

namespace simulation_test {

constexpr double kPi = std::numbers::pi;

// Records what reaches the pictures: the draw bitmap's pixels, the discs
// of the overlay and the copies to the screen.
struct RecordingCanvas : SimulationCanvas {
  int width = 300, height = 200;
  std::vector<ui::Color> draw = std::vector<ui::Color>(300 * 200, -1);
  std::vector<ui::Color> simulation = std::vector<ui::Color>(300 * 200, -1);
  int discs = 0, frames = 0, shows = 0, outside = 0;
  std::vector<ui::Color> discColours;

  std::vector<ui::Color>& of(Picture p) { return p == Picture::Draw ? draw : simulation; }
  void Fill(Picture p, ui::Color c) override { std::fill(of(p).begin(), of(p).end(), c); }
  void FillRect(Picture p, int l, int t, int r, int b, ui::Color c) override {
    for (int x = l; x < r; ++x)
      for (int y = t; y < b; ++y) SetPixel(p, x, y, c);
  }
  void SetPixel(Picture p, int x, int y, ui::Color c) override {
    if (x < 0 || y < 0 || x >= width || y >= height) {
      ++outside;
      return;
    }
    of(p)[static_cast<std::size_t>(y * width + x)] = c;
  }
  void CopyDrawToSimulation() override { simulation = draw; }
  void DrawDisc(int, int, int, int, ui::Color c) override {
    ++discs;
    discColours.push_back(c);
  }
  void DrawFrame(int, int, int, int, ui::Color) override { ++frames; }
  void Show(Picture, int, int, int, int) override { ++shows; }
  ui::Color At(Picture p, int x, int y) { return of(p)[static_cast<std::size_t>(y * width + x)]; }
};

void Place(ui::Panel& panel, int left, int top, int width, int height) {
  panel.Left = left;
  panel.Top = top;
  panel.Width = width;
  panel.Height = height;
}

// A 300 x 200 view, world (0, 0) at pixel (100, 100), one unit a pixel;
// the blank -50..50 x -40..40 x -30..2 lies on pixels 50..150 x 60..140.
struct SimulationWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  RecordingCanvas canvas;
  // What the fake pump saw and did.
  int pauses = 0;
  std::function<void()> everyPump;

  SimulationWorld() {
    settings.ColorBrush = 0x000001;
    settings.ColorSimulationArea = 0x000002;
    settings.ColorContCreate = 0x000003;
    settings.ColorToolMax = 0x000004;
    main.ProjectType = 3;
    main.BitmapWidth = 300;
    main.BitmapHeight = 200;
    main.ViewAnchorX = 100;
    main.ViewAnchorY = 100;
    main.ViewScale = 1;
    Place(main.PanelLeft, 0, 0, 20, 200);
    Place(main.PanelRight, 280, 0, 20, 200);
    main.BlankMin = {-50, -40, -30};
    main.BlankMax = {50, 40, 2};
    main.BlankValid = true;
    // The panel as "Simulate" leaves it: shown, start disabled, the view saved.
    main.PanelOption.Visible = true;
    main.ButtonStart.Enabled = false;
    main.SavedView = {0, 0, 0, 0, 1, 100, 100};
    main.ButtonRapid2.Tag = 1;
    main.SimulationPaint = &canvas;
  }

  TForma::GeomT& Add(double type, double v1, double v2, double v3, double v4, double v5, double z2,
                     double radius = 5, double feed = 100) {
    EXPECT_TRUE(main.AddProgramElement());
    TForma::GeomT& e = *main.CurrentProgramElement;
    e.ElementType = type;
    e.X1 = v1;
    e.Y1 = v2;
    e.X2 = v3;
    e.Y2 = v4;
    e.Z1 = v5;
    e.Z2 = z2;
    e.ToolShape = 1;
    e.ToolRadius = radius;
    e.Feed = feed;
    e.ToolNumber = 1;
    return e;
  }
  TForma::GeomT& Line(double x1, double y1, double x2, double y2, double z, double radius = 5, double feed = 100) {
    return Add(1, x1, y1, x2, y2, z, z, radius, feed);
  }

  // Runs the simulation with every wait answered at once: Space is held,
  // the collision pause is cleared (and counted), and once the final
  // picture is up the start button ends the run. The start button is
  // disabled first, as the panel's start does.
  void Run() {
    main.ButtonStart.Enabled = false;
    std::function<void()> tick = [this, &tick] {
      main.PressedKey = ui::VK_SPACE;
      if (main.PanelCursor.Tag == 1 && main.PanelCursor.Caption == "Fmax") {
        ++pauses;
        main.PanelCursor.Tag = 0;
      }
      if (main.Button3D.Enabled) main.ButtonStart.Enabled = true;
      if (everyPump) everyPump();
      world.Platform.onPump(world.Platform.PumpCount + 1, tick);
    };
    world.Platform.onPump(world.Platform.PumpCount + 1, tick);
    main.SimulateMilling();
    world.Platform.onPump(world.Platform.PumpCount + 1, [] {});
  }
  double HeightAt(double x, double y) {
    return main.SimulationCell(static_cast<int>(100 + x), static_cast<int>(100 - y)).Height;
  }
  // Cells of the blank lowered below its top.
  int CutCells() {
    int cut = 0;
    for (int x = 50; x < 150; ++x)
      for (int y = 60; y < 140; ++y) cut += main.SimulationCell(x, y).Height < 2;
    return cut;
  }
};

TEST(DepthColour, SchemesTopBottomAndTheGreyOf54) {
  SimulationWorld w;
  const double top = 2, bottom = -30, span = top - bottom;
  struct Case {
    int scheme;
    double height;
    ui::Color colour;
  } cases[] = {
      {0, top, 0x000002},                                   // uncut: the area colour
      {0, 10, 0x000002},                                    // above the top
      {0, bottom, 0x000001},                                // through: the background
      {0, -40, 0x000001},                                   // below the bottom
      {0, top - span * 54 / 255, 0xC8C8C8},                 // the grey 200
      {1, top - span * 54 / 255, 0xC8C800},                 // blue and green parts
      {2, top - span * 54 / 255, 0xC800C8},                 // blue and red parts
      {3, top - span * 54 / 255, 0xC80000},                 // blue (the high byte)
      {4, top - span * 54 / 255, 0x00C8C8},                 // green and red
      {5, top - span * 54 / 255, 0x00C800},                 // green
      {6, top - span * 54 / 255, 0x0000C8},                 // red (the low byte)
      {0, top - span * 0.5 / 255, 0xFEFEFE},                // 253.5 rounds to even 254
      {0, top - span * 1.5 / 255, 0xFCFCFC},                // 252.5 rounds to even 252
      {0, bottom + span / 1000, 0x000000},                  // -1 would be no colour part
      {9, top - span * 54 / 255, 0x0000C8},                 // beyond the last scheme: the last
  };
  for (const Case& c : cases) {
    w.main.ScrollBarColor.Position = c.scheme;
    EXPECT_EQ(w.main.DepthColour(c.height), c.colour) << "scheme " << c.scheme << " height " << c.height;
  }
}

TEST(SimulateMilling, TheWindowIsTheBlankOnScreenClampedToThePanelsAndTheBitmap) {
  struct Case {
    const char* what;
    TForma::BlankPointT min, max;
    TForma::SimulationWindowT window;
  } cases[] = {
      {"inside", {-50, -40, -30}, {50, 40, 2}, {50, 60, 150, 140}},
      {"over both panels and the edges", {-150, -150, -30}, {250, 150, 2}, {25, 5, 275, 195}},
      {"half-pixel corners round to even", {-49.5, -40.5, -30}, {50.5, 39.5, 2}, {50, 60, 150, 140}},
      {"left of the view: empty", {-500, -40, -30}, {-400, 40, 2}, {25, 60, -300, 140}},
  };
  for (const Case& c : cases) {
    SimulationWorld w;
    w.main.BlankMin = c.min;
    w.main.BlankMax = c.max;
    w.Run();
    const TForma::SimulationWindowT& got = w.main.SimulationWindow;
    EXPECT_EQ(got.Left, c.window.Left) << c.what;
    EXPECT_EQ(got.Top, c.window.Top) << c.what;
    EXPECT_EQ(got.Right, c.window.Right) << c.what;
    EXPECT_EQ(got.Bottom, c.window.Bottom) << c.what;
    EXPECT_EQ(w.main.SimulationWidth, 300);
    EXPECT_EQ(w.main.SimulationCells.size(), 301u * 201u);
    // Inside the window the top, outside the bottom.
    if (got.Left < got.Right && got.Top < got.Bottom) {
      EXPECT_EQ(w.main.SimulationCell(got.Left, got.Top).Height, 2) << c.what;
      EXPECT_EQ(w.main.SimulationCell(got.Right, got.Bottom).Height, -30) << c.what;
    }
    EXPECT_EQ(w.main.SimulationCell(0, 0).Height, -30) << c.what;
    EXPECT_EQ(w.canvas.outside, 0) << c.what;
  }
}

TEST(SimulateMilling, CellsOfALineAQuarterArcAHoleAndARetract) {
  {
    // A line at -5 with r = 5: the band 5 either side lowered, the ends
    // rounded by the disc; 0.3488 steps over 20 give 58 parts, 59 positions.
    SimulationWorld w;
    w.Line(-10, 0, 10, 0, -5);
    const int before = w.world.Platform.PumpCount;
    w.Run();
    EXPECT_EQ(w.HeightAt(0, 0), -5);
    EXPECT_EQ(w.HeightAt(0, 5), -5);
    EXPECT_EQ(w.HeightAt(0, 6), 2);
    EXPECT_EQ(w.HeightAt(-15, 0), -5);
    EXPECT_EQ(w.HeightAt(-16, 0), 2);
    EXPECT_EQ(w.HeightAt(14, 4), 2);  // outside the end's disc
    // 59 positions and the end stamp; the run ends with the path, no wait.
    EXPECT_EQ(w.world.Platform.PumpCount - before, 59 + 1);
    // The depth colour of -5 on every cut pixel of the final picture.
    w.main.ScrollBarColor.Position = 0;
    EXPECT_EQ(w.canvas.At(RecordingCanvas::Picture::Draw, 100, 100), w.main.DepthColour(-5));
    EXPECT_EQ(w.canvas.At(RecordingCanvas::Picture::Draw, 100, 90), 0x000002);
  }
  {
    // A quarter arc of radius 10 with r = 5: 45 parts, 46 positions.
    SimulationWorld w;
    w.Add(2, 0, 0, 10, 0, kPi / 2, -3);
    const int before = w.world.Platform.PumpCount;
    w.Run();
    EXPECT_EQ(w.world.Platform.PumpCount - before, 46 + 1);
    EXPECT_EQ(w.HeightAt(7, 7), -3);
    EXPECT_EQ(w.HeightAt(14, 0), -3);
    EXPECT_EQ(w.HeightAt(0, 0), 2);    // the centre stays
    EXPECT_EQ(w.HeightAt(-8, -8), 2);  // the other quarters too
  }
  {
    // A hole to -10 at (20, 10) on the blank -30..2: the disc of CD/2 = 4
    // (larger than the tool's 2) lowered to the bottom.
    SimulationWorld w;
    ASSERT_TRUE(w.main.AddHoleCycleRecord());
    TForma::HoleCycleT& hole = *w.main.CurrentHoleCycle;
    hole.CircleDiameter = 8;
    hole.Feed = 100;
    hole.SurfaceZ = 0;
    hole.SafetyDistance = 2;
    hole.BottomZ = -10;
    hole.PlungeStep = 3;
    TForma::GeomT& e = w.Line(20, 10, 20, 10, 5, 2);
    e.HoleCycle = 1;
    w.Run();
    EXPECT_EQ(w.HeightAt(20, 10), -10);
    EXPECT_EQ(w.HeightAt(24, 10), -10);
    EXPECT_EQ(w.HeightAt(25, 10), 2);
  }
  {
    // A retract above the top cuts nothing and gets no block stop.
    SimulationWorld w;
    w.Line(-10, 0, 10, 0, 2);
    w.Line(10, 0, 10, 20, 5, 5, NoValue);
    w.main.SpeedButtonStop.Checked = true;
    const int before = w.world.Platform.PumpCount;
    w.Run();
    EXPECT_EQ(w.CutCells(), 0);
    EXPECT_LE(w.world.Platform.PumpCount - before, 3);
    EXPECT_EQ(w.pauses, 0);
  }
}

TEST(SimulateMilling, ACuttingRapidPausesOncePerRun) {
  SimulationWorld w;
  w.Line(-20, 0, 0, 0, -5, 5, NoValue);
  w.Line(0, 0, 0, 20, -5, 5, NoValue);
  w.Run();
  EXPECT_EQ(w.pauses, 1);
  EXPECT_EQ(w.main.PanelCursorFontColor, ui::clRed);
  // A second run marks again.
  w.Run();
  EXPECT_EQ(w.pauses, 2);
}

TEST(SimulateMilling, TheOverlayDiscEveryPPlusOneChangingPositionsAndNoneWhileHeld) {
  // Five elements, so that the last two (always drawn) come after three;
  // counted are the discs of the first three.
  const auto discsOfFirstThree = [](int speed, int held, double feed, ui::Color* colour) {
    SimulationWorld w;
    for (int i = 0; i < 5; ++i) w.Line(-40, -30 + 10 * i, 40, -30 + 10 * i, -1 - i, 5, feed);
    w.main.ScrollBarRapid.Position = speed;
    w.main.ButtonRapid2.Tag = held;
    int firstThree = -1;
    w.everyPump = [&] {
      if (w.main.ProgressBarPosition == 4 && firstThree < 0) firstThree = w.canvas.discs;
    };
    w.Run();
    EXPECT_GT(w.canvas.discs, firstThree) << "the last two are drawn";
    if (colour && !w.canvas.discColours.empty()) *colour = w.canvas.discColours.front();
    return firstThree;
  };
  ui::Color colour = 0;
  const int every = discsOfFirstThree(0, 0, 100, &colour);
  EXPECT_EQ(colour, 0x000003);
  EXPECT_GT(every, 3 * 60);
  for (int speed : {1, 4, 10}) EXPECT_NEAR(discsOfFirstThree(speed, 0, 100, nullptr), every / (speed + 1), 3 * 2) << speed;
  EXPECT_EQ(discsOfFirstThree(0, 1, 100, nullptr), 0);
  discsOfFirstThree(0, 0, NoValue, &colour);
  EXPECT_EQ(colour, 0x000004);
}

TEST(SimulateMilling, SpaceReleasesTheToolStopTheBlockStopAndTheEnd) {
  SimulationWorld w;
  w.Line(-20, 0, 0, 0, -5);
  w.Line(0, 0, 0, 20, -5).ToolNumber = 2;
  w.main.SpeedButtonStopTool.Checked = true;
  w.main.SpeedButtonStop.Checked = true;
  // Space comes every tenth pump only: each wait pumps until then.
  std::function<void()> tick = [&] {
    const int n = w.world.Platform.PumpCount;
    if (n % 10 == 0) w.main.PressedKey = ui::VK_SPACE;
    if (w.main.Button3D.Enabled) w.main.ButtonStart.Enabled = true;
    w.world.Platform.onPump(n + 1, tick);
  };
  w.world.Platform.onPump(w.world.Platform.PumpCount + 1, tick);
  w.main.SimulateMilling();
  w.world.Platform.onPump(w.world.Platform.PumpCount + 1, [] {});
  // Both cuts made; the key was taken by the block stop after each element,
  // the tool stop between them and the end.
  EXPECT_EQ(w.HeightAt(-10, 0), -5);
  EXPECT_EQ(w.HeightAt(0, 10), -5);
  EXPECT_EQ(w.main.PressedKey, ui::VK_NONE);
  EXPECT_EQ(Application.BusyFlag, 0);
  EXPECT_TRUE(w.main.ButtonStart.Enabled);
}

// A run ends with its path: the final picture at once, "Старт" ("Start") enabled,
// without a key or a click to wait for.
TEST(SimulateMilling, TheRunEndsWithThePath) {
  SimulationWorld w;
  w.Line(-20, 0, 20, 0, -5);
  w.main.ButtonStart.Enabled = false;
  const int guard = w.world.Platform.PumpCount + 1000;
  w.world.Platform.onPump(guard, [&] { Application.BusyFlag = 0; });
  w.main.SimulateMilling();
  EXPECT_LT(w.world.Platform.PumpCount, guard);
  EXPECT_TRUE(w.main.ButtonStart.Enabled);
  EXPECT_EQ(w.HeightAt(0, 0), -5);
  EXPECT_EQ(w.canvas.At(RecordingCanvas::Picture::Draw, 100, 100), w.main.DepthColour(-5));
}

TEST(SimulateMilling, StopsEndTheRunAndTheEndAlwaysRuns) {
  struct Case {
    const char* what;
    std::function<void(TForma&)> stop;
    bool cellsKept;
  } cases[] = {
      {"Esc clears the busy flag", [](TForma&) { Application.BusyFlag = 0; }, true},
      {"the start button", [](TForma& m) { m.ButtonStart.Enabled = true; }, true},
      {"the panel closed", [](TForma& m) { m.PanelOption.Visible = false; }, true},
      {"the view zoomed", [](TForma& m) { m.ViewScale = 2; }, true},
      {"the program rebuilt", [](TForma& m) { m.ClearProgram(); }, true},
      {"the buffer freed", [](TForma& m) { m.FreeSimulationBuffer(); }, false},
  };
  for (const Case& c : cases) {
    SimulationWorld w;
    w.Line(-40, 0, 40, 0, -5);
    const int stopAt = w.world.Platform.PumpCount + 20;
    w.world.Platform.onPump(stopAt, [&] { c.stop(w.main); });
    w.main.SimulateMilling();
    // Stopped at the 20th pump: no more pumps, the end ran.
    EXPECT_EQ(w.world.Platform.PumpCount, stopAt) << c.what;
    EXPECT_EQ(Application.BusyFlag, 0) << c.what;
    EXPECT_FALSE(w.main.ProgressBar.Visible) << c.what;
    EXPECT_TRUE(w.main.ButtonStart.Enabled && w.main.ButtonNext.Enabled) << c.what;
    EXPECT_EQ(w.main.SavedView.ViewScale, w.main.ViewScale) << c.what;
    EXPECT_EQ(w.main.SavedView.RotationX, 0) << c.what;
    if (c.cellsKept) {
      EXPECT_EQ(w.HeightAt(-40, 0), -5) << c.what;
      EXPECT_EQ(w.HeightAt(30, 0), 2) << c.what;
      EXPECT_EQ(w.canvas.frames, 1) << c.what << ": the edge picture";
    } else {
      EXPECT_EQ(w.main.SimulationWidth, 0) << c.what;
      EXPECT_EQ(w.canvas.frames, 0) << c.what;
    }
  }
}

TEST(SimulateMilling, TurningProjectsAndToolsWithoutGeometryDoNothing) {
  {
    SimulationWorld w;
    w.main.ProjectType = 2;
    w.Line(-10, 0, 10, 0, -5);
    const int pumps = w.world.Platform.PumpCount;
    w.main.SimulateMilling();
    EXPECT_EQ(w.main.SimulationWidth, 0);
    EXPECT_EQ(w.world.Platform.PumpCount, pumps);
    EXPECT_EQ(Application.BusyFlag, 0);
  }
  struct Case {
    const char* what;
    double shape, radius, value2;
    int cut;  // -1: some, 0: none
  } cases[] = {
      {"read from an NC file", 0, 5, 0, 0},
      {"form tool", 3, 0.5, 4, 0},
      {"drill: its half diameter", 2, 2.4, 4, -1},
      {"negative radius", 1, -5, 0, -1},
  };
  for (const Case& c : cases) {
    SimulationWorld w;
    TForma::GeomT& e = w.Line(-10, 0, 10, 0, -5);
    e.ToolShape = c.shape;
    e.ToolRadius = c.radius;
    e.ToolValue2 = c.value2;
    w.Run();
    if (c.cut == 0) {
      EXPECT_EQ(w.CutCells(), 0) << c.what;
    } else {
      const double r = c.shape == 2 ? c.value2 : std::fabs(c.radius);
      EXPECT_EQ(w.HeightAt(0, r), -5) << c.what;
      EXPECT_EQ(w.HeightAt(0, r + 1), 2) << c.what;
    }
  }
}

TEST(SimulateMilling, BadRadiiAndCirclesEndWithAFiniteWalk) {
  struct Case {
    const char* what;
    double type, v1, v2, v3, v4, v5, tool;
    int maxPumps;
    double probeX, probeY;  // a point that must be cut
  } cases[] = {
      {"tool radius 0: the end point only", 1, -10, 0, 10, 0, 0, 0, 4, 10, 0},
      {"arc of radius 0: its end point", 2, 5, 5, 0, 0, 1, 5, 4, 5, 5},
      {"arc below s/2: two positions", 2, 5, 5, 0.1, 0, 1, 5, 6, 5, 5},
      {"full circle walked whole", 2, 0, 0, 20, 0, 2 * kPi, 2, 1000, -20, 0},
      {"full circle clockwise", 2, 0, 0, -20, kPi, -kPi, 2, 1000, 20, 0},
  };
  for (const Case& c : cases) {
    SimulationWorld w;
    w.Add(c.type, c.v1, c.v2, c.v3, c.v4, c.v5, -5, c.tool);
    const int pumps = w.world.Platform.PumpCount;
    w.Run();
    EXPECT_LE(w.world.Platform.PumpCount - pumps, c.maxPumps) << c.what;
    EXPECT_EQ(w.HeightAt(c.probeX, c.probeY), -5) << c.what;
    EXPECT_EQ(w.canvas.outside, 0) << c.what;
  }
}

TEST(SimulateMilling, EdgesMarkChangesAndTheBorderAndAreNeverCleared) {
  SimulationWorld w;
  w.Line(-20, 0, 20, 0, -5);
  w.Run();
  // The cut's rim and the window's border are edges; the middle of the cut
  // and the uncut middle are not.
  EXPECT_EQ(w.main.SimulationCell(100, 94).Edge, 1);   // uncut, above a cut cell
  EXPECT_EQ(w.main.SimulationCell(100, 105).Edge, 1);  // cut, above an uncut cell
  EXPECT_EQ(w.main.SimulationCell(100, 95).Edge, 0);   // cut, like those right and below
  EXPECT_EQ(w.main.SimulationCell(100, 100).Edge, 0);
  EXPECT_EQ(w.main.SimulationCell(50, 70).Edge, 1);    // the left border
  EXPECT_EQ(w.main.SimulationCell(149, 70).Edge, 1);   // the right border
  EXPECT_EQ(w.main.SimulationCell(100, 70).Edge, 0);
  EXPECT_EQ(w.canvas.At(RecordingCanvas::Picture::Simulation, 100, 94), ui::clRed);
  EXPECT_EQ(w.canvas.At(RecordingCanvas::Picture::Simulation, 100, 95), 0x000001);
  EXPECT_EQ(w.canvas.At(RecordingCanvas::Picture::Simulation, 100, 70), 0x000001);
  // Marks stay when the heights no longer differ.
  w.main.SimulationCell(100, 100).Height = 2;
  for (int y = 90; y <= 110; ++y) w.main.SimulationCell(100, y).Height = 2;
  w.main.UpdateSimulationEdges(1);
  EXPECT_EQ(w.main.SimulationCell(100, 94).Edge, 1);
}

TEST(SimulationBuffer, FreedOnResizeAndResetAndEveryWriteClippedToThePicture) {
  SimulationWorld w;
  w.Line(-20, 0, 20, 0, -5);
  w.Run();
  ASSERT_EQ(w.main.SimulationWidth, 300);
  // The picture shrank under the kept buffer: the colour bar and the edges
  // write only inside it.
  w.canvas.width = 120;
  w.canvas.height = 90;
  w.main.RepaintSimulation();
  w.main.UpdateSimulationEdges(2);
  w.main.StampToolDisc(100, 5, -10, 0, 0);
  EXPECT_GT(w.canvas.outside, 0);  // the recording canvas saw them and dropped them
  struct Case {
    const char* what;
    std::function<void(TForma&)> act;
    bool freed;
  } cases[] = {
      {"a resize to the same size keeps it",
       [](TForma& m) {
         m.ClientWidth = 300;
         m.ClientHeight = 200;
         m.BitmapsCreated = true;
         m.FormResize();
       },
       false},
      {"a new size frees it",
       [](TForma& m) {
         m.ClientWidth = 400;
         m.ClientHeight = 200;
         m.BitmapsCreated = true;
         m.FormResize();
       },
       true},
      {"the project reset", [](TForma& m) { m.ResetProject(); }, true},
  };
  for (const Case& c : cases) {
    SimulationWorld v;
    v.main.BitmapWidth = 300;
    v.main.BitmapHeight = 200;
    v.Line(-20, 0, 20, 0, -5);
    v.Run();
    v.main.MarkerPoints.push_back({1, 2});
    v.main.MarkerPointCount = 1;
    c.act(v.main);
    EXPECT_EQ(v.main.SimulationWidth == 0, c.freed) << c.what;
    if (!c.freed) continue;
    EXPECT_TRUE(v.main.SimulationCells.empty()) << c.what;
    EXPECT_EQ(v.main.SimulationWindow.Right, 0) << c.what;
    // Nothing is written without a buffer.
    const int shows = v.canvas.shows;
    v.main.RepaintSimulation();
    v.main.UpdateSimulationEdges(2);
    v.main.StampToolDisc(100, 5, -10, 0, 0);
    EXPECT_EQ(v.canvas.shows, shows) << c.what;
  }
  SimulationWorld r;
  r.main.MarkerPoints.push_back({1, 2});
  r.main.MarkerPointCount = 1;
  r.main.ResetProject();
  EXPECT_TRUE(r.main.MarkerPoints.empty());
  EXPECT_EQ(r.main.MarkerPointCount, -1);
}

TEST(SimulationBuffer, TheWorldPointOfACellIsTheViewsAtTheStart) {
  SimulationWorld w;
  w.Run();
  w.main.ViewScale = 4;  // a later zoom does not move the cells
  double x, y, vx, vy;
  for (const auto& [px, py] : {std::pair{0, 0}, std::pair{100, 100}, std::pair{173, 41}, std::pair{300, 200}}) {
    w.main.SimulationCellWorld(px, py, x, y);
    EXPECT_EQ(x, px - 100.0);
    EXPECT_EQ(y, 100.0 - py);
  }
  w.main.ViewScale = 1;
  w.main.ScreenToWorld(173, 41, vx, vy);
  w.main.SimulationCellWorld(173, 41, x, y);
  EXPECT_EQ(x, vx);
  EXPECT_EQ(y, vy);
}

// The hidden 3D button: the window in the area colour with the pixels red
// whose height differs from their right or lower neighbour; nothing
// without a window.
TEST(Button3DClick, TheRedEdgesOfTheHeightsInTheWindow) {
  SimulationWorld w;
  w.Line(-20, 0, 20, 0, -5);
  w.Run();
  w.main.Button3DClick();
  using P = RecordingCanvas::Picture;
  EXPECT_EQ(w.canvas.At(P::Simulation, 100, 94), ui::clRed);    // uncut, above a cut cell
  EXPECT_EQ(w.canvas.At(P::Simulation, 100, 100), 0x000002);    // inside the cut
  EXPECT_EQ(w.canvas.At(P::Simulation, 50, 70), 0x000002);      // the border is no edge here
  EXPECT_EQ(w.canvas.At(P::Simulation, 20, 70), 0x000001);      // outside the window: untouched
  EXPECT_EQ(w.canvas.outside, 0);
  w.canvas.Fill(P::Simulation, 0x000007);
  w.main.SimulationWindow.Left = 0;
  w.main.Button3DClick();
  EXPECT_EQ(w.canvas.At(P::Simulation, 100, 94), 0x000007);
}

}  // namespace simulation_test
