#include "machining/turn_window.h"

#include "machining/turn_form.h"

TFormaTurnWindow::TFormaTurnWindow(TFormaTurn& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
