// One-pixel lines written straight into the picture: every pixel as the
// painter's raster engine draws the same line or polyline with a pen of
// width 1, on many random shapes of every pen style anywhere on pictures of
// several shapes, up to their edges.
#include "ui/paint/thin_lines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace thin_lines_paint_test {

using ui::paint::ThinLines;

struct Style {
  const char* name;
  Qt::PenStyle style;
  QList<qreal> custom;
};

const Style kStyles[] = {{"solid", Qt::SolidLine, {}},        {"dash", Qt::DashLine, {}},
                         {"dot", Qt::DotLine, {}},            {"dash dot", Qt::DashDotLine, {}},
                         {"dash dot dot", Qt::DashDotDotLine, {}}, {"every other pixel", Qt::CustomDashLine, {1, 1}}};

QPen MakePen(const Style& s, QRgb color) {
  QPen pen{QColor(color)};
  pen.setWidth(1);
  pen.setCapStyle(Qt::FlatCap);
  if (s.style == Qt::CustomDashLine)
    pen.setDashPattern(s.custom);
  else
    pen.setStyle(s.style);
  return pen;
}

// The picture, and how long a polyline's steps are.
struct Spread {
  const char* name;
  int width, height;
  int step;
};

// Draws the same shapes with the writer and with a painter set up as the
// drawing layer sets it up, and counts the shapes after which the pictures
// differ (compared after every shape, so that no later shape hides a wrong
// pixel).
int Differences(const Spread& spread, QImage::Format format, unsigned seed, int shapes) {
  QImage written(spread.width, spread.height, format), painted(spread.width, spread.height, format);
  written.fill(Qt::white);
  painted.fill(Qt::white);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> x(0, spread.width - 1), y(0, spread.height - 1), step(-spread.step, spread.step),
      kind(0, 9), count(3, 12), style(0, static_cast<int>(std::size(kStyles)) - 1), colour(0, 0xffffff);
  auto onPicture = [&](QPoint p) {
    return QPoint(std::clamp(p.x(), 0, spread.width - 1), std::clamp(p.y(), 0, spread.height - 1));
  };
  const auto bytes = static_cast<std::size_t>(written.sizeInBytes());
  int differ = 0;
  {
    ThinLines thin(reinterpret_cast<std::uint32_t*>(written.bits()), static_cast<int>(written.bytesPerLine() / 4),
                   spread.width, spread.height);
    QPainter painter(&painted);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(QRect(0, 0, spread.width, spread.height));
    for (int i = 0; i < shapes; ++i) {
      const Style& s = kStyles[style(random)];
      const QPen pen = MakePen(s, 0xff000000u | static_cast<QRgb>(colour(random)));
      EXPECT_TRUE(thin.SetPen(pen.color().rgba(), pen.dashPattern())) << s.name;
      painter.setPen(pen);
      std::vector<QPoint> points{{x(random), y(random)}};
      const int k = kind(random);
      // Lines, some of no length; polylines of random steps, some along an
      // axis, some turning back, some closed, some of repeated points.
      const int n = k < 5 ? 2 : count(random);
      while (static_cast<int>(points.size()) < n) {
        QPoint d(step(random), step(random));
        if (k == 6) (points.size() % 2 ? d.rx() : d.ry()) = 0;
        if (k == 7 && points.size() >= 2) d = (points[points.size() - 2] - points.back()) / 2;
        if (k == 8 && kind(random) < 3) d = {};
        points.push_back(onPicture(points.back() + d));
      }
      if (k == 1) points[1] = points[0];
      if (k == 9) points.back() = points.front();
      if (n == 2) {
        thin.Line(points[0], points[1]);
        painter.drawLine(points[0], points[1]);
      } else {
        thin.Polyline(points.data(), n);
        painter.drawPolyline(points.data(), n);
      }
      differ += std::memcmp(written.constBits(), painted.constBits(), bytes) != 0;
    }
  }
  return differ;
}

TEST(ThinLines, DrawsEveryPixelThePainterDraws) {
  const Spread spreads[] = {
      {"long steps", 97, 61, 60},
      {"short steps, many turns", 97, 61, 3},
      {"steps of a few pixels", 40, 30, 8},
      {"a single column", 1, 40, 6},
      {"a single row", 40, 1, 6},
      {"a wide picture", 400, 30, 20},
  };
  for (const Spread& spread : spreads)
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
      for (unsigned seed = 1; seed <= 4; ++seed)
        EXPECT_EQ(Differences(spread, format, seed, 6000), 0)
            << spread.name << ", format " << static_cast<int>(format) << ", seed " << seed;
}

// A pattern the writer takes no more than eight dashes of: a longer one is
// refused, and the pen is then solid.
TEST(ThinLines, RefusesLongDashPatterns) {
  QImage picture(10, 3, QImage::Format_RGB32);
  picture.fill(Qt::white);
  ThinLines thin(reinterpret_cast<std::uint32_t*>(picture.bits()), static_cast<int>(picture.bytesPerLine() / 4), 10, 3);
  EXPECT_TRUE(thin.SetPen(0xffff0000u, {1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(thin.SetPen(0xffff0000u, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  thin.Line({0, 1}, {9, 1});
  int red = 0;
  for (int x = 0; x < 10; ++x) red += picture.pixel(x, 1) == 0xffff0000u;
  EXPECT_EQ(red, 9);
}

}  // namespace thin_lines_paint_test
