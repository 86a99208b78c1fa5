#pragma once
#include <QDialog>

#include "ui/qt/form_window.h"

class TFormaInfo;

class TFormaInfoWindow : public ui::qt::FormWindow<QDialog> {
public:
  explicit TFormaInfoWindow(TFormaInfo& form, QWidget* parent = nullptr);

private:
  TFormaInfo& Form;
};
