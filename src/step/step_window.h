/*
 * A Qt widget window for one TFormaStep form, held by reference, so the form must outlive it.
 */
#pragma once
#include <QWidget>

#include "ui/qt/form_window.h"

class TFormaStep;

class TFormaStepWindow : public ui::qt::FormWindow<QWidget> {
public:
  explicit TFormaStepWindow(TFormaStep& form, QWidget* parent = nullptr);

private:
  TFormaStep& Form;
};
