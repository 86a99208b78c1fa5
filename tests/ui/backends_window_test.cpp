// The same scripts run against the test backend and the Qt backend: the test
// doubles must behave as the program's real toolkit layer does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "support/modal_runs.h"
#include "support/world.h"
#include "ui/form.h"
#include "ui/platform.h"
#include "ui/qt/form_window.h"
#include "ui/qt/qt_platform.h"
#include "ui/testing/test_platform.h"
#include "ui/timer.h"

namespace backends_window_test {

class DialogForm : public ui::Form {
public:
  DialogForm() : ui::Form("DialogForm") {}
  void ButtonOkClick() {
    ModalResult = ui::mrOk;
    Hide();
  }
  int Entered = 0;
};

// What a script needs of a backend.
class Harness {
public:
  virtual ~Harness() = default;
  virtual void wait(int ms) = 0;
  virtual long long now() = 0;  // milliseconds
  // The next modal run of `form` runs `script` while the form is shown.
  virtual void scriptModal(DialogForm& form, std::function<void(DialogForm&)> script) = 0;
  virtual void answerQuestion(ui::Answer answer) = 0;
  virtual void answerOpenFile(const std::string& path) = 0;
};

class TestHarness : public Harness {
public:
  void wait(int ms) override { platform.advance(ms); }
  long long now() override { return platform.Now; }
  void scriptModal(DialogForm&, std::function<void(DialogForm&)> script) override {
    platform.expectModal([script](ui::Form& f) { script(static_cast<DialogForm&>(f)); });
  }
  void answerQuestion(ui::Answer a) override { platform.answerMessage(a); }
  void answerOpenFile(const std::string& path) override { platform.answerFile(path); }
  ui::testing::TestPlatform platform;
};

class QtHarness : public Harness {
public:
  void wait(int ms) override {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  long long now() override { return clock.elapsed(); }
  QElapsedTimer clock = [] {
    QElapsedTimer c;
    c.start();
    return c;
  }();
  // Each answer's modal window gets a deadline: one that stays open fails the
  // test, naming what it waited for, and is closed.
  void scriptModal(DialogForm& form, std::function<void(DialogForm&)> script) override {
    if (!window) window = std::make_unique<ui::qt::FormWindow<QDialog>>(form);
    deadline = std::make_unique<modaltest::ModalDeadline>("the form's modal run to end");
    QTimer::singleShot(20, [&form, script] { script(form); });
  }
  void answerQuestion(ui::Answer a) override {
    deadline = std::make_unique<modaltest::ModalDeadline>("the question to be answered");
    QTimer::singleShot(20, [a] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      box->button(a == ui::idYes ? QMessageBox::Yes : a == ui::idNo ? QMessageBox::No : QMessageBox::Cancel)
          ->click();
    });
  }
  void answerOpenFile(const std::string& path) override {
    fileAnswer.reset();
    fileAnswer = std::make_unique<modaltest::FileDialogAnswer>(
        path, path.empty() ? "the open dialog to be cancelled" : "the open dialog to take " + path);
  }
  ui::qt::QtPlatform platform;
  std::unique_ptr<ui::qt::FormWindow<QDialog>> window;
  std::unique_ptr<modaltest::ModalDeadline> deadline;
  std::unique_ptr<modaltest::FileDialogAnswer> fileAnswer;
};

class Backends : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    if (std::string(GetParam()) == "qt") harness = std::make_unique<QtHarness>();
    else harness = std::make_unique<TestHarness>();
  }
  void TearDown() override {
    harness.reset();
    ui::setPlatform(nullptr);
  }
  std::unique_ptr<Harness> harness;
};

// Only the order of the ticks is checked, never how long anything took, so a
// busy machine cannot fail it: a stall makes every tick later, not another
// one earlier.
TEST_P(Backends, OneShotTimerIsNotRestartedByArmingAgain) {
  std::vector<std::string> ticks;
  ui::Timer timer(600, [&] { ticks.push_back("timer"); });
  // Armed 200 ms or more after the timer, with a shorter interval: it ticks
  // after the timer's first deadline but before a restarted one.
  ui::Timer witness(500, [&] { ticks.push_back("witness"); });
  // Due before the timer, so it runs before the timer can have ticked.
  ui::Timer again(200, [&] {
    ticks.push_back("again");
    timer.armOnce();
    witness.armOnce();
  });
  timer.armOnce();
  again.armOnce();
  // The waits only guard against a hang.
  for (int i = 0; i < 500 && ticks.size() < 3; ++i) harness->wait(20);
  EXPECT_EQ(ticks, (std::vector<std::string>{"again", "timer", "witness"}));
  EXPECT_FALSE(timer.armed());

  // A stopped timer never ticks: it would have come before a later one.
  ui::Timer later(700, [&] { ticks.push_back("later"); });
  timer.armOnce();
  timer.stop();
  later.armOnce();
  for (int i = 0; i < 500 && ticks.size() < 4; ++i) harness->wait(20);
  EXPECT_EQ(ticks, (std::vector<std::string>{"again", "timer", "witness", "later"}));
}

TEST_P(Backends, ModalRunEndsWhenTheFormHidesItself) {
  DialogForm form;
  harness->scriptModal(form, [](DialogForm& f) {
    f.Entered = 42;
    f.ButtonOkClick();
  });
  EXPECT_EQ(ui::runModal(form), ui::mrOk);
  EXPECT_EQ(form.Entered, 42);
  EXPECT_FALSE(form.Visible());
}

TEST_P(Backends, ModalRunClosedWithoutOkKeepsNoResult) {
  DialogForm form;
  harness->scriptModal(form, [](DialogForm& f) { f.Hide(); });
  EXPECT_EQ(ui::runModal(form), ui::mrNone);
  EXPECT_FALSE(form.Visible());
}

TEST_P(Backends, QuestionReturnsTheButtonPressed) {
  harness->answerQuestion(ui::idNo);
  EXPECT_EQ(ui::messageBox("Save changes?", "Zarno", ui::Buttons::YesNoCancel, ui::MessageKind::Question),
            ui::idNo);
  harness->answerQuestion(ui::idYes);
  EXPECT_EQ(ui::messageBox("Save changes?", "Zarno", ui::Buttons::YesNo, ui::MessageKind::Question), ui::idYes);
}

TEST_P(Backends, OpenDialogGivesTheChosenFileOrKeepsTheOldName) {
  TempFolder dir;
  std::string file = dir.path("part.zo");
  WriteFile(file, "{Zarno}");
  ui::FileDialog d;
  d.InitialDir = dir.path();
  d.Filter = "Projects|*.zo|All|*.*";
  harness->answerOpenFile(file);
  EXPECT_TRUE(ui::platform().openFileDialog(d));
  EXPECT_EQ(std::filesystem::path(d.FileName), std::filesystem::path(file));
  harness->answerOpenFile("");
  EXPECT_FALSE(ui::platform().openFileDialog(d));
  EXPECT_EQ(std::filesystem::path(d.FileName), std::filesystem::path(file));
}

INSTANTIATE_TEST_SUITE_P(Ui, Backends, ::testing::Values("test", "qt"),
                         [](const auto& info) { return std::string(info.param); });

// Every caller of the save dialog asks its own replace question: the dialog
// itself accepts an existing file without a box of its own, so that the
// operator is asked once.
TEST(QtSaveDialog, AnExistingFileIsTakenWithoutAQuestionOfItsOwn) {
  ui::qt::QtPlatform platform;
  ui::setPlatform(&platform);
  TempFolder dir;
  const std::string file = dir.path("part.zo");
  WriteFile(file, "{Zarno}");
  ui::FileDialog d;
  d.InitialDir = dir.path();
  d.Filter = "Projects|*.zo|All|*.*";
  modaltest::ModalDeadline deadline("the save dialog to take " + file);
  int boxes = 0;
  bool typed = false;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++boxes;
      box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!typed && dialog && dialog->isVisible()) {
      typed = true;
      modaltest::TypeFileName(*dialog, file);
    }
  });
  timer.start();
  EXPECT_TRUE(ui::platform().saveFileDialog(d));
  timer.stop();
  EXPECT_EQ(std::filesystem::path(d.FileName), std::filesystem::path(file));
  EXPECT_EQ(boxes, 0);
  ui::setPlatform(nullptr);
}

// Minimising a window that runs modally hides it without ending its run:
// the run goes on behind the icon, the window restored is still the one that
// holds the input, and only the window's own close ends the run.
TEST(QtModalRun, MinimisingTheWindowDoesNotEndTheRun) {
  ui::qt::QtPlatform platform;
  DialogForm form;
  ui::qt::FormWindow<QDialog> window(form);
  modaltest::ModalDeadline deadline("the form's modal run to end");
  bool returned = false, minimised = false, runningMinimised = false, runningRestored = false;
  // Tied to the window: none of them runs once the window is gone.
  QTimer::singleShot(20, &window, [&] {
    window.showMinimized();
    minimised = window.isMinimized() && !form.Visible();
    QTimer::singleShot(50, &window, [&] {
      runningMinimised = !returned && QApplication::activeModalWidget() == &window;
      window.showNormal();
      QTimer::singleShot(50, &window, [&] {
        runningRestored = !returned && form.Visible() && QApplication::activeModalWidget() == &window;
        form.ButtonOkClick();
      });
    });
  });
  EXPECT_EQ(ui::runModal(form), ui::mrOk);
  returned = true;
  EXPECT_TRUE(minimised);
  EXPECT_TRUE(runningMinimised) << "minimising ended the run";
  EXPECT_TRUE(runningRestored) << "the restored window no longer runs modally";
  EXPECT_FALSE(form.Visible());
}

TEST(QtFilter, PairsOfDescriptionAndPatterns) {
  EXPECT_EQ(ui::qt::QtFilter("Projects|*.zo|All|*.*").toStdString(), "Projects (*.zo);;All (*.*)");
  EXPECT_EQ(ui::qt::QtFilter("Models|*.stl;*.stp;*.step").toStdString(), "Models (*.stl *.stp *.step)");
  EXPECT_EQ(ui::qt::QtFilter("").toStdString(), "");
}

}  // namespace backends_window_test
