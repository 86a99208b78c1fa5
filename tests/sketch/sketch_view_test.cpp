// The sketch view: transform, primitives, repaint, fit, zoom, pan and pole.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/input_form.h"
#include "recording_canvas.h"
#include "sketch_forms.h"
#include "support/input_answer.h"
#include "ui/testing/test_platform.h"

namespace sketch_view_test {

using namespace sketchtest;
using sketch::Pixel;
constexpr double kPi = std::numbers::pi;

// The sketch on an 800 × 600 bitmap, scale 1, world (0, 0) at (400, 300),
// drawing into a recording canvas with colours 1..8 for the roles.
struct View : SketchForms {
  RecordingCanvas canvas;
  ui::testing::RecordingView view{sketch};
  View() {
    settings.ColorCursor = 1;
    settings.ColorBrush = 2;
    settings.ColorDefault = 3;
    settings.ColorEnabled = 4;
    settings.ColorDefaultAdditional = 5;
    settings.ColorContCreate = 6;
    settings.ColorSelect = 7;
    settings.ColorTextMessage = 8;
    sketch.BackBuffer = {800, 600};
    sketch.Scale = 1;
    sketch.OriginX = sketch.OriginY = 0;
    sketch.OffsetX = 400;
    sketch.OffsetY = 300;
    sketch.Canvas = &canvas;
    canvas.SetPen({9, 1, sketch::PenStyle::Solid});
    canvas.Calls.clear();
  }
  ~View() { sketch.Canvas = nullptr; }
  std::string Drawn() {
    std::string out = canvas.Joined();
    canvas.Calls.clear();
    canvas.Polylines.clear();
    return out;
  }
};

TEST(SketchTransform, WorldAndScreenBothWays) {
  const struct {
    double scale, ox, oy, offx, offy, x, y, sx, sy;
  } cases[] = {
      {2, 10, 0, 400, 300, 15, 5, 410, 290},
      {1, 0, 0, 400, 300, 0, 0, 400, 300},
      {0.5, -20, 30, 0, 0, -20, 30, 0, 0},
      {4, 50, 25, 400, 300, 0, 0, 200, 400},
  };
  SketchForms f;
  TFormaSketch& s = f.sketch;
  for (const auto& c : cases) {
    s.Scale = c.scale, s.OriginX = c.ox, s.OriginY = c.oy, s.OffsetX = c.offx, s.OffsetY = c.offy;
    double sx, sy, x, y;
    s.SketchWorldToScreen(c.x, c.y, sx, sy);
    EXPECT_DOUBLE_EQ(sx, c.sx) << c.x << " " << c.y;
    EXPECT_DOUBLE_EQ(sy, c.sy) << c.x << " " << c.y;
    s.SketchScreenToWorld(c.sx, c.sy, x, y);
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
  }
}

TEST(SketchPrimitives, SegmentsCulledOpenAndCoinciding) {
  View v;
  const struct {
    double x1, y1, x2, y2;
    const char* drawn;
  } cases[] = {
      {-10, 0, 10, 0, "line 390,300 410,300"},
      // Both ends left of the window: not drawn; one end inside: drawn.
      {-500, 0, -450, 10, ""},
      {-500, 0, -300, 10, "line -100,300 100,290"},
      // Above, below and right of the window.
      {0, 400, 10, 350, ""},
      {0, -400, 10, -350, ""},
      {500, 0, 600, 10, ""},
      // Equal ends: the point mark only, in the cursor colour, pen put back.
      {5, 5, 5, 5, "pen 1 1 1 | line 395,295 415,295 | line 405,285 405,305 | pen 9 1 0"},
      // Ends 0.2 apart round to one pixel: the ±3 px square.
      {0, 0, 0.2, 0, "rect 397,297 403,303"},
      // An open end runs to (W − 50, H + 50) with a cursor square there.
      {0, 0, NoValue, NoValue, "line 400,300 750,650 | pen 1 1 0 | rect 747,647 753,653 | pen 9 1 0"},
      {NoValue - 1.5, 0, 100, 100, "line 750,650 500,200 | pen 1 1 0 | rect 747,647 753,653 | pen 9 1 0"},
  };
  for (const auto& c : cases) {
    v.sketch.DrawSegment(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(v.Drawn(), c.drawn) << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
  }
}

TEST(SketchPrimitives, PointMarkOnlyInsideTheBitmap) {
  View v;
  const struct {
    double x, y;
    bool drawn;
  } cases[] = {{0, 0, true}, {-399, 299, true}, {-400, 0, false}, {400, 0, true}, {401, 0, false}, {0, -301, false}};
  for (const auto& c : cases) {
    v.sketch.DrawPointMark(c.x, c.y);
    EXPECT_EQ(!v.Drawn().empty(), c.drawn) << c.x << " " << c.y;
  }
}

TEST(SketchPrimitives, ArcsAsSixtyOnePointPolylines) {
  View v;
  TFormaSketch& s = v.sketch;
  // A quarter from 0 to π/2 counter-clockwise.
  s.DrawSketchArc(0, 0, 100, 0, kPi / 2);
  ASSERT_EQ(v.canvas.Polylines.size(), 1u);
  EXPECT_EQ(v.canvas.Polylines[0].size(), 61u);
  EXPECT_EQ(v.Drawn(), "poly 61 500,300 400,200");
  // Equal angles of both signs: a full turn, counter-clockwise for R >= 0
  // (the second point above the start), clockwise for R < 0 (below).
  for (double r : {50.0, -50.0}) {
    s.DrawSketchArc(0, 0, r, 1, 1);
    ASSERT_EQ(v.canvas.Polylines.size(), 1u);
    const auto& p = v.canvas.Polylines[0];
    ASSERT_GE(p.size(), 2u) << r;
    EXPECT_EQ(p.front(), p.back()) << r;
    double sx, sy;
    s.SketchWorldToScreen(50 * std::cos(1 + (r > 0 ? 1 : -1) * 2 * kPi / 60),
                          50 * std::sin(1 + (r > 0 ? 1 : -1) * 2 * kPi / 60), sx, sy);
    EXPECT_EQ(p[1], (Pixel{int(std::nearbyint(sx)), int(std::nearbyint(sy))})) << r;
    v.Drawn();
  }
  // A clockwise arc from π/2 to 0 runs the short way (through 45°), not
  // three quarters round.
  s.DrawSketchArc(0, 0, -100, kPi / 2, 0);
  ASSERT_EQ(v.canvas.Polylines.size(), 1u);
  const auto mid = v.canvas.Polylines[0][30];
  EXPECT_EQ(mid, (Pixel{471, 229}));
  v.Drawn();
  // Radius 0 is a point; arcs are not culled.
  s.DrawSketchArc(0, 0, 0, 0, 1);
  EXPECT_EQ(v.Drawn(), "pen 1 1 1 | line 390,300 410,300 | line 400,290 400,310 | pen 9 1 0");
  s.DrawSketchArc(5000, 5000, 10, 0, 1);
  EXPECT_EQ(v.canvas.Polylines.size(), 1u);
}

TEST(SketchPrimitives, NoPixelLeavesTheIntegerRange) {
  View v;
  TFormaSketch& s = v.sketch;
  v.Add(0, 1, {1000, 1000, 1000 + 1e-6, 1000 + 1e-6, 0});
  s.Edit.Text = "";
  s.ActionReferensExecute();
  EXPECT_GT(s.Scale, 1e8);
  s.CursorPoint = {1000, 1000};
  s.RenderSketch();
  ASSERT_FALSE(v.canvas.Calls.empty());
  for (const auto& poly : v.canvas.Polylines)
    for (Pixel p : poly) EXPECT_LE(std::abs(p.x) + std::abs(p.y), 2000000);
  for (const auto& call : v.canvas.Calls) EXPECT_EQ(call.find("-2147483648"), std::string::npos) << call;
}

TEST(SketchFit, TablesOfFits) {
  const struct {
    const char* field;
    std::vector<std::pair<double, Geometry>> elements;
    double scale, ox, oy;
    bool window;
  } cases[] = {
      {"", {{1, {0, 0, 100, 50, 0}}}, 4, 50, 25, false},
      {"-100 -50 100 50", {}, 2, 0, 0, true},
      // Nothing to fit: scale 1, the origin in the middle.
      {"", {}, 1, 0, 0, false},
      // A refused window (|a − c| ≤ 1): only the elements count.
      {"0 0 0.5 10", {{1, {0, 0, 100, 50, 0}}}, 4, 50, 25, false},
      // One point: no extent.
      {"", {{1, {7, 7, 7, 7, 0}}}, 1, 0, 0, false},
      // A vertical line: the width ratio is unbounded.
      {"", {{1, {0, 0, 0, 100, 0}}}, 3, 0, 50, false},
      // A full circle by seven points of its turn: 60° apart, so its box is
      // 200 wide and 100√3 high.
      {"", {{2, {10, 10, 100, 0, 0}}}, std::sqrt(3.0), 10, 10, false},
      // A quarter arc widens by its sweep only.
      {"", {{2, {0, 0, 100, 0, kPi / 2}}}, 3, 50, 50, false},
      // Radius 0 adds nothing.
      {"", {{2, {300, 300, 0, 0, 1}}}, 1, 0, 0, false},
  };
  for (const auto& c : cases) {
    View v;
    TFormaSketch& s = v.sketch;
    s.PanelLeft.Top = 40;
    s.PanelLeft.Height = 500;
    s.Edit.Text = c.field;
    for (const auto& [type, g] : c.elements) v.Add(0, type, g);
    s.SnapPoint = {3, 3};
    s.ActionReferensExecute();
    EXPECT_NEAR(s.Scale, c.scale, 1e-9) << c.field << " " << c.elements.size();
    EXPECT_NEAR(s.OriginX, c.ox, 1e-9) << c.field;
    EXPECT_NEAR(s.OriginY, c.oy, 1e-9) << c.field;
    EXPECT_EQ(s.OffsetX, 400);
    EXPECT_EQ(s.OffsetY, 290);
    EXPECT_EQ(s.FitWindow.X1 != 0, c.window) << c.field;
    EXPECT_EQ(s.SnapPoint, (kernel::Point{0, 0}));
  }
}

TEST(SketchFit, DisabledElementsAndTheWorkListCount) {
  View v;
  TFormaSketch& s = v.sketch;
  s.Edit.Text = "";
  v.Add(0, 1, {0, 0, 10, 10, 0}, 0);
  s.AddWorkElement();
  s.CurrentWorkElement->ElementType = 1;
  s.CurrentWorkElement->Geometry = {90, 90, 100, 100, 0};
  s.ActionReferensExecute();
  EXPECT_DOUBLE_EQ(s.Scale, 3);
  EXPECT_DOUBLE_EQ(s.OriginX, 50);
}

TEST(SketchWindowEvents, ResizeClickAndTheZoomWindowButton) {
  View v;
  TFormaSketch& s = v.sketch;
  // A resize takes the new bitmap and fits on it: with an empty field and
  // no elements, scale 1 with the origin in the middle of the drawing area.
  s.Edit.Text = "";
  s.PanelLeft.Top = 100;
  s.PanelLeft.Height = 500;
  s.Scale = 7;
  s.OriginX = 3;
  const int before = v.view.Repaints;
  s.FormResize(1000, 600);
  EXPECT_EQ(s.BackBuffer.Width, 1000);
  EXPECT_EQ(s.BackBuffer.Height, 600);
  EXPECT_EQ(s.Scale, 1);
  EXPECT_EQ(s.OriginX, 0);
  EXPECT_EQ(s.OffsetX, 500);
  EXPECT_EQ(s.OffsetY, 350);
  EXPECT_EQ(v.view.Repaints, before + 1);
  // With a line the fit scales to it; typing in the field fits anew.
  v.Add(0, 1, {0, 0, 100, 50, 0});
  s.FormResize(800, 600);
  EXPECT_EQ(s.Scale, 4);
  s.Edit.Text = "-200 -200 200 200";
  s.EditChange();
  EXPECT_EQ(s.FitWindow.X1, -200);
  EXPECT_EQ(s.Scale, 0.5 * 600 / 400);
  // A click clears a repaint cut short and asks the focus field to take the
  // focus; "Выделить область" ("Zoom Window") starts with no corners.
  s.Painting = true;
  s.StringGrid.Row = 0;
  s.FormClick();
  EXPECT_FALSE(s.Painting);
  EXPECT_TRUE(s.EditFocusRequest);
  EXPECT_EQ(s.StringGrid.Row, 1);
  s.DragStartX = s.DragEndY = 5;
  s.SpeedButtonWindowClick();
  EXPECT_EQ(s.DragStartX, 0);
  EXPECT_EQ(s.DragEndY, 0);
}

TEST(SketchZoom, ButtonsTickOnTheClockWithinTheClamps) {
  View v;
  TFormaSketch& s = v.sketch;
  auto& clock = v.world.Platform;
  s.ZoomButtonMouseDown(1);
  clock.advance(1000);
  s.ZoomButtonMouseUp();
  EXPECT_NEAR(s.Scale, std::pow(1.25, 10), 1e-9);
  EXPECT_EQ(s.ZoomDirection, 0);
  clock.advance(1000);
  EXPECT_NEAR(s.Scale, std::pow(1.25, 10), 1e-9);
  // A press shorter than a tick changes nothing.
  s.ZoomButtonMouseDown(2);
  clock.advance(99);
  s.ZoomButtonMouseUp();
  clock.advance(500);
  EXPECT_NEAR(s.Scale, std::pow(1.25, 10), 1e-9);
  // Held long enough, the scale stops at both clamps.
  s.ZoomButtonMouseDown(1);
  clock.advance(5000);
  EXPECT_EQ(s.Scale, 1000);
  s.ZoomButtonMouseUp();
  s.ZoomButtonMouseDown(2);
  clock.advance(10000);
  EXPECT_EQ(s.Scale, 0.01);
  s.ZoomButtonMouseUp();
}

TEST(SketchZoom, WheelOnlyWithTheFocusField) {
  View v;
  TFormaSketch& s = v.sketch;
  s.FormMouseWheel(-120);
  EXPECT_EQ(s.Scale, 1);
  EXPECT_FALSE(s.MouseMoved);
  s.EditFocusFocused = true;
  s.FormMouseWheel(-120);
  EXPECT_DOUBLE_EQ(s.Scale, 1.125);
  EXPECT_TRUE(s.MouseMoved);
  s.FormMouseWheel(120);
  s.FormMouseWheel(120);
  EXPECT_DOUBLE_EQ(s.Scale, 1 / 1.125);
  EXPECT_EQ(s.OffsetX, 400);
  s.Scale = 999;
  s.FormMouseWheel(-120);
  EXPECT_EQ(s.Scale, 1000);
  s.Scale = 0.0101;
  s.FormMouseWheel(120);
  EXPECT_EQ(s.Scale, 0.01);
}

TEST(SketchZoom, MiddleDragZoomsAboutTheCursorPoint) {
  View v;
  TFormaSketch& s = v.sketch;
  s.OffsetX = 100;
  s.CursorPoint = {30, 40};
  s.MouseDownPixel = {200, 200};
  s.FormMouseDown(TFormaSketch::mbMiddle, ui::ssMiddle, 200, 200);
  EXPECT_EQ(s.OriginX, 30);
  EXPECT_EQ(s.OriginY, 40);
  s.FormMouseMove(ui::ssMiddle, 210, 200);
  s.FormMouseMove(ui::ssMiddle, 220, 200);
  EXPECT_DOUBLE_EQ(s.Scale, 1.125 * 1.125);
  s.FormMouseMove(ui::ssMiddle, 219, 200);
  EXPECT_DOUBLE_EQ(s.Scale, 1.125);
  EXPECT_EQ(s.OffsetX, 400);
  EXPECT_EQ(s.OffsetY, 300);
  EXPECT_EQ(s.MouseDownPixel, (TFormaSketch::PixelT{219, 200}));
}

TEST(SketchNavigation, MovesPansAndTheZoomWindow) {
  View v;
  TFormaSketch& s = v.sketch;
  // The first move after entering is only stored; then moves under 5 px in
  // both x and y are ignored.
  s.FormMouseEnter();
  s.FormMouseMove(0, 400, 300);
  EXPECT_EQ(s.CursorPoint.x, NoValue);
  s.FormMouseMove(0, 404, 296);
  EXPECT_EQ(s.CursorPoint.x, NoValue);
  s.FormMouseMove(0, 405, 300);
  EXPECT_EQ(s.CursorPoint, (kernel::Point{5, 0}));
  s.FormMouseMove(0, 405, 305);
  EXPECT_EQ(s.CursorPoint, (kernel::Point{5, -5}));
  EXPECT_TRUE(s.MouseMoved);
  // Left drag pans by the mouse's way from the press.
  s.FormMouseDown(TFormaSketch::mbLeft, ui::ssLeft, 405, 305);
  EXPECT_FALSE(s.MouseMoved);
  s.FormMouseMove(ui::ssLeft, 425, 295);
  EXPECT_EQ(s.OffsetX, 420);
  EXPECT_EQ(s.OffsetY, 290);
  EXPECT_FALSE(s.FormMouseUp(TFormaSketch::mbLeft, 0, 425, 295));
  // Ctrl with the left button navigates nothing.
  s.FormMouseDown(TFormaSketch::mbLeft, ui::ssLeft | ui::ssCtrl, 425, 295);
  s.FormMouseMove(ui::ssLeft | ui::ssCtrl, 500, 400);
  EXPECT_EQ(s.OffsetX, 420);
  // The zoom window: corners from the cursor points, then a zoom to them.
  s.OffsetX = 400;
  s.OffsetY = 300;
  s.SpeedButtonWindow.Checked = true;
  s.MousePixel = {300, 200};
  s.CursorPoint = {-100, 100};
  s.FormMouseDown(TFormaSketch::mbLeft, ui::ssLeft, 300, 200);
  EXPECT_EQ(s.DragStartX, -100);
  s.FormMouseMove(ui::ssLeft, 350, 250);
  s.FormMouseMove(ui::ssLeft, 500, 350);
  EXPECT_EQ(s.DragEndX, -50);
  EXPECT_EQ(s.DragEndY, 50);
  EXPECT_EQ(s.OffsetX, 400);
  EXPECT_TRUE(s.FormMouseUp(TFormaSketch::mbLeft, 0, 500, 350));
  EXPECT_DOUBLE_EQ(s.Scale, 12);
  EXPECT_DOUBLE_EQ(s.OriginX, -75);
  EXPECT_DOUBLE_EQ(s.OriginY, 75);
  EXPECT_FALSE(s.SpeedButtonWindow.Checked);
  EXPECT_EQ(s.DragEndX, 0);
  // A window 0.001 thin is ignored, its corners reset all the same.
  s.SpeedButtonWindow.Checked = true;
  s.DragStartX = 1, s.DragEndX = 1.001, s.DragStartY = 0, s.DragEndY = 5;
  EXPECT_TRUE(s.FormMouseUp(TFormaSketch::mbLeft, 0, 0, 0));
  EXPECT_DOUBLE_EQ(s.Scale, 12);
  EXPECT_EQ(s.DragEndY, 0);
}

TEST(SketchSnap, CatchWithinFivePixels) {
  View v;
  TFormaSketch& s = v.sketch;
  const struct {
    int mx, my;
    bool caught;
  } cases[] = {{410, 290, true}, {414, 286, true}, {415, 290, false}, {410, 295, false}, {406, 294, true}};
  for (const auto& c : cases) {
    s.SnapPoint = {10, 10};
    s.CursorPoint = {0, 0};
    s.MousePixel = {c.mx, c.my};
    s.CatchSnapPoint();
    EXPECT_EQ(s.CursorPoint == s.SnapPoint, c.caught) << c.mx << " " << c.my;
  }
}

TEST(SketchPole, CommandsMoveThePoleAndRepaint) {
  View v;
  TFormaSketch& s = v.sketch;
  TFormaInput& input = v.world.create<TFormaInput>();
  v.Add(0, 1, {0, 0, 10, 10, 0});
  s.CursorPoint = {0, 0};
  s.SnapPoint = {12, 34};
  s.ActionReferensXExecute();
  EXPECT_EQ(s.Pole, (kernel::Point{12, 0}));
  s.RenderSketch();
  EXPECT_EQ(s.StatusBar[0], "x0");
  s.ActionReferensYExecute();
  EXPECT_EQ(s.Pole, (kernel::Point{12, 34}));
  s.FormPaint();
  EXPECT_TRUE(s.SpeedButtonPolus.Enabled);
  s.SpeedButtonPolusClick();
  EXPECT_EQ(s.Pole, (kernel::Point{0, 0}));
  s.FormPaint();
  EXPECT_FALSE(s.SpeedButtonPolus.Enabled);
  s.ActionPolusExecute();
  EXPECT_EQ(s.Pole, (kernel::Point{12, 34}));
  s.ActionPolusExecute();
  EXPECT_EQ(s.Pole, (kernel::Point{0, 0}));
  s.CommandCode = 101;
  s.FormDblClick();
  EXPECT_EQ(s.Pole, (kernel::Point{0, 0}));
  s.CommandCode = 0;
  s.FormDblClick();
  EXPECT_EQ(s.Pole, (kernel::Point{12, 34}));
  std::string hint;
  v.world.Platform.expectModal([&](ui::Form&) {
    hint = input.PanelInfo.Caption;
    AnswerInput(input, "y-2.5 x 7");
  });
  s.ActionReferensInputExecute();
  EXPECT_NE(hint.find("x, y"), std::string::npos) << hint;
  EXPECT_EQ(s.Pole, (kernel::Point{7, -2.5}));
  v.world.Platform.expectModal([&](ui::Form&) { AnswerInput(input, "x3"); });
  s.ActionReferensInputExecute();
  EXPECT_EQ(s.Pole, (kernel::Point{3, -2.5}));
  v.world.Platform.expectModal([&](ui::Form&) { AnswerInput(input, std::nullopt); });
  const int repaints = v.view.Repaints;
  s.ActionReferensInputExecute();
  EXPECT_EQ(s.Pole, (kernel::Point{3, -2.5}));
  EXPECT_EQ(v.view.Repaints, repaints + 1);
}

TEST(SketchPaint, EmptySketchSnapsToThePoleWhileNoFitWindow) {
  View v;
  TFormaSketch& s = v.sketch;
  s.FitWindow = {};
  s.Pole = {5, 6};
  s.FormPaint();
  EXPECT_EQ(s.SnapPoint, (kernel::Point{5, 6}));
  s.SnapPoint = {0, 0};
  s.FitWindow = {-1, -1, 1, 1};
  s.FormPaint();
  EXPECT_EQ(s.SnapPoint, (kernel::Point{0, 0}));
}

}  // namespace sketch_view_test

namespace sketch_render_test {

using namespace sketchtest;
using sketch_view_test::View;
using sketch_view_test::kPi;

// The first n shapes of a repaint (the elements come first) with their pens.
std::vector<std::string> ElementPens(View& v, std::size_t n) {
  v.canvas.Calls.clear();
  v.sketch.RenderSketch();
  std::vector<std::string> pens;
  std::string pen;
  for (const auto& call : v.canvas.Calls) {
    if (call.rfind("pen ", 0) == 0) pen = call;
    if ((call.rfind("poly ", 0) == 0 || call.rfind("line ", 0) == 0) && pens.size() < n)
      pens.push_back(pen + " " + call);
  }
  return pens;
}

TEST(SketchRender, ElementPensByRole) {
  View v;
  TFormaSketch& s = v.sketch;
  s.FitWindow = {};
  s.CursorPoint = {1000, 1000};
  s.SnapPoint = {1000, 1000};
  v.Add(0, 1, {0, 0, 100, 0, 0});      // free
  v.Add(3, 2, {0, 0, 50, 0, 1});       // contour 3
  v.Add(4, 2, {0, 0, 60, 0, 1});       // contour 4, hovered
  v.Add(0, 1, {0, 0, 0, 100, 0}, 0);   // disabled: not drawn
  v.Add(5, 2, {0, 0, 70, 0, 1});       // grip-edited
  s.SnapContour = 4;
  s.EditElementIndex = 5;
  EXPECT_EQ(ElementPens(v, 4), (std::vector<std::string>{
                                "pen 3 1 0 line 400,300 500,300",
                                "pen 4 2 0 poly 61 450,300 427,258",
                                "pen 5 2 0 poly 61 460,300 432,250",
                                "pen 4 6 0 poly 61 470,300 438,241",
                            }));
  EXPECT_TRUE(s.ItemFormatISO.Enabled);
  // While a new contour is built, every element is dimmed to 1 px and the
  // new contour drawn 3 px over it with the rubber band to the cursor.
  s.AddNewContourElement();
  s.CurrentNewContourElement->ElementType = 1;
  s.CurrentNewContourElement->Geometry = {0, 0, 0, 50, 0};
  auto pens = ElementPens(v, 5);
  ASSERT_EQ(pens.size(), 5u);
  EXPECT_EQ(pens[0], "pen 4 1 0 line 400,300 500,300");
  EXPECT_EQ(pens[3], "pen 4 1 0 poly 61 470,300 438,241");
  EXPECT_EQ(pens[4], "pen 6 3 0 line 400,300 400,250");
  EXPECT_NE(v.canvas.Joined().find("pen 4 1 1 | line 400,250 1400,-700"), std::string::npos);
  // The format item follows the store's contour members, drawn or not.
  s.ClearNewContourElements();
  for (int i : {2, 3, 5}) s.Elements.at(i)->Contour = 0;
  s.Elements.at(4)->Contour = 9;
  s.RenderSketch();
  EXPECT_TRUE(s.ItemFormatISO.Enabled);
  s.Elements.at(4)->Contour = 0;
  s.RenderSketch();
  EXPECT_FALSE(s.ItemFormatISO.Enabled);
}

TEST(SketchRender, NothingWithoutSettingsCursorOrWhilePainting) {
  View v;
  TFormaSketch& s = v.sketch;
  s.RenderSketch();
  EXPECT_TRUE(v.canvas.Calls.empty());
  s.CursorPoint = {0, NoValue};
  s.RenderSketch();
  EXPECT_TRUE(v.canvas.Calls.empty());
  s.CursorPoint = {0, 0};
  s.Painting = true;
  s.RenderSketch();
  EXPECT_TRUE(v.canvas.Calls.empty());
  s.Painting = false;
  s.RenderSketch();
  EXPECT_FALSE(v.canvas.Calls.empty());
  EXPECT_FALSE(s.Painting);
}

TEST(SketchRender, CursorAndStatusTexts) {
  const struct {
    bool empty, diameter;
    int contour;
    double snapType;
    Geometry snapGeometry;
    const char* cursor;
    const char* status;
  } cases[] = {
      {true, false, 0, 0, {}, "X=3 | y=4", "||||"},
      {false, false, 0, 0, {}, "X=3 | y=4", "x3|y4|l5|a53.1301|"},
      {false, true, 2, 0, {}, "n=2 | X=3 | d=8", "x3|d8|l5|a53.1301|"},
      {false, false, 0, 1, {0, 0, 0, -2, 0}, "X=3 | y=4", "x3|y4|l5|a53.1301|l [ 2 / 270 ]"},
      {false, false, 0, 2, {0, 0, -1.5, kPi, kPi / 4}, "X=3 | y=4", "x3|y4|l5|a53.1301|r [ -1.5 / 180 / 45 ]"},
  };
  for (const auto& c : cases) {
    View v;
    TFormaSketch& s = v.sketch;
    if (!c.empty) v.Add(0, 1, {0, 0, 1, 1, 0});
    s.ActionDiametr.Checked = c.diameter;
    s.SnapContour = c.contour;
    s.SnapElementGeometry = {c.snapType, c.snapGeometry};
    s.Pole = {1, 1};
    s.SnapPoint = {4, 5};
    s.CursorPoint = {3, 4};
    s.MousePixel = {100, 200};
    s.RenderSketch();
    std::string cursor, status;
    int y = 200;
    for (const auto& call : v.canvas.Calls)
      if (call.rfind("text ", 0) == 0) {
        EXPECT_EQ(call.substr(0, 12), "text 128," + std::to_string(y)) << call;
        y += 14;
        cursor += (cursor.empty() ? "" : " | ") + call.substr(call.find(' ', 5) + 1);
      }
    for (int i = 0; i < 5; ++i) status += (i ? "|" : "") + s.StatusBar[i];
    EXPECT_EQ(cursor, c.cursor) << c.status;
    EXPECT_EQ(status, c.status);
  }
  // No cursor text while the trace panel places its text.
  View v;
  v.sketch.CursorPoint = {0, 0};
  v.sketch.GroupBoxScan.Visible = true;
  v.sketch.SpeedButtonTextPos.Checked = true;
  v.sketch.RenderSketch();
  EXPECT_EQ(v.canvas.Joined().find("text"), std::string::npos);
}

TEST(SketchRender, CrossHairMarksTheSnapPointAndThePole) {
  View v;
  TFormaSketch& s = v.sketch;
  s.FitWindow = {};
  s.SnapPoint = {10, 10};
  s.Pole = {-50, -50};
  s.CursorPoint = {10, 10};
  s.RenderSketch();
  const std::string onSnap = v.Drawn();
  EXPECT_NE(onSnap.find("pen 7 3 0 | line 405,295 415,295"), std::string::npos);
  s.CursorPoint = {11, 10};
  s.RenderSketch();
  EXPECT_NE(v.Drawn().find("pen 1 1 0 | line 405,295 415,295"), std::string::npos);
  s.CursorPoint = {-50, -50};
  s.RenderSketch();
  EXPECT_NE(v.Drawn().find("pen 7 3 0 | line 345,355 355,355"), std::string::npos);
}

}  // namespace sketch_render_test
