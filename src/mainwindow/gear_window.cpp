// The main window's gear pair: the Tools menu's item and the gear dialog.
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "ui/qt/binder.h"

namespace {

// The combo boxes drop down twenty lines.
constexpr int kDropDownLines = 20;

}  // namespace

void BuildGearWindow(MainWindowPlaces& at) {
  TForma& form = at.form;
  ui::qt::Binder& b = at.b;
  BuildActions(b, {{"PEvolw", form.PEvolw, "", "Эвольвента"}});
  QWidget* evol = b.panel(at.view, "GroupBoxEvol", form.GroupBoxEvol, true, "Эвольвента");
  auto* grid = new QGridLayout(evol);
  auto combo = [&](const char* name, ui::ComboBox& state, int row, int column) {
    QComboBox* c = b.comboBox(evol, name, &state);
    c->setMaxVisibleItems(kDropDownLines);
    grid->addWidget(c, row, column);
  };
  combo("ComboBoxEvolModul", form.ComboBoxEvolModul, 0, 0);
  combo("ComboBoxEvolAngl", form.ComboBoxEvolAngl, 0, 1);
  combo("ComboBoxEvolEqud", form.ComboBoxEvolEqud, 0, 2);
  combo("ComboBoxEvolCount1", form.ComboBoxEvolCount1, 1, 0);
  combo("ComboBoxEvolRund1", form.ComboBoxEvolRund1, 1, 1);
  combo("ComboBoxEvolCount2", form.ComboBoxEvolCount2, 2, 0);
  combo("ComboBoxEvolRund2", form.ComboBoxEvolRund2, 2, 1);
  grid->addWidget(MainButton(b, evol, "SpeedButtonEvolTyp", form.SpeedButtonEvolTyp, "...", true), 2, 2);
  grid->addWidget(b.scrollBar(evol, "ScrollBarEvol", &form.ScrollBarEvol), 3, 0, 1, 3);
  grid->addWidget(b.pushButton(evol, "ButtonEvolStart", &form.ButtonEvolStart, "Обработать эвольвенту"), 4, 0, 1, 3);
  grid->addWidget(b.pushButton(evol, "ButtonEvolParam", &form.ButtonEvolParam, "Все параметры"), 5, 0);
  grid->addWidget(b.pushButton(evol, "ButtonEvolAdd", &form.ButtonEvolAdd, "Добавить"), 5, 1);
  grid->addWidget(b.pushButton(evol, "ButtonEvolClose", &form.ButtonEvolClose, "Закрыть"), 5, 2);
}
