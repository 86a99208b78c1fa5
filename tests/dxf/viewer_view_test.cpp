// The capture window's view: transform, what a paint enables and writes,
// the layout on resize, and navigation by the form's mouse, wheel and
// button handlers with fake button states and the fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/forms.h"
#include "ui/keys.h"
#include "viewer_test_helpers.h"

namespace viewer_view_test {

using viewertest::kPi;
using viewertest::ViewerWorld;

TEST(CaptureView, PixelsGrowDownwardsAndMapBack) {
  ViewerWorld w;
  w.viewer.Scale = 2;
  w.viewer.ViewCentreX = 10;
  w.viewer.ViewCentreY = 5;
  double sx = 0, sy = 0, x = 0, y = 0;
  // With scale 2, centre (10, 5) and origin (400, 300), the point (12, 8) lands at x = 400 + (12 −
  // 10) · 2 = 404 and y = 300 − (8 − 5) · 2 = 294, so screen y runs opposite to drawing y, and
  // ScreenToCapture undoes the mapping exactly.
  w.viewer.CaptureToScreen(12, 8, sx, sy);
  EXPECT_EQ(sx, 404);
  EXPECT_EQ(sy, 294);
  w.viewer.ScreenToCapture(sx, sy, x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 8);
}

// Each case fills just one store or state, so every expectation below shows the single condition a
// control's Enabled or Visible depends on; in the empty case every expectation is off.
TEST(CapturePaintState, FormPaintEnablesTheCommandsFromTheStores) {
  struct Case {
    const char* name;
    std::function<void(ViewerWorld&)> fill;
    bool sources, points, building, compiled, pole, arcPicked;
  } cases[] = {
      {"empty", [](ViewerWorld&) {}, false, false, false, false, false, false},
      {"sources", [](ViewerWorld& w) { w.Line(0, 0, 1, 1); }, true, false, false, false, false, false},
      {"points in space", [](ViewerWorld& w) { w.Point(1, 1); }, false, true, false, false, false, false},
      {"a contour under construction", [](ViewerWorld& w) { w.viewer.NewContourElement(); }, false, false, true, false,
       false, false},
      {"compiled contours", [](ViewerWorld& w) { w.geom.ElementStore.Append(); }, false, false, false, true, false,
       false},
      {"pole away from the origin", [](ViewerWorld& w) { w.viewer.PoleY = 1; }, false, false, false, false, true,
       false},
      {"an arc picked", [](ViewerWorld& w) { w.viewer.PickedType = 2; }, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps one case's stores from enabling controls in the next.
    ViewerWorld w;
    c.fill(w);
    TFormaViewer& v = w.viewer;
    v.Scale = 3;  // no fit
    ASSERT_TRUE(v.FormPaint()) << c.name;
    // This whole group of commands and buttons depends only on there being source elements;
    // points, a contour under construction or compiled contours leave it off.
    for (const ui::Action* a : {&v.ActionCreateGeomBlock, &v.ActionCreateGeomCircle, &v.ActionCreateGeomElement,
                                &v.ActionCreateGeomPoint, &v.ActionDiametr, &v.ActionBuferRadius, &v.ActionEnabledAll,
                                &v.ActionEnabledElement, &v.ActionReferensX, &v.ActionReferensY, &v.ActionReferensXY,
                                &v.ActionReferensInput, &v.ActionReferens0, &v.EnabledElement0, &v.PGeom,
                                &v.SpeedButtonCenter, &v.SpeedButtonColor, &v.SpeedButtonCursor, &v.SpeedButtonScale,
                                &v.SpeedButtonScan})
      EXPECT_EQ(a->Enabled, c.sources) << c.name;
    EXPECT_EQ(v.SpeedButtonViewPoint.Enabled, c.points) << c.name;
    // The reference panel opens with either source elements or compiled contours, so both of those
    // cases turn it on.
    EXPECT_EQ(v.PReferens.Enabled, c.sources || c.compiled) << c.name;
    EXPECT_EQ(v.SpeedButtonPolus.Enabled, c.pole) << c.name;
    EXPECT_EQ(v.ActionCreateGeomArc.Enabled, c.arcPicked) << c.name;
    // Direct block creation, save, abort and the option panel follow only the contour under
    // construction.
    EXPECT_EQ(v.ActionCreateGeomBlockDirect.Enabled, c.building) << c.name;
    EXPECT_EQ(v.SpeedButtonSave.Enabled, c.building) << c.name;
    EXPECT_EQ(v.SpeedButtonAbort.Enabled, c.building) << c.name;
    EXPECT_EQ(v.PanelOption.Visible, c.building) << c.name;
    EXPECT_EQ(v.SpeedButtonSaveClose.Enabled, c.compiled) << c.name;
    EXPECT_EQ(v.ActionCreateGeomEditor.Enabled, c.compiled) << c.name;
    EXPECT_EQ(v.SpeedButtonViewEditor.Enabled, c.compiled) << c.name;
    // Without "Сохранить" ("Save") neither the option panel nor the contour view.
    v.SpeedButtonSave.Visible = false;
    v.FormPaint();
    EXPECT_FALSE(v.PanelOption.Visible) << c.name;
    EXPECT_FALSE(v.SpeedButtonViewEditor.Enabled) << c.name;
  }
}

TEST(CapturePaintState, TheFirstPaintAfterAResetFitsAndNoPictureOrScaleZeroPaintsNothing) {
  ViewerWorld w;
  TFormaViewer& v = w.viewer;
  // Resetting makes the next paint a first one, so the line of 100 × 50 units added afterwards
  // decides the fitted scale of 6 and a centre x of 50, the middle of the line.
  v.ResetCaptureWindow();
  w.Line(0, 0, 100, 50);
  v.SpeedButtonZoom.Checked = true;
  ASSERT_TRUE(v.FormPaint());
  EXPECT_EQ(v.Scale, 6);
  EXPECT_EQ(v.ViewCentreX, 50);
  // The checked rectangle zoom shows as HandCursor after the paint.
  EXPECT_TRUE(v.HandCursor);
  EXPECT_EQ(v.StatusPanels[2], "l0");
  // A zero scale and a zero-width picture each make FormPaint return false, with nothing painted.
  v.Scale = 0;
  EXPECT_FALSE(v.FormPaint());
  v.Scale = 1;
  v.BitmapWidth = 0;
  EXPECT_FALSE(v.FormPaint());
}

TEST(CaptureLayout, ResizeHoldsTheMinimumSizeAndPlacesThePanels) {
  ViewerWorld w;
  TFormaViewer& v = w.viewer;
  v.ClientWidth = 300;
  v.ClientHeight = 900;
  v.PanelTop.Left = 8;
  v.PanelTop.Top = 40;
  v.PanelTop.Width = 600;
  v.PanelTop.Height = 30;
  v.PanelBottom.Width = 900;
  v.PanelScrollBar.Width = 300;
  v.Scale = 5;
  // The repaint counter is read first so that the single repaint the resize requests can be
  // counted.
  const int repaints = w.view.Repaints;
  v.FormResize();
  // A client width of 300 is raised to the minimum of 800, while the height of 900, already
  // enough, stays.
  EXPECT_EQ(v.ClientWidth, 800);
  EXPECT_EQ(v.ClientHeight, 900);
  EXPECT_EQ(v.Left, 200);
  EXPECT_EQ(v.Top, 120);
  // The colour group box is centred in the 800 × 600 picture: (800 − 240) / 2 = 280 and (600 −
  // 170) / 2 = 215.
  EXPECT_EQ(v.GroupBoxColor.Left, (800 - 240) / 2);
  EXPECT_EQ(v.GroupBoxColor.Top, (600 - 170) / 2);
  // The option panel keeps the top panel's left of 8 and sits below it at 40 + 30 + 5 = 75; the
  // scroll bar panel is inset further, at 8 + 10 = 18 and 40 + 30 + 10 = 80.
  EXPECT_EQ(v.PanelOption.Left, 8);
  EXPECT_EQ(v.PanelOption.Top, 75);
  EXPECT_EQ(v.PanelScrollBar.Left, 18);
  EXPECT_EQ(v.PanelScrollBar.Top, 80);
  EXPECT_EQ(v.SaveCloseButtonWidth, 300);
  // With no data the fit leaves the reset view; the next paint fits again.
  EXPECT_EQ(v.Scale, 1);
  EXPECT_EQ(w.view.Repaints, repaints + 1);
  // Laying out the bottom panel gives the close button the same 300 pixels, and the element scroll
  // bar 20 pixels less than its panel's 300.
  v.PanelBottomResize();
  EXPECT_EQ(v.CloseButtonWidth, 300);
  EXPECT_EQ(v.SaveCloseButtonWidth, 300);
  EXPECT_EQ(v.ScrollBarWidth, 280);
  // A client area above the minimum is left as it is, and so is the window position.
  v.ClientWidth = 1000;
  v.ClientHeight = 700;
  v.Left = v.Top = 7;
  v.FormResize();
  EXPECT_EQ(v.ClientWidth, 1000);
  EXPECT_EQ(v.Left, 7);
}

// From snap (4, 7) and pole (1, 3) the panels show dx 3, dy 4, length 5 and atan2(4, 3) =
// 53.1301°. With diameters the second panel shows 2 · 4 = 8. A zero length gives angle 0, and
// −1e−9 below the x axis, almost a full turn, also reads 0.
TEST(CaptureTexts, StatusPanelsMeasureFromThePoleToTheSnap) {
  struct Case {
    const char* name;
    std::function<void(TFormaViewer&)> set;
    std::vector<std::string> panels;
  } cases[] = {
      {"snap from the pole", [](TFormaViewer& v) { v.SnapX = 4, v.SnapY = 7, v.PoleX = 1, v.PoleY = 3; },
       {"x3", "y4", "l5", "a53.1301"}},
      {"diameters", [](TFormaViewer& v) { v.SnapX = 3, v.SnapY = 4, v.ActionDiametr.Checked = true; },
       {"x3", "d8", "l5", "a53.1301"}},
      {"no length, no direction", [](TFormaViewer& v) { v.SnapX = v.PoleX = 2; }, {"x0", "y0", "l0", "a0"}},
      {"a direction just short of a turn is 0",
       [](TFormaViewer& v) { v.SnapX = 1, v.SnapY = -1e-9; }, {"x1", "y0", "l1", "a0"}},
      {"the circle display shows the cursor",
       [](TFormaViewer& v) { v.CircleRadius2 = 1, v.CursorX = 9, v.CursorY = 8, v.SnapX = 3, v.SnapY = 4; },
       {"x9", "y8", "l5", "a53.1301"}},
      {"the element under the scroll bar",
       [](TFormaViewer& v) {
         // An arc about the origin with radius 2, running from 0 to π/2, goes from (2, 0) to (0,
         // 2). The panels show these end points instead of the measurement while the scroll bar
         // points at the element.
         v.NewContourElement();
         v.CurrentContourElement->ElementType = 2;
         v.CurrentContourElement->Geometry = {0, 0, 2, 0, kPi / 2};
         v.ScrollBarGeomElem.Visible = true;
         v.ScrollBarGeomElem.Position = 1;
       },
       {"x1=2", "y1=0", "x2=0", "y2=2"}},
      {"a scroll position past the contour measures again",
       [](TFormaViewer& v) { v.ScrollBarGeomElem.Visible = true, v.ScrollBarGeomElem.Position = 1, v.SnapX = 2; },
       {"x2", "y0", "l2", "a0"}},
  };
  for (const Case& c : cases) {
    ViewerWorld w;
    // In the circle display case x and y come from the cursor (9, 8), while length and angle still
    // come from the snap (3, 4). A scroll position with no contour element falls back to
    // measuring.
    c.set(w.viewer);
    const auto texts = w.viewer.CaptureStatusTexts();
    // Only the first four panels carry text here, and every later panel must be empty.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4), c.panels) << c.name;
    for (std::size_t i = 4; i < texts.size(); ++i) EXPECT_EQ(texts[i], "") << c.name;
  }
}

// Relative to the pole, cursor (5, 6) with pole x 1 reads x=4. With diameters, y 6 reads d=12. A
// negative radius marks a clockwise arc and shows with its diameter as −2.5 / −5. A first circle
// radius hides the radius line.
TEST(CaptureTexts, LabelsByTheMouse) {
  struct Case {
    const char* name;
    std::function<void(TFormaViewer&)> set;
    std::vector<std::string> lines;
  } cases[] = {
      {"cursor off", [](TFormaViewer& v) { v.SpeedButtonCursor.Checked = false; }, {}},
      {"relative to the pole", [](TFormaViewer& v) { v.CursorX = 5, v.CursorY = 6, v.PoleX = 1; }, {"x=4", "y=6"}},
      {"diameter", [](TFormaViewer& v) { v.CursorY = 6, v.ActionDiametr.Checked = true; }, {"x=0", "d=12"}},
      {"a picked clockwise arc", [](TFormaViewer& v) { v.PickedType = 2, v.PickedGeometry[2] = -2.5; },
       {"x=0", "y=0", "r=-2.5 / -5"}},
      {"no radius with the circle display", [](TFormaViewer& v) { v.PickedType = 2, v.CircleRadius1 = 3; },
       {"x=0", "y=0"}},
      {"contour number, hole centre search: absolute snap",
       [](TFormaViewer& v) {
         // With the hole centre search, a picked arc puts its contour number first and reports the
         // snap absolutely, ignoring the pole x of 1.
         v.PickedContour = 4, v.PickedType = 2, v.SpeedButtonCenter.Checked = true, v.SnapX = 7, v.SnapY = 8;
         v.PoleX = 1;
       },
       {"n=4", "x=7", "y=8"}},
      {"not while the magnifier is held", [](TFormaViewer& v) { v.MagnifierHeld = true; }, {}},
  };
  for (const Case& c : cases) {
    ViewerWorld w;
    // The cursor labels are switched on before each case, so the first case can switch them off
    // again and get no lines.
    w.viewer.SpeedButtonCursor.Checked = true;
    c.set(w.viewer);
    EXPECT_EQ(w.viewer.CaptureLabelLines(), c.lines) << c.name;
  }
}

// ---- Navigation ----

struct NavWorld : ViewerWorld {
  NavWorld() {
    // The diagonal from (−100, −100) to (100, 100) passes through the origin, which the mouse at
    // pixel (400, 300) covers at scale 1.
    Line(-100, -100, 100, 100);
    viewer.FormMouseMove(0, 400, 300);  // the first move only records
  }
};

TEST(CaptureNavigation, TheFirstMoveAfterAResetOnlyRecordsTheMouse) {
  ViewerWorld w;
  w.Line(0, 0, 10, 0);
  const int repaints = w.view.Repaints;
  // Five pixels right of the origin lies on the line from (0, 0) to (10, 0), yet the first move
  // only stores MouseX: nothing is picked and nothing is repainted.
  w.viewer.FormMouseMove(0, 405, 300);
  EXPECT_EQ(w.viewer.MouseX, 405);
  EXPECT_EQ(w.viewer.PickedType, 0);
  EXPECT_EQ(w.view.Repaints, repaints);
  // The same position again now snaps onto the line and repaints once.
  w.viewer.FormMouseMove(0, 405, 300);
  EXPECT_EQ(w.viewer.PickedType, 1) << "the second move snaps";
  EXPECT_EQ(w.view.Repaints, repaints + 1);
}

TEST(CaptureNavigation, MiddleDragZoomsByTheHorizontalMovementWithinTheLimits) {
  struct Case {
    double scale;
    int toX;
    double expect;
  } cases[] = {{1, 410, 1.125}, {1, 390, 1 / 1.125}, {1, 400, 1}, {9999, 410, 10000}, {0.0101, 390, 0.01}};
  for (const Case& c : cases) {
    NavWorld w;
    w.viewer.Scale = c.scale;
    // Starting from origin 17 shows that the zoom puts ScreenOriginX back to 400, the middle of
    // the 800-pixel picture.
    w.viewer.ScreenOriginX = 17;
    w.viewer.SpeedButtonZoom.Checked = true;
    // A ten-pixel drag to the right multiplies the scale by 1.125 and one to the left divides by
    // it. No movement keeps the scale, and the result is held within 0.01 and 10000, so 9999
    // becomes 10000 and 0.0101 / 1.125 becomes 0.01.
    w.viewer.FormMouseMove(ui::ssMiddle, c.toX, 300);
    EXPECT_DOUBLE_EQ(w.viewer.Scale, c.expect) << c.scale << " to " << c.toX;
    EXPECT_EQ(w.viewer.ScreenOriginX, 400);
    EXPECT_FALSE(w.viewer.SpeedButtonZoom.Checked) << "the middle button releases the rectangle mode";
    EXPECT_EQ(w.viewer.PreviousMouseX, c.toX);
  }
}

TEST(CaptureNavigation, LeftDragPansAndCtrlAloneLeavesTheCursor) {
  NavWorld w;
  // A left drag 10 pixels right and 20 up moves the origin by the same amount, from (400, 300) to
  // (410, 280).
  w.viewer.FormMouseDown(ui::ssLeft, 400, 300);
  w.viewer.FormMouseMove(ui::ssLeft, 410, 280);
  EXPECT_EQ(w.viewer.ScreenOriginX, 410);
  EXPECT_EQ(w.viewer.ScreenOriginY, 280);
  const double cursorX = w.viewer.CursorX;
  // A move with only Ctrl held moves neither the cursor nor the origin.
  w.viewer.FormMouseMove(ui::ssCtrl, 500, 280);
  EXPECT_EQ(w.viewer.CursorX, cursorX);
  EXPECT_EQ(w.viewer.ScreenOriginX, 410);
}

TEST(CaptureNavigation, TheWheelZoomsAboutTheOriginOnlyWithTheFocus) {
  struct Case {
    bool focus;
    int delta;
    double scale, expect;
  } cases[] = {{false, -120, 1, 1}, {true, -120, 1, 1.25}, {true, 120, 1, 0.8}, {true, -120, 9000, 10000},
               {true, 120, 0.011, 0.01}};
  for (const Case& c : cases) {
    NavWorld w;
    w.viewer.Scale = c.scale;
    // The wheel acts only while the hidden edit has the focus.
    w.viewer.EditFocusFocused = c.focus;
    w.viewer.MouseX = 500;
    // A delta of −120 multiplies the scale by 1.25 and +120 by 0.8, within 0.01 and 10000, and the
    // origin stays at 400.
    w.viewer.FormMouseWheel(c.delta);
    EXPECT_DOUBLE_EQ(w.viewer.Scale, c.expect) << c.delta << " " << c.focus;
    EXPECT_EQ(w.viewer.ScreenOriginX, 400);
    if (c.focus && c.delta < 0) {
      // The mouse at pixel 500 is 100 pixels right of the origin, so at scale 1.25 the cursor sits
      // at 100 / 1.25 = 80 units.
      EXPECT_DOUBLE_EQ(w.viewer.CursorX, 100 / c.expect) << "the cursor follows";
    }
  }
}

TEST(CaptureNavigation, ZoomButtonsZoomPerTickWhileHeld) {
  NavWorld w;
  TFormaViewer& v = w.viewer;
  // The timer ticks every 100 ms while a zoom button is held: at 99 ms nothing has happened, and
  // releasing the button stops it.
  v.SpeedButtonPlusMouseDown();
  w.world.Platform.advance(99);
  EXPECT_EQ(v.Scale, 1);
  v.ZoomButtonUp();
  w.world.Platform.advance(500);
  EXPECT_EQ(v.Scale, 1) << "a click shorter than a tick does nothing";
  v.SpeedButtonPlusMouseDown();
  // Held for 300 ms, the plus button zooms three times by 1.125; the minus button held for 100 ms
  // then divides once.
  w.world.Platform.advance(300);
  EXPECT_DOUBLE_EQ(v.Scale, 1.125 * 1.125 * 1.125);
  v.ZoomButtonUp();
  v.SpeedButtonMinusMouseDown();
  w.world.Platform.advance(100);
  EXPECT_DOUBLE_EQ(v.Scale, 1.125 * 1.125);
  v.ZoomButtonUp();
  // From 9999 the first tick already reaches the 10000 limit, and further ticks keep the scale
  // there.
  v.Scale = 9999;
  v.SpeedButtonPlusMouseDown();
  w.world.Platform.advance(1000);
  EXPECT_EQ(v.Scale, 10000);
  // A mouse press disarms the timer and clears ZoomMode.
  v.FormMouseDown(ui::ssLeft, 1, 1);
  EXPECT_FALSE(v.Timer.armed()) << "a press stops the zoom";
  EXPECT_EQ(v.ZoomMode, 0);
}

TEST(CaptureNavigation, MiddlePressCentresOnTheSnapAndReleaseTakesThePointerBack) {
  NavWorld w;
  TFormaViewer& v = w.viewer;
  // Pixel (500, 200) is the line's end (100, 100) at scale 1 about origin (400, 300).
  v.FormMouseMove(0, 500, 200);  // snaps to the line's end (100, 100)
  ASSERT_EQ(v.SnapX, 100);
  v.FormMouseDown(ui::ssLeft, 500, 200);
  v.FormMouseUp(ui::ssLeft, 0, 500, 200);
  v.Scale = 3;
  // The middle press sets scale 1, centres the view on the snap, returns the origin to the
  // picture's middle and moves the view's pointer there, to (400, 300).
  v.FormMouseDown(ui::ssMiddle, 500, 200);
  EXPECT_EQ(v.Scale, 1);
  EXPECT_EQ(v.ViewCentreX, 100);
  EXPECT_EQ(v.ViewCentreY, 100);
  EXPECT_EQ(v.ScreenOriginX, 400);
  EXPECT_EQ(v.ScreenOriginY, 300);
  EXPECT_EQ(w.view.CursorX, 400);
  EXPECT_EQ(w.view.CursorY, 300);
  // Releasing the middle button puts the pointer back where it was pressed, at (500, 200).
  v.FormMouseUp(ui::ssMiddle, 0, 400, 300);
  EXPECT_EQ(w.view.CursorX, 500);
  EXPECT_EQ(w.view.CursorY, 200);
}

TEST(CaptureNavigation, TheMagnifierLastsFromPressToRelease) {
  NavWorld w;
  TFormaViewer& v = w.viewer;
  v.FormMouseMove(0, 500, 200);
  v.Scale = 2;
  v.SpeedButtonScale.Checked = true;
  // The press opens the magnifier about the snap at (100, 100). Fifteen units on each side make 30
  // units across the 600-pixel height, hence scale 20, and the view centre and cursor move to the
  // snap.
  v.FormMouseDown(ui::ssLeft, 500, 200);
  EXPECT_TRUE(v.MagnifierHeld);
  // The circle of 5 % of 600 pixels at scale 2 is 15 units: it fills the view.
  EXPECT_DOUBLE_EQ(v.Scale, 600 / 30.0);
  EXPECT_EQ(v.ViewCentreX, 100);
  EXPECT_EQ(v.CursorX, 100);
  // Releasing restores the view from before the press: scale 2, centre 0 and origin 400.
  v.FormMouseUp(ui::ssLeft, 0, 500, 200);
  EXPECT_FALSE(v.MagnifierHeld);
  EXPECT_EQ(v.Scale, 2);
  EXPECT_EQ(v.ViewCentreX, 0);
  EXPECT_EQ(v.ScreenOriginX, 400);
}

TEST(CaptureNavigation, AZoomRectangleFitsTheViewUnclampedButNotBelowAThousandth) {
  struct Case {
    const char* name;
    double scale;
    int toX, toY;
    double expect, centreX, centreY;
  } cases[] = {
      {"a rectangle of 80 x 20 pixels", 1, 480, 280, 10, 40, 10},
      {"a click without a drag: unchanged", 1, 400, 300, 1, 0, 0},
      {"beyond the zoom limit", 1000, 404, 296, 150000, 0.002, 0.002},
  };
  for (const Case& c : cases) {
    NavWorld w;
    TFormaViewer& v = w.viewer;
    v.Scale = c.scale;
    v.SpeedButtonZoom.Checked = true;
    // Pressing starts a rectangle 0.001 units wide, never zero, even before any drag.
    v.FormMouseDown(ui::ssLeft, 400, 300);
    EXPECT_NEAR(v.ZoomX2 - v.ZoomX1, 0.001, 1e-12) << c.name;
    // A rectangle of 80 × 20 pixels at scale 1 is 80 × 20 units centred on (40, 10), and the
    // smaller of 800 / 80 and 600 / 20 gives scale 10. At scale 1000 a 4-pixel square is 0.004
    // units, giving 600 / 0.004 = 150000, above the wheel's limit of 10000.
    v.FormMouseMove(ui::ssLeft, c.toX, c.toY);
    v.FormMouseUp(ui::ssLeft, 0, c.toX, c.toY);
    EXPECT_DOUBLE_EQ(v.Scale, c.expect) << c.name;
    EXPECT_DOUBLE_EQ(v.ViewCentreX, c.centreX) << c.name;
    EXPECT_DOUBLE_EQ(v.ViewCentreY, c.centreY) << c.name;
    // The release ends the rectangle mode and clears the rectangle.
    EXPECT_FALSE(v.SpeedButtonZoom.Checked) << c.name;
    EXPECT_EQ(v.ZoomX1, 0) << c.name;
  }
  NavWorld w;
  // ZoomToRectangle ignores any width up to 0.001 units and leaves scale 1.
  w.viewer.ZoomToRectangle(0, 0, 0.0009, 50);
  EXPECT_EQ(w.viewer.Scale, 1) << "narrower than 0.001";
  w.viewer.ZoomToRectangle(0.3, 0, 0.301, 50);
  EXPECT_EQ(w.viewer.Scale, 1) << "0.001 wide, whatever the rounding";
  // A rectangle of 0.002 × 0.0015 units fits at 800 / 0.002 = 600 / 0.0015 = 400000.
  w.viewer.ZoomToRectangle(0, 0, 0.002, 0.0015);
  EXPECT_DOUBLE_EQ(w.viewer.Scale, 400000) << "beyond the zoom limit";
}

// Escape undoes only the first state that applies, in the order rectangle, magnifier, reference
// with first circle, pick. Each case also sets the next state and checks that it is kept.
TEST(CaptureNavigation, CancelStepUndoesTheFirstThingThatApplies) {
  struct Case {
    const char* name;
    std::function<void(TFormaViewer&)> set;
    std::function<bool(const TFormaViewer&)> undone;
    std::function<bool(const TFormaViewer&)> kept;
  } cases[] = {
      {"rectangle before magnifier",
       [](TFormaViewer& v) { v.SpeedButtonZoom.Checked = v.SpeedButtonScale.Checked = true, v.ZoomX2 = 1; },
       [](const TFormaViewer& v) { return !v.SpeedButtonZoom.Checked && v.ZoomX2 == 0; },
       [](const TFormaViewer& v) { return v.SpeedButtonScale.Checked; }},
      {"magnifier before the reference",
       [](TFormaViewer& v) { v.SpeedButtonScale.Checked = true, v.ReferenceType = 1; },
       [](const TFormaViewer& v) { return !v.SpeedButtonScale.Checked; },
       [](const TFormaViewer& v) { return v.ReferenceType == 1; }},
      {"reference and first circle before the pick",
       [](TFormaViewer& v) { v.ReferenceType = 2, v.CircleRadius1 = 4, v.PickedType = 1; },
       [](const TFormaViewer& v) { return v.ReferenceType == 0 && v.CircleRadius1 == 0; },
       [](const TFormaViewer& v) { return v.PickedType == 1; }},
      {"else the pick", [](TFormaViewer& v) { v.PickedType = 1, v.SnapX = 3; },
       [](const TFormaViewer& v) { return v.PickedType == 0 && v.SnapX == 0; },
       [](const TFormaViewer&) { return true; }},
  };
  for (const Case& c : cases) {
    NavWorld w;
    c.set(w.viewer);
    w.viewer.MouseX = 9;
    // The plus button arms the zoom timer, so every case also shows that Escape stops it.
    w.viewer.SpeedButtonPlusMouseDown();
    int esc = ui::VK_ESCAPE;
    const int repaints = w.view.Repaints;
    // Escape also copies MouseX into PreviousMouseX and repaints once.
    w.viewer.FormKeyDown(esc, 0);
    EXPECT_TRUE(c.undone(w.viewer)) << c.name;
    EXPECT_TRUE(c.kept(w.viewer)) << c.name;
    EXPECT_EQ(w.viewer.PreviousMouseX, 9) << c.name;
    EXPECT_FALSE(w.viewer.Timer.armed()) << c.name;
    EXPECT_EQ(w.view.Repaints, repaints + 1) << c.name;
  }
}

TEST(CaptureNavigation, TheRectangleModeIsReleasedAtOnceWhileBusy) {
  NavWorld w;
  w.viewer.SpeedButtonZoom.Checked = true;
  // Application.BusyFlag is global, so it is cleared right after the click to keep later tests
  // unaffected.
  Application.BusyFlag = 1;
  // While the application is busy, the click unchecks the rectangle mode at once.
  w.viewer.SpeedButtonZoomClick();
  Application.BusyFlag = 0;
  EXPECT_FALSE(w.viewer.SpeedButtonZoom.Checked);
  w.viewer.SpeedButtonZoom.Checked = true;
  w.viewer.ZoomX2 = 5;
  // When the application is not busy, the click keeps the mode checked and only clears a rectangle
  // begun earlier.
  w.viewer.SpeedButtonZoomClick();
  EXPECT_TRUE(w.viewer.SpeedButtonZoom.Checked);
  EXPECT_EQ(w.viewer.ZoomX2, 0);
}

}  // namespace viewer_view_test
