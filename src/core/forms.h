#pragma once
// The program's twenty windows, reachable from everywhere through one global
// reference each, and the application state they share. Qt-free.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/form.h"

class TForma;
class TFormaDaten;
class TFormaStart;
class TFormaViewer;
class TFormaGeom;
class TFormaSyntax;
class TFormaEditor;
class TFormaInfo;
class TFormaInput;
class TFormaMemo;
class TFormaInsel;
class TFormaTurn;
class TFormaManager;
class TFormaDxf;
class TFormaSketch;
class TFormaStringGrid;
class TFormaProjectSettings;
class TFormaStep;
class TFormaModel;
class TFormaSettings;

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

extern FormRef<TForma> Forma;
extern FormRef<TFormaDaten> FormaDaten;
extern FormRef<TFormaStart> FormaStart;
extern FormRef<TFormaViewer> FormaViewer;
extern FormRef<TFormaGeom> FormaGeom;
extern FormRef<TFormaSyntax> FormaSyntax;
extern FormRef<TFormaEditor> FormaEditor;
extern FormRef<TFormaInfo> FormaInfo;
extern FormRef<TFormaInput> FormaInput;
extern FormRef<TFormaMemo> FormaMemo;
extern FormRef<TFormaInsel> FormaInsel;
extern FormRef<TFormaTurn> FormaTurn;
extern FormRef<TFormaManager> FormaManager;
extern FormRef<TFormaDxf> FormaDxf;
extern FormRef<TFormaSketch> FormaSketch;
extern FormRef<TFormaStringGrid> FormaStringGrid;
extern FormRef<TFormaProjectSettings> FormaProjectSettings;
extern FormRef<TFormaStep> FormaStep;
extern FormRef<TFormaModel> FormaModel;
extern FormRef<TFormaSettings> FormaSettings;

// The global reference of each form class.
template <class T>
FormRef<T>& FormGlobal();
template <>
FormRef<TForma>& FormGlobal<TForma>();
template <>
FormRef<TFormaDaten>& FormGlobal<TFormaDaten>();
template <>
FormRef<TFormaStart>& FormGlobal<TFormaStart>();
template <>
FormRef<TFormaViewer>& FormGlobal<TFormaViewer>();
template <>
FormRef<TFormaGeom>& FormGlobal<TFormaGeom>();
template <>
FormRef<TFormaSyntax>& FormGlobal<TFormaSyntax>();
template <>
FormRef<TFormaEditor>& FormGlobal<TFormaEditor>();
template <>
FormRef<TFormaInfo>& FormGlobal<TFormaInfo>();
template <>
FormRef<TFormaInput>& FormGlobal<TFormaInput>();
template <>
FormRef<TFormaMemo>& FormGlobal<TFormaMemo>();
template <>
FormRef<TFormaInsel>& FormGlobal<TFormaInsel>();
template <>
FormRef<TFormaTurn>& FormGlobal<TFormaTurn>();
template <>
FormRef<TFormaManager>& FormGlobal<TFormaManager>();
template <>
FormRef<TFormaDxf>& FormGlobal<TFormaDxf>();
template <>
FormRef<TFormaSketch>& FormGlobal<TFormaSketch>();
template <>
FormRef<TFormaStringGrid>& FormGlobal<TFormaStringGrid>();
template <>
FormRef<TFormaProjectSettings>& FormGlobal<TFormaProjectSettings>();
template <>
FormRef<TFormaStep>& FormGlobal<TFormaStep>();
template <>
FormRef<TFormaModel>& FormGlobal<TFormaModel>();
template <>
FormRef<TFormaSettings>& FormGlobal<TFormaSettings>();

// The application object: title, the hint text that carries file paths from
// the sender of a form command to its receivers, the busy and cancel flag of
// long operations, and the list of forms, most recently activated first.
struct AppState {
  std::string Title = "Zarno";
  std::string HintText;
  int BusyFlag = 0;
  bool Terminated = false;
  ui::FormList Forms;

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

// Clears every global reference and the application state (the forms are not
// freed: their owner does that).
void ResetGlobals();
