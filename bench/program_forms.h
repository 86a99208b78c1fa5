#pragma once
// The forms an interpreter or generator benchmark needs: the data window and
// the contour store as globals, and a tool path of a milling project.
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "machining/program_form.h"
#include "ui/platform.h"

struct ProgramForms {
  ProgramForms() {
    ui::setPlatform(nullptr);  // events are not pumped
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    program.ProjectType = 3;
  }
  ~ProgramForms() {
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
  ProgramForms(const ProgramForms&) = delete;
  ProgramForms& operator=(const ProgramForms&) = delete;
  TFormaProgram program;
};
