#include "ncoutput/stringgrid_window.h"

#include "ncoutput/stringgrid_form.h"

TFormaStringGridWindow::TFormaStringGridWindow(TFormaStringGrid& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
