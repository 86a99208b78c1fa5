#include "app/window_set.h"

#include <QEvent>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <new>
#include <string>
#include <type_traits>

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/text.h"
#include "ui/platform.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_window.h"
#include "core/daten_form.h"
#include "core/daten_window.h"
#include "core/start_form.h"
#include "core/start_window.h"
#include "dxf/viewer_form.h"
#include "dxf/viewer_window.h"
#include "contours/geom_form.h"
#include "contours/geom_window.h"
#include "contours/syntax_form.h"
#include "contours/syntax_window.h"
#include "contours/editor_form.h"
#include "contours/editor_window.h"
#include "core/info_form.h"
#include "core/info_window.h"
#include "core/input_form.h"
#include "core/input_window.h"
#include "core/memo_form.h"
#include "core/memo_window.h"
#include "contours/insel_form.h"
#include "contours/insel_window.h"
#include "machining/turn_form.h"
#include "machining/turn_window.h"
#include "core/manager_form.h"
#include "core/manager_window.h"
#include "dxf/dxf_form.h"
#include "dxf/dxf_window.h"
#include "sketch/sketch_form.h"
#include "sketch/sketch_window.h"
#include "ncoutput/stringgrid_form.h"
#include "ncoutput/stringgrid_window.h"
#include "mainwindow/project_settings_form.h"
#include "mainwindow/project_settings_window.h"
#include "step/step_form.h"
#include "step/step_window.h"
#include "model3d/model_form.h"
#include "model3d/model_window.h"
#include "core/settings_form.h"
#include "core/settings_window.h"

template <class F, class W>
void WindowSet::Add() {
  // The window exists before the creation handler runs, so that what the
  // handler sets reaches the screen.
  F* form = new F;
  FormGlobal<F>() = form;
  Application.Forms.add(*form);
  auto window = std::make_unique<W>(*form);
  form->FormCreate();
  entries_.push_back({form, std::move(window), [form] {
                        Application.Forms.remove(*form);
                        FormGlobal<F>() = nullptr;
                        delete form;
                      }});
}

void WindowSet::create(const StartRequest& request) {
  // Each form's window class is the form's class name with "Window". The
  // windows below the main window reach its tool path through FormaProgram,
  // set as soon as the main window exists.
#define ZARNO_ADD_FORM(Class, Global)                                   \
  Add<Class, Class##Window>();                                          \
  if constexpr (std::is_same_v<Class, TForma>) {                       \
    FormaProgram = Forma.get();                                         \
    Forma->EmbedsToolWindows = request.Alone == StartRequest::Window::Main; \
  }
  ZARNO_FORMS(ZARNO_ADD_FORM)
#undef ZARNO_ADD_FORM
  // A simulation keeps the pace of its speed bar in time.
  Forma->SimulationClock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  // The program panel proposes the project file's name for the program.
  FormaStringGrid->ProjectFileNameOf = [] { return Forma->ProjectFileName; };
  // The model window reads STEP files through the STEP reader, which stands
  // above it. A file too large for the memory left is told as such; no
  // exception leaves the window's command.
  FormaModel->LoadStepFile = [](const std::string& FileName) {
    try {
      return FormaStep->LoadStepFile(FileName);
    } catch (const std::bad_alloc&) {
      FormaModel->LoadReport.OutOfMemory = true;
      return false;
    }
  };
}

namespace {

// Ends the message loop when the window it watches goes out of sight, by
// whichever way: its own close command, the close box, the window manager.
class QuitWhenHidden : public QObject {
protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide && !e->spontaneous()) ui::platform().quit(0);
    return false;
  }
};

// The model window's open codes by the file's extension; 0 for another one.
int ModelOpenCode(const std::string& path) {
  const std::string extension = text::UpperAscii(std::filesystem::path(path).extension().string());
  if (extension == ".STL") return CmdOpenStl;
  if (extension == ".STP") return CmdOpenStp;
  if (extension == ".STEP") return CmdOpenStep;
  return 0;
}

}  // namespace

bool WindowSet::startUp(const StartRequest& request) {
  std::error_code ec;
  if (!std::filesystem::exists(FormaDaten->GetSettingsFile(), ec) && !RunFirstRunLanguageChoice()) return false;
  if (request.Alone == StartRequest::Window::Main) {
    Forma->SetCaption(Application.Title);
    Forma->Show();
    return true;
  }
  // The window alone is the program: closing it ends the message loop, and
  // the exit steps follow as after the main window.
  // The start's language step, which a timer would run shortly, runs now:
  // the window shows its texts at once and its reader speaks the language.
  if (FormaSettings->Timer.armed()) FormaSettings->TimerTimer();
  ui::Form& alone = request.Alone == StartRequest::Window::Dxf ? static_cast<ui::Form&>(*FormaDxf)
                                                               : static_cast<ui::Form&>(*FormaModel);
  if (auto* window = dynamic_cast<QWidget*>(alone.View)) {
    aloneWatch_ = std::make_unique<QuitWhenHidden>();
    window->installEventFilter(aloneWatch_.get());
  }
  alone.SetCaption(Application.Title);
  alone.Show();
  if (request.File.empty()) return true;
  // The file is opened as the window's own Open opens it; a file its reader
  // refuses is told by the reader and the window stays, empty.
  if (request.Alone == StartRequest::Window::Dxf) {
    SendFormCommand(alone, CmdOpenDxf, request.File);
  } else if (const int code = ModelOpenCode(request.File); code != 0) {
    SendFormCommand(alone, code, request.File);
  } else {
    ui::showMessage(FormaSettings->Messages.InvalidFormat, Application.Title);
  }
  return true;
}

void WindowSet::destroy() {
  aloneWatch_.reset();
  while (!entries_.empty()) {
    Entry& e = entries_.back();
    if (BeforeDestroy) BeforeDestroy(*e.form);
    e.form->FormDestroy();
    e.window.reset();
    e.freeForm();
    entries_.pop_back();
  }
  FormaProgram = nullptr;
}
