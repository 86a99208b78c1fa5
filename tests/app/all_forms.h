/*
 * Gathers the form headers so that tests can build the program's whole window set. ZARNO_FORMS is
 * expanded twice, once into class names and once into create calls, so both follow the same order.
 */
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
#include "core/manager_form.h"
#include "core/memo_form.h"
#include "mainwindow/project_settings_form.h"
#include "model3d/model_form.h"
#include "ncoutput/stringgrid_form.h"
#include "sketch/sketch_form.h"
#include "step/step_form.h"
#include "support/world.h"

// Each entry is a class name turned into a string by the macro, in the order ZARNO_FORMS lists the
// forms.
inline const std::vector<std::string> kCreationOrder = {
#define ZARNO_FORM_NAME(Class, Global) #Class,
    ZARNO_FORMS(ZARNO_FORM_NAME)
#undef ZARNO_FORM_NAME
};

// Creates all twenty forms in the program's order, without windows.
inline void CreateAllForms(World& world) {
#define ZARNO_CREATE_FORM(Class, Global) world.create<Class>();
  ZARNO_FORMS(ZARNO_CREATE_FORM)
#undef ZARNO_CREATE_FORM
}

inline std::vector<std::string> FormNames() {
  std::vector<std::string> names;
  // The class names of the forms that Application.Forms holds, in the order its list gives them.
  for (const ui::Form* f : Application.Forms.forms()) names.push_back(f->ClassName());
  return names;
}
