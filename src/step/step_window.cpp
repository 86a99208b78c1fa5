/*
 * Builds the STEP form's window, which keeps a reference to that form.
 */
#include "step/step_window.h"

#include "step/step_form.h"

TFormaStepWindow::TFormaStepWindow(TFormaStep& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
