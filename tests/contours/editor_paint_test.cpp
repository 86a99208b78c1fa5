#include "contours/editor_paint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "support/world.h"
#include "ui/colors.h"

namespace editor_paint_test {

using PointT = TFormaEditor::PointT;

struct Canvas {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaEditor& editor = world.create<TFormaEditor>();
  TFormaInsel& insel = world.create<TFormaInsel>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  QImage image{400, 300, QImage::Format_RGB32};

  Canvas() {
    editor.Width = 400;
    editor.Height = 320;
    editor.StatusBarHeight = 20;
    editor.TopBarsHeight = 0;
    // World (0, 0) at pixel (200, 150), one pixel a unit.
    editor.ScreenOrigin = {200, 150};
    editor.Scale = 1;
    settings.ColorBrush = ui::clBlack;
    settings.ColorDefault = ui::clWhite;
    settings.ColorToolType1 = ui::clBlue;
    settings.ColorToolType2 = ui::clLime;
    settings.ColorToolMax = ui::clFuchsia;
    settings.ColorToolDrill = ui::clAqua;
    settings.ColorEnabled = ui::clGray;
    settings.ColorSelect = ui::clYellow;
    settings.ColorCursor = ui::clRed;
  }
  // A line element of contour 1.
  TFormaGeom::GeomT& Line(double x1, double y1, double x2, double y2, int kind = 0, double feed = 0) {
    EXPECT_TRUE(geom.NewElement());
    TFormaGeom::GeomT& e = *geom.CurrentElement;
    e.ElementType = 1;
    e.Geometry = {x1, y1, x2, y2, 0};
    e.Contour = 1;
    e.Kind = static_cast<std::uint8_t>(kind);
    e.Feed = feed;
    return e;
  }
  void Paint() {
    image.fill(Qt::darkGreen);
    PaintGeometryPreview(editor, image);
  }
  // The colours met along a horizontal world segment, as toolkit numbers.
  std::set<ui::Color> Along(double x1, double x2, double y) {
    std::set<ui::Color> seen;
    for (double x = x1; x <= x2; x += 1) {
      const PointT s = editor.EditorWorldToScreen(x, y);
      const QRgb rgb = image.pixel(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
      seen.insert(ui::FromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)));
    }
    return seen;
  }
  ui::Color At(int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return ui::FromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
  }
};

TEST(EditorPaint, ElementsTakeTheColourOfTheirKindAndRapidMoves) {
  Canvas c;
  c.Line(-150, 40, -110, 40, 1);          // G41
  c.Line(-100, 40, -60, 40, 0);           // kind 0 after G41: G41's colour
  c.Line(-50, 40, -10, 40, 0);            // the next kind 0: default
  c.Line(10, 40, 50, 40, 2);              // G42
  c.Line(60, 40, 100, 40, 1, NoValue);    // rapid, whatever its kind
  c.Line(110, 40, 150, 40, 3);            // drilling
  c.Paint();
  struct Case {
    double x1, x2;
    ui::Color colour;
  } cases[] = {{-150, -110, ui::clBlue}, {-100, -60, ui::clBlue}, {-50, -10, ui::clWhite},
               {10, 50, ui::clLime},     {60, 100, ui::clFuchsia}, {110, 150, ui::clAqua}};
  for (const auto& k : cases) {
    const auto seen = c.Along(k.x1, k.x2, 40);
    EXPECT_TRUE(seen.contains(k.colour)) << k.x1;
    // Dotted: the background shows between the dots.
    EXPECT_TRUE(seen.contains(ui::clBlack)) << k.x1;
    EXPECT_LE(seen.size(), 2u) << k.x1;
  }
  // The axes through the origin.
  EXPECT_TRUE(c.Along(-190, 190, 0).contains(ui::clGray));
}

TEST(EditorPaint, HoveredContourIsSolidAndHolesAreCircledAtBothEnds) {
  Canvas c;
  c.Line(60, 60, 120, 60, 1);
  c.geom.HoleDiameters[1] = {8, 0};
  c.editor.HoverElement = {1, 1, 1, {60, 60, 120, 60, 0}, 0, 0, 1, c.geom.Generation};
  c.editor.ActionParameter.Checked = false;
  c.Paint();
  // Solid and 5 pixels wide in the selection colour over the element.
  const PointT s = c.editor.EditorWorldToScreen(90, 60);
  EXPECT_EQ(c.At(int(s.x), int(s.y) - 2), ui::clYellow);
  // The hole circle's outline in the drilling colour, its inside background.
  const PointT end = c.editor.EditorWorldToScreen(120, 64);
  EXPECT_EQ(c.At(int(end.x), int(end.y)), ui::clAqua);
  const PointT inside = c.editor.EditorWorldToScreen(122, 62);
  EXPECT_EQ(c.At(int(inside.x), int(inside.y)), ui::clBlack);
}

TEST(EditorPaint, AnOpenEndRunsTowardsAPointBelowTheWindow) {
  Canvas c;
  c.Line(-100, 100, 65535, 100, 0);
  c.Paint();
  // From (100, 50) towards (350, 370): through (225, 210) it leaves the
  // bitmap; (162, 130) lies on the way.
  bool found = false;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) found = found || c.At(162 + dx, 130 + dy) == ui::clWhite;
  EXPECT_TRUE(found);
  // Within two of the open value counts as open; farther does not.
  Canvas d;
  d.Line(-100, 100, 65532, 100, 0);
  d.Paint();
  EXPECT_TRUE(d.Along(-99, 99, 100).contains(ui::clWhite));
}

TEST(EditorPaint, FullCircleAndToolShapes) {
  Canvas c;
  ASSERT_TRUE(c.geom.NewElement());
  TFormaGeom::GeomT& arc = *c.geom.CurrentElement;
  arc.ElementType = 2;
  arc.Geometry = {-80, -60, -30, 0, 0};  // full circle, clockwise
  arc.Contour = 1;
  c.Paint();
  int lit = 0;
  for (int a = 0; a < 360; a += 30) {
    const double r = a * 3.14159265358979 / 180;
    const PointT s = c.editor.EditorWorldToScreen(-80 + 30 * std::cos(r), -60 + 30 * std::sin(r));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) lit += c.At(int(std::lround(s.x)) + dx, int(std::lround(s.y)) + dy) == ui::clWhite;
  }
  EXPECT_GE(lit, 10);  // dotted, but all round

  // The tool shapes at the tool point (the end of the first element).
  struct Case {
    const char* text;
    PointT probe;
    bool drawn;
  } cases[] = {{"20", {-80 + 30 + 10, -60}, true},  {"0 90 20", {-80 + 30 + 10, -60}, true},
               {"20 0", {-80 + 30 + 5, -60 + 10}, false}};
  for (const auto& k : cases) {
    c.editor.ComboBoxTool.Text = k.text;
    c.editor.ComboBoxToolChange();
    c.Paint();
    const PointT s = c.editor.EditorWorldToScreen(k.probe.x, k.probe.y);
    bool white = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) white = white || c.At(int(s.x) + dx, int(s.y) + dy) == ui::clWhite;
    EXPECT_EQ(white, k.drawn) << k.text;
  }
}

TEST(EditorPaint, NothingIsDrawnWhileBusyOrWithoutSettings) {
  Canvas c;
  c.Line(-100, 40, 100, 40, 0);
  Application.BusyFlag = 1;
  c.Paint();
  EXPECT_EQ(c.At(5, 5), ui::FromRgb(0, 128, 0));
  Application.BusyFlag = 0;
  c.Paint();
  EXPECT_EQ(c.At(5, 5), ui::clBlack);
  // A zero-size or NaN view paints without harm.
  c.editor.Scale = std::nan("");
  c.Paint();
  c.editor.Scale = 1;
  QImage empty;
  PaintGeometryPreview(c.editor, empty);
}

TEST(EditorPaint, IslandResultsAndContoursWhileThePanelIsShown) {
  Canvas c;
  c.Line(-150, -100, -140, -100, 0);  // something compiled
  ASSERT_TRUE(c.insel.ResultElements.Append());
  auto* result = c.insel.ResultElements.Current;
  result->ElementType = 1;
  result->Geometry = {-100, 60, 100, 60, 0};
  ASSERT_TRUE(c.insel.OffsetElements.Append());
  auto* offset = c.insel.OffsetElements.Current;
  offset->ElementType = 1;
  offset->Geometry = {-100, -60, 100, -60, 0};
  c.Paint();
  EXPECT_FALSE(c.Along(30, 90, 60).contains(ui::clGray));
  c.editor.GroupBoxInsel.Visible = true;
  c.Paint();
  EXPECT_EQ(c.Along(30, 90, 60), (std::set<ui::Color>{ui::clGray}));
  EXPECT_EQ(c.Along(30, 90, -60), (std::set<ui::Color>{ui::clRed}));
  EXPECT_EQ(c.editor.ScrollBarInsel.Max, 1);
  // The result at the scroll bar's position becomes the element under the
  // cursor, drawn as such.
  c.editor.ScrollBarInsel.Position = 1;
  c.Paint();
  EXPECT_TRUE(c.Along(30, 90, 60).contains(ui::clYellow));
  EXPECT_EQ(c.editor.SnapPoint, (PointT{100, 60}));
}

// Renders a sample; with ZARNO_GRAB_DIR set, the picture is kept there.
TEST(EditorPaint, RendersASample) {
  Canvas c;
  c.editor.Memo.Lines = {"g41", "x-150 y-100", "x100", "y50 b60", "x-150", "y-100", "max x-180 y120",
                         "%2", "g81", "x150 y100", "x170 y120"};
  c.geom.HoleDiameters[2] = {12, 6, 0};
  c.editor.ActionAutoExecute();
  c.editor.MousePoint = {1, 1};
  c.editor.FormMouseMove(0, 300, 150);
  c.Paint();
  if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) c.image.save(QString(dir) + "/editor_preview.png");
  EXPECT_FALSE(c.editor.StatusBar[0].empty());
}

// Elements that lie off the picture or hold coordinates that are no place on
// it draw nothing; an arc smaller than a pixel is that pixel.
TEST(EditorPaint, ElementsOffThePictureOrOfBadCoordinatesAndTinyArcs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double type, a, b, c, d, e;
    int pixels;  // in the kind's colour; -1: some
  } cases[] = {
      {"a line", 1, -50, 50, 50, 60, 0, -1},
      {"a line to a far point", 1, 0, 50, 1e300, 60, 0, 0},
      {"a line from a NaN", 1, nan, 50, 10, 60, 0, 0},
      {"an arc off the picture", 2, 900, 50, 40, 0, 1, 0},
      {"an arc about a NaN", 2, 30, nan, 40, 0, 1, 0},
      {"an arc of a third of a pixel", 2, 30.2, 30.1, 0.3, 0, 3, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Canvas c;
    TFormaGeom::GeomT& e = c.Line(0, 0, 0, 0, 2);
    e.ElementType = k.type;
    e.Geometry = {k.a, k.b, k.c, k.d, k.e};
    c.Paint();
    int lime = 0;
    for (int y = 0; y < c.image.height(); ++y)
      for (int x = 0; x < c.image.width(); ++x) lime += c.At(x, y) == ui::clLime;
    if (k.pixels < 0)
      EXPECT_GT(lime, 20);
    else
      EXPECT_EQ(lime, k.pixels);
  }
}

}  // namespace editor_paint_test
