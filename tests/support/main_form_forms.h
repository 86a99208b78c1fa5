#pragma once
// The main window's form and the forms its commands reach (data, contour
// store, process table, settings), created in the program's order, without
// windows: the base of the logic tests' worlds around the main window.
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "ncoutput/stringgrid_form.h"
#include "support/world.h"

struct MainFormForms {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
};
