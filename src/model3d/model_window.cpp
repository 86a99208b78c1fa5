#include "model3d/model_window.h"

#include "model3d/model_form.h"

TFormaModelWindow::TFormaModelWindow(TFormaModel& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
