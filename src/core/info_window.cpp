#include "core/info_window.h"

#include "core/info_form.h"

TFormaInfoWindow::TFormaInfoWindow(TFormaInfo& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
