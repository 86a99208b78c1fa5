// The main window's panels and boxes: the grid and colour buttons, the
// colour panel, and the hole groups' commands and hole list.
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "ui/qt/binder.h"

void BuildPanelsWindow(MainWindowPlaces& at) {
  TForma& form = at.form;
  ui::qt::Binder& b = at.b;
  MainButton(b, at.toolBar, "SpeedButtonGrid", form.SpeedButtonGrid, "▦", true, "Показать сетку");
  MainButton(b, at.toolBar, "SpeedButtonColor", form.SpeedButtonColor, "◐", false, "Цвет");
  BuildActions(b, {{"ActionGroupHole", form.ActionGroupHole, "Ctrl+3"},
                   {"ActionGroupHolePath", form.ActionGroupHolePath, "Ctrl+4"},
                   {"ActionGroupHoleDelete", form.ActionGroupHoleDelete, "Ctrl+5"},
                   {"ActionGroupList", form.ActionGroupList, "Ctrl+8"}});
  {
    QWidget* color = b.panel(at.view, "GroupBoxColor", form.GroupBoxColor, true);
    auto* line = new QHBoxLayout(color);
    line->addWidget(b.comboBox(color, "ComboBoxColor", nullptr));
    line->addWidget(b.scrollBar(color, "ScrollBarColor", nullptr));
    line->addWidget(MainButton(b, color, "Default", form.Default, "", false));
    line->addWidget(MainButton(b, color, "SpeedButtonColorClose", form.SpeedButtonColorClose, "", false));
  }
  {
    QWidget* holes = b.panel(at.view, "GroupBoxListBox", form.GroupBoxListBox, true);
    auto* column = new QVBoxLayout(holes);
    for (const char* name : {"LabeledEditComment", "LabeledEditCount", "LabeledEditDiametr"}) {
      QLineEdit* edit = b.edit(holes, name, nullptr);
      column->addWidget(b.labelFor(holes, edit));
      column->addWidget(edit);
    }
    column->addWidget(MainButton(b, holes, "SpeedButtonListBoxClose", form.SpeedButtonListBoxClose, "", false));
  }
}
