#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TFormaSettings;

class TFormaSettingsWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaSettingsWindow(TFormaSettings& form, QWidget* parent = nullptr);

private:
  TFormaSettings& Form;
};
