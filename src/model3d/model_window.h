#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TFormaModel;

class TFormaModelWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaModelWindow(TFormaModel& form, QWidget* parent = nullptr);

private:
  TFormaModel& Form;
};
