#include "mainwindow/manager_window.h"

#include "mainwindow/manager_form.h"

TFormaManagerWindow::TFormaManagerWindow(TFormaManager& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
