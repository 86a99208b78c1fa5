#pragma once
// Steps that run windows modally, with the real Qt backend: a deadline that
// fails the test naming the step at which it stopped, a bound on every modal
// window and file dialog a test waits for, answers typed into file dialogs,
// and a click sent the way the window system sends one, so that a window
// blocked by a modal run does not take it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>
#include <utility>
#include <vector>

#include "ui/form.h"

namespace modaltest {

// How long a test waits for a window or a dialog: long enough for a loaded
// machine, and short enough that a few waits of one test fail well within
// ctest's timeout for it (120 s), naming what they waited for.
inline constexpr int kModalWaitMs = 20000;

// The modal window in front, as a failure names it.
inline std::string Describe(const QWidget& window) {
  std::string text = window.metaObject()->className();
  if (!window.objectName().isEmpty()) text += " " + window.objectName().toStdString();
  if (!window.windowTitle().isEmpty()) text += " \"" + window.windowTitle().toStdString() + "\"";
  return text;
}

// Closes every modal window, the one in front first, so that each modal run
// returns: a form's window is hidden, which ends its run as the form's own
// close does; a dialog of the toolkit is rejected, as Esc does.
inline void CloseModalWindows() {
  for (int i = 0; i < 20; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (dialog && !dynamic_cast<ui::FormView*>(modal))
      dialog->reject();
    else
      modal->hide();
  }
}

// While it lives, a modal window that is still open `ms` after the deadline
// was made fails the test, naming what the test waited for and the window
// that stayed, and is closed (and so is every modal window that comes up
// afterwards), so that the run returns and the test goes on to its checks
// instead of hanging until ctest ends it. Without a modal window open at
// that moment the wait is over and nothing fails.
class ModalDeadline {
public:
  explicit ModalDeadline(std::string what, int ms = kModalWaitMs) : what_(std::move(what)), ms_(ms) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { expire(); });
    timer_.setSingleShot(true);
    timer_.start(ms);
  }
  // The wait is over: nothing fails afterwards.
  void end() { timer_.stop(); }

private:
  void expire() {
    if (stopped_) {
      CloseModalWindows();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    stopped_ = true;
    ADD_FAILURE() << "still waiting after " << ms_ / 1000.0 << " s for " << what_ << ": " << Describe(*modal)
                  << " stayed open";
    CloseModalWindows();
    timer_.setSingleShot(false);
    timer_.start(100);
  }

  std::string what_;
  int ms_;
  QTimer timer_;
  bool stopped_ = false;
};

// Types `file` into the file-name box of a file dialog drawn with Qt's own
// widgets and presses its accept button, as a user who types the name does.
// QFileDialog::selectFile is no way to choose: it leaves the file-name box as
// it is while the box has the keyboard focus, which the box takes as soon as
// the dialog is activated; an answer that came after the activation left the
// box empty, and an accept with an empty box keeps the dialog open.
inline void TypeFileName(QFileDialog& dialog, const std::string& file) {
  auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
  if (!box) {
    ADD_FAILURE() << "the file dialog has no file-name box";
    return;
  }
  box->setText(QString::fromStdString(file));
  // Queued: an accept may show a box of its own, which must not run inside
  // the caller's timer.
  QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
}

// Answers the next file dialog that runs modally: `file` is typed and
// accepted, or the dialog is cancelled when `file` is empty. A dialog that
// stays open fails the test within the deadline; one that never came fails
// it when the answer ends.
class FileDialogAnswer {
public:
  FileDialogAnswer(std::string file, std::string what, int ms = kModalWaitMs)
      : file_(std::move(file)), what_(std::move(what)), deadline_(what_, ms) {
    poll_.setInterval(20);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      if (seen_) {
        // Answered: the wait ends when the dialog has closed.
        if (!dialog_ || !dialog_->isVisible()) {
          poll_.stop();
          deadline_.end();
        }
        return;
      }
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      seen_ = true;
      dialog_ = dialog;
      if (file_.empty())
        dialog->reject();
      else
        TypeFileName(*dialog, file_);
    });
    poll_.start();
  }
  ~FileDialogAnswer() {
    if (!seen_) ADD_FAILURE() << "no file dialog came for " << what_;
  }
  FileDialogAnswer(const FileDialogAnswer&) = delete;
  FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

private:
  std::string file_;
  std::string what_;
  ModalDeadline deadline_;
  QTimer poll_;
  bool seen_ = false;
  QPointer<QFileDialog> dialog_;
};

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
