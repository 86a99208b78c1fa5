// The view's drawing primitives, checked by probing pixels of a small picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "core/daten_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/view_paint.h"
#include "support/world.h"
#include "ui/qt/qt_colors.h"

namespace view_paint_test {

constexpr double kPi = std::numbers::pi;
constexpr ui::Color kRed = 0x0000FF;
constexpr ui::Color kBlue = 0xFF0000;
constexpr ui::Color kGreen = 0x00FF00;

// A 100 x 80 white picture; world (0, 0) at pixel (50, 40), one unit a pixel.
struct PaintWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  QImage picture{100, 80, QImage::Format_RGB32};

  PaintWorld() {
    picture.fill(Qt::white);
    main.ViewAnchorX = 50;
    main.ViewAnchorY = 40;
    settings.ColorCursor = kGreen;
  }
  // Draws with a painter over the picture; the painter has ended, and the
  // picture is complete, when the probes look at it.
  void Paint(const std::function<void(ViewPainter&)>& draw) {
    ViewPainter p(picture, main, &settings);
    draw(p);
  }
  // The same with a red pen.
  void PaintRed(const std::function<void(ViewPainter&)>& draw) {
    Paint([&draw](ViewPainter& p) {
      p.SetPen(kRed);
      draw(p);
    });
  }
  bool Ink(int x, int y) const { return picture.pixelColor(x, y) != QColor(Qt::white); }
  QColor At(int x, int y) const { return picture.pixelColor(x, y); }
  int InkCount() const {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) n += Ink(x, y);
    return n;
  }
};

TEST(DrawLine, LinesSquaresAndEndsNotGiven) {
  {
    PaintWorld w;
    w.PaintRed([](ViewPainter& p) { p.DrawLine(-20, 0, 20, 0, 0, 0); });
    EXPECT_EQ(w.At(40, 40), ui::qt::ToQColor(kRed));
    EXPECT_TRUE(w.Ink(65, 40));
    EXPECT_FALSE(w.Ink(50, 35));
  }
  {
    // Both ends on one pixel with one Z: the outline of a square of 3.
    PaintWorld w;
    w.PaintRed([](ViewPainter& p) { p.DrawLine(0, 0, 0.2, 0.2, 0, 0); });
    EXPECT_TRUE(w.Ink(47, 37));
    EXPECT_TRUE(w.Ink(53, 43));
    EXPECT_TRUE(w.Ink(50, 37));
    EXPECT_FALSE(w.Ink(50, 40));
  }
  {
    // From a position not given: from the corner pixel, with a cursor square there.
    PaintWorld w;
    w.PaintRed([](ViewPainter& p) { p.DrawLine(NoValue, 5, 20, 20, 0, 0); });
    EXPECT_EQ(w.At(3, 1), ui::qt::ToQColor(kGreen));
    // Up to the end pixel (the last pixel itself may be left out, as line
    // drawing does).
    EXPECT_TRUE(w.Ink(69, 19) || w.Ink(70, 20));
    EXPECT_FALSE(w.Ink(72, 20));
    // On the way from (0, 0) to (70, 20), and nowhere near the start's own place.
    int column = 0;
    for (int y = 0; y < 80; ++y) column += w.Ink(35, y) ? y : 0;
    EXPECT_GE(column, 9);
    EXPECT_LE(column, 11);
  }
  {
    // Both ends beyond the same edge: nothing.
    PaintWorld w;
    w.PaintRed([](ViewPainter& p) {
      p.DrawLine(60, -30, 90, 30, 0, 0);
      p.DrawLine(-30, 60, 30, 50, 0, 0);
    });
    EXPECT_EQ(w.InkCount(), 0);
  }
  {
    // Ends beyond different edges: the canvas clips the line that crosses.
    PaintWorld w;
    w.PaintRed([](ViewPainter& p) { p.DrawLine(-500, 0, 500, 0, 0, 0); });
    EXPECT_TRUE(w.Ink(1, 40));
    EXPECT_TRUE(w.Ink(98, 40));
  }
}

// A position within 2 of NoValue is not given: the line comes from the
// picture's corner, where the cursor square marks it.
TEST(DrawLine, APositionWithinTwoOfNoValueIsNotGiven) {
  struct Case {
    double x1;
    bool notGiven;
  } cases[] = {{NoValue, true}, {NoValue + 1, true}, {NoValue - 1, true}, {NoValue + 4, false}, {NoValue - 4, false}};
  for (const Case& c : cases) {
    PaintWorld w;
    w.PaintRed([&c](ViewPainter& p) { p.DrawLine(c.x1, 5, 20, 20, 0, 0); });
    EXPECT_EQ(w.At(3, 1) == ui::qt::ToQColor(kGreen), c.notGiven) << c.x1;
  }
}

TEST(DrawPoint, CrossOrMarkedCrossWithDottedLines) {
  for (bool marked : {false, true}) {
    PaintWorld w;
    w.main.MarkNextPoint = marked;
    w.Paint([](ViewPainter& p) { p.DrawPoint(0, 0); });
    EXPECT_FALSE(w.main.MarkNextPoint);
    EXPECT_EQ(w.At(50, 40), ui::qt::ToQColor(kGreen));
    EXPECT_TRUE(w.Ink(48, 40));
    EXPECT_EQ(w.Ink(45, 40), marked);
    // Far along the dotted lines.
    int far = 0;
    for (int x = 60; x < 100; ++x) far += w.Ink(x, 40);
    EXPECT_EQ(far > 5, marked);
  }
  // Off the bitmap: nothing, and the mark is spent anyway.
  PaintWorld w;
  w.main.MarkNextPoint = true;
  w.Paint([](ViewPainter& p) { p.DrawPoint(-60, 0); });
  EXPECT_FALSE(w.main.MarkNextPoint);
  EXPECT_EQ(w.InkCount(), 0);
}

TEST(DrawArc, CirclesChordsEllipsesAndRadiusZero) {
  {
    // Equal angles: a whole circle.
    PaintWorld w;
    w.PaintRed([](ViewPainter& p) { p.DrawArc(0, 0, 30, 1, 1, 0, 1, 0); });
    EXPECT_TRUE(w.Ink(80, 40));
    EXPECT_TRUE(w.Ink(20, 40));
    EXPECT_TRUE(w.Ink(50, 10));
    EXPECT_TRUE(w.Ink(50, 70));
    EXPECT_FALSE(w.Ink(50, 40));
  }
  {
    // Ratio 0.5 and tilt pi/2: the long axis along Y.
    PaintWorld w;
    w.PaintRed([](ViewPainter& p) { p.DrawArc(0, 0, 30, 0, 0, 0, 0.5, kPi / 2); });
    EXPECT_TRUE(w.Ink(50, 10));
    EXPECT_TRUE(w.Ink(65, 40));
    EXPECT_FALSE(w.Ink(80, 40));
  }
  {
    // A filled circle, and the fill is spent.
    PaintWorld w;
    w.main.FillNextShape = true;
    w.PaintRed([](ViewPainter& p) {
      p.SetBrush(kBlue);
      p.DrawArc(0, 0, 20, 0, 0, 0, 0, 0);
    });
    EXPECT_EQ(w.At(50, 40), ui::qt::ToQColor(kBlue));
    EXPECT_FALSE(w.main.FillNextShape);
  }
  {
    // Radius 0 at Z 0: the point cross; at another Z one pixel.
    PaintWorld w;
    w.PaintRed([](ViewPainter& p) {
      p.DrawArc(0, 0, 0, 0, 1, 0, 1, 0);
      p.DrawArc(20, 0, 0, 0, 1, 5, 1, 0);
    });
    EXPECT_TRUE(w.Ink(48, 40));
    EXPECT_TRUE(w.Ink(70, 40));
    EXPECT_FALSE(w.Ink(71, 40));
    EXPECT_FALSE(w.Ink(70, 39));
  }
}

TEST(DrawArc, AnArcUnderTenDegreesIsOneChord) {
  // A 5 degree arc of radius 400 about a centre far left: the chord's middle
  // lies r (1 - cos 2.5 deg) = 0.38 px inside the arc; a polyline would
  // bend. Check that both ends are joined by a straight run of pixels.
  PaintWorld w;
  w.main.ViewAnchorX = -350;
  w.PaintRed([](ViewPainter& p) { p.DrawArc(0, 0, 400, -2.5 * kPi / 180, 2.5 * kPi / 180, 0, 1, 0); });
  const int x = static_cast<int>(std::nearbyint(-350 + 400 * std::cos(2.5 * kPi / 180)));
  for (int y = 25; y <= 55; ++y) EXPECT_TRUE(w.Ink(x, y)) << y;
}

TEST(DrawMarks, StartMarkSkipsPositionsNotGiven) {
  PaintWorld w;
  w.Paint([](ViewPainter& p) {
    p.DrawStartMark(NoValue, 0);
    p.DrawStartMark(0, NoValue);
    p.DrawStartMark(200, 0);
  });
  EXPECT_EQ(w.InkCount(), 0);
  w.PaintRed([](ViewPainter& p) {
    p.DrawStartMark(0, 0);
    p.SetPen(kRed);
    p.DrawEndMark(20, 0, 0);
  });
  EXPECT_EQ(w.At(53, 40), ui::qt::ToQColor(kGreen));
  EXPECT_EQ(w.At(75, 40), ui::qt::ToQColor(kRed));
  EXPECT_FALSE(w.Ink(70, 40));
}

TEST(DrawToolSymbol, MillingDiscInThePenColourOfTheCompensation) {
  struct Case {
    int compensation;
    double feed;
    ui::Color want;
  };
  const Case cases[] = {{0, 100, kRed}, {1, 100, kBlue}, {2, 100, 0x00FFFF}, {1, NoValue, 0x808080}};
  for (const Case& c : cases) {
    PaintWorld w;
    w.settings.ColorDefault = kRed;
    w.settings.ColorToolType1 = kBlue;
    w.settings.ColorToolType2 = 0x00FFFF;
    w.settings.ColorToolMax = 0x808080;
    w.main.ProjectType = 3;
    w.main.ActiveTool.ToolShape = 1;
    w.main.ActiveTool.ToolRadius = 10;
    w.Paint([&c](ViewPainter& p) { p.DrawToolSymbol(0, 0, 0, c.feed, c.compensation); });
    EXPECT_EQ(w.At(50, 40), ui::qt::ToQColor(c.want)) << c.compensation;
    EXPECT_FALSE(w.Ink(65, 40));
  }
}

TEST(DrawRotatedText, TinyTextsAreSkippedOthersDrawn) {
  PaintWorld w;
  w.PaintRed([](ViewPainter& p) {
    p.DrawRotatedText("Ж", 0, 0, 0, 1.4, 1, 1);
    p.DrawRotatedText("", 0, 0, 0, 20, 1, 1);
  });
  EXPECT_EQ(w.InkCount(), 0);
  w.PaintRed([](ViewPainter& p) { p.DrawRotatedText("ЖЖ", -30, 0, 0, 20, 1, 1); });
  // Alignment 1: the text hangs below the anchor.
  int above = 0, below = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) (y < 40 ? above : below) += w.Ink(x, y);
  EXPECT_GT(below, 20);
  EXPECT_EQ(above, 0);
}

// What an arc hands to the drawing layer: nothing off the picture, one
// pixel below a pixel's size, else a polyline of as many chords as keep
// within half a pixel of it, never more than 60 a turn (10 while a button is
// held) and never fewer than 2.
TEST(DrawArc, ChordsCullingAndArcsSmallerThanAPixel) {
  struct Case {
    const char* name;
    double cx, cy, r, start, end, ratio, tilt, scale;
    bool held;
    int polylines, points, pixels, lines;
  } cases[] = {
      {"whole circle of 30 px: five chords a quarter", 0, 0, 30, 0, 0, 1, 0, 1, false, 1, 21, 0, 0},
      {"quarter of 5 px", 0, 0, 5, 0, kPi / 2, 1, 0, 1, false, 1, 3, 0, 0},
      {"circle of 3000 px: the 60 of a turn", 0, 0, 30, 0, 0, 1, 0, 100, false, 1, 61, 0, 0},
      {"the same while a button is held: 10", 0, 0, 30, 0, 0, 1, 0, 100, true, 1, 11, 0, 0},
      {"ellipse: measured by its long axis", 0, 0, 10, 0, 0, 3, 0, 1, false, 1, 21, 0, 0},
      {"partly on the picture", 70, 0, 30, 0, 0, 1, 0, 1, false, 1, 21, 0, 0},
      {"off the picture to the right", 200, 0, 30, 0, 0, 1, 0, 1, false, 0, 0, 0, 0},
      {"off the picture above", 0, 100, 30, 0, kPi, 1, 0, 1, false, 0, 0, 0, 0},
      {"smaller than a pixel", 10, 10, 0.3, 0, 0, 1, 0, 1, false, 0, 0, 1, 0},
      {"under ten degrees: one chord", 0, 0, 30, 0, 0.1, 1, 0, 1, false, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintWorld w;
    w.main.ViewScale = c.scale;
    w.main.ButtonHeld = c.held;
    ViewPainter p(w.picture, w.main, &w.settings);
    p.SetPen(kRed);
    p.DrawArc(c.cx, c.cy, c.r, c.start, c.end, 0, c.ratio, c.tilt);
    const auto& drawn = p.Layer().Drawn();
    EXPECT_EQ(drawn.polylines, c.polylines);
    EXPECT_EQ(drawn.polylinePoints, c.points);
    EXPECT_EQ(drawn.pixels, c.pixels);
    EXPECT_EQ(drawn.lines, c.lines);
  }
}

TEST(DrawArc, AnArcSmallerThanAPixelIsThatPixelAndSpendsTheFill) {
  PaintWorld w;
  w.main.FillNextShape = true;
  w.PaintRed([](ViewPainter& p) { p.DrawArc(10.2, -4.9, 0.2, 0, 0, 0, 1, 0); });
  EXPECT_FALSE(w.main.FillNextShape);
  EXPECT_EQ(w.InkCount(), 1);
  EXPECT_EQ(w.At(60, 45), ui::qt::ToQColor(kRed));
}

// Coordinates that are no place on a picture draw nothing at all, and no
// primitive draws into a picture without pixels.
TEST(DrawPrimitives, BadCoordinatesAndEmptyPicturesDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::function<void(ViewPainter&)> draw;
  } cases[] = {
      {"line to a far point", [](ViewPainter& p) { p.DrawLine(0, 0, 1e300, 10, 0, 0); }},
      {"line from beyond the int range", [](ViewPainter& p) { p.DrawLine(-3e9, 0, 10, 10, 0, 0); }},
      {"line with a NaN", [nan](ViewPainter& p) { p.DrawLine(0, nan, 10, 10, 0, 0); }},
      {"line at an infinite Z", [inf](ViewPainter& p) { p.DrawLine(0, 0, 10, 10, 0, inf); }},
      {"arc of infinite radius", [inf](ViewPainter& p) { p.DrawArc(0, 0, inf, 0, 1, 0, 1, 0); }},
      {"arc about a NaN", [nan](ViewPainter& p) { p.DrawArc(nan, 0, 10, 0, 1, 0, 1, 0); }},
      {"arc of NaN angles", [nan](ViewPainter& p) { p.DrawArc(0, 0, 10, nan, nan, 0, 1, 0); }},
      {"helix of a NaN drop", [nan](ViewPainter& p) { p.DrawHelix(0, 0, 10, 0, 1, 0, nan); }},
      {"point, pixel and marks at NaN",
       [nan](ViewPainter& p) {
         p.DrawPoint(nan, 0);
         p.DrawPixel(0, nan, 0);
         p.DrawEndMark(nan, nan, 0);
         p.DrawStartMark(0, nan);
         p.DrawSquare(nan, 0, 0, 5);
       }},
      {"text at NaN", [nan](ViewPainter& p) { p.DrawRotatedText("Ж", nan, 0, 0, 20, 1, 1); }},
      {"text of infinite height", [inf](ViewPainter& p) { p.DrawRotatedText("Ж", 0, 0, 0, inf, 1, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintWorld w;
    w.Paint([&c](ViewPainter& p) {
      p.SetPen(kRed);
      c.draw(p);
    });
    EXPECT_EQ(w.InkCount(), 0);
  }
  // A line far out but within the range is still clipped onto the picture.
  PaintWorld far;
  far.PaintRed([](ViewPainter& p) { p.DrawLine(-5e8, 0, 5e8, 0, 0, 0); });
  EXPECT_TRUE(far.Ink(1, 40));
  EXPECT_TRUE(far.Ink(98, 40));
  // A view scale that puts everything beyond the range.
  PaintWorld huge;
  huge.main.ViewScale = 1e300;
  huge.PaintRed([](ViewPainter& p) {
    p.DrawLine(-1, -1, 1, 1, 0, 0);
    p.DrawArc(0.5, 0.5, 1, 0, 0, 0, 1, 0);
  });
  EXPECT_EQ(huge.InkCount(), 0);
  for (QImage none : {QImage(), QImage(0, 0, QImage::Format_RGB32)}) {
    PaintWorld w;
    ViewPainter p(none, w.main, &w.settings);
    p.SetPen(kRed);
    p.DrawLine(-20, 0, 20, 0, 0, 0);
    p.DrawArc(0, 0, 30, 0, 0, 0, 1, 0);
    p.DrawPoint(0, 0);
    p.DrawPixel(0, 0, 0);
    p.DrawToolSymbol(0, 0, 0, 100, 0);
    p.DrawRotatedText("Ж", 0, 0, 0, 20, 1, 1);
    const auto& drawn = p.Layer().Drawn();
    EXPECT_EQ(drawn.lines + drawn.polylines + drawn.pixels + drawn.polygons + drawn.texts, 0);
  }
}

}  // namespace view_paint_test
