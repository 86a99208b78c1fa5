#pragma once
// The twenty forms, for tests that need the whole program's window set.
#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "contours/syntax_form.h"
#include "core/daten_form.h"
#include "core/info_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "core/start_form.h"
#include "dxf/dxf_form.h"
#include "dxf/viewer_form.h"
#include "machining/turn_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/manager_form.h"
#include "mainwindow/memo_form.h"
#include "mainwindow/project_settings_form.h"
#include "model3d/model_form.h"
#include "ncoutput/stringgrid_form.h"
#include "sketch/sketch_form.h"
#include "step/step_form.h"
#include "support/world.h"

inline const std::vector<std::string> kCreationOrder = {
    "TForma",        "TFormaDaten",  "TFormaStart",      "TFormaViewer",          "TFormaGeom",
    "TFormaSyntax",  "TFormaEditor", "TFormaInfo",       "TFormaInput",           "TFormaMemo",
    "TFormaInsel",   "TFormaTurn",   "TFormaManager",    "TFormaDxf",             "TFormaSketch",
    "TFormaStringGrid", "TFormaProjectSettings", "TFormaStep", "TFormaModel", "TFormaSettings"};

// Creates all twenty forms in the program's order, without windows.
inline void CreateAllForms(World& world) {
  world.create<TForma>();
  world.create<TFormaDaten>();
  world.create<TFormaStart>();
  world.create<TFormaViewer>();
  world.create<TFormaGeom>();
  world.create<TFormaSyntax>();
  world.create<TFormaEditor>();
  world.create<TFormaInfo>();
  world.create<TFormaInput>();
  world.create<TFormaMemo>();
  world.create<TFormaInsel>();
  world.create<TFormaTurn>();
  world.create<TFormaManager>();
  world.create<TFormaDxf>();
  world.create<TFormaSketch>();
  world.create<TFormaStringGrid>();
  world.create<TFormaProjectSettings>();
  world.create<TFormaStep>();
  world.create<TFormaModel>();
  world.create<TFormaSettings>();
}

inline std::vector<std::string> FormNames() {
  std::vector<std::string> names;
  for (const ui::Form* f : Application.Forms.forms()) names.push_back(f->ClassName());
  return names;
}
