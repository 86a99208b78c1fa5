#include "core/start_window.h"

#include "core/start_form.h"

TFormaStartWindow::TFormaStartWindow(TFormaStart& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
