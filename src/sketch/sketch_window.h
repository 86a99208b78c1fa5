#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TFormaSketch;

class TFormaSketchWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaSketchWindow(TFormaSketch& form, QWidget* parent = nullptr);

private:
  TFormaSketch& Form;
};
