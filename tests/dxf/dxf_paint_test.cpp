// The DXF window's picture, checked by probing chosen pixels of a small
// drawing. ZARNO_DXF_PNG names a file to keep each test's picture beside.
// The probes keep off the axes and the marks at the origin.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>

#include "dxf/dxf_paint.h"
#include "dxf_view_helpers.h"
#include "probed_picture.h"

namespace dxf_paint_test {

using dxfpainttest::ProbedPicture;
using dxfviewtest::DxfWorld;
constexpr double kPi = std::numbers::pi;

constexpr ui::Color kBrush = 0xFFFFFF, kDefault = 0x000000, kAdditional = 0x008000, kCursor = 0x00FF00,
                    kSelect = 0x0000FF, kEnabled = 0x808080, kTextNormal = 0x800000, kTextCursor = 0x808000,
                    kMessage = 0x000080;

struct PaintWorld : DxfWorld, ProbedPicture {
  DxfDrawingCache cache;

  PaintWorld() : ProbedPicture(QImage::Format_RGB32) {
    Frame(dxf);
    settings.ColorBrush = kBrush;
    settings.ColorDefault = kDefault;
    settings.ColorDefaultAdditional = kAdditional;
    settings.ColorCursor = kCursor;
    settings.ColorSelect = kSelect;
    settings.ColorEnabled = kEnabled;
    settings.ColorTextNormal = kTextNormal;
    settings.ColorTextCursor = kTextCursor;
    settings.ColorTextMessage = kMessage;
  }
  void Paint() {
    cache.PaintDrawing(picture, dxf, font);
    Keep("ZARNO_DXF_PNG");
  }
};

TEST(DxfPaint, ElementsTakeThePensOfTheirKind) {
  PaintWorld w;
  w.Line(-100, 80, 100, 80);                         // plain
  w.Line(-100, 70, 100, 70).Enabled = 0;             // switched off
  w.Line(-100, 60, 100, 60).Mark = 200;              // search hit
  w.Line(-100, 50, 100, 50).Additional = 1;          // from a dimension
  w.Line(-100, 40, 100, 40).LineType = 6;            // reinforced
  w.Line(-100, 30, 100, 30).Mark = 1;                // marked by the main window
  w.Line(-100, 20, 100, 20).LineType = 3;            // centre line
  w.Arc(-60, -40, 30, 0, 0);                         // full circle
  w.Arc(60, -40, 30, 0, 0.15).EllipseAngle = 0.5;    // ellipse arc under 0.2: not drawn
  w.Arc(60, -40, 30, kPi, kPi + 0.15);               // circular arc of that sweep: drawn
  w.Line(0, -80, 0, -80);                            // a point
  w.Paint();

  EXPECT_EQ(w.At(-60, 80), kDefault);
  EXPECT_EQ(w.Count(kDefault, -100, 70, -30, 70) + w.Count(kEnabled, -100, 70, -30, 70), 0);
  EXPECT_EQ(w.At(-60, 60), kSelect);
  EXPECT_EQ(w.At(-60, 50), kAdditional);
  EXPECT_EQ(w.At(-60, 40), kCursor);
  // The second pass draws marked solid elements in the selection colour.
  EXPECT_EQ(w.At(-60, 30), kSelect);
  EXPECT_GT(w.Count(kEnabled, -100, 20, -30, 20), 20);
  EXPECT_LT(w.Count(kEnabled, -100, 20, -30, 20), 65);
  EXPECT_EQ(w.At(-30, -40), kDefault);
  EXPECT_EQ(w.At(-90, -40), kDefault);
  EXPECT_EQ(w.Count(kDefault, 85, -40, 95, -30), 0);
  EXPECT_GT(w.Count(kDefault, 25, -45, 35, -40), 0);
  // A point is a dotted cross of ten pixels each way.
  EXPECT_GT(w.Count(kCursor, -10, -80, 10, -80), 5);
  EXPECT_EQ(w.Count(kCursor, 12, -80, 20, -80), 0);
}

TEST(DxfPaint, SolidPlainElementsLieOnTopOfTheOthers) {
  struct Case {
    const char* name;
    std::function<void(TFormaDxf::GeomT&)> crossing;
    ui::Color before, after;  // at the crossings of the lines before and after it
  };
  const Case cases[] = {
      {"dashed", [](TFormaDxf::GeomT& e) { e.LineType = 1; }, kDefault, kDefault},
      {"additional", [](TFormaDxf::GeomT& e) { e.Additional = 1; }, kDefault, kDefault},
      {"reinforced", [](TFormaDxf::GeomT& e) { e.LineType = 6; }, kDefault, kDefault},
      // A hit is plain too: in the second pass in its order.
      {"a hit", [](TFormaDxf::GeomT& e) { e.Mark = 200; }, kSelect, kDefault},
  };
  for (const Case& c : cases) {
    PaintWorld w;
    w.Line(-100, 40, 100, 40);  // before the crossing element: drawn again on top
    c.crossing(w.Line(-60, -90, -60, 90));
    w.Line(-100, -40, 100, -40);  // after it: on top already
    w.Paint();
    EXPECT_EQ(w.At(-60, 40), c.before) << c.name;
    EXPECT_EQ(w.At(-60, -40), c.after) << c.name;
    EXPECT_EQ(w.At(-80, 40), kDefault) << c.name;
  }
  // A line marked by the main window is drawn again in the selection
  // colour, and the plain ones after it again over it.
  PaintWorld w;
  w.Line(-100, 40, 100, 40).Mark = 1;
  w.Line(-60, -90, -60, 90);
  w.Paint();
  EXPECT_EQ(w.At(-80, 40), kSelect);
  EXPECT_EQ(w.At(-60, 40), kDefault);
}

TEST(DxfPaint, AFoundResultGreysTheRestAndLinksItsHits) {
  PaintWorld w;
  w.Line(-100, 80, 100, 80);
  w.Line(-100, -50, -50, -50).Mark = 200;
  w.Line(50, 50, 100, 50).Mark = 200;
  w.Text("HIT", -120, -80, 12).Mark = 200;
  w.dxf.ResultShown = 1;
  w.dxf.PanelLayer.Visible = false;
  w.Paint();
  // A text hit in the selection colour on a box of the greyed colour.
  EXPECT_GT(w.Count(kSelect, -120, -80, -80, -62), 10);
  EXPECT_GT(w.Count(kEnabled, -120, -80, -80, -62), 40);
  EXPECT_EQ(w.At(-60, 80), kEnabled);
  EXPECT_EQ(w.At(-75, -50), kSelect);
  // The dotted link from the second hit's first point to the first's.
  EXPECT_GT(w.Count(kEnabled, -10, -10, 10, 10), 3);
}

TEST(DxfPaint, TextsAtTheirAngleAndNotBelowTwoPixels) {
  PaintWorld w;
  w.Text("HHHH", -120, 60, 20);                   // upright
  w.Text("HHHH", 60, -80, 20).Rotation = kPi / 2;  // reading upwards
  w.Text("tiny", 0, 0, 1.4);                       // below two pixels at scale 1
  w.Text("huge", 0, 0, 1e9);
  w.Text("none", 0, 0, 1e-9);
  w.Paint();
  const int upright = w.Count(kTextNormal, -130, 30, 100, 70);
  EXPECT_GT(upright, 30);
  // The turned text runs upwards from its insertion point, its glyphs to
  // the right: taller than wide.
  int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
  for (int x = 20; x <= 100; ++x)
    for (int y = -100; y <= 60; ++y)
      if (w.At(x, y) == kTextNormal) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_LE(minX, maxX);
  EXPECT_GT(maxY - minY, 2 * (maxX - minX));
  EXPECT_GE(minX, 58);
  EXPECT_LE(maxX, 60 + 26);
  EXPECT_GE(minY, -82);
  EXPECT_EQ(w.Count(kTextNormal, -10, -10, 10, 10), 0);

  // Rounded to whole pixels, below 2 is not drawn: 0.45 high at scale 3
  // is 1 pixel, 0.5 at scale 4 is 2.
  for (auto [height, scale, drawn] : {std::tuple{0.45, 3.0, false}, std::tuple{0.5, 4.0, true}}) {
    PaintWorld small;
    small.Text("HHHHHHHH", 10, 10, height);
    small.dxf.Scale = scale;
    small.Paint();
    EXPECT_EQ(small.Count(kTextNormal, 1, 1, 149, 99) > 0, drawn) << scale;
  }
}

TEST(DxfPaint, BadValuesDrawNothingAmiss) {
  PaintWorld w;
  w.Line(-1e14, 30, 1e14, 30);
  w.Line(0, 1e14, 1e14, 1e14);
  w.Line(10, 10, NoValue, 5);
  w.Arc(0, 0, 1e14, 0, 1);
  w.Arc(0, 0, 5, std::nan(""), 1);
  w.Arc(1e14, 1e14, 5, 0, 0);
  w.Paint();
  EXPECT_EQ(w.At(-60, 30), kDefault);
  // The open end leads off the picture's lower right.
  EXPECT_GT(w.Count(kDefault, 11, -99, 149, 9), 10);

  // No paint at a scale of 0, into a picture of no size, or during one.
  for (int variant = 0; variant < 3; ++variant) {
    PaintWorld none;
    none.Line(-100, 50, 100, 50);
    if (variant == 0) none.dxf.Scale = 0;
    if (variant == 1) none.picture = QImage();
    if (variant == 2) none.dxf.Painting = 1;
    none.Paint();
    if (variant != 1) {
      EXPECT_EQ(none.At(-60, 50), 0x000000u) << variant;
    }
    EXPECT_EQ(none.dxf.Painting, variant == 2 ? 1 : 0) << variant;
  }
}

TEST(DxfPaint, MarksFollowTheMouseOverTheKeptDrawing) {
  PaintWorld w;
  w.Line(-100, 80, 100, 80);
  w.dxf.SpeedButtonCursor.Checked = true;
  w.dxf.MouseX = 20;
  w.dxf.MouseY = 20;
  w.dxf.MouseX = 150;
  w.dxf.MouseY = 100;
  w.Paint();
  EXPECT_EQ(w.cache.DrawingDraws(), 1);
  EXPECT_EQ(w.dxf.StatusBar.Panels[2], "l0");
  // A move that changes only the pointer and the snap draws no drawing.
  w.dxf.FormMouseMove(0, 160, 110);
  w.dxf.Picked.SnapX = 30;
  w.dxf.Picked.SnapY = 40;
  w.dxf.CursorX = 30;
  w.dxf.CursorY = 40;
  w.Paint();
  EXPECT_EQ(w.cache.DrawingDraws(), 1);
  EXPECT_EQ(w.dxf.StatusBar.Panels[2], "l50");
  const QImage kept = w.picture.copy();
  // The same picture as a whole paint.
  QImage whole(300, 200, QImage::Format_RGB32);
  PaintDrawing(whole, w.dxf, w.font);
  EXPECT_TRUE(whole == kept);
  // The snap mark: a square of 5 pixels with arms to 50, in the selection
  // colour while the cursor is on the snapped point.
  EXPECT_EQ(w.At(30 + 20, 40), kSelect);
  EXPECT_EQ(w.At(30, 40 - 20), kSelect);
  // The cursor information, right of the pointer.
  EXPECT_GT(w.Count(kMessage, 10, -60, 140, 0), 10);
  // Any other change draws the drawing again.
  w.dxf.ActionEnabledLine.Checked = true;
  w.dxf.FormMouseMove(0, 161, 110);
  w.dxf.ActionEnabledOptionExecute();
  w.Paint();
  EXPECT_EQ(w.cache.DrawingDraws(), 2);
  EXPECT_NE(w.At(-60, 80), kDefault);
}

}  // namespace dxf_paint_test
