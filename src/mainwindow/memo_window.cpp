#include "mainwindow/memo_window.h"

#include "mainwindow/memo_form.h"

TFormaMemoWindow::TFormaMemoWindow(TFormaMemo& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
