#include "contours/syntax_window.h"

#include "contours/syntax_form.h"

TFormaSyntaxWindow::TFormaSyntaxWindow(TFormaSyntax& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
