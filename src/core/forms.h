#pragma once
// The program's twenty windows, reachable from everywhere through one global
// reference each, and the application state they share. Qt-free.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/name_table.h"
#include "ui/form.h"

// The twenty forms, in the order the program creates them: X(class, global
// reference). Everything that goes through all forms derives from this list.
#define ZARNO_FORMS(X)                           \
  X(TForma, Forma)                               \
  X(TFormaDaten, FormaDaten)                     \
  X(TFormaStart, FormaStart)                     \
  X(TFormaViewer, FormaViewer)                   \
  X(TFormaGeom, FormaGeom)                       \
  X(TFormaSyntax, FormaSyntax)                   \
  X(TFormaEditor, FormaEditor)                   \
  X(TFormaInfo, FormaInfo)                       \
  X(TFormaInput, FormaInput)                     \
  X(TFormaMemo, FormaMemo)                       \
  X(TFormaInsel, FormaInsel)                     \
  X(TFormaTurn, FormaTurn)                       \
  X(TFormaManager, FormaManager)                 \
  X(TFormaDxf, FormaDxf)                         \
  X(TFormaSketch, FormaSketch)                   \
  X(TFormaStringGrid, FormaStringGrid)           \
  X(TFormaProjectSettings, FormaProjectSettings) \
  X(TFormaStep, FormaStep)                       \
  X(TFormaModel, FormaModel)                     \
  X(TFormaSettings, FormaSettings)

#define ZARNO_DECLARE_FORM_CLASS(Class, Global) class Class;
ZARNO_FORMS(ZARNO_DECLARE_FORM_CLASS)
#undef ZARNO_DECLARE_FORM_CLASS

[[noreturn]] void FormUsedBeforeCreation(const char* name);

// A global form reference. Reaching through it before the form exists is a
// programming error and stops the program (also in release builds).
template <class T>
class FormRef {
public:
  explicit constexpr FormRef(const char* name) : name_(name) {}
  FormRef(const FormRef&) = delete;
  FormRef& operator=(const FormRef&) = delete;
  FormRef& operator=(T* form) {
    form_ = form;
    return *this;
  }

  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  T* get() const {
    if (!form_) FormUsedBeforeCreation(name_);
    return form_;
  }
  // The form or nullptr, for code that may run before or without it.
  T* ifCreated() const { return form_; }
  explicit operator bool() const { return form_ != nullptr; }

private:
  const char* name_;
  T* form_ = nullptr;
};

// The global reference of each form class.
template <class T>
FormRef<T>& FormGlobal();

#define ZARNO_DECLARE_FORM_GLOBAL(Class, Global) \
  extern FormRef<Class> Global;                  \
  template <>                                    \
  FormRef<Class>& FormGlobal<Class>();
ZARNO_FORMS(ZARNO_DECLARE_FORM_GLOBAL)
#undef ZARNO_DECLARE_FORM_GLOBAL

// The main window's form as its tool-path part, for the windows below the
// main window (process table, templates, program panel). No form of its
// own: the window set points it to the main window's form.
class TFormaProgram;
extern FormRef<TFormaProgram> FormaProgram;

// The application object: title, the hint text that carries file paths from
// the sender of a form command to its receivers, the busy and cancel flag of
// long operations, the list of forms, most recently activated first, and
// the layer and block names of the DXF stores.
struct AppState {
  std::string Title = "Zarno";
  std::string HintText;
  int BusyFlag = 0;
  bool Terminated = false;
  ui::FormList Forms;
  NameTable DxfNames;

  void Terminate() { Terminated = true; }
  // The toolkit tells of a window that took the input focus.
  void activated(ui::Form& form) { Forms.activated(form); }
};

extern AppState Application;

// Creates a form the way the program does: the global reference is set before
// the form's creation handler runs, so the handler may use it.
template <class T>
T* CreateForm() {
  T* form = new T;
  FormGlobal<T>() = form;
  Application.Forms.add(*form);
  form->FormCreate();
  return form;
}

// Runs the form's destruction handler, then frees it and clears its global.
template <class T>
void DestroyForm() {
  T* form = FormGlobal<T>().ifCreated();
  if (!form) return;
  form->FormDestroy();
  Application.Forms.remove(*form);
  FormGlobal<T>() = nullptr;
  delete form;
}

// Clears every global reference, FormaProgram included, and the application
// state, and sets the code page of text files back to Windows-1252 (the
// forms are not freed: their owner does that).
void ResetGlobals();
