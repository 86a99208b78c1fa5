#include "contours/editor_window.h"

#include "contours/editor_form.h"

TFormaEditorWindow::TFormaEditorWindow(TFormaEditor& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
