#pragma once
// The main window with the forms its paint and its scene read, created in
// the program's order, its texts in English, for the window tests.
#include <QMainWindow>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_window.h"
#include "ncoutput/stringgrid_form.h"
#include "support/world.h"

struct MainWindowWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaWindow window{main};
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaStringGrid& grid = world.create<TFormaStringGrid>();
  TFormaSettings& settings = world.create<TFormaSettings>();

  MainWindowWorld() {
    world.Platform.advance(1000);
    settings.SetLanguage(1);
  }
  // Shown at 1280 x 800 with the side panels of a project.
  void Show() {
    main.PanelRight.Visible = true;
    main.PanelLeft.Visible = true;
    window.resize(1280, 800);
    window.QMainWindow::show();
  }
};
