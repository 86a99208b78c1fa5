// The DXF window: every control of the translation map, the drawing on
// screen, and the mouse, wheel and buttons reaching the form. When
// ZARNO_DXF_WINDOW_PNG names a file, the window with a drawing is kept there;
// ZARNO_DXF_EMBEDDED_PNG the embedded window with its colour box open,
// ZARNO_DXF_MEASURE_PNG the window measuring, with a pole and a
// construction circle, ZARNO_DXF_SEARCH_PNG a search result with the hole
// list open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <cstdlib>
#include <string>

#include "core/window_texts.h"
#include "dxf/dxf_window.h"
#include "dxf_test_helpers.h"
#include "dxf_view_helpers.h"
#include "shown_window.h"

#include "ui/qt/window_parts.h"

namespace dxf_window_test {

using dxfviewtest::DxfWorld;
using dxfwindowtest::Mouse;
using dxfwindowtest::ShownWindow;

struct WindowWorld : ShownWindow<DxfWorld, TFormaDxfWindow> {
  // The fixture drawing fitted on screen, with the cursor information on.
  bool ShowDrawing() {
    if (!dxf.ReadDxfFile(dxftest::Fixture("entities_r2000.dxf"))) return false;
    dxf.SpeedButtonCursor.Checked = true;
    dxf.ActionReferensExecute();
    dxf.Repaint();
    QApplication::processEvents();
    return true;
  }
};

TEST(DxfWindow, EveryControlOfTheMapIsBuilt) {
  WindowWorld w;
  int names = 0;
  for (const WindowText& t : WindowTextMap()) {
    if (t.Window != "TFormaDxf") continue;
    ++names;
    EXPECT_TRUE(w.dxf.Controls.contains(t.Control)) << t.Control;
  }
  EXPECT_EQ(names, 96);
  w.dxf.Repaint();
  EXPECT_TRUE(w.window.findChild<QAction*>("ActionReferens")->isEnabled());
  EXPECT_TRUE(w.window.findChild<QToolButton*>("SpeedButtonScale")->isEnabled());
}

TEST(DxfWindow, ADrawingOnScreenFollowsTheMouse) {
  WindowWorld w;
  ASSERT_TRUE(w.ShowDrawing());
  QWidget* area = w.Area();
  ASSERT_NE(area, nullptr);
  // The picture is the drawing area's, under the tool bar, above the status bar.
  EXPECT_EQ(w.dxf.BitmapWidth, area->width());
  EXPECT_EQ(w.dxf.BitmapHeight, area->height());
  EXPECT_GT(w.dxf.Scale, 1);
  const QImage shown = area->grab().toImage();
  int inked = 0;
  for (int y = 0; y < shown.height(); y += 2)
    for (int x = 0; x < shown.width(); x += 2) inked += shown.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_GT(inked, 100);
  if (const char* png = std::getenv("ZARNO_DXF_WINDOW_PNG")) w.window.grab().save(png);

  // The first move after a read only clears its pending fit; then a left
  // drag pans by the pointer's way.
  EXPECT_EQ(w.dxf.FitPending, 1);
  Mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {300, 300});
  EXPECT_EQ(w.dxf.FitPending, 0);
  const double originX = w.dxf.ScreenOriginX;
  Mouse(area, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {300, 300});
  Mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {340, 320});
  EXPECT_EQ(w.dxf.ScreenOriginX, originX + 40);
  EXPECT_EQ(w.dxf.QuickDraw, 1);
  Mouse(area, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {340, 320});
  EXPECT_EQ(w.dxf.QuickDraw, 0);
  // The list of hide options: ticking "Скрыть линии" ("Hide lines") hides the lines.
  w.window.findChild<QToolButton*>("SpeedButtonElement")->click();
  auto* options = w.window.findChild<QListWidget*>("CheckListBoxOption");
  ASSERT_TRUE(options->isVisible());
  options->item(4)->setCheckState(Qt::Checked);
  EXPECT_TRUE(w.dxf.ActionEnabledLine.Checked);
  EXPECT_TRUE(w.window.findChild<QAction*>("ActionEnabledLine")->isChecked());
}

TEST(DxfWindow, HeldZoomButtonsZoomUntilReleased) {
  WindowWorld w;
  auto* plus = w.window.findChild<QToolButton*>("SpeedButtonWindowPlus");
  Mouse(plus, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 5});
  EXPECT_TRUE(w.world.Platform.timerArmed(w.dxf.Timer));
  w.world.Platform.advance(300);
  EXPECT_NEAR(w.dxf.Scale, 1.25 * 1.25 * 1.25, 1e-12);
  Mouse(plus, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {5, 5});
  EXPECT_FALSE(w.world.Platform.timerArmed(w.dxf.Timer));
  EXPECT_EQ(w.dxf.ZoomDirection, 0);
}

TEST(DxfWindow, BackFromFullScreenTheLanguageShowsAndNoEmptyHitPanel) {
  WindowWorld w;
  ASSERT_TRUE(w.ShowDrawing());
  QWidget* hits = w.window.findChild<QWidget*>("PanelScrollSelect");
  QWidget* language = w.window.findChild<QWidget*>("ComboBoxLanguage");
  ASSERT_NE(hits, nullptr);
  ASSERT_NE(language, nullptr);
  w.dxf.PModus.Checked = true;
  w.dxf.PModusClick();
  QApplication::processEvents();
  EXPECT_FALSE(language->isVisible());
  w.dxf.PModus.Checked = false;
  w.dxf.PModusClick();
  QApplication::processEvents();
  EXPECT_TRUE(language->isVisible());
  EXPECT_FALSE(hits->isVisible());
}

TEST(DxfWindow, EmbeddedWithTheColourBoxOpen) {
  WindowWorld w;
  ASSERT_TRUE(w.dxf.ReadDxfFile(dxftest::Fixture("entities_r2000.dxf")));
  w.dxf.ActionReferensExecute();
  QMenu* help = w.window.findChild<QMenu*>("Info");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->menuAction()->isVisible());
  w.dxf.SetDxfEmbeddedMode();
  QApplication::processEvents();
  EXPECT_FALSE(help->menuAction()->isVisible());
  EXPECT_FALSE(w.window.findChild<QWidget*>("PanelLang")->isVisible());
  EXPECT_TRUE(w.window.findChild<QToolButton*>("SpeedButtonParent")->isVisible());
  EXPECT_TRUE(w.window.findChild<QToolButton*>("SpeedButtonParent")->isChecked());
  // A shown window is never re-flagged: it stays shown, and the embedded
  // flags are its own from its next show on.
  EXPECT_TRUE(ui::qt::OwnWindowFlags(w.window) & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.window.isVisible());
  w.window.hide();
  w.dxf.Show();
  EXPECT_TRUE(w.window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.window.isVisible());

  // The colour box opens from its button, shows the chosen item's colour and
  // moves under a left drag.
  w.window.findChild<QToolButton*>("SpeedButtonColor")->click();
  QApplication::processEvents();
  QWidget* box = w.window.findChild<QWidget*>("GroupBoxColor");
  ASSERT_TRUE(box->isVisible());
  w.settings.ColorSelect = ui::clYellow;
  w.dxf.ComboBoxColor.ItemIndex = 4;
  w.dxf.ComboBoxColorSelect();
  QApplication::processEvents();
  EXPECT_EQ(w.window.findChild<QWidget*>("PanelColor")->palette().color(QPalette::Window), QColor(Qt::yellow));
  const int left = w.dxf.GroupBoxColor.Left;
  Mouse(box, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 5});
  Mouse(box, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {25, 5});
  EXPECT_EQ(w.dxf.GroupBoxColor.Left, left + 20);
  if (const char* png = std::getenv("ZARNO_DXF_EMBEDDED_PNG")) w.window.grab().save(png);
}

// "Сравнить файлы" shows with every paint of the stand-alone window; the
// embedded window keeps it hidden, and "Показать геометрию в редакторе" too,
// also once a drawing has loaded and painted.
TEST(DxfWindow, EmbeddedTheHiddenItemsStayHiddenWhenADrawingLoads) {
  for (bool embedded : {false, true}) {
    WindowWorld w;
    if (embedded) w.dxf.SetDxfEmbeddedMode();
    ASSERT_TRUE(w.ShowDrawing());
    w.Area()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(w.dxf.PTest.Visible, !embedded) << embedded;
    EXPECT_EQ(w.window.findChild<QAction*>("PTest")->isVisible(), !embedded) << embedded;
    EXPECT_EQ(w.window.findChild<QAction*>("PGeomCreate")->isVisible(), !embedded) << embedded;
    EXPECT_TRUE(w.window.findChild<QAction*>("ActionManager")->isVisible()) << embedded;
  }
}

TEST(DxfWindow, MeasuringFollowsThePointerAndTheMenus) {
  WindowWorld w;
  ASSERT_TRUE(w.ShowDrawing());
  QWidget* area = w.Area();
  auto move = [&](QPoint at) { Mouse(area, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at); };
  // The first moves after a read clear its pending fit and take the pointer.
  move({10, 10});
  move({11, 11});
  // Three snapped points make the construction circle; a double click takes
  // the pole to the snapped point.
  for (QPoint at : {QPoint(180, 330), QPoint(270, 200), QPoint(380, 360)}) {
    move(at);
    w.window.findChild<QAction*>("ActionSearchCenterElement")->trigger();
  }
  EXPECT_NE(w.dxf.ReferenceElement.ElementType, 0);
  move({420, 300});
  EXPECT_NE(w.dxf.Picked.Kind + w.dxf.Picked.SnapX + w.dxf.Picked.SnapY, 0) << "the pointer snapped to nothing";
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(420, 300), area->mapToGlobal(QPointF(420, 300)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(area, &twice);
  EXPECT_EQ(w.dxf.Picked.PoleX, w.dxf.Picked.SnapX);
  EXPECT_EQ(w.dxf.Picked.PoleY, w.dxf.Picked.SnapY);
  move({300, 330});
  QApplication::processEvents();
  if (const char* png = std::getenv("ZARNO_DXF_MEASURE_PNG")) w.window.grab().save(png);

  // A mirror from its menu item turns the drawing over.
  const std::string before = dxftest::Joined(dxftest::Store(w.dxf));
  QAction* mirror = w.window.findChild<QAction*>("GeomSpieg1");
  ASSERT_TRUE(mirror->isEnabled());
  mirror->trigger();
  EXPECT_NE(dxftest::Joined(dxftest::Store(w.dxf)), before);
}

TEST(DxfWindow, TheHoleListAndASearchResultAreShownAndAnswerTheMouse) {
  WindowWorld w;
  w.Arc(0, 0, 5, 0, 0);
  w.Arc(20, 0, 4, 0, 0);
  w.Arc(40, 0, -5, 1, 1);
  w.Line(0, 20, 40, 20);
  w.dxf.ActionReferensExecute();
  w.dxf.ActionSearchDiamExecute();
  w.dxf.Repaint();
  QApplication::processEvents();
  auto* holes = w.window.findChild<QListWidget*>("ListBox");
  ASSERT_NE(holes, nullptr);
  ASSERT_EQ(holes->count(), 2);
  EXPECT_EQ(holes->item(0)->text(), "10");
  EXPECT_TRUE(holes->isVisible());
  const QRect first = holes->visualItemRect(holes->item(0));
  Mouse(holes->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, first.center());
  Mouse(holes->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, first.center());
  QApplication::processEvents();
  EXPECT_EQ(w.dxf.Elements.at(1)->Mark, 200);
  EXPECT_EQ(w.dxf.Elements.at(3)->Mark, 200);
  auto* count = w.window.findChild<QToolButton*>("SpeedButtonCaption");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "2");
  EXPECT_EQ(count->toolTip().toStdString(), "R=5\r\nD=10\r\nA1=0\r\nA2=0");
  EXPECT_TRUE(count->isVisible());
  if (const char* png = std::getenv("ZARNO_DXF_SEARCH_PNG")) w.window.grab().save(png);
  // The count button ends the result.
  count->click();
  QApplication::processEvents();
  EXPECT_EQ(w.dxf.ResultShown, 0);
  EXPECT_EQ(w.dxf.Elements.at(1)->Mark, 0);
}

}  // namespace dxf_window_test
