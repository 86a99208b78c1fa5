#pragma once
// The main window's forms as globals, for benchmarks over a whole project:
// the main form, the data window, the contour store and the process table,
// created in the program's order and destroyed in reverse.
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"
#include "ui/platform.h"

struct MainForms {
  MainForms() {
    ui::setPlatform(nullptr);  // events are not pumped, timers tick only when called
    CreateForm<TForma>();
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaStringGrid>();
  }
  ~MainForms() {
    DestroyForm<TFormaStringGrid>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    DestroyForm<TForma>();
    ResetGlobals();
  }
  MainForms(const MainForms&) = delete;
  MainForms& operator=(const MainForms&) = delete;
};
