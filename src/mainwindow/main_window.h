#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TForma;

class TFormaWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaWindow(TForma& form, QWidget* parent = nullptr);

private:
  TForma& Form;
};
