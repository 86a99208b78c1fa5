// The view's transforms, the zoom to extents and the zoom window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "mainwindow/main_form.h"
#include "model3d/model_form.h"
#include "support/extracted_elements.h"
#include "support/vector_geometry.h"
#include "support/world.h"

namespace view_transform_test {

// Angles in the cases are radians; a quarter turn is kPi / 2.
constexpr double kPi = std::numbers::pi;

// A main window with an 800 x 600 bitmap and a toolbar 30 high, plus the data and contour forms
// that the fit reads from; each test builds its own, so no state carries over between cases.
struct ViewWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();

  ViewWorld() {
    main.BitmapWidth = 800;
    main.BitmapHeight = 600;
    main.ToolBarWindow.Height = 30;
  }
  // ASSERT_TRUE inside a void helper returns only from the helper, so a failed AddBufferElement
  // leaves the element unset and the calling test goes on.
  void AddBufferLine(double x1, double y1, double x2, double y2) {
    ASSERT_TRUE(main.AddBufferElement());
    main.CurrentBufferElement->ElementType = kLineType;
    main.CurrentBufferElement->Geometry = {x1, y1, x2, y2, 0};
  }
  void AddBufferArc(double cx, double cy, double r, double a1, double a2) {
    ASSERT_TRUE(main.AddBufferElement());
    main.CurrentBufferElement->ElementType = kArcType;
    main.CurrentBufferElement->Geometry = {cx, cy, r, a1, a2};
  }
};

// Each case gives the turn about X, the turn about Z, the view origin, the scale, the screen
// anchor, a world point and the screen position expected for it.
TEST(ViewTransform, TurnTiltScaleAndAnchorInThatOrder) {
  struct Case {
    double rotX, rotZ, ox, oy, oz, scale, ax, ay;
    double x, y, z;
    double sx, sy;
  };
  // First case traced: x (4 - 1) * 2 + 100 = 106, y 50 - (7 - 2) * 2 = 40, and Z 9 has no effect
  // because there is no tilt. Fifth case: Z 5 less the origin's 4 leaves 1, which the quarter tilt
  // puts on screen at -1.
  const Case cases[] = {
      // Plain: shift, scale, Y downwards.
      {0, 0, 1, 2, 0, 2, 100, 50, 4, 7, 9, 106, 40},
      // A quarter turn about Z takes +X to +Y (up on screen).
      {0, kPi / 2, 0, 0, 0, 1, 0, 0, 10, 0, 0, 0, -10},
      // A quarter tilt about X shows Z where Y was; Y drops out.
      {kPi / 2, 0, 0, 0, 0, 1, 0, 0, 3, 5, 7, 3, -7},
      // Turn first, then tilt: (1, 0, 0) turned to (0, 1) then tilted to w = cos A.
      {kPi / 3, kPi / 2, 0, 0, 0, 10, 0, 0, 1, 0, 0, 0, -5},
      // The origin's Z counts only through the tilt.
      {kPi / 2, 0, 0, 0, 4, 1, 0, 0, 0, 0, 5, 0, -1},
  };
  for (const Case& c : cases) {
    ViewWorld w;
    w.main.RotationX = c.rotX;
    w.main.RotationZ = c.rotZ;
    w.main.ViewOriginX = c.ox;
    w.main.ViewOriginY = c.oy;
    w.main.ViewOriginZ = c.oz;
    w.main.ViewScale = c.scale;
    w.main.ViewAnchorX = c.ax;
    w.main.ViewAnchorY = c.ay;
    double sx = 0, sy = 0;
    w.main.WorldToScreen(c.x, c.y, c.z, sx, sy);
    EXPECT_NEAR(sx, c.sx, 1e-9) << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(sy, c.sy, 1e-9) << c.x << " " << c.y << " " << c.z;
    // The flat transform ignores the turns and Z.
    w.main.WorldToScreenFlat(c.x, c.y, sx, sy);
    // Shift by the origin and multiply by the scale; Y is subtracted from the anchor because
    // screen Y grows downwards.
    EXPECT_NEAR(sx, (c.x - c.ox) * c.scale + c.ax, 1e-9);
    EXPECT_NEAR(sy, c.ay - (c.y - c.oy) * c.scale, 1e-9);
  }
}

// The fixed seed makes the 2000 random views repeat on every run; scales range over 10^-2 to 10^4
// and no turn is set, so ScreenToWorld must undo WorldToScreen.
TEST(ViewTransform, ScreenToWorldInvertsThePlainViewForRandomPointsAndViews) {
  ViewWorld w;
  std::mt19937 rng(27);
  std::uniform_real_distribution<double> coord(-5000, 5000);
  std::uniform_real_distribution<double> logScale(-2, 4);
  for (int i = 0; i < 2000; ++i) {
    w.main.ViewOriginX = coord(rng);
    w.main.ViewOriginY = coord(rng);
    w.main.ViewOriginZ = coord(rng);
    w.main.ViewScale = std::pow(10.0, logScale(rng));
    w.main.ViewAnchorX = coord(rng) / 10;
    w.main.ViewAnchorY = coord(rng) / 10;
    const double x = coord(rng), y = coord(rng), z = coord(rng);
    double sx = 0, sy = 0, fx = 0, fy = 0, bx = 0, by = 0;
    w.main.WorldToScreen(x, y, z, sx, sy);
    w.main.WorldToScreenFlat(x, y, fx, fy);
    // In the plain view Z plays no part and both transforms agree.
    EXPECT_NEAR(sx, fx, 1e-9 * std::max(1.0, std::fabs(fx)));
    EXPECT_NEAR(sy, fy, 1e-9 * std::max(1.0, std::fabs(fy)));
    w.main.ScreenToWorld(sx, sy, bx, by);
    EXPECT_NEAR(bx, x, 1e-9 * std::max(1.0, std::fabs(x)));
    EXPECT_NEAR(by, y, 1e-9 * std::max(1.0, std::fabs(y)));
  }
}

// The fit centres the view origin on the box and scales by 0.75 of the smaller of width / box
// width and (height - 60) / box height; "width limits" gives min(800 / 400, 540 / 100) = 2, times
// 0.75 = 1.5, about (200, 50).
TEST(ViewFit, TheBoxIsFittedWithItsMarginsAndTheToolbar) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 4>> lines;
    double ox, oy, scale;
  };
  // Scale allowed by the height for a box 100 high: 540 / 100 = 5.4.
  const double sy100 = (600.0 - 60) / 100;
  const Case cases[] = {
      {"width limits", {{0, 0, 400, 100}}, 200, 50, 0.75 * std::min(800.0 / 400, sy100)},
      {"height limits", {{-10, -50, 10, 50}}, 0, 0, 0.75 * std::min(800.0 / 20, sy100)},
      // A flat axis counts as 65535: the width alone sets the scale.
      {"horizontal only", {{0, 5, 200, 5}}, 100, 5, 0.75 * 800.0 / 200},
      {"vertical only", {{3, 0, 3, 100}}, 3, 50, 0.75 * sy100},
      // A single point has a box diagonal of 0: unit scale at the world origin.
      {"single point", {{7, 8, 7, 8}}, 0, 0, 1},
      {"empty", {}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    ViewWorld w;
    // A turn is set before the fit so that the check below proves the fit resets both turns to 0.
    w.main.RotationX = 0.3;
    w.main.RotationZ = -0.2;
    // The box is taken from buffer lines only; "empty" adds none and so the view falls back to
    // unit scale at the origin.
    for (const auto& l : c.lines) w.AddBufferLine(l[0], l[1], l[2], l[3]);
    w.main.ActionReferensExecute();
    EXPECT_NEAR(w.main.ViewOriginX, c.ox, 1e-9) << c.name;
    EXPECT_NEAR(w.main.ViewOriginY, c.oy, 1e-9) << c.name;
    EXPECT_NEAR(w.main.ViewScale, c.scale, 1e-9) << c.name;
    // The anchor is the same for every case: X at half the width, Y at 310 for a bitmap 600 high.
    EXPECT_EQ(w.main.ViewAnchorX, 400) << c.name;
    EXPECT_EQ(w.main.ViewAnchorY, 310) << c.name;
    EXPECT_EQ(w.main.RotationX, 0) << c.name;
    EXPECT_EQ(w.main.RotationZ, 0) << c.name;
  }
}

// With 801 x 601 the X anchor is rounded down to an integer, 400, while the Y anchor keeps its
// half, 310.5.
TEST(ViewFit, OddBitmapWidthAnchorsAtTheIntegerHalf) {
  ViewWorld w;
  w.main.BitmapWidth = 801;
  w.main.BitmapHeight = 601;
  w.main.ActionReferensExecute();
  EXPECT_EQ(w.main.ViewAnchorX, 400);
  EXPECT_EQ(w.main.ViewAnchorY, 310.5);
}

// ExtendBoundingBox adds sample points of an arc, not its exact extremes; a negative radius runs
// the arc clockwise, so "clockwise half" from 90° passes through 0° and reaches x = 10.
TEST(ViewFit, ArcsAddSevenSamplesOrAWholeTurn) {
  struct Case {
    const char* name;
    double r, a1, a2;
    double minX, maxX, minY, maxY;
  };
  // Coordinates of samples at 45° and 60° on a radius of 10.
  const double h = std::sqrt(0.5) * 10;
  const double s60 = std::sqrt(0.75) * 10;
  // "Full turn 2pi apart" samples 90°, 150°, .., 30°, so X reaches only ±10 cos 30° while Y
  // reaches ±10.
  const Case cases[] = {
      // Equal directions: a whole turn, sampled every 60 degrees.
      {"full turn", 10, 0, 0, -10, 10, -s60, s60},
      {"full turn 2pi apart", -10, kPi / 2, 5 * kPi / 2, -s60, s60, -10, 10},
      // A quarter: samples at 0, 15, .., 90 degrees.
      {"quarter", 10, 0, kPi / 2, 0, 10, 0, 10},
      // A quarter from 45 degrees: its top at 90 degrees is sample k = 3.
      {"quarter from 45", 10, kPi / 4, 3 * kPi / 4, -h, h, h, 10},
      // Clockwise half from 90 to -90 through 0.
      {"clockwise half", -10, kPi / 2, 3 * kPi / 2, 0, 10, -10, 10},
  };
  for (const Case& c : cases) {
    // A fresh box starts empty, with its minima at 65535 and its maxima at -65535, so the first
    // point sets all four bounds.
    TForma::ViewBoxT box;
    TForma::ExtendBoundingBox(box, kArcType, 0, 0, c.r, c.a1, c.a2);
    EXPECT_NEAR(box.MinX, c.minX, 1e-9) << c.name;
    EXPECT_NEAR(box.MaxX, c.maxX, 1e-9) << c.name;
    EXPECT_NEAR(box.MinY, c.minY, 1e-9) << c.name;
    EXPECT_NEAR(box.MaxY, c.maxY, 1e-9) << c.name;
  }
  // Another kind adds nothing.
  TForma::ViewBoxT box;
  TForma::ExtendBoundingBox(box, 7, 0, 0, 10, 0, 1);
  // The box is still the empty one: its minimum lies above its maximum.
  EXPECT_EQ(box.MinX, 65535);
  EXPECT_EQ(box.MaxX, -65535);
}

// The model's, the sketch's and the DXF's elements count while the view
// shows them: the source shown, external geometry on, the view painted.
TEST(ViewFit, ExternalGeometryCountsWhileTheViewShowsIt) {
  using E = ExternalGeometry::ElementT;
  // The wide element spans -300..400 in X and -200..100 in Y, enclosing the buffer line, so the
  // box shows at once whether it counted.
  const E wide{1, {-300, -200, 400, 100, 0}, 0, 0, 0, false, 0, true, 0};
  struct Case {
    const char* name;
    std::function<void(ViewWorld&, TFormaModel&, VectorGeometry&, VectorGeometry&)> state;
    bool counts;
  };
  using W = ViewWorld;
  using M = TFormaModel;
  using V = VectorGeometry;
  // A model element set to Enabled = 0 still counts; only a DXF element switched off in its
  // window, or a DXF ellipse (ratio 0.5), is left out.
  const Case cases[] = {
      {"a model element", [&](W&, M& m, V&, V&) { ExtractElements(m, {wide}); }, true},
      {"an ignored model element", [&](W&, M& m, V&, V&) { ExtractElements(m, {wide}); m.ExtractedElements[1]->Enabled = 0; },
       true},
      {"the model's parent button up",
       [&](W&, M& m, V&, V&) {
         ExtractElements(m, {wide});
         m.SpeedButtonParent.Checked = false;
       },
       false},
      {"external geometry hidden",
       [&](W& w, M& m, V&, V&) {
         ExtractElements(m, {wide});
         w.main.SpeedButtonEnabledGeom.Checked = true;
       },
       false},
      {"the view not painted yet",
       [&](W& w, M& m, V&, V&) {
         ExtractElements(m, {wide});
         w.main.ViewReady = 0;
       },
       false},
      {"a sketch element", [&](W&, M&, V& sketch, V&) { sketch.Add(wide); }, true},
      {"a DXF element", [&](W&, M&, V&, V& dxf) { dxf.Add(wide); }, true},
      {"a DXF ellipse",
       [&](W&, M&, V&, V& dxf) {
         E e = wide;
         e.EllipseRatio = 0.5;
         dxf.Add(e);
       },
       false},
      {"a DXF element switched off in its window",
       [&](W&, M&, V&, V& dxf) {
         E e = wide;
         e.Enabled = false;
         dxf.Add(e);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewWorld w;
    TFormaModel& model = w.world.create<TFormaModel>();
    auto sketch = std::make_unique<VectorGeometry>();
    auto dxf = std::make_unique<VectorGeometry>();
    // ViewReady is set before the case runs so that a case can clear it again.
    w.main.ViewReady = 1;
    w.AddBufferLine(0, 0, 10, 10);
    c.state(w, model, *sketch, *dxf);
    // The sketch and DXF geometry are filled first and only then handed to the main window, which
    // takes ownership of them.
    w.main.SketchGeometry = std::move(sketch);
    w.main.DxfGeometry = std::move(dxf);
    const TForma::ViewBoxT box = w.main.ViewExtents();
    // When the external element does not count, only the buffer line (0, 0)-(10, 10) remains.
    EXPECT_EQ(box.MinX, c.counts ? -300 : 0);
    EXPECT_EQ(box.MinY, c.counts ? -200 : 0);
    EXPECT_EQ(box.MaxX, c.counts ? 400 : 10);
    EXPECT_EQ(box.MaxY, c.counts ? 100 : 10);
  }
}

TEST(ViewFit, RapidsHiddenStoresAndTheBlankFollowTheirSwitches) {
  ViewWorld w;
  // A rapid contour element does not count, a feed move does.
  w.geom.Elements.resize(3);
  w.geom.Elements[1] = std::make_unique<TFormaGeom::GeomT>();
  w.geom.Elements[1]->ElementType = kLineType;
  // A feed of NoValue marks the element as a rapid, so its wide box is ignored.
  w.geom.Elements[1]->Feed = NoValue;
  w.geom.Elements[1]->Geometry = {-1000, -1000, 1000, 1000, 0};
  w.geom.Elements[2] = std::make_unique<TFormaGeom::GeomT>();
  w.geom.Elements[2]->ElementType = kLineType;
  w.geom.Elements[2]->Geometry = {0, 0, 100, 100, 0};
  w.geom.ElementCount = 2;
  auto box = w.main.ViewExtents();
  EXPECT_EQ(box.MinX, 0);
  EXPECT_EQ(box.MaxX, 100);
  // The contour button down hides the contours.
  w.main.SpeedButtonEnabledKontur.Checked = true;
  box = w.main.ViewExtents();
  // The contours stay hidden for the rest of the test, so from here the box holds only the blank,
  // or nothing.
  EXPECT_EQ(box.MaxX, -65535);
  // The blank's diagonals only in a project while the blank button is enabled and up.
  w.main.ProjectType = 3;
  // Only the blank's X and Y bounds are checked; its Z range of 0..10 is not.
  w.main.BlankValid = true;
  w.main.BlankMin = {-5, -6, 0};
  w.main.BlankMax = {50, 60, 10};
  box = w.main.ViewExtents();
  EXPECT_EQ(box.MinX, -5);
  EXPECT_EQ(box.MaxY, 60);
  w.main.SpeedButtonForm.Checked = true;
  EXPECT_EQ(w.main.ViewExtents().MaxX, -65535);
  w.main.SpeedButtonForm.Checked = false;
  w.main.SpeedButtonForm.Enabled = false;
  EXPECT_EQ(w.main.ViewExtents().MaxX, -65535);
  w.main.SpeedButtonForm.Enabled = true;
  w.main.ProjectType = 0;
  EXPECT_EQ(w.main.ViewExtents().MaxX, -65535);
}

TEST(ViewFit, ProgramElementsWithoutRapidsUnlessHidden) {
  ViewWorld w;
  auto add = [&](double type, double feed, double x1, double y1, double x2, double y2) {
    // The vector grows by two so that the index count + 1 used below exists, leaving slot 0 unused
    // as elsewhere.
    w.main.ProgramElements.resize(static_cast<std::size_t>(w.main.ProgramElementCount) + 2);
    auto e = std::make_unique<TFormaProgram::GeomT>();
    e->ElementType = type;
    e->Feed = feed;
    e->X1 = x1;
    e->Y1 = y1;
    e->X2 = x2;
    e->Y2 = y2;
    w.main.ProgramElements[static_cast<std::size_t>(++w.main.ProgramElementCount)] = std::move(e);
  };
  add(kLineType, NoValue, -500, -500, 500, 500);
  add(kLineType, 100, 1, 2, 3, 4);
  // Element type 84 counts alongside lines: the box reaches X -2 and Y 9 through it.
  add(84, 100, -2, 0, 1, 9);
  auto box = w.main.ViewExtents();
  EXPECT_EQ(box.MinX, -2);
  EXPECT_EQ(box.MaxX, 3);
  EXPECT_EQ(box.MinY, 0);
  EXPECT_EQ(box.MaxY, 9);
  // The options box showing one tool leaves the other tools' elements out.
  w.main.ProgramElements[2]->ToolIndex = 2;
  w.main.GroupBoxOption.Visible = true;
  // The tool filter applies only while the options box is visible and both the G40 and F buttons
  // are down.
  w.main.SpeedButtonG40.Checked = w.main.SpeedButtonF.Checked = true;
  w.main.ComboBoxTool.ItemIndex = 2;
  box = w.main.ViewExtents();
  EXPECT_EQ(box.MinX, 1);
  EXPECT_EQ(box.MaxX, 3);
  EXPECT_EQ(box.MaxY, 4);
  w.main.SpeedButtonEnabledProcess.Checked = true;
  EXPECT_EQ(w.main.ViewExtents().MaxX, -65535);
}

TEST(ViewFit, AResizeFitsTheView) {
  ViewWorld w;
  w.AddBufferLine(0, 0, 10, 0);
  w.main.Width = 1000;
  w.main.Height = 700;
  w.main.ClientWidth = 800;
  w.main.ClientHeight = 600;
  w.main.FormResize();
  EXPECT_EQ(w.main.ViewOriginX, 5);
  EXPECT_NEAR(w.main.ViewScale, 0.75 * 80, 1e-9);
}

TEST(ViewFit, ZeroSizeBitmapKeepsAFiniteView) {
  // Zero width, zero height and a height of 40, below the 60 taken off for the margins, must each
  // still give a positive, finite scale.
  for (auto [width, height] : {std::pair{0, 0}, std::pair{800, 40}, std::pair{0, 600}}) {
    ViewWorld w;
    w.main.BitmapWidth = width;
    w.main.BitmapHeight = height;
    w.AddBufferLine(0, 0, 10, 10);
    w.main.ActionReferensExecute();
    EXPECT_TRUE(std::isfinite(w.main.ViewScale));
    EXPECT_GT(w.main.ViewScale, 0) << width << "x" << height;
  }
}

// ZoomToRect accepts corners in either order, centres on the rectangle and scales by min(800 /
// width, 600 / height) with no 0.75 margin; (0, 0)-(80, 30) gives min(10, 20) = 10.
TEST(ZoomWindow, FillsTheBitmapWithoutMarginOrIgnoresThinRectangles) {
  struct Case {
    double x1, y1, x2, y2;
    bool applied;
    double ox, oy, scale;
  };
  // A side of 0.001 or 0.0005 is refused and leaves the initial origin (0, 0) and scale 1; a side
  // of 0.002 is accepted, and then the other side limits the scale, 600 / 10 = 60 or 800 / 10 =
  // 80.
  const Case cases[] = {
      {0, 0, 80, 30, true, 40, 15, std::min(800.0 / 80, 600.0 / 30)},
      {80, 30, 0, 0, true, 40, 15, std::min(800.0 / 80, 600.0 / 30)},
      {0, 0, 8000, 10, true, 4000, 5, 0.1},
      {0, 0, 0.001, 10, false, 0, 0, 1},
      {0, 0, 10, 0.0005, false, 0, 0, 1},
      {0, 0, 0.002, 10, true, 0.001, 5, 60},
      {0, 0, 10, 0.002, true, 5, 0.001, 80},
  };
  for (const Case& c : cases) {
    ViewWorld w;
    w.main.ZoomToRect(c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(w.main.ViewOriginX, c.ox, 1e-9);
    EXPECT_NEAR(w.main.ViewOriginY, c.oy, 1e-9);
    EXPECT_NEAR(w.main.ViewScale, c.scale, 1e-9);
    // The anchor is checked only when the zoom applied; for a refused rectangle nothing about it
    // is asserted.
    if (c.applied) {
      // The zoom anchors at the exact bitmap centre, with no toolbar offset, unlike the fit's 310.
      EXPECT_EQ(w.main.ViewAnchorX, 400);
      EXPECT_EQ(w.main.ViewAnchorY, 300);
    }
  }
}

}  // namespace view_transform_test
