#include "sketch/sketch_window.h"

#include "sketch/sketch_form.h"

TFormaSketchWindow::TFormaSketchWindow(TFormaSketch& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
