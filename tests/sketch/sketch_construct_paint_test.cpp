// The previews of a linking arc and of an arc's grip edit, painted on the
// back bitmap.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/geometry_kernel.h"
#include "sketch/sketch_paint.h"
#include "sketch_forms.h"
#include "ui/qt/qt_colors.h"

namespace sketch_construct_paint_test {

using namespace sketchtest;
constexpr double kPi = std::numbers::pi;
constexpr ui::Color kEnabled = 0x808080, kSelect = 0x00FFFF;

// An 800 × 600 picture at scale 1, world (0, 0) at its middle.
struct Picture : SketchForms {
  QImage image{800, 600, QImage::Format_RGB32};
  Picture() {
    settings.ColorEnabled = kEnabled;
    settings.ColorSelect = kSelect;
    sketch.Edit.Text = "";
    sketch.BackBuffer = {800, 600};
    sketch.Scale = 1;
    sketch.OffsetX = 400;
    sketch.OffsetY = 300;
  }
  void PaintWithCursorAt(kernel::Point c) {
    sketch.CursorPoint = c;
    double x, y;
    sketch.SketchWorldToScreen(c.x, c.y, x, y);
    sketch.MousePixel = {int(x), int(y)};
    PaintSketch(sketch, image);
  }
  // Pixels of colour Colour within 2 pixels of world point P.
  int Near(kernel::Point p, ui::Color colour) const {
    double x, y;
    sketch.SketchWorldToScreen(p.x, p.y, x, y);
    int n = 0;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        n += ui::qt::FromQColor(image.pixelColor(int(std::lround(x)) + dx, int(std::lround(y)) + dy)) == colour;
    return n;
  }
  void Save(const char* file) const {
    if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) image.save(QString(dir) + "/" + file);
  }
};

TEST(SketchConstructPaint, LinkingArcBetweenTwoCircles) {
  Picture p;
  TFormaSketch& s = p.sketch;
  p.Add(0, 2, {-90, 0, 60, 0, 0});
  p.Add(0, 2, {90, 0, 60, 0, 0});
  s.ComboBoxIndex.ItemIndex = 11;
  s.ComboBoxIndexChange();
  ASSERT_EQ(s.CommandCode, 205);
  s.StringGrid.Cells[0][1] = "100";
  for (int k = 1; k <= 2; ++k) {
    TFormaSketch::ElementT* e = s.Elements.at(k);
    s.Picks[static_cast<std::size_t>(k)] = {e, e->ElementType, e->Geometry, 0, 0, {}};
  }
  p.PaintWithCursorAt({0, 180});
  ASSERT_EQ(s.Box.ResultType, 2);
  const auto& g = s.Box.ResultGeometry;
  // The link runs the shorter way between its touching points: its middle is
  // drawn dotted in the enabled colour; the picked circles are marked in the
  // select colour.
  const double middle = g[3] + kernel::ArcSweepAngle(g[2], g[3], g[4]) / 2;
  EXPECT_GE(p.Near(kernel::Towards({g[0], g[1]}, std::fabs(g[2]), middle), kEnabled), 1);
  EXPECT_GE(p.Near({-150, 0}, kSelect), 1);
  p.Save("sketch_preview_205.png");
}

TEST(SketchConstructPaint, ArcGripEditDrawnThickInTheSelectColour) {
  Picture p;
  TFormaSketch& s = p.sketch;
  const double a1 = 30 * kPi / 180, a2 = 120 * kPi / 180;
  p.Add(0, 2, {0, 0, 150, a1, a2});
  // The included-angle grip, as the snapping leaves it.
  const kernel::Point start = kernel::Towards({0, 0}, 150, a1), end = kernel::Towards({0, 0}, 150, a2);
  s.GripPoints[6] = {(start.x + end.x) / 2, (start.y + end.y) / 2};
  s.SnapElementIndex = 1;
  s.SnapGrip = 6;
  s.SnapPoint = s.GripPoints[6];
  s.ActionEdit.Visible = true;
  s.ActionEditExecute();
  ASSERT_EQ(s.CommandCode, TFormaSketch::GripEditCode);
  s.StringGrid.Cells[0][1] = "60";
  p.PaintWithCursorAt({150, 60});
  // Now from 45 to 105 degrees: its middle thick in the select colour; the
  // stored arc, beyond the new ends, in the colour of the element under
  // edit.
  ASSERT_EQ(s.Box.ResultType, 2);
  EXPECT_NEAR(s.Box.ResultGeometry[3], 45 * kPi / 180, 1e-9);
  EXPECT_EQ(s.MeasureText1, "A=60");
  EXPECT_GE(p.Near(kernel::Towards({0, 0}, 150, 75 * kPi / 180), kSelect), 6);
  EXPECT_GE(p.Near(kernel::Towards({0, 0}, 150, 35 * kPi / 180), kEnabled), 6);
  p.Save("sketch_grip_edit_arc.png");
}

}  // namespace sketch_construct_paint_test
