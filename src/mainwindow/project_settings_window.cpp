#include "mainwindow/project_settings_window.h"

#include "mainwindow/project_settings_form.h"

TFormaProjectSettingsWindow::TFormaProjectSettingsWindow(TFormaProjectSettings& form, QWidget* parent) : FormWindow(form, parent), Form(form) {}
