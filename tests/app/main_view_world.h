#pragma once
// The main window's forms with a 100 x 80 picture of its view: world (x, y)
// at pixel (50 + x, 40 - y), the view painted before, every colour a probe
// looks for its own.
#include <QColor>
#include <QImage>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/settings_form.h"
#include "mainwindow/main_form.h"
#include "support/world.h"
#include "ui/qt/qt_colors.h"

struct MainViewWorld {
  World world;
  TForma& main = world.create<TForma>();
  TFormaDaten& daten = world.create<TFormaDaten>();
  TFormaGeom& geom = world.create<TFormaGeom>();
  TFormaSettings& settings = world.create<TFormaSettings>();
  QImage picture{100, 80, QImage::Format_RGB32};

  MainViewWorld() {
    main.BitmapWidth = 100;
    main.BitmapHeight = 80;
    main.ViewAnchorX = 50;
    main.ViewAnchorY = 40;
    main.ViewScale = 1;
    main.ViewReady = 1;
    // The pick and the pole far off, so that their marks stay off the probes.
    main.Picked.PointX = main.Picked.PointY = main.Picked.PoleX = main.Picked.PoleY = 5000;
    settings.ColorBrush = 0xFFFFFF;
    settings.ColorDefault = 0x000001;
    settings.ColorSelect = 0x000003;
    settings.ColorEnabled = 0x000005;
    settings.ColorTextNormal = 0x000007;
  }
  QColor At(int x, int y) const { return picture.pixelColor(x, y); }
  static QColor Of(ui::Color c) { return ui::qt::ToQColor(c); }
};
