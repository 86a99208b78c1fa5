#include "core/input_window.h"

#include "core/input_form.h"

TFormaInputWindow::TFormaInputWindow(TFormaInput& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
