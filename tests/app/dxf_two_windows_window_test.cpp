// One drawing in the DXF window and in the main window's view, at the same
// scale and place: every text covers the same pixels in both, and the
// outline, the hole, the ellipse and the dimension reach as far. When
// ZARNO_TWO_WINDOWS_PNG names a folder, both pictures are kept there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <string>

#include "dxf/dxf_form.h"
#include "dxf/dxf_paint.h"
#include "mainwindow/scene_paint.h"
#include "main_view_world.h"

namespace dxf_two_windows_test {

struct TwoWindows : MainViewWorld {
  TFormaDxf& dxf = world.create<TFormaDxf>();
  QImage dxfPicture{800, 600, QImage::Format_RGB32};

  TwoWindows() {
    picture = QImage(800, 600, QImage::Format_RGB32);
    main.BitmapWidth = dxf.BitmapWidth = dxf.ClientWidth = 800;
    main.BitmapHeight = dxf.BitmapHeight = dxf.PanelLeft.Height = 600;
  }
  // The drawing fitted in the DXF window, and the main view on the same
  // scale and place.
  bool Read(const std::string& path) {
    if (!dxf.ReadDxfFile(path)) return false;
    dxf.ActionReferensExecute();
    dxf.FitPending = 0;
    dxf.SpeedButtonParent.Checked = true;
    main.ViewScale = dxf.Scale;
    main.ViewOriginX = dxf.ViewCentreX;
    main.ViewOriginY = dxf.ViewCentreY;
    main.ViewAnchorX = dxf.ScreenOriginX;
    main.ViewAnchorY = dxf.ScreenOriginY;
    return true;
  }
  void Paint() {
    DrawScene(picture, main);
    PaintDrawing(dxfPicture, dxf, QApplication::font());
  }
};

// The box of the pixels that differ from the picture's corner.
QRect Ink(const QImage& image) {
  const QColor background = image.pixelColor(0, 0);
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

void ExpectSame(const QRect& dxfBox, const QRect& mainBox, const std::string& what) {
  ASSERT_FALSE(dxfBox.isEmpty()) << what << ": nothing drawn in the DXF window";
  ASSERT_FALSE(mainBox.isEmpty()) << what << ": nothing drawn in the main window";
  // A pixel of rounding either way.
  EXPECT_NEAR(dxfBox.left(), mainBox.left(), 1) << what;
  EXPECT_NEAR(dxfBox.right(), mainBox.right(), 1) << what;
  EXPECT_NEAR(dxfBox.top(), mainBox.top(), 1) << what;
  EXPECT_NEAR(dxfBox.bottom(), mainBox.bottom(), 1) << what;
}

TEST(DxfTwoWindows, TextsAndExtentsAgree) {
  TwoWindows w;
  ASSERT_TRUE(w.Read(std::string(ZARNO_TEST_DATA) + "/dxf/part_far_r2000.dxf"));
  ASSERT_GT(w.dxf.TextCount, 4);
  // The drawing alone.
  for (std::int32_t i = 1; i <= w.dxf.TextCount; ++i) w.dxf.Texts.at(i)->Enabled = 0;
  w.Paint();
  ExpectSame(Ink(w.dxfPicture), Ink(w.picture), "elements");
  if (const char* dir = std::getenv("ZARNO_TWO_WINDOWS_PNG")) {
    w.dxfPicture.save(QString(dir) + "/elements_dxf.png");
    w.picture.save(QString(dir) + "/elements_main.png");
  }
  // Each text alone: TEXT of two alignments and turned, MTEXT of two
  // attachments and two lines, the dimension's value.
  for (std::int32_t i = 1; i <= w.dxf.ElementCount; ++i) w.dxf.Elements.at(i)->Enabled = 0;
  for (std::int32_t i = 1; i <= w.dxf.TextCount; ++i) {
    for (std::int32_t k = 1; k <= w.dxf.TextCount; ++k) w.dxf.Texts.at(k)->Enabled = k == i;
    w.Paint();
    ExpectSame(Ink(w.dxfPicture), Ink(w.picture), "text '" + w.dxf.Texts.at(i)->Text + "'");
  }
  if (const char* dir = std::getenv("ZARNO_TWO_WINDOWS_PNG")) {
    for (std::int32_t i = 1; i <= w.dxf.TextCount; ++i) w.dxf.Texts.at(i)->Enabled = 1;
    for (std::int32_t i = 1; i <= w.dxf.ElementCount; ++i) w.dxf.Elements.at(i)->Enabled = 1;
    w.Paint();
    w.dxfPicture.save(QString(dir) + "/all_dxf.png");
    w.picture.save(QString(dir) + "/all_main.png");
  }
}

}  // namespace dxf_two_windows_test
