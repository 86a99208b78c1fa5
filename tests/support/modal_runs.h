#pragma once
// Steps that run windows modally, with the real Qt backend: a deadline that
// fails the test naming the step at which it stopped, and a click sent the
// way the window system sends one, so that a window blocked by a modal run
// does not take it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>
#include <utility>
#include <vector>

namespace modaltest {

// While it lives, a step that does not end within `ms` fails the test with
// the step's name, and every running event loop is ended so that the test
// goes on to its checks instead of hanging.
class StepDeadline {
public:
  explicit StepDeadline(std::string step, int ms = 15000) : step_(std::move(step)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      stopped_ = true;
      ADD_FAILURE() << "the road stopped at: " << step_;
      QCoreApplication::exit(1);
    });
    timer_.start(ms);
  }
  // The next step, with a fresh deadline.
  void next(std::string step, int ms = 15000) {
    step_ = std::move(step);
    timer_.start(ms);
  }
  bool stopped() const { return stopped_; }
  const std::string& step() const { return step_; }

private:
  std::string step_;
  QTimer timer_;
  bool stopped_ = false;
};

// Runs `action` from the event loop after `ms`, once.
inline void Later(int ms, std::function<void()> action) { QTimer::singleShot(ms, qApp, std::move(action)); }

// Counts the left-button presses that reach a widget or one of its children
// (a text field takes them in its viewport).
class PressCounter : public QObject {
public:
  explicit PressCounter(QWidget* w) {
    watched_.push_back(w);
    for (QWidget* child : w->findChildren<QWidget*>()) watched_.push_back(child);
    for (const QPointer<QWidget>& p : watched_) p->installEventFilter(this);
  }
  ~PressCounter() override {
    for (const QPointer<QWidget>& p : watched_)
      if (p) p->removeEventFilter(this);
  }
  int presses = 0;

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) ++presses;
    return false;
  }

private:
  std::vector<QPointer<QWidget>> watched_;
};

// A left click on the middle of `target`, delivered to its window as the
// window system delivers one: a window that a modal run blocks drops it.
// True when the press reached the widget.
inline bool TakesAClick(QWidget* target) {
  if (!target || !target->isVisible()) return false;
  QWindow* window = target->window()->windowHandle();
  if (!window) return false;
  PressCounter counter(target);
  const QPointF local = target->rect().center();
  const QPointF inWindow = target->mapTo(target->window(), local.toPoint());
  const QPointF global = target->mapToGlobal(local.toPoint());
  QMouseEvent press(QEvent::MouseButtonPress, inWindow, inWindow, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, inWindow, inWindow, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QCoreApplication::sendEvent(window, &release);
  QCoreApplication::processEvents();
  return counter.presses > 0;
}

}  // namespace modaltest
