// Snapping in the DXF window: which point and which item the pointer takes,
// the point-on-element switch, the pole and the construction between points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>

#include "core/input_form.h"
#include "dxf_view_helpers.h"
#include "support/input_answer.h"

namespace dxf_snap_test {

using dxfviewtest::DxfWorld;
constexpr double kPi = std::numbers::pi;

// A window of 800 x 600 pixels with the drawing's origin at (400, 300).
struct SnapWorld : DxfWorld {
  TFormaInput& input = world.create<TFormaInput>();
  // The next InputText is answered with a text, or cancelled.
  InputQuestion asked{world.Platform, input};
  void Answer(std::optional<std::string> text) { asked.Answer(text); }
  // Scale is pixels per drawing unit, and the drawing's y runs upward. At 10 the point (5, 0) lies
  // at pixel (450, 300) and (10, 15) at (500, 150).
  explicit SnapWorld(double scale = 10) {
    dxf.Scale = scale;
    dxf.ViewCentreX = dxf.ViewCentreY = 0;
    dxf.ScreenOriginX = 400;
    dxf.ScreenOriginY = 300;
  }
  // The pointer on the pixel nearest to a drawing point.
  void Point(double x, double y) {
    double sx = 0, sy = 0;
    dxf.DxfToScreen(x, y, sx, sy);
    // The pointer is rounded to the nearest pixel, so it can lie up to half a pixel off the point,
    // which is 0.05 units at scale 10.
    dxf.MouseX = static_cast<int>(std::lround(sx));
    dxf.MouseY = static_cast<int>(std::lround(sy));
  }
  void Snap(double x, double y) {
    // This places the pointer and snaps at once. Picked is replaced unless nothing is offered or a
    // point along an element is fixed.
    Point(x, y);
    dxf.SnapToNearestDxfElement();
  }
};

// This is what a snap should report. The index is 0 for the origin, the pole or the construction
// element. The kind is 1 for a line or a text, 2 for an arc and 0 for the origin or the pole. Then
// come the snapped point and the text.
struct Picked {
  std::int32_t index;
  double kind, x, y;
  std::string text;
};

std::string Show(const TFormaDxf::MessenT& p) {
  return "index " + std::to_string(p.Index) + " kind " + std::to_string(p.Kind) + " at " + std::to_string(p.SnapX) +
         " " + std::to_string(p.SnapY) + " text '" + p.Text + "' layer '" + p.Layer + "'";
}

// Coordinates are compared within 1e-9 because arc points come from sine and cosine. Each failure
// prints the whole pick.
void ExpectPicked(const TFormaDxf::MessenT& p, const Picked& want, const std::string& name) {
  EXPECT_EQ(p.Index, want.index) << name << ": " << Show(p);
  EXPECT_EQ(p.Kind, want.kind) << name << ": " << Show(p);
  EXPECT_NEAR(p.SnapX, want.x, 1e-9) << name << ": " << Show(p);
  EXPECT_NEAR(p.SnapY, want.y, 1e-9) << name << ": " << Show(p);
  EXPECT_EQ(p.Text, want.text) << name << ": " << Show(p);
}

TEST(DxfSnap, TheNearestCandidateWinsAndTellsWhatItIs) {
  struct Case {
    const char* name;
    double scale;
    std::function<void(SnapWorld&)> drawing;
    int mouseX, mouseY;
    Picked want;
  };
  // Pointer 415, 295 is the drawing point (1.5, 0.5). The line's body passes 5 pixels away, its
  // start about 16 and its middle 35. Only ends and middle are offered, so the start wins.
  const Case cases[] = {
      {"an end rather than the nearer body of the line", 10,
       [](SnapWorld& w) { w.Line(0, 0, 10, 0); }, 415, 295, {1, 1, 0, 0, ""}},
      {"the middle of a line", 10, [](SnapWorld& w) { w.Line(0, 0, 10, 0); }, 448, 299, {1, 1, 5, 0, ""}},
      {"of two points equally near, the earlier element's", 10,
       [](SnapWorld& w) {
         // The pointer at (0, 5) lies 5 units from both circles' top points, (-3, 1) and (3, 1).
         // The tie goes to element 1.
         w.Arc(-3, 0, 1, 0, 0);
         w.Arc(3, 0, 1, 0, 0);
       },
       400, 250, {1, 2, -3, 1, ""}},
      {"a full circle's quadrant point, not its start", 10,
       [](SnapWorld& w) {
         // This line only keeps the circle from being element 1.
         w.Line(-20, -20, -19, -20);
         // The pointer sits on angle 1 of the circle, at about (12.70, 14.21). A full circle
         // offers no start, so its top point (10, 15), about 28 pixels off, is taken.
         w.Arc(10, 10, 5, 1, 1);
       },
       527, 158, {2, 2, 10, 15, ""}},
      {"a short open arc offers no middle: its start", 10,
       [](SnapWorld& w) {
         w.Line(-20, -20, -19, -20);
         // The middle of this quarter arc, (20.71, 20.71), would fall at pixel (607, 93) right by
         // the pointer. Yet the start (21, 20), at pixel (610, 100) about 7 pixels off, is picked.
         w.Arc(20, 20, 1, 0, kPi / 2);
       },
       608, 93, {2, 2, 21, 20, ""}},
      {"zoomed out, the arc's chord beats the pixels: its middle", 0.1,
       [](SnapWorld& w) {
         w.Line(-2000, -2000, -1900, -2000);
         // At 0.1 pixels a unit the quarter arc's chord is about 14.1 units. Its middle (27.07,
         // 27.07) lies at pixel (402.7, 297.3), under the pointer.
         w.Arc(20, 20, 10, 0, kPi / 2);
       },
       403, 297, {2, 2, 20 + 10 * std::cos(kPi / 4), 20 + 10 * std::sin(kPi / 4), ""}},
      {"an earlier element nearer than the large arc's chord lets the arc offer its middle", 10,
       [](SnapWorld& w) {
         w.Line(15, 5, 16, 5);
         // The centre is placed so that the middle of this arc of radius 100 is exactly (5, 5).
         // That is pixel (450, 250), 2 pixels from the pointer.
         w.Arc(5 - 100 * std::cos(kPi / 4), 5 - 100 * std::sin(kPi / 4), 100, 0, kPi / 2);
         // This line's start (5.2, 5.25) falls at pixel (452, 247.5), 2.5 pixels off, so the arc's
         // middle still wins.
         w.Line(5.2, 5.25, 5.2, 6);
       },
       452, 250, {2, 2, 5, 5, ""}},
      {"a text as a point of its own", 10,
       [](SnapWorld& w) {
         w.Line(-20, -20, -19, -20);
         // The text's insertion point (3, 3) lies at pixel (430, 270), next to the pointer, and
         // the pick carries the text.
         w.Text("A", 3, 3, 1);
       },
       431, 268, {1, 1, 3, 3, "A"}},
      {"an ellipse arc is never snapped", 10,
       [](SnapWorld& w) {
         w.Line(8, 8, 9, 8);
         // As a circle, its top point (5, 8), 30 pixels off, would beat the line's end (8, 8) at
         // 42 pixels. With an ellipse ratio set, nothing of it is offered.
         w.Arc(5, 5, 3, 0, 0).EllipseRatio = 0.5;
       },
       450, 250, {1, 1, 8, 8, ""}},
      {"a switched-off element is passed over", 10,
       [](SnapWorld& w) {
         w.Line(8, 8, 9, 8);
         // The switched-off line starts exactly under the pointer, at (5, 5).
         w.Line(5, 5, 6, 5).Enabled = 0;
       },
       450, 250, {1, 1, 8, 8, ""}},
      {"while \"Скрыть элемент\" snaps, every element counts", 10,
       [](SnapWorld& w) {
         w.Line(8, 8, 9, 8);
         w.Line(5, 5, 6, 5).Enabled = 0;
         // With this tag set, the switched-off line's start at (5, 5) is taken as element 2.
         w.dxf.ActionEnabledElement.Tag = 1;
       },
       450, 250, {2, 1, 5, 5, ""}},
      {"\"Поиск центра отверстий\": only arc centres", 10,
       [](SnapWorld& w) {
         w.Arc(8, 8, 2, 0, 1);
         w.Line(5, 5, 6, 5);
         w.Text("T", 5, 5, 1);
         // With the centre button down, the arc's centre (8, 8), 42 pixels off, beats the line and
         // the text lying under the pointer.
         w.dxf.SpeedButtonCenter.Checked = true;
       },
       450, 250, {1, 2, 8, 8, ""}},
      {"the construction element first, as no element", 10,
       [](SnapWorld& w) {
         w.Line(5, 5, 6, 5);
         // This construction line is equal to element 1, and the tie is reported as index 0.
         w.dxf.ReferenceElement = {1, {5, 5, 6, 5, 0}};
       },
       450, 250, {0, 1, 5, 5, ""}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh world at its own scale and sets the pointer in pixels directly.
    SnapWorld w(c.scale);
    c.drawing(w);
    w.dxf.MouseX = c.mouseX;
    w.dxf.MouseY = c.mouseY;
    w.dxf.SnapToNearestDxfElement();
    ExpectPicked(w.dxf.Picked, c.want, c.name);
  }
}

// Snapping looks near the pointer first; whatever the drawing, the view and
// the mode, it must pick what looking at every element and text picks.
TEST(DxfSnap, LookingNearThePointerPicksWhatLookingAtEveryElementPicks) {
  struct Mode {
    const char* name;
    std::function<void(TFormaDxf&)> set;
  };
  // These are the modes the snap can run in, and both searches must agree under each of them.
  const Mode modes[] = {
      {"normal", [](TFormaDxf&) {}},
      {"centres only", [](TFormaDxf& f) { f.SpeedButtonCenter.Checked = true; }},
      {"points along the elements", [](TFormaDxf& f) { f.PointOnElementMode = 1; }},
      {"every element counts", [](TFormaDxf& f) { f.ActionEnabledElement.Tag = 1; }},
      {"with a construction line",
       [](TFormaDxf& f) {
         f.ReferenceElement.ElementType = 1;
         f.ReferenceElement.Geometry = {-30, -20, 40, 25, 0};
       }},
  };
  struct View {
    double scale, centreX, centreY;
  };
  // Zoomed in, near one unit a pixel, and so far out that the chords of
  // the large arcs, in drawing units, beat every distance in pixels.
  const View views[] = {{10, 3, -2}, {1.3, 0, 0}, {0.05, 100, 50}};
  // These values give the elements with non-finite coordinates that are added after the first
  // comparisons.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (unsigned seed = 1; seed <= 2; ++seed)
    for (const Mode& mode : modes)
      for (const View& view : views) {
        SnapWorld w(view.scale);
        w.dxf.ViewCentreX = view.centreX;
        w.dxf.ViewCentreY = view.centreY;
        // A fixed seed draws the same elements on every run, so the printed seed reproduces a
        // failure.
        std::mt19937 random(seed);
        // Spread over more than the window, elements of up to 30 pixels and
        // a few far larger.
        const double pixel = 1 / view.scale;
        // Pixels are turned into units here. Places span ±500 pixels around the view centre, wider
        // than the 800 × 600 window, and sizes span ±30 pixels.
        std::uniform_real_distribution<double> place(-500 * pixel, 500 * pixel), size(-30 * pixel, 30 * pixel),
            angle(0, 2 * kPi), unit(0, 1);
        auto addSome = [&](int n) {
          for (int i = 0; i < n; ++i) {
            const double x = place(random), y = place(random), pick = unit(random);
            // The thresholds on pick give 35% short lines and 10% horizontal lines up to 600
            // pixels. Then 30% arcs, 5% arcs of radius up to 1200 pixels, 10% full circles (start
            // and end both 1) and 10% arcs of radius 0.
            TFormaDxf::GeomT& e = pick < 0.35   ? w.Line(x, y, x + size(random), y + size(random))
                                  : pick < 0.45 ? w.Line(x, y, x + 20 * size(random), y)
                                  : pick < 0.75 ? w.Arc(x, y, size(random), angle(random), angle(random))
                                  : pick < 0.8  ? w.Arc(x, y, 40 * size(random), angle(random), angle(random))
                                  : pick < 0.9  ? w.Arc(x, y, size(random), 1, 1)
                                                : w.Arc(x, y, 0, 0, 1);
            // About one element in ten is switched off, and about one in 33 becomes an ellipse
            // arc.
            e.Enabled = unit(random) < 0.1 ? 0 : 1;
            if (unit(random) < 0.03) e.EllipseRatio = 0.5;
            e.Layer = "L" + std::to_string(i % 7);
            // Every fifth element gets an identical twin on layer "twin". Comparing the layers
            // shows which of the two each search chose.
            if (i % 5 == 0) {
              // The same element twice: the earlier one wins.
              TFormaDxf::GeomT& twin = w.Element(e.ElementType, e.Geometry);
              twin.Layer = "twin";
            }
            // Every fourth element gets a text one pixel right of and below its start. Half of
            // these texts, those with i a multiple of 8, are switched off.
            if (i % 4 == 0) w.Text("T" + std::to_string(i), x + pixel, y - pixel, 1).Enabled = i % 8 == 0 ? 0 : 1;
          }
        };
        addSome(300);
        // Removing records from the middle of both stores checks that each search passes over
        // them.
        w.dxf.Elements.Remove(17);
        w.dxf.Texts.Remove(3);
        mode.set(w.dxf);

        auto compare = [&](const std::string& when) {
          int differing = 0;
          // The grid has 21 rows by 23 columns of pointer positions, some outside the window.
          // After three differences the grid stops, to keep the output short.
          for (int my = -20; my <= 620 && differing < 3; my += 31)
            for (int mx = -20; mx <= 820 && differing < 3; mx += 37) {
              w.dxf.MouseX = mx;
              w.dxf.MouseY = my;
              TFormaDxf::MessenT results[2];
              std::uint8_t fixed[2] = {};
              for (int near = 0; near < 2; ++near) {
                // Both searches start from the same state: nothing picked, the pole at (7, -3) and
                // no fixed point. A fixed point would make a snap keep the earlier pick.
                w.dxf.Picked = {};
                w.dxf.Picked.PoleX = 7;
                w.dxf.Picked.PoleY = -3;
                w.dxf.PointOnElementFixed = 0;
                // Run 0 looks at every element and run 1 looks near the pointer first.
                w.dxf.SnapNearPointerFirst = near == 1;
                w.dxf.SnapToNearestDxfElement();
                results[near] = w.dxf.Picked;
                fixed[near] = w.dxf.PointOnElementFixed;
              }
              const auto& all = results[0];
              const auto& nearFirst = results[1];
              // Geometry is compared with NaN equal to NaN, since a != a holds only for NaN and
              // later elements carry NaN coordinates. The fixed flag must agree as well.
              const bool same = all.Index == nearFirst.Index && all.Kind == nearFirst.Kind &&
                                all.SnapX == nearFirst.SnapX && all.SnapY == nearFirst.SnapY &&
                                std::equal(all.Geometry.begin(), all.Geometry.end(), nearFirst.Geometry.begin(),
                                           [](double a, double b) { return a == b || (a != a && b != b); }) && all.Layer == nearFirst.Layer &&
                                all.BlockName == nearFirst.BlockName && all.Text == nearFirst.Text &&
                                fixed[0] == fixed[1];
              if (!same) ++differing;
              EXPECT_TRUE(same) << mode.name << ", scale " << view.scale << ", seed " << seed << ", " << when
                                << ", mouse " << mx << " " << my << ": every element " << Show(all)
                                << ", near first " << Show(nearFirst);
            }
        };
        compare("first look");
        // Every change of the stores is seen by the next snapping.
        EXPECT_TRUE(w.dxf.ShiftDxfDrawing(3.5 * pixel, -2 * pixel));
        compare("after a shift");
        addSome(40);
        // Elements that lie nowhere offer no point; they may lie anywhere.
        w.Line(nan, 0, 1, 1);
        w.Arc(inf, 0, 5, 0, 1);
        w.Line(2, 2, 3, inf);
        compare("after appending");
        w.dxf.Elements.Remove(5);
        compare("after a removal");
      }
}

TEST(DxfSnap, TheOriginAndThePolePickNoElement) {
  for (const bool pole : {false, true}) {
    SnapWorld w;
    w.Line(2, 0, 10, 0).Layer = "KONTUR";
    w.Text("Bohrung", 6, 1, 1).Layer = "TEXT";
    w.dxf.Picked.PoleX = pole ? 20 : 0;
    // The pointer is 2 pixels from the origin, or from the pole at (20, 0). The line's ends and
    // the text lie farther, so index 0, kind 0, empty geometry and empty layer are expected.
    w.Snap(pole ? 19.8 : 0.2, 0.1);
    const auto& p = w.dxf.Picked;
    ExpectPicked(p, {0, 0, pole ? 20.0 : 0.0, 0, ""}, pole ? "pole" : "origin");
    EXPECT_EQ(p.Geometry, (std::array<double, 5>{})) << Show(p);
    EXPECT_EQ(p.Layer, "");
    EXPECT_EQ(p.BlockName, "");
  }
}

TEST(DxfSnap, NothingToSnapKeepsThePoint) {
  SnapWorld w;
  // Index 4, kind 2 and x 7 stand for an earlier pick. The empty snap resets only the index,
  // keeping the kind and the point.
  w.dxf.Picked.Index = 4;
  w.dxf.Picked.SnapX = 7;
  w.dxf.Picked.Kind = 2;
  w.Snap(0, 0);
  // Not even the origin under the pointer is offered.
  ExpectPicked(w.dxf.Picked, {0, 2, 7, 0, ""}, "empty drawing");

  w.Line(0, 0, 10, 0);
  // With a fixed point, the line's end under the pointer is not taken and the pick stays as it
  // was.
  w.dxf.PointOnElementFixed = 1;
  w.Snap(10, 0);
  ExpectPicked(w.dxf.Picked, {0, 2, 7, 0, ""}, "a point along an element is fixed");
}

TEST(DxfSnap, CtrlSwitchesToPointsAlongTheElementsAndBack) {
  SnapWorld w;
  w.Line(0, 0, 10, 0);
  w.Arc(5, 5, 4.9, 0, 0);
  // At (2, 1.2) the line's start (0, 0) is the nearest characteristic point.
  w.Point(2, 1.2);
  w.dxf.SnapToNearestDxfElement();
  ExpectPicked(w.dxf.Picked, {1, 1, 0, 0, ""}, "the line's start");

  int ctrl = ui::VK_CONTROL;
  // The point (2, 1.2) lies 4.84 from the circle's centre, so the circle of radius 4.9 passes
  // about 0.06 units away. That is nearer than the line, 1.2 away.
  w.dxf.FormKeyDown(ctrl, ui::ssCtrl);
  // Along the elements the circle passes nearest: another item, the mode stays.
  EXPECT_EQ(w.dxf.Picked.Index, 2);
  EXPECT_NEAR(std::hypot(w.dxf.Picked.SnapX - 5, w.dxf.Picked.SnapY - 5), 4.9, 1e-9);
  EXPECT_EQ(w.dxf.PointOnElementMode, 1);
  EXPECT_EQ(w.dxf.PointOnElementFixed, 1);
  const double fixedX = w.dxf.Picked.SnapX;
  w.Snap(9, 0);
  EXPECT_EQ(w.dxf.Picked.SnapX, fixedX) << "a fixed point does not follow the pointer";

  // The same item again: back to the characteristic points.
  w.Point(2, 1.2);
  // Ctrl over the item already picked along the elements ends the mode and snaps to characteristic
  // points again.
  w.dxf.FormKeyDown(ctrl, ui::ssCtrl);
  EXPECT_EQ(w.dxf.PointOnElementMode, 0);
  EXPECT_EQ(w.dxf.PointOnElementFixed, 0);
  ExpectPicked(w.dxf.Picked, {1, 1, 0, 0, ""}, "back");

  // Along a line every hundredth of it.
  SnapWorld line;
  line.Line(0, 0, 10, 0);
  line.dxf.PointOnElementMode = 1;
  // x 3.3 is 33 hundredths of the line's length of 10, so the point lands exactly there, and the
  // pointer's y of 0.4 is dropped.
  line.Snap(3.3, 0.4);
  ExpectPicked(line.dxf.Picked, {1, 1, 3.3, 0, ""}, "a point along the line");
  EXPECT_EQ(line.dxf.PointOnElementFixed, 1);
  // Esc ends the mode, so does the fit.
  int esc = ui::VK_ESCAPE;
  // Esc and the fit each clear both the mode and the fixed flag.
  w.dxf.FormKeyDown(esc, 0);
  EXPECT_EQ(w.dxf.PointOnElementMode + w.dxf.PointOnElementFixed, 0);
  w.dxf.PointOnElementMode = w.dxf.PointOnElementFixed = 1;
  w.dxf.ActionReferensExecute();
  EXPECT_EQ(w.dxf.PointOnElementMode + w.dxf.PointOnElementFixed, 0);
}

TEST(DxfSnap, ThePoleMovesToTheSnappedPointOrWhereTyped) {
  SnapWorld w;
  w.Line(1.5, 2, 10, 2);
  w.Snap(1.5, 2);
  // A double click moves the pole to the point just snapped, the line's start (1.5, 2).
  w.dxf.FormDblClick();
  EXPECT_EQ(w.dxf.Picked.PoleX, 1.5);
  EXPECT_EQ(w.dxf.Picked.PoleY, 2);
  w.dxf.ActionReferens0Execute();
  EXPECT_EQ(w.dxf.Picked.PoleX + w.dxf.Picked.PoleY, 0);
  // Y takes only the snapped y, 2, and the pole's x stays 0. X then takes the snapped x, 1.5.
  w.dxf.ActionReferensYExecute();
  EXPECT_EQ(w.dxf.Picked.PoleX, 0);
  EXPECT_EQ(w.dxf.Picked.PoleY, 2);
  w.dxf.ActionReferensXExecute();
  EXPECT_EQ(w.dxf.Picked.PoleX, 1.5);

  struct Case {
    std::optional<std::string> answer;
    double poleX, poleY;
  };
  // Each case starts with the pole at (-1, -1) and the snapped point at (1.5, 2). x and y set
  // values, while ix and iy add to the snapped point, so ix5 gives 6.5. An ix or iy wins over x or
  // y in either order. A cancel, a value of 1e300, or unreadable text keeps the pole.
  const Case cases[] = {
      {"x3 y4", 3, 4},     {" ix5 ", 6.5, -1},   {"x3 ix5", 6.5, -1}, {"iy-1 y7", -1, 1},
      {std::nullopt, -1, -1}, {"x1e300", -1, -1}, {"hallo", -1, -1},   {"x y", -1, -1},
  };
  for (const Case& c : cases) {
    w.dxf.Picked.PoleX = w.dxf.Picked.PoleY = -1;
    w.Answer(c.answer);
    w.dxf.ActionReferensInputExecute();
    // The question offers the snapped point in the same notation it accepts.
    EXPECT_EQ(w.asked.Text, "x1.5 y2");
    EXPECT_EQ(w.asked.Hint, "   ix..iy..x..y   ?");
    EXPECT_EQ(w.dxf.Picked.PoleX, c.poleX) << c.answer.value_or("cancelled");
    EXPECT_EQ(w.dxf.Picked.PoleY, c.poleY) << c.answer.value_or("cancelled");
  }
}

TEST(DxfSnap, ThreePointsGiveALineThenACircle) {
  SnapWorld w;
  auto use = [&w](double x, double y) {
    w.dxf.Picked.SnapX = x;
    w.dxf.Picked.SnapY = y;
    // Each use adds the snapped point to the construction points.
    w.dxf.ActionSearchCenterElementExecute();
  };
  use(5, 0);
  EXPECT_EQ(w.dxf.ReferenceElement.ElementType, 0);
  use(0, 5);
  // One point gives no construction element. A second point makes the line from the first to it.
  EXPECT_EQ(w.dxf.ReferenceElement.ElementType, 1);
  EXPECT_EQ(w.dxf.ReferenceElement.Geometry, (std::array<double, 5>{5, 0, 0, 5, 0}));
  // A third point off that line makes the circle through all three. Here that is centre (0, 0),
  // radius 5, a full turn from 0 to 2π.
  use(-5, 0);
  const auto& g = w.dxf.ReferenceElement.Geometry;
  ASSERT_EQ(w.dxf.ReferenceElement.ElementType, 2);
  EXPECT_NEAR(g[0], 0, 1e-9);
  EXPECT_NEAR(g[1], 0, 1e-9);
  EXPECT_NEAR(g[2], 5, 1e-9);
  EXPECT_EQ(g[3], 0);
  EXPECT_EQ(g[4], 2 * kPi);

  // The construction circle offers its points, as no element.
  w.Snap(0.1, -4.9);
  EXPECT_EQ(w.dxf.Picked.Index, 0);
  EXPECT_EQ(w.dxf.Picked.Kind, 2);
  EXPECT_NEAR(w.dxf.Picked.SnapY, -5, 1e-9);

  // Along the construction circle, all round it.
  w.dxf.PointOnElementMode = 1;
  // The nearest point of the circle lies on the radius through (-3.6, -3.4), at about (-3.64,
  // -3.43), away from any quadrant point.
  w.Snap(-3.6, -3.4);
  EXPECT_EQ(w.dxf.Picked.Index, 0);
  EXPECT_NEAR(std::hypot(w.dxf.Picked.SnapX, w.dxf.Picked.SnapY), 5, 1e-9);
  EXPECT_LT(w.dxf.Picked.SnapX, -3);
  w.dxf.EndPointOnElementMode();

  // A fourth use starts anew; three points on a line keep the line.
  use(1, 1);
  EXPECT_EQ(w.dxf.ReferenceElement.ElementType, 0);
  EXPECT_EQ(w.dxf.ConstructionPoints[0].x, 1);
  use(2, 2);
  // (4, 4) lies on the line through (1, 1) and (2, 2), so no circle exists and the line between
  // the first two stays.
  use(4, 4);
  EXPECT_EQ(w.dxf.ReferenceElement.ElementType, 1);
  EXPECT_EQ(w.dxf.ReferenceElement.Geometry, (std::array<double, 5>{1, 1, 2, 2, 0}));
}

}  // namespace dxf_snap_test
