#include "mainwindow/main_window.h"

#include "mainwindow/main_form.h"

TFormaWindow::TFormaWindow(TForma& form, QWidget* parent) : FormWindow(form, parent), Form(form) {
  setMinimumSize(800, 600);
}

void TFormaWindow::show() { showMaximized(); }
