#include "contours/geom_window.h"

#include "contours/geom_form.h"

TFormaGeomWindow::TFormaGeomWindow(TFormaGeom& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
