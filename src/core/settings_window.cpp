#include "core/settings_window.h"

#include "core/settings_form.h"

TFormaSettingsWindow::TFormaSettingsWindow(TFormaSettings& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
