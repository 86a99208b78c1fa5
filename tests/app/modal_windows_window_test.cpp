// Every window the program runs modally, and the tool windows beside the
// main window, in the real program: each is opened as a user opens it and
// closed by every way a user has — its own close command, Esc where it has
// one, the close box (the window manager's Alt+F4 sends the same close) and
// the program's exit on a signal. Afterwards control is back in the main
// window, which takes a click; after a signal the exit steps wrote the
// settings.
#include <gtest/gtest.h>
#include <signal.h>

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "all_forms.h"
#include "core/form_commands.h"
#include "roads/road.h"

namespace modal_windows_window_test {

using roads::Road;
using roads::WindowOf;

enum class Way { Own, Esc, CloseBox, Signal };

const char* Name(Way way) {
  switch (way) {
    case Way::Own: return "its own close command";
    case Way::Esc: return "Esc";
    case Way::CloseBox: return "the close box";
    case Way::Signal: return "a signal";
  }
  return "";
}

// A window run modally (or shown beside the main window): how the user opens
// it and its own close command. `open` returns once a modal window is gone.
struct Window {
  const char* name;
  std::function<ui::Form&()> form;
  std::function<void()> open;
  std::function<void()> closeOwn;
  std::vector<Way> ways;
  bool modal = true;
};

// The part of the main window that must take a click afterwards: its
// drawing area and panels.
QWidget* MainTarget() { return static_cast<QMainWindow*>(WindowOf(*Forma))->centralWidget(); }

// Opens the window, closes it the given way and checks what the user gets.
void OpenAndClose(const Window& w, Way way) {
  SCOPED_TRACE(std::string(w.name) + " closed by " + Name(way));
  Road road;
  bool opened = false, closed = false, clickTaken = false;
  auto closeIt = [&] {
    ui::Form& form = w.form();
    opened = WindowOf(form)->isVisible();
    road.step(std::string("closing ") + w.name + " by " + Name(way));
    switch (way) {
      case Way::Own: w.closeOwn(); break;
      case Way::Esc:
        for (int i = 0; i < 5 && WindowOf(form)->isVisible(); ++i) Road::Key(form, Qt::Key_Escape);
        break;
      case Way::CloseBox: Road::CloseBox(form); break;
      case Way::Signal:
        // Unsaved work is kept as a recovery copy by the exit steps.
        WriteFile(road.world.path("Project/job.zo"), "saved");
        Forma->ProjectFileName = road.world.path("Project/job.zo");
        FormaGeom->ContourTexts[1] = {"x0 y0", "x5 y0"};
        FormaGeom->ContoursModified = 1;
        raise(SIGTERM);
        break;
    }
  };
  const int rc = road.run([&] {
    Forma->ProcessTypMillClick();
    road.step(std::string("opening ") + w.name);
    if (w.modal) {
      Road::WhenModal(w.form(), closeIt);
      w.open();
    } else {
      w.open();
      ASSERT_TRUE(WindowOf(w.form())->isVisible());
      closeIt();
    }
    if (way == Way::Signal) return;  // the program ends on its own
    road.step("back in the main window");
    closed = !WindowOf(w.form())->isVisible();
    clickTaken = QApplication::activeModalWidget() == nullptr && modaltest::TakesAClick(MainTarget());
    road.step("the main window's Exit");
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_TRUE(opened);
  EXPECT_FALSE(Forma) << "every window is destroyed at the end";
  const std::string settings = FileBytes(road.world.path("Settings.ini"));
  EXPECT_NE(settings.find("Project_Typ=Mill\r\n"), std::string::npos) << "the exit steps wrote the settings";
  if (way == Way::Signal) {
    EXPECT_EQ(rc, 128 + SIGTERM);
    bool copy = false;
    for (const auto& e : std::filesystem::directory_iterator(road.world.path("Project")))
      copy = copy || e.path().filename().string().starts_with("job.recovery-");
    EXPECT_TRUE(copy) << "the unsaved project got its recovery copy";
  } else {
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(clickTaken) << "the main window takes a click again";
  }
}

void OpenAndCloseEveryWay(const Window& w) {
  for (Way way : w.ways) OpenAndClose(w, way);
}

const std::vector<Way> kAll = {Way::Own, Way::Esc, Way::CloseBox, Way::Signal};
const std::vector<Way> kNoEsc = {Way::Own, Way::CloseBox, Way::Signal};

TEST(ModalWindows, TheSketchWindow) {
  OpenAndCloseEveryWay({"the sketch window", []() -> ui::Form& { return *FormaSketch; },
                        [] { Road::Click(*Forma, "SpeedButtonSketch"); },
                        [] { Road::Click(*FormaSketch, "PClose"); }, kNoEsc});
}

TEST(ModalWindows, TheDxfWindow) {
  OpenAndCloseEveryWay({"the DXF window", []() -> ui::Form& { return *FormaDxf; },
                        [] { Road::Click(*Forma, "SpeedButtonDxf"); }, [] { Road::Click(*FormaDxf, "PClose"); },
                        kNoEsc});
}

TEST(ModalWindows, TheModelWindow) {
  OpenAndCloseEveryWay({"the model window", []() -> ui::Form& { return *FormaModel; },
                        [] { Road::Click(*Forma, "SpeedButtonModel"); }, [] { Road::Click(*FormaModel, "PClose"); },
                        kNoEsc});
}

TEST(ModalWindows, TheAboutBox) {
  OpenAndCloseEveryWay({"the about box", []() -> ui::Form& { return *FormaInfo; },
                        [] { Road::Click(*Forma, "HelpAbout"); }, [] { Road::Click(*FormaInfo, "SpeedButtonExit"); },
                        kAll});
}

TEST(ModalWindows, TheContourEditor) {
  OpenAndCloseEveryWay({"the contour editor", []() -> ui::Form& { return *FormaEditor; },
                        [] { FormaDaten->BroadcastToForms(FormCommand, CmdEditContour); },
                        [] { Road::Click(*FormaEditor, "PClose"); }, kAll});
}

TEST(ModalWindows, TheCaptureWindow) {
  OpenAndCloseEveryWay({"the capture window", []() -> ui::Form& { return *FormaViewer; },
                        [] { ui::runModal(*FormaViewer); },
                        [] { Road::Click(*FormaViewer, "SpeedButtonClose"); }, kNoEsc});
}

TEST(ModalWindows, TheInputDialog) {
  OpenAndCloseEveryWay({"the input dialog", []() -> ui::Form& { return *FormaInput; },
                        [] {
                          std::string text = "(Flange)";
                          FormaInput->InputText("Contour name", "", text);
                        },
                        [] { Road::Click(*FormaInput, "ButtonCancel"); }, kAll});
}

// The windows beside the main window, shown and hidden by their buttons.
TEST(ModalWindows, TheToolWindowsBesideTheMainWindow) {
  const std::vector<Way> ways = {Way::Own, Way::CloseBox, Way::Signal};
  OpenAndCloseEveryWay({"the contour table", []() -> ui::Form& { return *FormaGeom; },
                        [] { Road::Click(*Forma, "SpeedButtonTable"); },
                        [] { Road::Click(*Forma, "SpeedButtonTable"); }, ways, false});
  OpenAndCloseEveryWay({"the process table", []() -> ui::Form& { return *FormaStringGrid; },
                        [] { Road::Click(*Forma, "SpeedButtonProcess"); },
                        [] { Road::Click(*Forma, "SpeedButtonProcess"); }, ways, false});
  // The settings window a user opens ("Настройки", "Settings"): it has no close command
  // of its own, Esc hides it.
  OpenAndCloseEveryWay({"the project settings window", []() -> ui::Form& { return *FormaProjectSettings; },
                        [] { Road::Click(*Forma, "SpeedButtonSettings"); }, [] {},
                        {Way::Esc, Way::CloseBox, Way::Signal}, false});
}

// The toolkit's own dialogs, as the program shows them.
struct Dialog {
  const char* name;
  std::function<void()> open;  // returns when the dialog is gone
  const char* ownButton;       // the button that closes it
};

void OpenAndCloseDialog(const Dialog& d, Way way) {
  SCOPED_TRACE(std::string(d.name) + " closed by " + Name(way));
  Road road;
  bool opened = false, clickTaken = false;
  const int rc = road.run([&] {
    road.step(std::string("opening ") + d.name);
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      opened = true;
      road.step(std::string("closing ") + d.name + " by " + Name(way));
      switch (way) {
        case Way::Own:
          for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->text().remove('&') == d.ownButton) {
              b->click();
              break;
            }
          break;
        case Way::Esc: {
          QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QCoreApplication::sendEvent(dialog->focusWidget() ? dialog->focusWidget() : dialog, &esc);
          break;
        }
        case Way::CloseBox: {
          QCloseEvent e;
          QCoreApplication::sendEvent(dialog->windowHandle(), &e);
          break;
        }
        case Way::Signal: raise(SIGTERM); break;
      }
    });
    poll->start();
    d.open();
    if (way == Way::Signal) return;
    road.step("back in the main window");
    clickTaken = QApplication::activeModalWidget() == nullptr && modaltest::TakesAClick(MainTarget());
    Road::Click(*Forma, "FilesExit");
  });
  ASSERT_FALSE(road.stopped());
  EXPECT_TRUE(opened);
  EXPECT_EQ(rc, way == Way::Signal ? 128 + SIGTERM : 0);
  if (way != Way::Signal) {
    EXPECT_TRUE(clickTaken);
  }
  EXPECT_NE(FileBytes(road.world.path("Settings.ini")).find("[Language]"), std::string::npos);
}

TEST(ModalWindows, TheToolkitsDialogs) {
  // The program's backend, not the road's scripted answers.
  auto qt = [](ui::Platform& p) -> ui::qt::QtPlatform& { return static_cast<ui::qt::QtPlatform&>(p); };
  const Dialog dialogs[] = {
      {"a question", [&] { qt(ui::platform()).QtPlatform::messageBox("Save?", "Zarno", ui::Buttons::YesNo,
                                                                     ui::MessageKind::Question); },
       "No"},
      {"a message", [&] { qt(ui::platform()).QtPlatform::messageBox("Done", "Zarno", ui::Buttons::Ok,
                                                                    ui::MessageKind::Information); },
       "OK"},
      {"the open dialog",
       [&] {
         ui::FileDialog d;
         d.Filter = "*.dxf|*.dxf";
         qt(ui::platform()).QtPlatform::openFileDialog(d);
       },
       "Cancel"},
      {"the colour dialog",
       [&] {
         ui::Color c = 0;
         qt(ui::platform()).QtPlatform::chooseColor(c);
       },
       "Cancel"},
  };
  for (const Dialog& d : dialogs)
    for (Way way : {Way::Own, Way::Esc, Way::CloseBox, Way::Signal}) OpenAndCloseDialog(d, way);
}

}  // namespace modal_windows_window_test
