// The main window's colour panel and floating boxes on the widget: what the
// user does reaches the form, and the panel is drawn for a look.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdlib>

#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "support/main_window_world.h"

namespace panels_window_test {

// The shown main window with its texts in Russian.
struct PanelsWindowWorld : MainWindowWorld {
  PanelsWindowWorld() {
    settings.SetLanguage(2);
    Show();
    main.Repaint();
  }
};

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(ColourPanelWindow, OpensStoresAColourByKeyAndDrags) {
  PanelsWindowWorld w;
  auto* box = w.window.findChild<QGroupBox*>("GroupBoxColor");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isVisible());
  w.window.findChild<QAbstractButton*>("SpeedButtonColor")->click();
  ASSERT_TRUE(box->isVisible());

  auto* list = box->findChild<QComboBox*>("ComboBoxColor");
  ASSERT_EQ(list->count(), 14);
  EXPECT_EQ(list->itemText(7).toStdString(), "Коррекция слева");
  list->setFocus();
  list->setCurrentIndex(7);
  emit list->activated(7);
  EXPECT_EQ(w.main.ComboBoxColor.ItemIndex, 7);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(list, &esc);
  EXPECT_EQ(w.settings.ColorToolType1, 0xFF0000);

  auto* red = box->findChild<QScrollBar*>("ScrollBarColorR");
  EXPECT_EQ(red->singleStep(), 10);
  EXPECT_EQ(red->pageStep(), 10);
  EXPECT_EQ(box->findChild<QScrollBar*>("ScrollBarColorG")->pageStep(), 5);
  red->setValue(200);
  EXPECT_EQ(w.settings.ColorToolType1, 200);

  // The simulation's colour bar is not in the colour panel.
  EXPECT_EQ(box->findChild<QScrollBar*>("ScrollBarColor"), nullptr);

  if (const char* png = std::getenv("ZARNO_PANELS_PNG")) {
    w.main.Repaint();
    w.window.grab().save(png);
    box->grab().save(QString(png).replace(".png", "-colour.png"));
  }

  const QPoint before = box->pos();
  Mouse(box, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
  Mouse(box, QEvent::MouseMove, QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(box->pos(), before + QPoint(40, 30));
  Mouse(box, QEvent::MouseMove, QPoint(80, 40), Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(box->pos(), before + QPoint(40, 30));

  w.window.findChild<QAbstractButton*>("SpeedButtonColorClose")->click();
  EXPECT_FALSE(box->isVisible());
}

}  // namespace panels_window_test
