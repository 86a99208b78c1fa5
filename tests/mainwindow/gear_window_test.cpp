// The gear dialog in the main window: its controls run the pair's commands,
// and the view shows the pair meshing.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>

#include "contours/geom_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_window.h"
#include "support/main_window_world.h"
#include "ui/qt/qt_colors.h"

namespace gear_window_test {

TEST(GearWindow, TheDialogComputesThePairAndTheViewShowsItMeshing) {
  MainWindowWorld w;
  TForma& main = w.main;
  w.Show();
  main.PEvolwClick();
  ASSERT_EQ(main.ProjectType, 3);
  w.window.refresh();
  auto* box = w.window.findChild<QWidget*>("GroupBoxEvol");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  auto* modul = w.window.findChild<QComboBox*>("ComboBoxEvolModul");
  ASSERT_NE(modul, nullptr);
  EXPECT_EQ(modul->count(), 22);
  EXPECT_EQ(modul->currentText().toStdString(), "m1");
  EXPECT_EQ(modul->maxVisibleItems(), 20);
  auto* param = w.window.findChild<QPushButton*>("ButtonEvolParam");
  auto* add = w.window.findChild<QPushButton*>("ButtonEvolAdd");
  ASSERT_TRUE(param && add);
  EXPECT_FALSE(param->isEnabled());
  EXPECT_FALSE(add->isEnabled());

  // Choosing 24 teeth for gear 1 computes the pair at once.
  auto* count1 = w.window.findChild<QComboBox*>("ComboBoxEvolCount1");
  ASSERT_NE(count1, nullptr);
  const int z24 = count1->findText("z1=24");
  count1->setCurrentIndex(z24);
  emit count1->activated(z24);
  EXPECT_EQ(main.GearPair.Teeth1, 24);
  EXPECT_TRUE(param->isEnabled());
  EXPECT_TRUE(add->isEnabled());

  // Turning the bar meshes the pair.
  auto* bar = w.window.findChild<QScrollBar*>("ScrollBarEvol");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->maximum(), 360);
  bar->setValue(20);
  EXPECT_EQ(main.ScrollBarEvol.Position, 20);
  main.ActionReferensExecute();
  main.Repaint();
  const QImage meshing = w.Shot("ZARNO_GEAR_PNG");
  EXPECT_GT(MainWindowWorld::Count(meshing, w.settings.ColorDefault), 400);
  // The pick over a drawn tooth of gear 2 finds it where the picture shows
  // it: the search and the drawing place the pair alike, also after a turn.
  auto pickedWhereDrawn = [&] {
    const TForma::GearPreviewT preview = main.GearPreview();
    ElementGeometry tooth{};
    int arcs = 0;
    for (std::int32_t i = 1; i <= w.geom.ElementCount; ++i)
      if (const auto* e = w.geom.Element(i); e && e->Contour == 2 && e->ElementType == kArcType && ++arcs == 7)
        tooth = main.PlaceGearElement(preview, 2, ElementGeometryOf(*e));
    EXPECT_EQ(tooth.Type, kArcType);
    const kernel::Point middle = *kernel::MidPoint(tooth);
    double sx = 0, sy = 0;
    main.WorldToScreen(middle.x, middle.y, 0, sx, sy);
    const int px = static_cast<int>(std::lround(sx)), py = static_cast<int>(std::lround(sy));
    w.Shot("");
    int drawn = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        drawn += w.window.DrawBitmap.pixelColor(px + dx, py + dy) == QColor(ui::qt::ToQColor(w.settings.ColorDefault));
    main.MouseX = px;
    main.MouseY = py;
    main.SnapToNearestElement();
    EXPECT_EQ(main.Picked.ElementType, kArcType);
    EXPECT_NEAR(main.Picked.Geometry[0], tooth.V1, 1e-9);
    EXPECT_NEAR(main.Picked.PointX, middle.x, 1e-9);
    return drawn > 0;
  };
  EXPECT_TRUE(pickedWhereDrawn());
  bar->setValue(62);
  EXPECT_TRUE(pickedWhereDrawn());

  // The internal toggle recomputes with gear 2 as a ring.
  auto* typ = w.window.findChild<QToolButton*>("SpeedButtonEvolTyp");
  ASSERT_NE(typ, nullptr);
  EXPECT_EQ(typ->text().toStdString(), "...");
  typ->click();
  EXPECT_EQ(main.GearPair.PairType, 2);
  EXPECT_LT(main.GearPair.CentreDistance, 0);
  main.ActionReferensExecute();
  main.Repaint();
  EXPECT_GT(MainWindowWorld::Count(w.Shot("ZARNO_GEAR_INTERNAL_PNG"), w.settings.ColorDefault), 400);

  // Closing hides the dialog.
  w.window.findChild<QPushButton*>("ButtonEvolClose")->click();
  EXPECT_FALSE(main.GroupBoxEvol.Visible);
  EXPECT_FALSE(box->isVisible());
}

}  // namespace gear_window_test
