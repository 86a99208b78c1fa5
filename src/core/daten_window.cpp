#include "core/daten_window.h"

#include "core/daten_form.h"

TFormaDatenWindow::TFormaDatenWindow(TFormaDaten& form, QWidget* parent) : FormWindow(form, parent) {}
