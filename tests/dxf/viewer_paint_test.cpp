// The capture window's picture, checked by probing chosen pixels of a small
// set of elements. ZARNO_VIEWER_PNG names a file to keep each test's picture
// beside.
#include <gtest/gtest.h>

#include <QImage>

#include "dxf/viewer_paint.h"
#include "probed_picture.h"
#include "viewer_test_helpers.h"

namespace viewer_paint_test {

using dxfpainttest::ProbedPicture;
using viewertest::kPi;
using viewertest::ViewerWorld;

constexpr ui::Color kBrush = 0xFFFFFF, kDefault = 0x000000, kEnabled = 0x808080, kSelect = 0x0000FF,
                    kCursor = 0x00FF00, kCreate = 0xFF0000, kAdditional = 0x008080, kDrill = 0x800080,
                    kMessage = 0x000080;

struct PaintWorld : ViewerWorld, ProbedPicture {
  CaptureScene scene;

  PaintWorld() : ProbedPicture(QImage::Format_RGB888) {
    Frame(viewer);
    settings.ColorBrush = kBrush;
    settings.ColorDefault = kDefault;
    settings.ColorEnabled = kEnabled;
    settings.ColorSelect = kSelect;
    settings.ColorCursor = kCursor;
    settings.ColorContCreate = kCreate;
    settings.ColorDefaultAdditional = kAdditional;
    settings.ColorToolDrill = kDrill;
    settings.ColorTextMessage = kMessage;
    settings.TextSize = 9;
  }
  void Paint() {
    scene.PaintCapture(picture, viewer, font);
    Keep("ZARNO_VIEWER_PNG");
  }
};

TEST(CapturePaint, SourceElementsTakeThePensOfTheirState) {
  PaintWorld w;
  w.Line(60, 80, 140, 80);             // plain
  w.Line(60, 70, 140, 70).Enabled = 0;  // switched off: dotted
  w.Line(60, 60, 140, 60);             // picked below
  w.Line(100, 40, 100, 40);            // a point: a cross
  w.viewer.PickedRecord = w.viewer.SourceElements.at(3);
  w.viewer.PickedIn = TFormaViewer::PickedStore::Source;
  w.viewer.PickedGeneration = w.viewer.SourceElements.Generation;
  w.viewer.SpeedButtonScan.Checked = true;  // no pick marker over it
  w.Paint();
  EXPECT_EQ(w.Count(kDefault, 61, 80, 139, 80), 79);
  const int dotted = w.Count(kEnabled, 61, 70, 139, 70);
  EXPECT_GT(dotted, 20);
  EXPECT_LT(dotted, 70);
  EXPECT_EQ(w.Count(kSelect, 61, 59, 139, 61), 2 * 79) << "width 2";
  // The strokes of ±3 pixels end short of their last pixel, as every line.
  EXPECT_EQ(w.Count(kCursor, 96, 40, 104, 40), 6);
  EXPECT_EQ(w.Count(kCursor, 100, 36, 100, 44), 6);
  EXPECT_EQ(w.At(104, 40), kBrush);
}

TEST(CapturePaint, ArcsLinesAndPointsInSpace) {
  PaintWorld w;
  w.Arc(100, -50, 30, 0, 0);                         // equal angles: the whole circle
  w.Arc(-100, -50, 40, 0, 5 * kPi / 180);            // 5°: its chord
  w.Line(-1e9, 90, -1e9 + 1, 90);                    // far left: nothing
  w.Line(-1e12, -90, 1e12, -90);                     // across: in full
  w.Point(-60, 60);
  w.Paint();
  EXPECT_EQ(w.At(130, -50), kDefault);
  EXPECT_EQ(w.At(70, -50), kDefault);
  EXPECT_EQ(w.At(100, -20), kDefault);
  EXPECT_EQ(w.At(100, -80), kDefault);
  EXPECT_EQ(w.At(100, -50), kBrush);
  // The chord of the 5° arc, from (−60, −50) to its end 3.5 units up.
  EXPECT_EQ(w.Count(kDefault, -62, -52, -58, -44), 3);
  EXPECT_EQ(w.Count(kDefault, -60, -52, -60, -44), 3);
  EXPECT_EQ(w.Count(kDefault, -149, -90, 149, -90), 299);
  EXPECT_EQ(w.Count(kDefault, -149, 89, 149, 91), 0);
  EXPECT_EQ(w.At(-60, 60), kEnabled);
  w.viewer.SpeedButtonViewPoint.Checked = true;
  w.Paint();
  EXPECT_EQ(w.At(-60, 60), kBrush) << "points in space hidden";
}

TEST(CapturePaint, TheContourStoreReplacesEverythingElseWhileShown) {
  PaintWorld w;
  w.Line(60, 80, 140, 80);
  w.Point(-60, 60);
  w.viewer.NewContourElement();
  w.viewer.CurrentContourElement->ElementType = 1;
  w.viewer.CurrentContourElement->Geometry = {60, 30, 140, 30, 0};
  w.geom.ElementStore.Append();
  w.geom.CurrentElement->ElementType = 1;
  w.geom.CurrentElement->Geometry = {-140, -60, -60, -60, 0};
  w.geom.CurrentElement->Contour = 2;
  w.geom.HoleDiameters[2] = {20, 0, 30};
  w.Paint();
  EXPECT_EQ(w.Count(kDefault, 61, 80, 139, 80), 79);
  EXPECT_EQ(w.Count(kCreate, 70, 29, 130, 31), 2 * 61) << "the first element of the contour: solid, width 2";
  EXPECT_EQ(w.Count(kAdditional, -139, -61, -61, -59), 0);
  w.viewer.SpeedButtonViewEditor.Checked = true;
  w.Paint();
  EXPECT_EQ(w.Count(kDefault, 61, 80, 139, 80), 0);
  EXPECT_EQ(w.Count(kCreate, 70, 29, 130, 31), 0);
  EXPECT_EQ(w.At(-60, 60), kBrush);
  const int dotted = w.Count(kAdditional, -139, -60, -61, -60);
  EXPECT_GT(dotted, 20);
  EXPECT_LT(dotted, 79);
  // A hole circle of diameter 20 at each end; the list stops at the first 0.
  EXPECT_GT(w.Count(kDrill, -150, -80, -130, -40), 10);
  EXPECT_GT(w.Count(kDrill, -70, -80, -50, -40), 10);
  EXPECT_EQ(w.Count(kDrill, -145, -76, -135, -74), 0) << "no circle of 30";
  w.viewer.ScrollBarGeomElem.Visible = true;
  w.viewer.ScrollBarGeomElem.Position = 1;
  w.Paint();
  EXPECT_EQ(w.Count(kSelect, -120, -63, -120, -57), 7) << "the element under the scroll bar: width 7";
}

TEST(CapturePaint, MarksThatFollowTheMouse) {
  PaintWorld w;
  w.Line(60, 80, 140, 80);
  w.viewer.SnapX = -100;
  w.viewer.SnapY = -50;
  w.viewer.PickedType = 1;
  w.viewer.PickedGeometry = {60, 80, 140, 80, 0};
  w.viewer.CursorX = -100;
  w.viewer.CursorY = -20;
  w.Paint();
  EXPECT_EQ(w.Count(kSelect, 66, 79, 139, 81), 3 * 74) << "the picked line, width 3";
  // The snap: a square of ±5 and arms from 5 to 50 pixels.
  EXPECT_EQ(w.At(-100, -50 + 35), kCursor);
  EXPECT_EQ(w.At(-100 + 30, -50), kCursor);
  EXPECT_EQ(w.At(-100 + 51, -50), kBrush);
  EXPECT_EQ(w.At(-100 + 5, -50 + 3), kCursor);
  // The cursor on the snap: the marks in the pick colour, width 3.
  w.viewer.CursorY = -50;
  w.Paint();
  EXPECT_EQ(w.Count(kSelect, -101, -90, -99, -80), 3 * 11);
  // The circle display around the cursor, and the zoom rectangle.
  w.viewer.CursorY = -20;
  w.viewer.CircleRadius1 = 20;
  w.viewer.ZoomX1 = 60, w.viewer.ZoomY1 = -90, w.viewer.ZoomX2 = 140, w.viewer.ZoomY2 = -30;
  w.Paint();
  EXPECT_GT(w.Count(kEnabled, -82, -22, -78, -18), 0) << "circle of 20 about (-100, -20)";
  EXPECT_EQ(w.Count(kCursor, -101, -45, -99, -10), 0) << "no snap arms with the circle display";
  const int frame = w.Count(kEnabled, 60, -30, 140, -30);
  EXPECT_GT(frame, 20);
  EXPECT_LT(frame, 81);
}

TEST(CapturePaint, LabelsNextToTheMouse) {
  PaintWorld w;
  w.viewer.MouseX = 200;
  w.viewer.MouseY = 150;
  w.viewer.CursorX = 50;
  w.Paint();
  EXPECT_EQ(w.Count(kMessage, 50, -90, 149, -20), 0);
  w.viewer.SpeedButtonCursor.Checked = true;
  w.Paint();
  EXPECT_GT(w.Count(kMessage, 50, -90, 149, -20), 10);
}

TEST(CapturePaint, AScaleOfZeroPaintsNothingAndFarElementsDoNotHang) {
  PaintWorld w;
  w.Line(0, 0, 1e14, 1e14);
  w.Arc(1e14, 0, 1e14, 0, 1);
  w.Arc(0, 0, 1e-12, 0, 1);
  w.viewer.Scale = 0;
  w.Paint();
  EXPECT_EQ(w.At(0, 0), ui::Color(0)) << "untouched";
  w.viewer.Scale = 1e4;
  w.Paint();
  EXPECT_EQ(w.At(60, 60), kDefault) << "the diagonal crosses the picture";
}

TEST(CapturePaint, TheIndexOfTheSourcesIsGatheredOnlyWhenTheStoreChanged) {
  PaintWorld w;
  for (int i = 0; i < 1000; ++i) w.Line(i * 10, 0, i * 10 + 5, 5);
  w.Paint();
  w.viewer.ViewCentreX = 5000;
  w.Paint();
  EXPECT_EQ(w.scene.IndexBuilds(), 1);
  EXPECT_EQ(w.At(0, 0), kDefault) << "the line at 5000 now at the origin";
  w.viewer.SourceElements.Remove(501);
  w.Paint();
  EXPECT_EQ(w.scene.IndexBuilds(), 2);
  EXPECT_NE(w.At(0, 0), kDefault);
}

}  // namespace viewer_paint_test
