// The text-tracing panel in the sketch window: showing it, placing the text,
// the font, and a trace that lets events through and takes no command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>
#include <cstdlib>

#include "sketch/sketch_window.h"
#include "sketch_forms.h"
#include "ui/testing/test_platform.h"

namespace sketch_trace_window_test {

using namespace sketchtest;

struct TraceWindow : SketchForms {
  // The window is built on the fixture's sketch, so both tests read state from the sketch members
  // directly.
  TFormaSketchWindow window{sketch};
  TraceWindow() {
    settings.ColorBrush = 0x000000;
    settings.ColorEnabled = 0x808080;
    sketch.FontDialog = {"DejaVu Sans", -33};
    // The window is sized and shown so that isVisible checks on its children mean something;
    // processEvents then lets the show take effect.
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
  }
  ~TraceWindow() { window.hide(); }
  template <class T>
  T* Child(const char* name) {
    // Children are found by object name; a missing one fails the test and comes back null.
    T* c = window.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  void Move(QPoint at) {
    // A move with no button pressed, at a canvas point mapped to the same global point, only
    // updates the cursor.
    QMouseEvent e(QEvent::MouseMove, QPointF(at), window.canvas()->mapToGlobal(QPointF(at)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.canvas(), &e);
  }
};

TEST(SketchTraceWindow, ThePanelItsPositionAndItsFont) {
  TraceWindow w;
  auto* panel = w.Child<QGroupBox>("GroupBoxScan");
  auto* text = w.Child<QLineEdit>("EditScan");
  auto* position = w.Child<QLabel>("PanelParam");
  EXPECT_FALSE(panel->isVisible());
  w.Child<QAction>("ActionScanText")->trigger();
  EXPECT_TRUE(panel->isVisible());
  // The field starts with "12345" as its text.
  EXPECT_EQ(text->text(), "12345");
  EXPECT_TRUE(text->isVisible());
  EXPECT_FALSE(position->isVisible());
  // The two moves give the sketch a cursor position before the position button is pressed.
  for (QPoint at : {QPoint(300, 400), QPoint(310, 410)}) w.Move(at);

  // "Позиция" ("Position") down: the text follows the mouse and its pixel position shows
  // instead of the text field.
  w.Child<QPushButton>("SpeedButtonTextPos")->click();
  EXPECT_TRUE(w.sketch.SpeedButtonTextPos.Checked);
  EXPECT_FALSE(text->isVisible());
  EXPECT_TRUE(position->isVisible());
  w.Move(QPoint(400, 420));
  // While the position button is down, the text position follows the cursor.
  EXPECT_EQ(w.sketch.TextPosition, w.sketch.CursorPoint);
  QApplication::processEvents();
  double sx = 0, sy = 0;
  w.sketch.SketchWorldToScreen(w.sketch.TextPosition.x, w.sketch.TextPosition.y, sx, sy);
  // The label shows the text position converted to screen pixels and rounded, as "x" then "y".
  EXPECT_EQ(position->text(), QString("x%1 y%2").arg(std::lround(sx)).arg(std::lround(sy)));
  // A click fixes it and brings the text field back.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(400, 420), w.window.canvas()->mapToGlobal(QPointF(400, 420)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(400, 420),
                      w.window.canvas()->mapToGlobal(QPointF(400, 420)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.window.canvas(), &press);
  QApplication::sendEvent(w.window.canvas(), &release);
  // Pressing and releasing on the canvas fixes the position and releases the button.
  EXPECT_FALSE(w.sketch.SpeedButtonTextPos.Checked);
  EXPECT_TRUE(text->isVisible());

  // The chosen face shows in the field at the field's own height.
  const int height = text->font().pixelSize() > 0 ? text->font().pixelSize() : text->font().pointSize();
  // The queued answer is what the font dialog returns when the font button is next clicked.
  w.world.Platform.answerFont(ui::Font{"DejaVu Serif", -50, true});
  w.Child<QPushButton>("SpeedButtonTextFont")->click();
  EXPECT_EQ(w.sketch.FontDialog, (ui::Font{"DejaVu Serif", -50, true}));
  EXPECT_EQ(text->font().family(), "DejaVu Serif");
  // The field takes the chosen face and weight but keeps its own height rather than the font's
  // -50.
  EXPECT_EQ(text->font().pixelSize() > 0 ? text->font().pixelSize() : text->font().pointSize(), height);
  EXPECT_TRUE(text->font().bold());
  // No answer means the dialog was cancelled, so the font stays as it was.
  w.world.Platform.answerFont(std::nullopt);
  w.Child<QPushButton>("SpeedButtonTextFont")->click();
  EXPECT_EQ(w.sketch.FontDialog.Name, "DejaVu Serif");

  w.Child<QPushButton>("SpeedButtonTexClose")->click();
  EXPECT_FALSE(panel->isVisible());
  // Every queued dialog answer must have been used up.
  w.world.Platform.expectAllUsed();
}

TEST(SketchTraceWindow, WhileATraceRunsTheWindowTakesNoCommand) {
  TraceWindow w;
  w.Add(1, 1, {-10, -10, 10, -10, 0});
  w.Child<QAction>("ActionScanText")->trigger();
  bool checked = false;
  // At pump 20, clear-all, close, a second scan and Delete are all tried while the trace is
  // running; the panel must still be visible afterwards.
  w.world.Platform.onPump(20, [&] {
    checked = true;
    EXPECT_TRUE(w.Child<QProgressBar>("ProgressBar")->isVisible());
    w.sketch.ActionClearAll.Tag = 1;
    w.Child<QAction>("ActionClearAll")->trigger();
    w.Child<QPushButton>("SpeedButtonTexClose")->click();
    w.Child<QPushButton>("SpeedButtonTextScan")->click();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&w.window, &key);
    EXPECT_TRUE(w.sketch.GroupBoxScan.Visible);
  });
  w.Child<QPushButton>("SpeedButtonTextScan")->click();
  EXPECT_TRUE(checked);
  EXPECT_FALSE(w.Child<QProgressBar>("ProgressBar")->isVisible());
  // The trace produced more than 50 lines, and the element added before it is still last.
  ASSERT_GT(w.sketch.ElementCount, 50);
  EXPECT_EQ(w.sketch.Elements.at(w.sketch.ElementCount)->Geometry, (Geometry{-10, -10, 10, -10, 0}));
  // Afterwards the commands work again.
  w.Child<QPushButton>("SpeedButtonTexClose")->click();
  EXPECT_FALSE(w.sketch.GroupBoxScan.Visible);

  // Only when the grab directory variable is set does this save a picture of the panel placed on
  // the canvas.
  if (const char* dir = std::getenv("ZARNO_GRAB_DIR")) {
    w.Child<QAction>("ActionScanText")->trigger();
    w.sketch.Edit.Text = "-10 -40 110 50";
    w.sketch.EditChange();
    w.sketch.TextPosition = {0, 40};
    for (QPoint at : {QPoint(600, 500), QPoint(610, 510)}) w.Move(at);
    w.sketch.Repaint();
    QApplication::processEvents();
    w.window.grab().save(QString(dir) + "/sketch_trace_window.png");
  }
}

TEST(SketchTraceWindow, EscapeCancelsATraceInTheWindow) {
  TraceWindow w;
  w.Add(1, 1, {-10, -10, 10, -10, 0});
  w.Child<QAction>("ActionScanText")->trigger();
  // Escape at pump 30 cancels the trace.
  w.world.Platform.onPump(30, [&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w.window, &key);
  });
  w.Child<QPushButton>("SpeedButtonTextScan")->click();
  // Only the element added before the trace remains.
  EXPECT_EQ(Show(w.sketch.Elements), "1 1 -10 -10 10 -10 0");
  EXPECT_FALSE(w.sketch.TraceRunning());
}

}  // namespace sketch_trace_window_test
