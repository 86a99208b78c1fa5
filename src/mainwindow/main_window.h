#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TForma;

class TFormaWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaWindow(TForma& form, QWidget* parent = nullptr);

  // The main window appears maximised, never smaller than 800 x 600.
  void show() override;

private:
  TForma& Form;
};
