#pragma once
// The process table window over the forms it needs and a main form that
// counts its repaints; for the window's tests.
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "ncoutput/stringgrid_window.h"
#include "support/world.h"

struct CountingMain : TFormaProgram {
  int refreshes = 0;
  void RefreshView(int) override { ++refreshes; }
};

struct ProcessWindowWorld {
  World world;
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  CountingMain main;
  TFormaStringGridWindow window{grid};

  // A project of the given type (3 milling) with the table's columns set up.
  explicit ProcessWindowWorld(int type) {
    FormaProgram = &main;
    main.ProjectType = type;
    grid.SetupProcessGrid();
  }
  ~ProcessWindowWorld() { FormaProgram = nullptr; }
};
