#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class TFormaMemo;

class TFormaMemoWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaMemoWindow(TFormaMemo& form, QWidget* parent = nullptr);

private:
  TFormaMemo& Form;
};
