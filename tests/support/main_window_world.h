#pragma once
// The main window with the forms its paint and its scene read, created in
// the program's order, its texts in English, for the window tests.
#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <cstdlib>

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
  // The window as shown, saved for a look when the variable names a file.
  QImage Shot(const char* variable) {
    // The paint's command states reach the controls once the paint is over.
    window.grab();
    QCoreApplication::processEvents();
    QImage shot = window.grab().toImage();
    if (const char* png = std::getenv(variable)) shot.save(png);
    return shot;
  }
  // Every other pixel of the shot in the colour of a role.
  static int Count(const QImage& shot, ui::Color role) {
    const QColor colour = QColor::fromRgb(
        static_cast<QRgb>(0xFF000000u | ((role & 0xFF) << 16) | (role & 0xFF00) | ((role >> 16) & 0xFF)));
    int found = 0;
    for (int y = 0; y < shot.height(); y += 2)
      for (int x = 0; x < shot.width(); x += 2) found += shot.pixelColor(x, y) == colour;
    return found;
  }
};
