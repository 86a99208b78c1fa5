// The DXF drawing in the main window's view: a real main form and DXF form
// with a drawing read from a file, the scene painted off screen. When
// ZARNO_MAIN_DXF_PNG names a file, the view with the fixture drawing is kept
// there.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/scene_paint.h"
#include "main_view_world.h"
#include "support/world.h"
#include "ui/qt/qt_colors.h"

namespace dxf_main_view_test {

// Four lines across the view, 10 units apart: y = 20, 10, -10, -20.
const std::string kFourLines = [] {
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  for (int y : {20, 10, -10, -20})
    s += "0\nLINE\n8\n0\n10\n-40\n20\n" + std::to_string(y) + "\n11\n40\n21\n" + std::to_string(y) + "\n";
  s += "0\nTEXT\n8\n0\n10\n-40\n20\n-35\n40\n8\n1\nDXF\n";
  return s + "0\nENDSEC\n0\nEOF\n";
}();

struct ViewWorld : MainViewWorld {
  TFormaDxf& dxf = world.create<TFormaDxf>();
};

TEST(DxfInMainView, ShownLinesAreDrawnWhileTheParentButtonIsDown) {
  ViewWorld w;
  TempFolder folder;
  WriteFile(folder.path("four.dxf"), kFourLines);
  ASSERT_TRUE(w.dxf.ReadDxfFile(folder.path("four.dxf")));
  ASSERT_EQ(w.dxf.ElementCount, 4);
  // The main view fits once to a new drawing.
  EXPECT_TRUE(w.main.DxfGeometry->TakeFitRequest());
  EXPECT_FALSE(w.main.DxfGeometry->TakeFitRequest());
  w.dxf.Elements.at(2)->Enabled = 0;        // switched off in the DXF window
  w.dxf.Elements.at(3)->ParentEnabled = 0;  // ignored by the main window
  w.dxf.Elements.at(4)->Mark = 1;           // picked in the main window

  const QColor brush = ViewWorld::Of(w.settings.ColorBrush);
  const struct Case {
    const char* name;
    bool parentDown;
    bool geometryHidden;
    bool shown;
  } cases[] = {
      {"parent down", true, false, true},
      {"parent up", false, false, false},
      {"external geometry hidden", true, true, false},
  };
  for (const Case& c : cases) {
    w.dxf.SpeedButtonParent.Checked = c.parentDown;
    w.main.SpeedButtonEnabledGeom.Checked = c.geometryHidden;
    DrawScene(w.picture, w.main);
    const QColor normal = c.shown ? ViewWorld::Of(w.settings.ColorDefault) : brush;
    EXPECT_EQ(w.At(75, 20), normal) << c.name;
    EXPECT_EQ(w.At(75, 30), brush) << c.name << ": switched off";
    // Ignored: dotted in the grey of switched-off things.
    int grey = 0;
    for (int x = 70; x < 80; ++x) grey += w.At(x, 50) == ViewWorld::Of(w.settings.ColorEnabled);
    EXPECT_EQ(grey > 0 && grey < 10, c.shown) << c.name << ": ignored";
    // Picked: three pixels wide in the selection colour.
    for (int y : {59, 60, 61})
      EXPECT_EQ(w.At(75, y), c.shown ? ViewWorld::Of(w.settings.ColorSelect) : brush) << c.name << " row " << y;
  }
  // The text is drawn only in the plain view.
  w.dxf.SpeedButtonParent.Checked = true;
  w.main.SpeedButtonEnabledGeom.Checked = false;
  const auto textInk = [&w] {
    DrawScene(w.picture, w.main);
    int ink = 0;
    for (int y = 62; y < 80; ++y)
      for (int x = 8; x < 45; ++x) ink += w.At(x, y) != ViewWorld::Of(w.settings.ColorBrush);
    return ink;
  };
  EXPECT_GT(textInk(), 0);
  w.main.RotationX = 0.5;
  EXPECT_EQ(textInk(), 0);
  w.main.RotationX = 0;

  // Esc in the main window clears its marks on the DXF elements.
  w.main.DxfGeometry->ClearGroupMarks();
  EXPECT_EQ(w.dxf.Elements.at(4)->Mark, 0);
}

TEST(DxfInMainView, TheSeamReadsAndMarksTheDrawingInPlace) {
  ViewWorld w;
  ExternalGeometry& dxf = *w.main.DxfGeometry;
  EXPECT_FALSE(dxf.Shown());
  EXPECT_EQ(dxf.Count(), 0);
  ASSERT_TRUE(w.dxf.ReadDxfFile(std::string(ZARNO_TEST_DATA) + "/dxf/entities_r2000.dxf"));
  EXPECT_TRUE(dxf.Shown());
  EXPECT_EQ(dxf.Count(), w.dxf.ElementCount);
  EXPECT_EQ(dxf.TextCount(), w.dxf.TextCount);
  ExternalGeometry::ElementT e;
  ASSERT_TRUE(dxf.Element(1, e));
  EXPECT_EQ(e.ElementType, w.dxf.Elements.at(1)->ElementType);
  EXPECT_FALSE(dxf.Element(0, e));
  EXPECT_FALSE(dxf.Element(dxf.Count() + 1, e));
  dxf.SetIgnoreFlag(1, true);
  dxf.SetGroupMark(1, 2);
  EXPECT_EQ(w.dxf.Elements.at(1)->ParentEnabled, 0);
  EXPECT_EQ(w.dxf.Elements.at(1)->Mark, 2);
  ASSERT_TRUE(dxf.Element(1, e));
  EXPECT_TRUE(e.Ignored);
  EXPECT_EQ(e.GroupMark, 2);
  // The window's own filter decides what the main view offers.
  EXPECT_TRUE(dxf.Visible(1));
  w.dxf.Elements.at(1)->Enabled = 0;
  EXPECT_FALSE(dxf.Visible(1));
  const std::uint64_t generation = dxf.Generation();
  w.dxf.ActionClearExecute();
  EXPECT_NE(dxf.Generation(), generation);
  EXPECT_FALSE(dxf.Shown());
  // The language change turns the DXF window into a tool window.
  w.main.HandleFormCommand(CmdLanguageChanged);
  EXPECT_TRUE(w.dxf.StayOnTop);
  EXPECT_TRUE(w.dxf.SpeedButtonParent.Visible);
}

TEST(DxfInMainView, PictureOfTheFixtureDrawing) {
  ViewWorld w;
  w.settings.ColorBrush = 0;
  w.settings.ColorDefault = 0xFFFFFF;
  w.settings.ColorTextNormal = 0xFFFF00;
  ASSERT_TRUE(w.dxf.ReadDxfFile(std::string(ZARNO_TEST_DATA) + "/dxf/entities_r2000.dxf"));
  w.picture = QImage(800, 600, QImage::Format_RGB32);
  w.main.ViewAnchorX = 250;
  w.main.ViewAnchorY = 400;
  w.main.ViewScale = 8;
  DrawScene(w.picture, w.main);
  int ink = 0;
  for (int y = 0; y < 600; y += 2)
    for (int x = 0; x < 800; x += 2) ink += w.At(x, y) != QColor(Qt::black);
  EXPECT_GT(ink, 100);
  if (const char* png = std::getenv("ZARNO_MAIN_DXF_PNG")) w.picture.save(png);
}

}  // namespace dxf_main_view_test
