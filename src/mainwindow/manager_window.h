#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class TFormaManager;

class TFormaManagerWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaManagerWindow(TFormaManager& form, QWidget* parent = nullptr);

private:
  TFormaManager& Form;
};
