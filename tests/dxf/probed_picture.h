#pragma once
// The picture that the DXF and capture windows' paint tests paint into and
// probe: 300 x 200 pixels, black before the paint, with the drawing's (0, 0)
// at pixel (150, 100) and one unit a pixel.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdlib>

#include "ui/qt/qt_colors.h"

namespace dxfpainttest {

struct ProbedPicture {
  QImage picture;
  QFont font{"DejaVu Sans"};

  explicit ProbedPicture(QImage::Format format) : picture(300, 200, format) { picture.fill(Qt::black); }
  // Gives a form the picture's size and the pixel of the drawing's origin.
  template <class Form>
  static void Frame(Form& form) {
    form.BitmapWidth = 300;
    form.BitmapHeight = 200;
    form.ScreenOriginX = 150;
    form.ScreenOriginY = 100;
  }
  // With the environment variable naming a file, keeps the picture beside
  // it, the test's name appended.
  void Keep(const char* variable) const {
    if (const char* png = std::getenv(variable))
      picture.save(QString::fromUtf8(png) + "." +
                   QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
  }
  // The colour of a pixel of the drawing's point (x, y).
  ui::Color At(int x, int y) const { return ui::qt::FromQColor(picture.pixelColor(150 + x, 100 - y)); }
  // How many pixels of the colour lie in the box of drawing points.
  int Count(ui::Color c, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int x = x1; x <= x2; ++x)
      for (int y = y1; y <= y2; ++y) n += At(x, y) == c;
    return n;
  }
};

}  // namespace dxfpainttest
