/*
 * Declares a QWidget-based form window tied to one TFormaInsel form.
 */
#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class TFormaInsel;

class TFormaInselWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaInselWindow(TFormaInsel& form, QWidget* parent = nullptr);

private:
  /* Held by reference, so the form must outlive this window. */
  TFormaInsel& Form;
};
