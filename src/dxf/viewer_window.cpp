#include "dxf/viewer_window.h"

#include "dxf/viewer_form.h"

TFormaViewerWindow::TFormaViewerWindow(TFormaViewer& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
