#pragma once
// Steps the roads share beyond road.h: waiting for what a user waits for,
// answering the text input window, mouse clicks delivered as the window
// system delivers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <functional>
#include <string>

#include "app/all_forms.h"
#include "roads/road.h"

namespace roads {

// The program runs on until `done` holds, as a user waits for a load; false
// when it did not within `ms`.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    Road::Pause(20);
  }
  return true;
}

// The text input window, once it runs modally, gets `text` typed and OK
// clicked. Set it up before the command that asks.
inline void AnswerInputWindow(std::string text) {
  Road::WhenModal(*FormaInput, [text] {
    auto* edit = WindowOf(*FormaInput)->findChild<QLineEdit*>("Edit");
    edit->setText(QString::fromStdString(text));
    Q_EMIT edit->textEdited(edit->text());
    Road::Click(*FormaInput, "ButtonOk");
  });
}

// A mouse button pressed and released over `at` of `target`, sent to its
// window as the window system sends it (so a modal run elsewhere would keep
// it away).
inline void ClickOn(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QWindow* window = target->window()->windowHandle();
  const QPointF inWindow = target->mapTo(target->window(), at);
  const QPointF global = target->mapToGlobal(at);
  QMouseEvent move(QEvent::MouseMove, inWindow, inWindow, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QMouseEvent press(QEvent::MouseButtonPress, inWindow, inWindow, global, button, button, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, inWindow, inWindow, global, button, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &move);
  QCoreApplication::sendEvent(window, &press);
  QCoreApplication::sendEvent(window, &release);
  QCoreApplication::processEvents();
}

// The mouse moved over `at` of `target` with no button held, sent to its
// window as the window system sends it.
inline void MoveOn(QWidget* target, QPoint at) {
  QWindow* window = target->window()->windowHandle();
  const QPointF inWindow = target->mapTo(target->window(), at);
  QMouseEvent move(QEvent::MouseMove, inWindow, inWindow, target->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &move);
  QCoreApplication::processEvents();
}

// The mouse moved over `where()` of `target` until `arrived(at)` has held
// at one place for five checks in a row, as a user points and waits for the
// window to settle. Coming to the front forgets the mouse and a resize refits
// the view; a loaded machine may deliver either after the first moves.
inline bool RestMouse(QWidget* target, const std::function<QPoint()>& where,
                      const std::function<bool(QPoint)>& arrived) {
  QPoint last;
  int steady = 0;
  return WaitUntil([&] {
    const QPoint at = where();
    MoveOn(target, at);
    MoveOn(target, at);
    steady = arrived(at) && at == last ? steady + 1 : 0;
    last = at;
    return steady >= 5;
  });
}

// The mouse rests over the point (x, y) of the capture window's drawing once
// the window has come to the front and fitted the drawing.
inline bool PointInCapture(double x, double y) {
  QWidget* window = WindowOf(*FormaViewer);
  WaitUntil([window] { return window->isActiveWindow(); }, 2000);
  return RestMouse(
      window->findChild<QWidget*>("DrawArea"),
      [x, y] {
        double sx = 0, sy = 0;
        FormaViewer->CaptureToScreen(x, y, sx, sy);
        return QPoint(int(sx), int(sy));
      },
      [x, y](QPoint) {
        const double pixel = 1.5 / FormaViewer->Scale;
        return std::fabs(FormaViewer->CursorX - x) < pixel && std::fabs(FormaViewer->CursorY - y) < pixel;
      });
}

// The mouse wheel turned over `at` of `target`, sent to its window.
inline void Wheel(QWidget* target, QPoint at, int delta) {
  QWindow* window = target->window()->windowHandle();
  const QPointF inWindow = target->mapTo(target->window(), at);
  QWheelEvent e(inWindow, target->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(window, &e);
  QCoreApplication::processEvents();
}

}  // namespace roads
