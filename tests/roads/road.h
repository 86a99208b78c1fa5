#pragma once
// A road: the program as its entry builds it — every form and window created
// in the program's order by RunProgram, real Qt windows, real modal runs and
// the program's own exit steps — driven through the controls a user clicks.
// Only the file dialogs and the questions are answered from the road's
// script (the test platform's queues), and the shell is only recorded.
//
// A road runs its steps inside the program's message loop. Each step has a
// name and a deadline: a window that does not close or a dialog that does
// not return fails the test naming the step, and the program is ended so the
// road's checks still run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "app/program_main.h"
#include "support/modal_runs.h"
#include "support/world.h"
#include "ui/qt/qt_platform.h"

namespace roads {

// The Qt backend for windows, timers, modal runs and the message loop; the
// test backend's scripted answers for dialogs and its record of the shell.
class RoadPlatform : public ui::qt::QtPlatform {
public:
  explicit RoadPlatform(ui::testing::TestPlatform& answers) : answers_(answers) {}
  ui::Answer messageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                        ui::MessageKind kind) override {
    return answers_.messageBox(text, caption, buttons, kind);
  }
  bool openFileDialog(ui::FileDialog& dialog) override { return answers_.openFileDialog(dialog); }
  bool saveFileDialog(ui::FileDialog& dialog) override { return answers_.saveFileDialog(dialog); }
  std::string chooseFolder(const std::string& startFolder) override { return answers_.chooseFolder(startFolder); }
  bool chooseColor(ui::Color& color) override { return answers_.chooseColor(color); }
  bool chooseFont(ui::Font& font) override { return answers_.chooseFont(font); }
  bool openInShell(const std::string& path) override { return answers_.openInShell(path); }
  bool startProgram(const std::string& program, const std::vector<std::string>& args) override {
    return answers_.startProgram(program, args);
  }
  std::uint32_t keyboardLayoutId() override { return answers_.keyboardLayoutId(); }

private:
  ui::testing::TestPlatform& answers_;
};

// The window that shows a form.
inline QWidget* WindowOf(ui::Form& form) { return dynamic_cast<QWidget*>(form.View); }

class Road {
public:
  // How long a click waits for its control to be enabled. A loaded test
  // machine may take seconds to deliver the repaint that enables it; the
  // wait ends as soon as the control lights up.
  static constexpr int kEnableWaitMs = 10000;

  // A program folder whose settings name the interface language, so the
  // first-run question does not come.
  explicit Road(const char* language = "English") {
    WriteFile(world.path("Settings.ini"), std::string("[Language]\r\nLanguage_Name=") + language + "\r\n");
  }

  World world;
  RoadPlatform platform{world.Platform};
  modaltest::StepDeadline deadline{"the program's start"};

  // Starts the program as `zarno ARGS` would (after the command line is
  // read) and runs `steps` once its message loop runs; returns the program's
  // exit code once its exit steps are done.
  int run(const StartRequest& request, std::function<void()> steps) {
    // The steps start in the program's message loop, not in a pump of the
    // start (a file read at start pumps events).
    auto* start = new QTimer(qApp);
    start->setInterval(10);
    QObject::connect(start, &QTimer::timeout, [this, start, steps = std::move(steps)] {
      if (QThread::currentThread()->loopLevel() < 1) return;
      start->stop();
      start->deleteLater();
      step("the first step");
      steps();
    });
    start->start();
    const int rc = RunProgram(request);
    deadline.next("after the program's end", 60000);
    return rc;
  }
  int run(std::function<void()> steps) { return run(StartRequest{}, std::move(steps)); }

  // Names the step that runs now; the deadline starts afresh.
  void step(const std::string& name, int ms = 20000) { deadline.next(name, ms); }
  bool stopped() const { return deadline.stopped(); }

  // The program runs on for `ms`, as while a user looks at the window:
  // timers fire, windows repaint.
  static void Pause(int ms) {
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
  }

  // The program runs on until `ready` holds, as a user waits for a control
  // to light up; false when it did not within `ms`.
  static bool WaitFor(const std::function<bool()>& ready, int ms = kEnableWaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
      if (clock.elapsed() > ms) return false;
      Pause(10);
    }
    return true;
  }

  // The control of a window a user clicks: a button is clicked, a menu item
  // or action triggered. It must be there, shown and enabled; a control the
  // next repaint enables is waited for, as a user waits for it to light up.
  static bool Click(ui::Form& form, const char* name) {
    // No user clicks faster than the windows repaint: the paint handlers
    // set the commands' enabled states.
    Pause(30);
    QWidget* window = WindowOf(form);
    if (!window) {
      ADD_FAILURE() << form.ClassName() << " has no window";
      return false;
    }
    if (auto* button = window->findChild<QAbstractButton*>(name)) {
      if (!WaitFor([&] { return button->isEnabled() && button->isVisibleTo(window); })) {
        ADD_FAILURE() << name << " of " << form.ClassName() << " cannot be clicked";
        return false;
      }
      button->click();
      return true;
    }
    if (auto* action = window->findChild<QAction*>(name)) {
      if (!WaitFor([&] { return action->isEnabled() && action->isVisible(); })) {
        ADD_FAILURE() << name << " of " << form.ClassName() << " cannot be chosen";
        return false;
      }
      action->trigger();
      return true;
    }
    ADD_FAILURE() << form.ClassName() << " has no control " << name;
    return false;
  }

  // The close that the title bar's X and the window manager's Alt+F4 give:
  // a close event delivered to the window as the window system delivers it.
  static void CloseBox(ui::Form& form) {
    QWidget* window = WindowOf(form);
    if (!window || !window->windowHandle()) return;
    QCloseEvent e;
    QCoreApplication::sendEvent(window->windowHandle(), &e);
  }

  // A key pressed in the window, delivered to the widget with the focus.
  static void Key(ui::Form& form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* window = WindowOf(form);
    QWidget* to = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers), release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(to, &press);
    QCoreApplication::sendEvent(to, &release);
  }

  // A poll for a form's window ends with the window: a road that stopped
  // before the window came leaves no poll behind that reaches into the
  // destroyed form during the next road.
  static QObject* PollOwner(ui::Form& form) {
    QWidget* window = WindowOf(form);
    return window ? static_cast<QObject*>(window) : qApp;
  }

  // Runs `inside` once the form's window runs modally (is shown and holds
  // the input). Set it up before the click that opens the window: that
  // click returns only when the window is gone.
  static void WhenModal(ui::Form& form, std::function<void()> inside) {
    auto* poll = new QTimer(PollOwner(form));
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, &form, inside = std::move(inside)] {
      QWidget* window = WindowOf(form);
      if (!window || !window->isVisible() || QApplication::activeModalWidget() != window) return;
      poll->stop();
      poll->deleteLater();
      inside();
    });
    poll->start();
  }
  // Runs `inside` once the form's window is shown.
  static void WhenShown(ui::Form& form, std::function<void()> inside) {
    auto* poll = new QTimer(PollOwner(form));
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, &form, inside = std::move(inside)] {
      QWidget* window = WindowOf(form);
      if (!window || !window->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      inside();
    });
    poll->start();
  }
};

}  // namespace roads
