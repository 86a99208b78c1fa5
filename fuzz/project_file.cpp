/*
 * Fuzz entry that creates the windows a project touches once per process and runs ProjectFile on
 * each input.
 */
#include "project_file.h"

#include "core/settings_form.h"
#include "mainwindow/project_settings_form.h"
#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The windows a project touches, created as the program orders them.
  static bool started = [] {
    fuzz::MakeProgramFolder();
    // ProjectFile reads the main window through Forma, and FormaProgram must be that same window.
    FormaProgram = CreateForm<TForma>();
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaStringGrid>();
    CreateForm<TFormaProjectSettings>();
    CreateForm<TFormaSettings>()->SetLanguage(1);
    return true;
  }();
  (void)started;
  return fuzz::ProjectFile(data, size);
}
