#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TFormaStringGrid;

class TFormaStringGridWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaStringGridWindow(TFormaStringGrid& form, QWidget* parent = nullptr);

private:
  TFormaStringGrid& Form;
};
