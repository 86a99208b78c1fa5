// The main window's gear pair: the Tools menu's item and the gear dialog.
#include <QHBoxLayout>
#include <QToolButton>
#include <utility>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "ui/qt/binder.h"

void BuildGearWindow(MainWindowPlaces& at) {
  TForma& form = at.form;
  ui::qt::Binder& b = at.b;
  BuildActions(b, {{"PEvolw", form.PEvolw, "", "Эвольвента"}});
  QWidget* evol = b.panel(at.view, "GroupBoxEvol", form.GroupBoxEvol, true, "Эвольвента");
  auto* line = new QHBoxLayout(evol);
  for (const auto& [name, state] : std::initializer_list<std::pair<const char*, ui::Action*>>{
           {"ButtonEvolStart", &form.ButtonEvolStart},
           {"ButtonEvolParam", &form.ButtonEvolParam},
           {"ButtonEvolAdd", &form.ButtonEvolAdd},
           {"ButtonEvolClose", &form.ButtonEvolClose}})
    line->addWidget(MainButton(b, evol, name, *state, "", false));
}
