#pragma once
#include <QMainWindow>

#include "ui/qt/form_window.h"

class TFormaDxf;

class TFormaDxfWindow : public ui::qt::FormWindow<QMainWindow> {
public:
  explicit TFormaDxfWindow(TFormaDxf& form, QWidget* parent = nullptr);

private:
  TFormaDxf& Form;
};
