/*
 * Checks the editor form's preview behaviour without widgets. Each test builds a Preview, whose
 * World creates the data, geometry, editor, input, island and settings forms. The test compiles
 * memo text through ActionAutoExecute, then drives the editor with mouse, key, wheel and timer
 * calls. Most tests compile, fit the view with ActionReferensExecute and only then move the mouse,
 * because snapping and status texts read the compiled store through the current transform. Covered
 * are the world/screen transform, fitting, snap kinds and their reach, zoom and pan limits, tool
 * shapes parsed from text and the status panel texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "support/world.h"
#include "ui/keys.h"

namespace editor_preview_test {

using PointT = TFormaEditor::PointT;
using Lines = std::vector<std::string>;

// Holds one set of forms for a test; each Preview gets its own World, so a fresh Preview starts
// from fresh forms.
struct Preview {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaEditor& editor = world.create<TFormaEditor>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaInsel& insel = world.create<TFormaInsel>();
  TFormaSettings& settings = world.create<TFormaSettings>();

  Preview() {
    editor.Width = 1000;
    editor.Height = 620;  // bitmap 1000 x 600, drawing band 75..600
    editor.StatusBarHeight = 20;
    // The 75 pixels of top bars push the top of the drawing band down, so fitted views centre on y
    // (75 + 600) / 2 = 337.5.
    editor.TopBarsHeight = 75;
  }
  // Replaces the memo's lines and compiles them, so the geometry store holds the result when the
  // call returns.
  void Compile(const Lines& text) {
    editor.Memo.Lines = text;
    editor.ActionAutoExecute();
  }
  // A mouse move without buttons to the screen point of a world point.
  void MoveTo(double x, double y) {
    // Rounds to the nearest pixel, so the mouse lands within half a pixel of the world point's
    // screen position.
    const PointT s = editor.EditorWorldToScreen(x, y);
    editor.MousePoint = {1, 1};
    editor.FormMouseMove(0, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
  }
};

// Screen x is the screen origin plus Scale times the offset from the view origin; screen y is the
// same with the sign turned. At scale 2, world (10, 10) gives (500 + 20, 300 − 20) = (520, 280).
// At scale 4, (6.25, −5.5) lies (1.25, −0.5) from the view origin and gives (105, 102).
TEST(EditorPreview, TransformAndItsInverse) {
  Preview p;
  struct Case {
    PointT view, screen;
    double scale;
    PointT world, expected;
  } cases[] = {
      {{0, 0}, {500, 300}, 1, {0, 0}, {500, 300}},
      {{0, 0}, {500, 300}, 2, {10, 10}, {520, 280}},
      {{5, -5}, {100, 100}, 0.5, {5, -5}, {100, 100}},
      {{5, -5}, {100, 100}, 4, {6.25, -5.5}, {105, 102}},
  };
  for (const auto& c : cases) {
    p.editor.ViewOrigin = c.view;
    p.editor.ScreenOrigin = c.screen;
    p.editor.Scale = c.scale;
    const PointT s = p.editor.EditorWorldToScreen(c.world.x, c.world.y);
    EXPECT_DOUBLE_EQ(s.x, c.expected.x);
    EXPECT_DOUBLE_EQ(s.y, c.expected.y);
    // Mapping back must return the world point to within rounding.
    const PointT back = p.editor.EditorScreenToWorld(s.x, s.y);
    EXPECT_NEAR(back.x, c.world.x, 1e-12);
    EXPECT_NEAR(back.y, c.world.y, 1e-12);
  }
}

// The fit centres the view on the extents of the compiled elements. Scale becomes three quarters
// of the tighter ratio, band width over extent width or band height over extent height, with the
// band 1000 × 525 here. A 100 × 50 rectangle gives 0.75 × min(10, 10.5) = 7.5. A radius-10 circle
// is 20 × 20, so its height ratio 525 / 20 decides.
TEST(EditorPreview, FitToTheExtentsOfWhatIsCompiled) {
  struct Case {
    Lines text;
    PointT view;
    double scale;
  } cases[] = {
      // A horizontal line: only the width counts.
      {{"g40", "x0 y0", "x10"}, {5, 0}, 0.75 * 1000 / 10},
      {{"g40", "x0 y0", "x100", "y50"}, {50, 25}, 0.75 * std::min(1000 / 100.0, 525 / 50.0)},
      // A full circle counts by seven points of its turn.
      {{"g40", "x10 y0", "x-10 y0 b10", "x10 y0 b10"}, {0, 0}, 0.75 * 525 / 20},
      // Rapid moves do not count.
      {{"g40", "x0 y0", "max x500", "x510"}, {505, 0}, 0.75 * 1000 / 10},
      // Nothing: the origin in the middle of the drawing band at scale 1.
      {{"(empty)"}, {0, 0}, 1.0},
  };
  // Each case takes fresh forms, so no fit from an earlier case carries over.
  for (const auto& c : cases) {
    Preview p;
    p.Compile(c.text);
    p.editor.ActionReferensExecute();
    // The memo's last line labels a failing case.
    EXPECT_NEAR(p.editor.ViewOrigin.x, c.view.x, 1e-9) << c.text.back();
    EXPECT_NEAR(p.editor.ViewOrigin.y, c.view.y, 1e-9) << c.text.back();
    EXPECT_NEAR(p.editor.Scale, c.scale, 1e-9) << c.text.back();
    // Whatever is compiled, the screen origin goes to the middle of the band, (500, 337.5), and
    // the snap point goes back to the world origin.
    EXPECT_EQ(p.editor.ScreenOrigin, (PointT{500, (75 + 600) / 2.0}));
    EXPECT_EQ(p.editor.SnapPoint, (PointT{0, 0}));
  }
  // A docked text panel narrows the drawing.
  Preview p;
  // With a 200-pixel panel docked on the left, the band runs from x 200 to 1000. Its middle is
  // then 600, and the scale is 0.75 × 800 / 10 = 60.
  p.Compile({"g40", "x0 y0", "x10"});
  p.editor.PanelMemo.Visible = true;
  p.editor.MemoDockedLeft = true;
  p.editor.PanelMemo.Width = 200;
  p.editor.ActionReferensExecute();
  EXPECT_EQ(p.editor.ScreenOrigin.x, 600);
  EXPECT_DOUBLE_EQ(p.editor.Scale, 0.75 * 800 / 10);
  // Fitting is not clamped.
  p.Compile({"g40", "x0 y0", "x0.0001"});
  // A 0.0001 extent asks for 0.75 × 1000 / 0.0001 = 7.5 million, far beyond ScaleMax, and the fit
  // keeps that value.
  p.editor.ActionReferensExecute();
  EXPECT_GT(p.editor.Scale, p.editor.ScaleMax);
}

// Each listed kind is probed with the mouse exactly on its point. For the line (0, 0)–(40, 20),
// kinds 1 to 3 are its start, end and middle. With parameters checked, kinds 4 to 9 add the
// corners and side middles of its bounding box; without them only 3 kinds are offered. The quarter
// arc offers 16 kinds, among them its centre as kind 3 and the four quadrant points of its circle
// as 12 to 15.
TEST(EditorPreview, SnapKindsOfALineAndAnArc) {
  struct Case {
    Lines text;
    bool parameters;
    std::vector<std::pair<int, PointT>> kinds;
    int offered;
  } cases[] = {
      {{"g40", "x0 y0", "x40 y20"},
       true,
       {{1, {0, 0}}, {2, {40, 20}}, {3, {20, 10}}, {4, {40, 10}}, {5, {40, 0}}, {6, {20, 0}}, {7, {0, 10}},
        {8, {0, 20}}, {9, {20, 20}}},
       9},
      // Counter-clockwise quarter from (10, 0) to (0, 10) about the origin.
      {{"g40", "x10 y0", "x0 y10 b10"},
       true,
       {{1, {10, 0}}, {2, {0, 10}}, {3, {0, 0}}, {4, {5, 0}}, {5, {0, 5}}, {6, {5, 5}}, {7, {2.5, 2.5}},
        {8, {5, 0}}, {9, {10, 0}}, {10, {0, 10}}, {11, {0, 5}}, {12, {10, 0}}, {13, {0, 10}}, {14, {-10, 0}},
        {15, {0, -10}}},
       16},
      {{"g40", "x0 y0", "x40 y20"}, false, {{1, {0, 0}}, {2, {40, 20}}, {3, {20, 10}}}, 3},
  };
  for (const auto& c : cases) {
    Preview p;
    p.Compile(c.text);
    p.editor.ActionReferensExecute();
    p.editor.ActionParameter.Checked = c.parameters;
    // Element(i) may give null for an index, so the last non-null one is kept; the assertion only
    // checks that compiling produced an element.
    const TFormaGeom::GeomT* last = nullptr;
    for (std::int32_t i = 1; i <= p.geom.ElementCount; ++i)
      if (p.geom.Element(i)) last = p.geom.Element(i);
    ASSERT_NE(last, nullptr);
    for (const auto& [kind, point] : c.kinds) {
      // The mouse right on the point: that kind wins (or an earlier kind at
      // the same place).
      p.MoveTo(point.x, point.y);
      ASSERT_NE(p.editor.Hover(), nullptr) << kind;
      // SnapPoints is indexed by kind and must hold the expected point for the probed kind,
      // whichever kind won.
      EXPECT_NEAR(p.editor.SnapPoints[static_cast<std::size_t>(kind)].x, point.x, 1e-9) << kind;
      EXPECT_NEAR(p.editor.SnapPoints[static_cast<std::size_t>(kind)].y, point.y, 1e-9) << kind;
      EXPECT_NEAR(p.editor.SnapPoint.x, point.x, 1e-6) << kind;
      EXPECT_NEAR(p.editor.SnapPoint.y, point.y, 1e-6) << kind;
      // The kind that won lies there too (ends, quadrants and half-radius
      // points may coincide).
      ASSERT_GE(p.editor.SnapKind, 1);
      EXPECT_LE(p.editor.SnapKind, c.offered);
      // Kind 16 is checked on its own below, so only kinds up to 15 are looked up in SnapPoints
      // here.
      if (p.editor.SnapKind <= 15) {
        const PointT& won = p.editor.SnapPoints[static_cast<std::size_t>(p.editor.SnapKind)];
        EXPECT_NEAR(won.x, point.x, 1e-6) << kind;
        EXPECT_NEAR(won.y, point.y, 1e-6) << kind;
      }
    }
  }
  // Kind 16 of an arc: the middle of its turn.
  Preview p;
  p.Compile({"g40", "x10 y0", "x0 y10 b10"});
  p.editor.ActionReferensExecute();
  // 10 / √2 ≈ 7.071 puts the mouse at 45° on radius 10, halfway along the quarter from 0° to 90°.
  const double m = 10 / std::sqrt(2.0);
  p.MoveTo(m, m);
  EXPECT_EQ(p.editor.SnapKind, 16);
  EXPECT_NEAR(p.editor.SnapPoint.x, m, 1e-9);
  EXPECT_NEAR(p.editor.SnapPoint.y, m, 1e-9);
}

// Elements 1, (0, 0)–(10, 0), and 2, (10, 0)–(10, 10), share (10, 0), which is pinned at pixel
// (500, 300). Three pixels left lies along element 1, so its end, kind 2, wins. Three pixels up is
// positive world y along element 2, so its start, kind 1, wins. The mixed cases follow the larger
// offset, and the snap point stays exactly on the shared end.
TEST(EditorPreview, AtASharedEndTheElementOnTheMousesSideWins) {
  Preview p;
  p.Compile({"g40", "x0 y0", "x10", "y10"});
  p.editor.ActionReferensExecute();
  p.editor.ActionParameter.Checked = false;
  p.editor.Scale = 1e8;  // a nudge of 1e-7 becomes 10 pixels
  p.editor.ViewOrigin = {10, 0};
  p.editor.ScreenOrigin = {500, 300};
  struct Case {
    int dx, dy;
    int kind, index;
  } cases[] = {{-3, 0, 2, 1}, {0, -3, 1, 2}, {-3, -1, 2, 1}, {1, -3, 1, 2}};
  for (const auto& c : cases) {
    p.editor.MousePoint = {1, 1};
    p.editor.FormMouseMove(0, 500 + c.dx, 300 + c.dy);
    ASSERT_NE(p.editor.Hover(), nullptr);
    EXPECT_EQ(p.editor.SnapKind, c.kind);
    EXPECT_EQ(p.editor.Hover()->Index, c.index);
    EXPECT_EQ(p.editor.SnapPoint, (PointT{10, 0}));
  }
}

// The line runs on screen from (100, 300) to (200, 300). Four pixels off snaps and five does not,
// counted on each axis alone. (96, 296) is four off on both axes, about 5.7 pixels away, and still
// snaps.
TEST(EditorPreview, CursorSnapsOnlyWithinFivePixels) {
  Preview p;
  p.Compile({"g40", "x0 y0", "x100"});
  p.editor.ViewOrigin = {0, 0};
  p.editor.ScreenOrigin = {100, 300};
  p.editor.Scale = 1;
  struct Case {
    int x, y;
    bool snapped;
  } cases[] = {{104, 300, true}, {105, 300, false}, {100, 304, true}, {100, 295, false}, {96, 296, true}};
  for (const auto& c : cases) {
    p.editor.MousePoint = {1, 1};
    p.editor.FormMouseMove(0, c.x, c.y);
    // CursorPoint equals SnapPoint only when a candidate lay within reach.
    EXPECT_EQ(p.editor.CursorPoint == p.editor.SnapPoint, c.snapped) << c.x << "," << c.y;
  }
  // A store that changed since drops the element under the cursor.
  p.editor.MousePoint = {1, 1};
  // Pixel (150, 300) is world (50, 0), on the line, so an element is under the cursor before the
  // store is recompiled.
  p.editor.FormMouseMove(0, 150, 300);
  ASSERT_NE(p.editor.Hover(), nullptr);
  p.Compile({"g40", "x0 y0", "x50"});
  EXPECT_EQ(p.editor.Hover(), nullptr);
  // The origin and the pole are candidates even with nothing compiled.
  Preview q;
  // With the origin at pixel (300, 300) and scale 1, the pole (50, 0) sits at (350, 300). (349,
  // 301) is one pixel off the pole, and (302, 300) is two pixels off the origin.
  q.editor.ScreenOrigin = {300, 300};
  q.editor.Pole = {50, 0};
  q.editor.MousePoint = {1, 1};
  q.editor.FormMouseMove(0, 349, 301);
  EXPECT_EQ(q.editor.SnapPoint, (PointT{50, 0}));
  EXPECT_EQ(q.editor.CursorPoint, (PointT{50, 0}));
  q.editor.FormMouseMove(0, 302, 300);
  EXPECT_EQ(q.editor.SnapPoint, (PointT{0, 0}));
}

// Keypad plus multiplies Scale by 1.25 and minus by 0.8; the wheel uses 1.125 per notch, and a
// negative delta zooms in. Results are clamped to 0.01..1000, so 900 × 1.25 stops at 1000 and
// 0.011 × 0.8 stops at 0.01. Shift with plus, and Ctrl with the wheel over the memo, leave Scale
// alone.
TEST(EditorPreview, ZoomStepsStopAtTheirLimits) {
  Preview p;
  struct Case {
    double start;
    std::function<void(TFormaEditor&)> step;
    double expected;
  } cases[] = {
      {1, [](TFormaEditor& e) { int k = ui::VK_ADD; e.EditFocusKeyDown(k, 0); }, 1.25},
      {1, [](TFormaEditor& e) { int k = ui::VK_SUBTRACT; e.EditFocusKeyDown(k, 0); }, 0.8},
      {900, [](TFormaEditor& e) { int k = ui::VK_ADD; e.EditFocusKeyDown(k, 0); }, 1000},
      {0.011, [](TFormaEditor& e) { int k = ui::VK_SUBTRACT; e.EditFocusKeyDown(k, 0); }, 0.01},
      {1, [](TFormaEditor& e) { int k = ui::VK_ADD; e.EditFocusKeyDown(k, ui::ssShift); }, 1},
      {1, [](TFormaEditor& e) { e.FormMouseWheel(0, -120, TFormaEditor::WheelTarget::Drawing); }, 1.125},
      {1, [](TFormaEditor& e) { e.FormMouseWheel(0, 120, TFormaEditor::WheelTarget::Drawing); }, 1 / 1.125},
      {999, [](TFormaEditor& e) { e.FormMouseWheel(0, -120, TFormaEditor::WheelTarget::Drawing); }, 1000},
      {1, [](TFormaEditor& e) { e.FormMouseWheel(ui::ssCtrl, -120, TFormaEditor::WheelTarget::Memo); }, 1},
  };
  for (const auto& c : cases) {
    p.editor.Scale = c.start;
    c.step(p.editor);
    EXPECT_NEAR(p.editor.Scale, c.expected, 1e-12) << c.start;
  }
  // Arrows move the picture by 50 pixels.
  p.editor.ScreenOrigin = {100, 100};
  // Right, down, down, left, up, right cancel to one step right and one step down, which takes
  // (100, 100) to (150, 150).
  for (int key : {ui::VK_RIGHT, ui::VK_DOWN, ui::VK_DOWN, ui::VK_LEFT, ui::VK_UP, ui::VK_RIGHT}) {
    int k = key;
    p.editor.EditFocusKeyDown(k, 0);
  }
  EXPECT_EQ(p.editor.ScreenOrigin, (PointT{150, 150}));
  // Ctrl+wheel over the memo changes its font within 10..30.
  p.editor.MemoFontSize = 30;
  // At the 30 limit a step up is refused, yet the event still counts as handled. A step down takes
  // 30 to 28. Ctrl+Shift is not handled at all.
  EXPECT_TRUE(p.editor.FormMouseWheel(ui::ssCtrl, -120, TFormaEditor::WheelTarget::Memo));
  EXPECT_EQ(p.editor.MemoFontSize, 30);
  EXPECT_TRUE(p.editor.FormMouseWheel(ui::ssCtrl, 120, TFormaEditor::WheelTarget::Memo));
  EXPECT_EQ(p.editor.MemoFontSize, 28);
  EXPECT_FALSE(p.editor.FormMouseWheel(ui::ssCtrl | ui::ssShift, 120, TFormaEditor::WheelTarget::Memo));
  EXPECT_EQ(p.editor.MemoFontSize, 28);
  // A Ctrl-drag zooms by 0.025 a pixel, clamped.
  p.editor.Scale = 2;
  p.editor.CursorPoint = {3, 4};
  // A Ctrl-press pins the cursor's world point as the view origin at the bitmap's centre (500,
  // 300), so zooming keeps that point in place.
  p.editor.FormMouseDown(TFormaEditor::mbLeft, ui::ssLeft | ui::ssCtrl, 10, 10);
  EXPECT_EQ(p.editor.ViewOrigin, (PointT{3, 4}));
  EXPECT_EQ(p.editor.ScreenOrigin, (PointT{500, 300}));
  // Moving to x 540 brings Scale from 2 to 3, which is what 0.025 per pixel gives for 40 pixels
  // right of the centre at 500. Moving to x 0 would go below zero, so Scale stops at 0.01.
  p.editor.FormMouseMove(ui::ssLeft | ui::ssCtrl, 540, 300);
  EXPECT_DOUBLE_EQ(p.editor.Scale, 3);
  p.editor.FormMouseMove(ui::ssLeft | ui::ssCtrl, 0, 300);
  EXPECT_DOUBLE_EQ(p.editor.Scale, 0.01);
}

// Holding the plus button zooms one 1.25 step per 100 ms of platform time, the first only after
// 100 ms. 99 ms leave Scale at 1, 100 ms give 1.25 and 200 more give two further steps. TimeStop
// disarms the timer, so later time changes nothing.
TEST(EditorPreview, ZoomButtonsRepeatEveryHundredMillisecondsUntilReleased) {
  Preview p;
  p.editor.Scale = 1;
  p.editor.SpeedButtonWindowPlusMouseDown();
  p.world.Platform.advance(99);
  EXPECT_EQ(p.editor.Scale, 1);
  p.world.Platform.advance(1);
  EXPECT_DOUBLE_EQ(p.editor.Scale, 1.25);
  p.world.Platform.advance(200);
  EXPECT_DOUBLE_EQ(p.editor.Scale, 1.25 * 1.25 * 1.25);
  p.editor.TimeStop();
  p.world.Platform.advance(500);
  EXPECT_DOUBLE_EQ(p.editor.Scale, 1.25 * 1.25 * 1.25);
  EXPECT_FALSE(p.world.Platform.timerArmed(p.editor.Timer));
  // A left press on the drawing stops it too; zooming out stops at 0.01.
  p.editor.Scale = 0.02;
  // From 0.02 the steps run 0.016, 0.0128 and 0.01024, then clamp at 0.01 and stay there.
  p.editor.SpeedButtonWindowMinusMouseDown();
  p.world.Platform.advance(1000);
  EXPECT_DOUBLE_EQ(p.editor.Scale, 0.01);
  // The left press also resets ZoomStep, not only the timer.
  p.editor.FormMouseDown(TFormaEditor::mbLeft, ui::ssLeft, 5, 5);
  EXPECT_FALSE(p.world.Platform.timerArmed(p.editor.Timer));
  EXPECT_EQ(p.editor.ZoomStep, 0);
}

// The drag moves the screen origin by the mouse's offset from the press, (+20, −5).
TEST(EditorPreview, PanDragAndZoomWindow) {
  Preview p;
  p.editor.ScreenOrigin = {100, 100};
  p.editor.MousePoint = {10, 10};
  p.editor.FormMouseDown(TFormaEditor::mbLeft, ui::ssLeft, 10, 10);
  p.editor.FormMouseMove(ui::ssLeft, 30, 5);
  EXPECT_EQ(p.editor.ScreenOrigin, (PointT{120, 95}));
  p.editor.FormMouseUp(TFormaEditor::mbLeft, 0, 30, 5);
  // Releasing the button takes PressPoint to the mouse position.
  EXPECT_EQ(p.editor.PressPoint, p.editor.MousePoint);

  // In zoom-window mode, with the screen origin at (0, 600) and scale 1, pixel (100, 500) is world
  // (100, 100) and pixel (300, 400) is world (300, 200).
  p.editor.SpeedButtonWindow.Checked = true;
  p.editor.SpeedButtonWindowClick();
  p.editor.ScreenOrigin = {0, 600};
  p.editor.ViewOrigin = {0, 0};
  p.editor.Scale = 1;
  p.editor.FormMouseMove(0, 100, 500);  // the cursor point is (100, 100)
  p.editor.FormMouseDown(TFormaEditor::mbLeft, ui::ssLeft, 100, 500);
  // The window's corner follows the cursor point of the move before.
  p.editor.FormMouseMove(ui::ssLeft, 300, 400);
  // The second move at the same place lets the corner take the cursor point of the first move.
  p.editor.FormMouseMove(ui::ssLeft, 300, 400);
  p.editor.FormMouseUp(TFormaEditor::mbLeft, 0, 300, 400);
  EXPECT_FALSE(p.editor.SpeedButtonWindow.Checked);
  // The window (100, 100)–(300, 200) is centred at (200, 150) and measures 200 × 100, so the scale
  // becomes min(1000 / 200, 600 / 100) = 5. Applying it also unchecks the window button.
  EXPECT_EQ(p.editor.ViewOrigin, (PointT{200, 150}));
  EXPECT_DOUBLE_EQ(p.editor.Scale, std::min(1000 / 200.0, 600 / 100.0));
  EXPECT_EQ(p.editor.ScreenOrigin, (PointT{500, 300}));
  // A window narrower than 0.001 is ignored.
  p.editor.DragStart = {1, 1};
  p.editor.DragEnd = {1.0005, 5};
  // ApplyZoomWindow reads DragStart and DragEnd directly; a width of 0.0005 leaves the view as it
  // was.
  p.editor.ApplyZoomWindow();
  EXPECT_EQ(p.editor.ViewOrigin, (PointT{200, 150}));
}

// A single number is a diameter, so "5" gives radius 2.5. A second number is an angle in degrees,
// stored in radians. "0 90 5" gives angles 0 and 90° and length 5 with no radius. Empty or
// non-numeric text turns the shape off and sets every field to NoValue.
TEST(EditorPreview, ToolShapesFromTheirText) {
  Preview p;
  const double deg = std::numbers::pi / 180;
  struct Case {
    const char* text;
    bool on;
    double radius, angle1, angle2, length;
  } cases[] = {
      {"5", true, 2.5, NoValue, NoValue, NoValue},
      {"5 120", true, 2.5, 120 * deg, NoValue, NoValue},
      {"5 -120", true, 2.5, -120 * deg, NoValue, NoValue},
      {"0 90 5", true, NoValue, 0, 90 * deg, 5},
      {"", false, NoValue, NoValue, NoValue, NoValue},
      {"abc", false, NoValue, NoValue, NoValue, NoValue},
  };
  for (const auto& c : cases) {
    p.editor.ComboBoxTool.Text = c.text;
    p.editor.ComboBoxToolChange();
    EXPECT_EQ(p.editor.ToolShapeOn == 1, c.on) << c.text;
    EXPECT_NEAR(p.editor.ToolRadius, c.radius, 1e-12) << c.text;
    EXPECT_NEAR(p.editor.ToolAngle1, c.angle1, 1e-12) << c.text;
    EXPECT_NEAR(p.editor.ToolAngle2, c.angle2, 1e-12) << c.text;
    EXPECT_NEAR(p.editor.ToolLength, c.length, 1e-12) << c.text;
  }
  // While a shape is on, tracking keeps its snap point.
  p.Compile({"g40", "x0 y0", "x100"});
  p.editor.ComboBoxTool.Text = "5";
  p.editor.ComboBoxToolChange();
  // SnapPoint is set by hand; a move while the shape is on must leave it as set.
  p.editor.SnapPoint = {7, 7};
  p.editor.MousePoint = {1, 1};
  p.editor.FormMouseMove(0, 3, 3);
  EXPECT_EQ(p.editor.SnapPoint, (PointT{7, 7}));
  // With the element scroll bar focused only the element at its position counts.
  p.editor.ComboBoxTool.Text = "";
  p.editor.ComboBoxToolChange();
  p.editor.PanelTool.Visible = true;
  // Entering the element scroll bar sets its Tag to 1 and its Max to the single compiled element.
  // Position 7 names no element, so nothing is under the cursor, and leaving resets Tag.
  p.editor.ScrollBarIndexEnter();
  EXPECT_EQ(p.editor.ScrollBarIndex.Tag, 1);
  EXPECT_EQ(p.editor.ScrollBarIndex.Max, 1);
  p.editor.ScrollBarIndex.Position = 7;
  p.editor.ScrollBarIndexScroll();
  EXPECT_EQ(p.editor.Hover(), nullptr);
  p.editor.ScrollBarIndexExit();
  EXPECT_EQ(p.editor.ScrollBarIndex.Tag, 0);
}

// Lengths and angles are measured from the pole at the origin to the point under the mouse. (30,
// 40) gives √(30² + 40²) = 50 at atan2(40, 30) ≈ 53.1301°, and (5, 5) gives 5√2 ≈ 7.0711 at 45°.
// With ActionDiametr checked, the second panel shows d 20 where the other cases show y. The last
// panel appends the feed, or "max" for a rapid move.
TEST(EditorPreview, StatusPanelsForALineAnArcARapidAndAHole) {
  struct Case {
    Lines text;
    PointT mouse;
    bool diameter;
    std::vector<std::string> panels;
    std::vector<std::string> cursor;
  } cases[] = {
      {{"g41", "x0 y0", "x30 y40"},
       {30, 40},
       false,
       {"x 30", "y 40", "z=0", "l 50", "a 53.1301", "l [ 50 / 53.1301 ]"},
       {"x= 30", "y= 40", "n= 1", "g41"}},
      {{"g42", "x10 y0", "x0 y10 b10 f200"},
       {0, 10},
       true,
       {"x 0", "d 20", "z=0", "l 10", "a 90", "r [ 10 / 360 / 90 ] / f200"},
       {"x= 0", "d= 20", "n= 1", "g42 / f200"}},
      {{"g40", "x0 y0", "max x20"},
       {20, 0},
       false,
       {"x 20", "y 0", "z=0", "l 20", "a 0", "l [ 20 / 0 ] / max"},
       {"x= 20", "y= 0", "n= 1", "max"}},
      {{"g81", "x5 y5", "x5 y5"},
       {5, 5},
       false,
       {"x 5", "y 5", "z=0", "l 7.0711", "a 45", "l [ 0 / 0 ]"},
       {"x= 5", "y= 5", "n= 1", "g81"}},
  };
  for (const auto& c : cases) {
    Preview p;
    p.Compile(c.text);
    p.editor.ActionReferensExecute();
    p.editor.ActionDiametr.Checked = c.diameter;
    p.MoveTo(c.mouse.x, c.mouse.y);
    ASSERT_NE(p.editor.Hover(), nullptr) << c.text.back();
    p.editor.UpdateStatusTexts();
    // Only the listed panels are compared.
    for (std::size_t i = 0; i < c.panels.size(); ++i) EXPECT_EQ(p.editor.StatusBar[i], c.panels[i]) << c.text.back();
    EXPECT_EQ(p.editor.CursorTexts(), c.cursor) << c.text.back();
  }
  // Relative to the pole; the pole itself gives length and angle 0.
  Preview p;
  p.Compile({"g40", "x0 y0", "x30 y40"});
  p.editor.ActionReferensExecute();
  p.MoveTo(30, 40);
  // Moving the pole onto the hovered point makes the readings relative, so x, length and angle all
  // read 0.
  p.editor.Pole = {30, 40};
  p.editor.UpdateStatusTexts();
  EXPECT_EQ(p.editor.StatusBar[0], "x 0");
  EXPECT_EQ(p.editor.StatusBar[3], "l 0");
  EXPECT_EQ(p.editor.StatusBar[4], "a 0");
}

}  // namespace editor_preview_test
