// The sketch window run modally, embedded as every start makes it: each way
// of closing it ends the run, the window that was blocked takes a click
// again, and the ISO memo that its export opens takes input beside it.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "core/memo_form.h"
#include "core/memo_window.h"
#include "sketch/sketch_window.h"
#include "sketch_forms.h"
#include "support/modal_runs.h"
#include "ui/qt/qt_platform.h"

namespace sketch_modal_window_test {

using namespace sketchtest;
using modaltest::Later;
using modaltest::StepDeadline;
using modaltest::TakesAClick;

struct ModalSketch : SketchForms {
  TFormaMemo& memo = world.create<TFormaMemo>();
  TFormaMemoWindow memoWindow{memo};
  TFormaSketchWindow window{sketch};
  QPushButton opener{"opener"};
  ui::qt::QtPlatform platform;
  ModalSketch() {
    opener.resize(200, 80);
    opener.show();
    sketch.SetSketchEmbeddedMode();
    window.refresh();
  }
};

TEST(SketchModalWindow, EmbeddedEveryCloseEndsTheRunAndTheOpenerTakesAClickAgain) {
  struct Way {
    const char* name;
    std::function<void(ModalSketch&)> close;
  } ways[] = {
      {"Файл | Закрыть", [](ModalSketch& m) { m.window.findChild<QAction*>("PClose")->trigger(); }},
      {"the form's own close", [](ModalSketch& m) { m.sketch.PCloseClick(); }},
      // The close box and the window manager's Alt+F4 send a close.
      {"close box", [](ModalSketch& m) { m.window.close(); }},
      {"program exit", [](ModalSketch& m) { m.platform.quit(0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ModalSketch m;
    bool blockedWhileRunning = false;
    Later(300, [&] {
      blockedWhileRunning = m.window.isVisible() && !TakesAClick(&m.opener);
      way.close(m);
    });
    StepDeadline deadline(std::string("closing the sketch window by ") + way.name);
    ui::runModal(m.sketch);
    ASSERT_FALSE(deadline.stopped());
    EXPECT_TRUE(blockedWhileRunning) << "the run is modal";
    // The program's exit ends every loop and leaves the windows to the exit
    // steps, which destroy them.
    if (std::string(way.name) == "program exit") {
      // The exit stays noted until an application loop runs; one that ends
      // at once clears it for the tests after this one.
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      QCoreApplication::exec();
      continue;
    }
    EXPECT_FALSE(m.window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(TakesAClick(&m.opener));
    // The window comes again at the next run and stays on top as embedded.
    Later(300, [&] { m.sketch.PCloseClick(); });
    deadline.next("the second run");
    ui::runModal(m.sketch);
    EXPECT_FALSE(deadline.stopped());
    EXPECT_TRUE(ui::qt::OwnWindowFlags(m.window) & Qt::WindowStaysOnTopHint);
  }
}

TEST(SketchModalWindow, TheIsoMemoOpenedDuringTheRunTakesInputAndClosingItReturnsToTheSketch) {
  ModalSketch m;
  m.Add(1, 1, {0, 0, 40, 0, 0});
  bool memoShown = false, memoTakesClick = false, sketchStillRuns = false;
  Later(300, [&] {
    m.memo.Memo.Lines = {"%", "N10 G1 X40", "%"};
    m.memo.Show();
    memoShown = m.memoWindow.isVisible();
    memoTakesClick = TakesAClick(m.memoWindow.findChild<QPlainTextEdit*>());
    m.memo.Hide();
    sketchStillRuns = m.window.isVisible() && QApplication::activeModalWidget() == &m.window;
    m.sketch.PCloseClick();
  });
  StepDeadline deadline("the ISO memo over the sketch window");
  ui::runModal(m.sketch);
  ASSERT_FALSE(deadline.stopped());
  EXPECT_TRUE(memoShown);
  EXPECT_TRUE(memoTakesClick) << "the memo must not be blocked by the sketch's run";
  EXPECT_TRUE(sketchStillRuns);
  // Shown later from a window that runs no modal, it is a window of its own.
  m.memo.Show();
  EXPECT_EQ(m.memoWindow.windowHandle()->transientParent(), nullptr);
  m.memo.Hide();
}

}  // namespace sketch_modal_window_test
