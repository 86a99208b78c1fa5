#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class TFormaProjectSettings;

class TFormaProjectSettingsWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaProjectSettingsWindow(TFormaProjectSettings& form, QWidget* parent = nullptr);

private:
  TFormaProjectSettings& Form;
};
