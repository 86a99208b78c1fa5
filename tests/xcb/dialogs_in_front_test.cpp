// Every dialog opens in front of the window that asked for it, also when that
// window stays on top: the dialog is a transient of that window and the
// active modal widget, and it stays above the windows that stay on top.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>

#include "contours/geom_form.h"
#include "contours/geom_window.h"
#include "core/info_form.h"
#include "core/info_window.h"
#include "core/input_window.h"
#include "core/manager_form.h"
#include "core/manager_window.h"
#include "model3d/model_forms.h"
#include "model3d/model_window.h"
#include "support/modal_runs.h"
#include "support/process_window_world.h"
#include "ui/qt/qt_platform.h"

namespace dialogs_in_front_test {

// What the dialog that opened looked like to the window manager.
struct Seen {
  std::string kind;
  const QWidget* widget = nullptr;
  QWindow* transientParent = nullptr;
  bool activeModal = false;
  bool onTop = false;
};

// The next modal dialog other than `besides`, watched from inside its modal
// run: noted as the window manager sees it, then closed. A dialog that does
// not close fails the test within the deadline, naming `what`.
class NextDialog : public Seen {
public:
  explicit NextDialog(const std::string& what, QWidget* besides = nullptr) : deadline_("the " + what + " to close") {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this, besides] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == besides || !modal->isVisible()) return;
      poll_.stop();
      note(*modal);
      QPointer<QWidget> closing = modal;
      if (auto* box = qobject_cast<QMessageBox*>(modal))
        box->button(box->buttons().contains(box->button(QMessageBox::No)) ? QMessageBox::No : QMessageBox::Ok)
            ->click();
      else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->hide();
      if (!closing || !closing->isVisible()) deadline_.end();
    });
    poll_.start();
  }

private:
  void note(QWidget& modal) {
    kind = modal.metaObject()->className();
    widget = &modal;
    transientParent = modal.windowHandle() ? modal.windowHandle()->transientParent() : nullptr;
    activeModal = true;
    onTop = modal.windowFlags() & Qt::WindowStaysOnTopHint;
  }

  QTimer poll_;
  modaltest::ModalDeadline deadline_;
};

// The dialog is a transient of `window`, runs modally and no window that
// stays on top covers it.
void ExpectInFrontOf(const Seen& seen, const QWidget& window) {
  EXPECT_EQ(seen.transientParent, window.windowHandle());
  EXPECT_TRUE(seen.activeModal);
  EXPECT_TRUE(seen.onTop) << "a window that stays on top must not cover it";
}

bool OnXcb() { return QApplication::platformName() == "xcb"; }

void ShowAndWait(QWidget& window) {
  window.show();
  QElapsedTimer t;
  t.start();
  while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (t.elapsed() > modaltest::kModalWaitMs) {
      ADD_FAILURE() << modaltest::Describe(window) << " was not exposed on the X server within "
                    << modaltest::kModalWaitMs / 1000 << " s";
      return;
    }
  }
}

struct ProcessTable : ProcessWindowWorld {
  ProcessTable() : ProcessWindowWorld(3) {}
  ui::qt::QtPlatform platform;
};

TEST(DialogsInFront, TheProcessTablesDialogsBelongToIt) {
  if (!OnXcb()) GTEST_SKIP() << "needs an X server";
  ProcessTable w;
  ShowAndWait(w.window);
  ASSERT_TRUE(w.window.windowFlags() & Qt::WindowStaysOnTopHint);

  NextDialog templateDialog("template dialog");
  w.window.findChild<QAction*>("PMuster")->trigger();
  EXPECT_EQ(templateDialog.kind, "QFileDialog");
  ExpectInFrontOf(templateDialog, w.window);

  // "Сохранить" ("Save") of the program panel asks for the program's file.
  w.grid.MemoCnc.Lines = {"%", "N10 G0 X0", "%"};
  w.grid.PanelCnc.Visible = true;
  w.grid.ButtonProgramSave.Enabled = true;
  w.window.refresh();
  NextDialog saveAs("program's save dialog");
  auto* save = w.window.findChild<QPushButton*>("ButtonProgramSave");
  ASSERT_NE(save, nullptr);
  save->click();
  EXPECT_EQ(saveAs.kind, "QFileDialog");
  ExpectInFrontOf(saveAs, w.window);
  w.window.hide();
}

struct ContourTable {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaInputWindow inputWindow{input};
  TFormaGeomWindow window{geom};
  ui::qt::QtPlatform platform;
};

TEST(DialogsInFront, TheContourTablesQuestionsBelongToIt) {
  if (!OnXcb()) GTEST_SKIP() << "needs an X server";
  ContourTable w;
  w.geom.ContourTexts[1] = {"(Flange)", "g41", "x0 y0", "x40"};
  ShowAndWait(w.window);

  // The confirmation of "Удалить все" ("Delete all"), answered No.
  NextDialog question("question of PDeleteAll");
  w.window.findChild<QAction*>("PDeleteAll")->trigger();
  EXPECT_EQ(question.kind, "QMessageBox");
  ExpectInFrontOf(question, w.window);
  EXPECT_FALSE(w.geom.ContourTexts[1].empty()) << "No keeps the contours";

  // The one-line input of "Имя контура" ("Contour name") is a window of its own, shown modally.
  w.geom.StringGrid.Row = 1;
  w.window.refresh();
  NextDialog input("input of ReplaceName");
  w.window.findChild<QAction*>("ReplaceName")->trigger();
  EXPECT_EQ(input.widget, &w.inputWindow);
  ExpectInFrontOf(input, w.window);
  // Afterwards it is a window of its own again.
  EXPECT_EQ(w.inputWindow.windowHandle()->transientParent(), nullptr);
  EXPECT_FALSE(w.inputWindow.windowFlags() & Qt::WindowStaysOnTopHint);
  w.window.hide();
}

struct ModelWindows {
  modeltest::ModelForms forms;
  TFormaInfo& info = forms.world.create<TFormaInfo>();
  TFormaManager& manager = forms.world.create<TFormaManager>();
  TFormaInfoWindow infoWindow{info};
  TFormaManagerWindow managerWindow{manager};
  TFormaModelWindow window{forms.model};
  ui::qt::QtPlatform platform;
};

TEST(DialogsInFront, TheModelWindowsBoxesAndDialogsStayInFrontOfItEmbedded) {
  if (!OnXcb()) GTEST_SKIP() << "needs an X server";
  ModelWindows w;
  TFormaModel& model = w.forms.model;
  model.SetModelEmbeddedMode();
  // The language change that embeds it refreshes the window, still hidden.
  w.window.refresh();
  ShowAndWait(w.window);
  ASSERT_TRUE(w.window.windowFlags() & Qt::WindowStaysOnTopHint);

  // The tool boxes are parts of the window: nothing comes between them.
  model.GroupBoxRot.Enabled = true;
  model.SpeedButtonColorClick();
  model.SpeedButtonRotClick();
  for (const char* name : {"GroupBoxColor", "GroupBoxRot"}) {
    auto* box = w.window.findChild<QWidget*>(name);
    ASSERT_NE(box, nullptr) << name;
    EXPECT_TRUE(box->isVisible()) << name;
    EXPECT_EQ(box->window(), &w.window) << name;
  }

  // Enter in the colour list asks for a colour.
  auto* colours = w.window.findChild<QComboBox*>("ComboBoxColor");
  ASSERT_NE(colours, nullptr);
  colours->setFocus();
  NextDialog colour("colour dialog");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(colours, &enter);
  EXPECT_EQ(colour.kind, "QColorDialog");
  ExpectInFrontOf(colour, w.window);

  // "Открыть" ("Open") asks for the model's file.
  NextDialog open("open dialog");
  w.window.findChild<QAction*>("POpen")->trigger();
  EXPECT_EQ(open.kind, "QFileDialog");
  ExpectInFrontOf(open, w.window);

  // The file manager is a window that stays on top itself.
  w.window.findChild<QAction*>("ActionManager")->trigger();
  EXPECT_TRUE(w.managerWindow.isVisible());
  EXPECT_TRUE(w.managerWindow.windowFlags() & Qt::WindowStaysOnTopHint);
  w.managerWindow.hide();
  w.window.hide();
}

TEST(DialogsInFront, TheModelWindowsAboutBoxComesBeforeAWindowThatStaysOnTop) {
  if (!OnXcb()) GTEST_SKIP() << "needs an X server";
  ModelWindows w;
  ShowAndWait(w.window);
  ShowAndWait(w.managerWindow);
  ASSERT_TRUE(w.managerWindow.windowFlags() & Qt::WindowStaysOnTopHint);
  NextDialog about("about box");
  w.window.findChild<QAction*>("HelpAbout")->trigger();
  EXPECT_EQ(about.widget, &w.infoWindow);
  ExpectInFrontOf(about, w.window);
  w.managerWindow.hide();
  w.window.hide();
}

}  // namespace dialogs_in_front_test
