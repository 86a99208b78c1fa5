// The sketch's repaint on the back bitmap.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "sketch/sketch_paint.h"
#include "sketch_forms.h"
#include "ui/qt/qt_colors.h"

namespace sketch_paint_test {

using namespace sketchtest;

constexpr ui::Color kCursor = 0x0000FF, kBrush = 0x000000, kFree = 0x00FF00, kMember = 0xFF0000,
                    kEnabled = 0x808080, kSelect = 0x00FFFF, kText = 0xFFFFFF, kCreate = 0xFF00FF,
                    kAdditional = 0x008080;

struct Paint : SketchForms {
  QImage image{800, 600, QImage::Format_RGB32};
  Paint() {
    settings.ColorCursor = kCursor;
    settings.ColorBrush = kBrush;
    settings.ColorDefault = kFree;
    settings.ColorEnabled = kEnabled;
    settings.ColorDefaultAdditional = kAdditional;
    settings.ColorContCreate = kCreate;
    settings.ColorSelect = kSelect;
    settings.ColorTextMessage = kText;
    sketch.Edit.Text = "";
    sketch.BackBuffer = {800, 600};
    sketch.PanelLeft.Top = 0;
    sketch.PanelLeft.Height = 600;
    image.fill(Qt::darkBlue);
  }
  ui::Color At(int x, int y) const { return ui::qt::FromQColor(image.pixelColor(x, y)); }
};

TEST(SketchPaint, PointMarkIsADottedCrossInTheCursorColour) {
  for (int contour : {0, 3}) {
    Paint p;
    TFormaSketch& s = p.sketch;
    p.Add(contour, 1, {50, 50, 50, 50, 0});
    s.ActionReferensExecute();
    ASSERT_EQ(s.Scale, 1);
    // The cursor lies far from the point, the snap point too.
    s.CursorPoint = s.SnapPoint = {150, 120};
    PaintSketch(s, p.image);
    int cursor = 0, other = 0;
    for (int d = -9; d <= 9; ++d) {
      if (d == 0) continue;
      for (ui::Color c : {p.At(450 + d, 250), p.At(450, 250 + d)}) {
        if (c == kCursor) ++cursor;
        else if (c != kBrush) ++other;
      }
    }
    // Dotted: a part of the pixels of each arm, none in another colour.
    EXPECT_GE(cursor, 10) << contour;
    EXPECT_LE(cursor, 24) << contour;
    EXPECT_EQ(other, 0) << contour;
    EXPECT_EQ(p.At(450 + 15, 250), kBrush);
  }
}

TEST(SketchPaint, ElementsInTheirRoleColours) {
  Paint p;
  TFormaSketch& s = p.sketch;
  p.Add(0, 1, {-200, 100, 200, 100, 0});
  p.Add(2, 1, {-200, -100, 200, -100, 0});
  s.ActionReferensExecute();
  s.CursorPoint = s.SnapPoint = {0, 0};
  PaintSketch(s, p.image);
  double x, y;
  s.SketchWorldToScreen(100, 100, x, y);
  EXPECT_EQ(p.At(int(x), int(std::lround(y))), kFree);
  s.SketchWorldToScreen(100, -100, x, y);
  EXPECT_EQ(p.At(int(x), int(std::lround(y))), kEnabled);
  EXPECT_EQ(p.At(5, 5), kBrush);
}

// Arcs of the wider member pen are drawn along their whole sweep and no
// further, in both directions.
TEST(SketchPaint, MemberArcsInBothDirections) {
  constexpr double pi = std::numbers::pi;
  for (double r : {150.0, -150.0}) {
    Paint p;
    TFormaSketch& s = p.sketch;
    // Counter-clockwise over the top for R > 0, clockwise over the top
    // from π to 0 for R < 0.
    p.Add(2, 2, {0, 0, r, r > 0 ? 0 : pi, r > 0 ? pi : 0});
    s.Scale = 1;
    s.OffsetX = 400;
    s.OffsetY = 300;
    s.CursorPoint = s.SnapPoint = {0, -190};
    PaintSketch(s, p.image);
    for (double a = 0.1; a < pi; a += 0.1) {
      double x, y;
      s.SketchWorldToScreen(150 * std::cos(a), 150 * std::sin(a), x, y);
      int hits = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) hits += p.At(int(std::nearbyint(x)) + dx, int(std::nearbyint(y)) + dy) == kEnabled;
      EXPECT_GE(hits, 2) << r << " " << a;
      s.SketchWorldToScreen(150 * std::cos(a), -150 * std::sin(a), x, y);
      EXPECT_EQ(p.At(int(std::nearbyint(x)), int(std::nearbyint(y))), kBrush) << r << " " << a;
    }
  }
}

// A sample sketch to look at: free and contour elements, arcs of both
// directions, a point, a hovered line with its grips, a moved pole.
TEST(SketchPaint, SampleSketch) {
  Paint p;
  TFormaSketch& s = p.sketch;
  constexpr double pi = std::numbers::pi;
  p.Add(0, 1, {-150, -80, 150, -80, 0});
  p.Add(0, 2, {-60, 20, 50, 0, pi});
  p.Add(0, 2, {60, 20, -50, pi, 0});
  p.Add(1, 1, {-100, 60, 100, 60, 0});
  p.Add(1, 2, {100, 80, -20, 3 * pi / 2, pi / 2});
  p.Add(0, 1, {0, -40, 0, -40, 0});
  s.ActionReferensExecute();
  s.Pole = {-150, -80};
  s.SnapElementIndex = 1;
  s.SnapElementGeometry = {1, {-150, -80, 150, -80, 0}};
  s.SnapGrip = 5;
  s.GripPoints[1] = {-150, -80};
  s.GripPoints[2] = {150, -80};
  s.GripPoints[3] = {0, -80};
  s.GripPoints[4] = {-50, -80};
  s.GripPoints[5] = {50, -80};
  s.GripPoints[6] = {75, -80};
  s.SnapPoint = {50, -80};
  s.CursorPoint = s.SnapPoint;
  double x, y;
  s.SketchWorldToScreen(50, -80, x, y);
  s.MousePixel = {int(x), int(y)};
  PaintSketch(s, p.image);
  EXPECT_EQ(s.StatusBar[0], "x200");
  // The pole's square in the cursor colour, 20 px about it.
  s.SketchWorldToScreen(-150, -80, x, y);
  int onSquare = 0;
  for (int d = -19; d <= 19; ++d) onSquare += p.At(int(std::lround(x)) - 20, int(std::lround(y)) + d) == kCursor;
  EXPECT_GE(onSquare, 10);
  if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) p.image.save(QString(dir) + "/sketch_view.png");
}

// The previews of a line and of an arc through the cursor, dotted in the
// enabled colour, with the measurement texts beside the cursor.
TEST(SketchPaint, PreviewsOfALineAndAnArc) {
  const struct {
    int item;
    std::vector<std::pair<int, const char*>> values;
    kernel::Point cursor;
    kernel::Point onPreview;
    const char* file;
  } cases[] = {
      {1, {{0, "-150"}, {1, "-100"}}, {120, 80}, {-15, -10}, "sketch_preview_102.png"},
      {5, {{0, "-150"}, {1, "0"}, {2, "150"}, {3, "0"}}, {60, 120}, {0, 150}, "sketch_preview_106.png"},
  };
  for (const auto& c : cases) {
    Paint p;
    TFormaSketch& s = p.sketch;
    p.Add(0, 1, {-200, -150, 200, -150, 0});
    s.Scale = 1;
    s.OffsetX = 400;
    s.OffsetY = 300;
    s.ComboBoxIndex.ItemIndex = c.item;
    s.ComboBoxIndexChange();
    for (const auto& [column, text] : c.values) s.StringGrid.Cells[static_cast<std::size_t>(column)][1] = text;
    s.CursorPoint = c.cursor;
    double x, y;
    s.SketchWorldToScreen(c.cursor.x, c.cursor.y, x, y);
    s.MousePixel = {int(x), int(y)};
    PaintSketch(s, p.image);
    EXPECT_NE(s.MeasureText1, "") << c.file;
    s.SketchWorldToScreen(c.onPreview.x, c.onPreview.y, x, y);
    int enabled = 0;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) enabled += p.At(int(std::lround(x)) + dx, int(std::lround(y)) + dy) == kEnabled;
    EXPECT_GE(enabled, 1) << c.file;
    if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) p.image.save(QString(dir) + "/" + c.file);
  }
}

}  // namespace sketch_paint_test
