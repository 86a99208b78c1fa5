#include "dxf/dxf_window.h"

#include "dxf/dxf_form.h"

TFormaDxfWindow::TFormaDxfWindow(TFormaDxf& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
