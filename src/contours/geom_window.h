#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TFormaGeom;

class TFormaGeomWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaGeomWindow(TFormaGeom& form, QWidget* parent = nullptr);

private:
  TFormaGeom& Form;
};
