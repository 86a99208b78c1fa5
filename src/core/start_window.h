#pragma once
#include <QDialog>

#include "ui/qt/form_window.h"

class TFormaStart;

class TFormaStartWindow : public ui::qt::FormWindow<QDialog> {
public:
  explicit TFormaStartWindow(TFormaStart& form, QWidget* parent = nullptr);

private:
  TFormaStart& Form;
};
