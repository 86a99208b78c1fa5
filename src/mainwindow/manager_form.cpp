#include "mainwindow/manager_form.h"

#include "core/form_commands.h"
#include "core/forms.h"

void TFormaManager::HandleFormCommand(int code) { SetCaption(Application.Title); }
