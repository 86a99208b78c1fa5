// The main window over a plain view for commands on external geometry:
// world (x, y) lies at pixel (400 + x, 300 - y).
#pragma once

#include <cmath>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/input_form.h"
#include "mainwindow/main_form.h"
#include "support/world.h"

struct ExternalViewWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaInput& input = world.create<TFormaInput>();

  // A milling project: chaining is done in a project (without one it
  // asks which to start).
  ExternalViewWorld() {
    main.ProjectType = 3;
    main.BitmapWidth = 800;
    main.BitmapHeight = 600;
    main.ViewAnchorX = 400;
    main.ViewAnchorY = 300;
    main.ViewScale = 1;
    main.ViewReady = 1;
  }
  void MouseAt(double x, double y) {
    main.MouseX = static_cast<int>(std::lround(400 + x));
    main.MouseY = static_cast<int>(std::lround(300 - y));
  }
};
