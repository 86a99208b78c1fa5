/*
 * Passes the form to the FormWindow base and also keeps its own reference to it.
 */
#include "contours/insel_window.h"

#include "contours/insel_form.h"

TFormaInselWindow::TFormaInselWindow(TFormaInsel& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
