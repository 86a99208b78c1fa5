#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class TFormaSyntax;

class TFormaSyntaxWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaSyntaxWindow(TFormaSyntax& form, QWidget* parent = nullptr);

private:
  TFormaSyntax& Form;
};
