#pragma once
#include <QDialog>

#include "ui/qt/form_window.h"

class TFormaInput;

class TFormaInputWindow : public ui::qt::FormWindow<QDialog> {
public:
  explicit TFormaInputWindow(TFormaInput& form, QWidget* parent = nullptr);

private:
  TFormaInput& Form;
};
