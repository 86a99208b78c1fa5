// Lines wider than a pixel written straight into the picture, against the
// painter's raster engine drawing the same lines with an aliased pen of the
// same width and a flat cap.
#include "ui/paint/wide_lines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <random>

namespace wide_lines_paint_test {

using ui::paint::WideLines;

// Both pictures are 200 by 200 pixels.
constexpr int kSize = 200;
// Background is opaque black and ink opaque white, so any pixel that is not kBack counts as drawn.
constexpr QRgb kBack = 0xff000000u, kInk = 0xffffffffu;

// Two same-sized RGB32 pictures of one line: one drawn by QPainter, one written by WideLines,
// compared pixel by pixel.
struct Pictures {
  QImage painter{kSize, kSize, QImage::Format_RGB32};
  QImage writer{kSize, kSize, QImage::Format_RGB32};
  int width;
  explicit Pictures(int w) : width(w) {}
  // Draws the line both ways; false when the writer refused it.
  bool Draw(QPoint a, QPoint b) {
    // Both are cleared on every call, so Count sees only the latest line.
    painter.fill(kBack);
    writer.fill(kBack);
    QPen pen{QColor(kInk)};
    pen.setWidth(width);
    pen.setCapStyle(Qt::FlatCap);
    {
      QPainter p(&painter);
      p.setPen(pen);
      const QLine line(a, b);
      p.drawLines(&line, 1);
    }
    // RGB32 has four bytes per pixel, so bytesPerLine / 4 is the row stride in pixels; here 800 /
    // 4 = 200.
    WideLines lines(reinterpret_cast<std::uint32_t*>(writer.bits()), static_cast<int>(writer.bytesPerLine() / 4),
                    kSize, kSize);
    lines.SetPen(kInk, width);
    return lines.Line(a, b);
  }
  // Pixels the painter drew, and pixels on which the two differ.
  void Count(long& drawn, long& differing) const {
    for (int y = 0; y < kSize; ++y) {
      const auto* p = reinterpret_cast<const QRgb*>(painter.constScanLine(y));
      const auto* w = reinterpret_cast<const QRgb*>(writer.constScanLine(y));
      for (int x = 0; x < kSize; ++x) {
        drawn += p[x] != kBack;
        differing += p[x] != w[x];
      }
    }
  }
};

TEST(WideLines, LinesAlongTheAxesAsThePainterFillsThem) {
  // Each axis is drawn in both directions, including one-pixel lines.
  const QPoint steps[] = {{10, 0}, {-10, 0}, {0, 10}, {0, -10}, {37, 0}, {0, -1}, {1, 0}};
  for (int width : {2, 3, 4, 5, 6}) {
    Pictures p(width);
    for (QPoint step : steps) {
      const QPoint a(100, 100);
      ASSERT_TRUE(p.Draw(a, a + step));
      long drawn = 0, differing = 0;
      p.Count(drawn, differing);
      EXPECT_GT(drawn, 0) << width << " " << step.x() << "," << step.y();
      EXPECT_EQ(differing, 0) << width << " " << step.x() << "," << step.y();
    }
  }
}

TEST(WideLines, OtherLinesDifferInUnderOnePercentOfTheirPixels) {
  std::mt19937 random(11);
  // Starts in 40..160 plus steps of at most 30 keep both ends within 10..190, well inside the
  // picture for widths up to 6.
  std::uniform_int_distribution<int> at(40, 160), step(-30, 30);
  for (int width : {2, 3, 5, 6}) {
    Pictures p(width);
    long drawn = 0, differing = 0;
    for (int i = 0; i < 400; ++i) {
      const QPoint a(at(random), at(random));
      ASSERT_TRUE(p.Draw(a, a + QPoint(step(random), step(random))));
      p.Count(drawn, differing);
    }
    // Steps can be zero, so this asks only that lines average more than width drawn pixels each.
    EXPECT_GT(drawn, 400 * width) << width;
    // Under one percent: for example, 50000 drawn pixels allow at most 499 differing ones.
    EXPECT_LT(differing * 100, drawn) << width << ": " << differing << " of " << drawn;
  }
}

// Lines whose ends lie close to or beyond the edge must be refused, and the writer's picture must
// stay entirely background.
TEST(WideLines, ALineThatMightLeaveThePictureIsLeftToThePainter) {
  const struct {
    QPoint a, b;
  } cases[] = {{{1, 50}, {60, 50}}, {{50, 1}, {50, 60}}, {{150, 150}, {198, 150}}, {{150, 150}, {150, 198}},
               {{-20, 30}, {40, 30}}};
  Pictures p(2);
  for (const auto& c : cases) {
    EXPECT_FALSE(p.Draw(c.a, c.b)) << c.a.x() << "," << c.a.y();
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) ASSERT_EQ(p.writer.pixel(x, y), kBack) << c.a.x() << "," << c.a.y();
  }
  // The same line starting at x 3 instead of x 1 is accepted.
  EXPECT_TRUE(p.Draw({3, 50}, {60, 50}));
}

}  // namespace wide_lines_paint_test
