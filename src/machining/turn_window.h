#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class TFormaTurn;

class TFormaTurnWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaTurnWindow(TFormaTurn& form, QWidget* parent = nullptr);

private:
  TFormaTurn& Form;
};
