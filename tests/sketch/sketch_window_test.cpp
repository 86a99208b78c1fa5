// The sketch window: its drawing, the status bar, the mouse, the wheel and
// the zoom buttons reaching the form.
#include "sketch/sketch_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "sketch_forms.h"
#include "ui/qt/qt_colors.h"

namespace sketch_window_test {

using namespace sketchtest;

struct SketchWindow : SketchForms {
  TFormaSketchWindow window{sketch};
  SketchWindow() {
    settings.ColorBrush = 0x000000;
    settings.ColorDefault = 0xFFFFFF;
    settings.ColorEnabled = 0x00FFFF;
    settings.ColorCursor = 0x0000FF;
    window.resize(1000, 700);
    window.show();
  }
  ~SketchWindow() { window.hide(); }
  QWidget* canvas() { return window.canvas(); }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), canvas()->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &e);
  }
  void Move(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
  void Click(QPoint at) {
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  void Wheel(int delta) {
    QWheelEvent e(QPointF(300, 300), canvas()->mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas(), &e);
  }
  QString Panel(int i) { return window.statusBar()->findChildren<QLabel*>().at(i)->text(); }
  QImage Picture() { return canvas()->grab().toImage(); }
};

TEST(SketchWindow, TheBitmapIsTheClientAreaAndTheFitCentresOnTheDrawingArea) {
  SketchWindow w;
  TFormaSketch& s = w.sketch;
  const QSize area = w.window.centralWidget()->size();
  EXPECT_EQ(s.BackBuffer.Width, area.width());
  EXPECT_EQ(s.BackBuffer.Height, area.height());
  EXPECT_EQ(area.width(), w.window.width());
  EXPECT_LE(area.height(), w.window.height() - w.window.statusBar()->height());
  // The field's fit window (-100, -50)-(100, 50) fills half of the bitmap,
  // centred on the area below the bars.
  EXPECT_GT(s.PanelLeft.Top, 0);
  EXPECT_EQ(s.PanelLeft.Top + s.PanelLeft.Height, area.height());
  EXPECT_DOUBLE_EQ(s.OffsetX, area.width() / 2.0);
  EXPECT_DOUBLE_EQ(s.OffsetY, s.PanelLeft.Top + s.PanelLeft.Height / 2.0);
  EXPECT_DOUBLE_EQ(s.Scale, 0.5 * std::min(area.width() / 200.0, area.height() / 100.0));
  // A larger window fits again.
  w.window.resize(1200, 800);
  EXPECT_EQ(s.BackBuffer.Width, w.window.centralWidget()->width());
  EXPECT_DOUBLE_EQ(s.Scale, 0.5 * std::min(s.BackBuffer.Width / 200.0, s.BackBuffer.Height / 100.0));
}

TEST(SketchWindow, MouseMovesDrawTheSketchAndFillTheStatusBar) {
  SketchWindow w;
  TFormaSketch& s = w.sketch;
  w.Add(0, 1, {-100, 20, 100, 20, 0});
  w.Add(1, 2, {0, 0, 40, 0, std::numbers::pi});
  w.Add(0, 1, {60, -30, 60, -30, 0});
  w.window.resize(1000, 701);
  // Nothing is drawn before the first processed move. The last move stops
  // 8 pixels right of the origin, too far to take the cursor there.
  double ox, oy;
  s.SketchWorldToScreen(0, 0, ox, oy);
  const QPoint origin(int(std::nearbyint(ox)), int(std::nearbyint(oy)));
  w.Move(origin + QPoint(-10, 0));
  EXPECT_EQ(s.CursorPoint.x, NoValue);
  w.Move(origin + QPoint(-8, 3));
  EXPECT_EQ(s.CursorPoint.x, NoValue);
  w.Move(origin + QPoint(8, 0));
  double x, y;
  s.SketchScreenToWorld(origin.x() + 8, origin.y(), x, y);
  EXPECT_DOUBLE_EQ(s.CursorPoint.x, x);
  const QImage picture = w.Picture();
  double sx, sy;
  s.SketchWorldToScreen(50, 20, sx, sy);
  EXPECT_EQ(ui::qt::FromQColor(picture.pixelColor(int(sx), int(std::nearbyint(sy)))), w.settings.ColorDefault);
  // The arc's centre is hovered, and the status bar shows the snap point.
  EXPECT_EQ(s.SnapElementIndex, 2);
  EXPECT_EQ(s.SnapGrip, 3);
  EXPECT_EQ(w.Panel(0).toStdString(), s.StatusBar[0]);
  EXPECT_EQ(w.Panel(0), "x0");
  EXPECT_EQ(w.Panel(2), "l0");
  if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) w.window.grab().save(QString(dir) + "/sketch_window.png");
}

TEST(SketchWindow, TheWheelZoomsOnlyAfterAClickGaveTheFocusField) {
  SketchWindow w;
  TFormaSketch& s = w.sketch;
  QApplication::setActiveWindow(&w.window);
  const double fitted = s.Scale;
  w.Wheel(-120);
  EXPECT_DOUBLE_EQ(s.Scale, fitted);
  w.Click({400, 400});
  EXPECT_TRUE(w.window.findChild<QLineEdit*>("EditFocus")->hasFocus());
  EXPECT_TRUE(s.EditFocusFocused);
  w.Wheel(-120);
  EXPECT_DOUBLE_EQ(s.Scale, fitted * 1.125);
  w.Wheel(120);
  EXPECT_DOUBLE_EQ(s.Scale, fitted);
}

TEST(SketchWindow, AZoomButtonHeldZoomsEveryHundredMilliseconds) {
  SketchWindow w;
  TFormaSketch& s = w.sketch;
  const double fitted = s.Scale;
  auto* plus = w.window.findChild<QToolButton*>("SpeedButtonWindowPlus");
  ASSERT_NE(plus, nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), plus->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(plus, &press);
  w.world.Platform.advance(300);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), plus->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(plus, &release);
  w.world.Platform.advance(300);
  EXPECT_DOUBLE_EQ(s.Scale, fitted * 1.25 * 1.25 * 1.25);
  EXPECT_EQ(s.ZoomDirection, 0);
}

TEST(SketchWindow, TypingAFitWindowFitsToIt) {
  SketchWindow w;
  TFormaSketch& s = w.sketch;
  auto* edit = w.window.findChild<QLineEdit*>("Edit");
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(edit, &del);
  for (QChar c : QString("-10 -10 10 10")) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &key);
  }
  EXPECT_EQ(s.Edit.Text, "-10 -10 10 10");
  EXPECT_DOUBLE_EQ(s.FitWindow.X2, 10);
  EXPECT_DOUBLE_EQ(s.Scale, 0.5 * std::min(s.BackBuffer.Width / 20.0, s.BackBuffer.Height / 20.0));
}

}  // namespace sketch_window_test
