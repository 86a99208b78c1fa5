#include "core/forms.h"

#include <cstdio>
#include <cstdlib>

#include "core/textfile.h"

#define ZARNO_DEFINE_FORM_GLOBAL(Class, Global) \
  FormRef<Class> Global{#Global};               \
  template <>                                   \
  FormRef<Class>& FormGlobal<Class>() {         \
    return Global;                              \
  }
ZARNO_FORMS(ZARNO_DEFINE_FORM_GLOBAL)
#undef ZARNO_DEFINE_FORM_GLOBAL

FormRef<TFormaProgram> FormaProgram{"FormaProgram"};

AppState Application;

void FormUsedBeforeCreation(const char* name) {
  std::fprintf(stderr, "zarno: the form %s is used before it was created\n", name);
  std::abort();
}

void ResetGlobals() {
#define ZARNO_RESET_FORM_GLOBAL(Class, Global) Global = nullptr;
  ZARNO_FORMS(ZARNO_RESET_FORM_GLOBAL)
#undef ZARNO_RESET_FORM_GLOBAL
  FormaProgram = nullptr;
  Application.Forms.clear();
  Application.Title = "Zarno";
  Application.HintText.clear();
  Application.BusyFlag = 0;
  Application.Terminated = false;
  Application.DxfNames.Clear();
  textfile::SetCurrentCodePage(textfile::CodePage::Windows1252);
}
