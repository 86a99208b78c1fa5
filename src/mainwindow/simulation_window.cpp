// The main window's simulation: the simulation panel and the option box, the
// tool path check, and the turning, thread and slot boxes with the buttons
// that open them.
#include <QBoxLayout>
#include <QComboBox>
#include <QScrollBar>
#include <QToolButton>
#include <tuple>

#include "mainwindow/main_form.h"
#include "mainwindow/main_window_parts.h"
#include "ui/qt/binder.h"

void BuildSimulationWindow(MainWindowPlaces& at) {
  TForma& form = at.form;
  ui::qt::Binder& b = at.b;
  BuildActions(b, {{"PEffect", form.PEffect, "", "Эффекты"},
                   {"ActionRadius", form.ActionRadius, "", "Проверить траекторию инструмента"}});
  for (const auto& [name, state, glyph] : std::initializer_list<std::tuple<const char*, ui::Action*, const char*>>{
           {"SpeedButtonBufSlot", &form.SpeedButtonBufSlot, "⊏"},
           {"SpeedButtonBufTurn", &form.SpeedButtonBufTurn, "⟲"},
           {"SpeedButtonBufThread", &form.SpeedButtonBufThread, "≀"}})
    MainButton(b, at.leftPanel, name, *state, glyph, false);

  // Plain buttons in a row of a box.
  const auto buttons = [&](QWidget* box, QBoxLayout* line,
                           std::initializer_list<std::pair<const char*, ui::Action*>> list) {
    for (const auto& [name, state] : list) line->addWidget(MainButton(b, box, name, *state, "", false));
  };
  {
    QWidget* option = b.panel(at.view, "PanelOption", form.PanelOption, false);
    auto* line = new QHBoxLayout(option);
    buttons(option, line,
            {{"ButtonStart", &form.ButtonStart},
             {"ButtonMillStart", &form.ButtonMillStart},
             {"ButtonNext", &form.ButtonNext},
             {"ButtonRapid", &form.ButtonRapid},
             {"ButtonRapid2", &form.ButtonRapid2},
             {"SpeedButtonStop", &form.SpeedButtonStop},
             {"SpeedButtonStopTool", &form.SpeedButtonStopTool},
             {"ButtonModalSave", &form.ButtonModalSave},
             {"ButtonAbort", &form.ButtonAbort}});
    line->addWidget(b.scrollBar(option, "ScrollBarRapid", nullptr));
    form.PanelOption.Height = 40;
  }
  {
    QWidget* option = b.panel(at.view, "GroupBoxOption", form.GroupBoxOption, true);
    auto* line = new QHBoxLayout(option);
    line->addWidget(b.comboBox(option, "ComboBoxTool", nullptr));
    line->addWidget(b.scrollBar(option, "ScrollBarTool", nullptr));
    buttons(option, line, {{"ButtonOptionClose", &form.ButtonOptionClose}});
  }
  {
    QWidget* turn = b.panel(at.view, "GroupBoxTurn", form.GroupBoxTurn, true);
    auto* column = new QVBoxLayout(turn);
    column->addWidget(b.comboBox(turn, "ComboBoxTurn", nullptr));
    QWidget* param = b.panel(turn, "GroupBoxTurnParam", form.GroupBoxTurnParam, true);
    auto* paramLine = new QHBoxLayout(param);
    for (const char* name : {"ComboBoxTurnF", "ComboBoxTurnM", "ComboBoxTurnK", "ComboBoxTurnL"})
      paramLine->addWidget(b.comboBox(param, name, nullptr));
    column->addWidget(param);
    column->addWidget(b.panel(turn, "GroupBoxTurnAppr", form.GroupBoxTurnAppr, true));
    column->addWidget(b.panel(turn, "GroupBoxTurnTrans", form.GroupBoxTurnTrans, true));
    auto* line = new QHBoxLayout;
    buttons(turn, line, {{"ButtonTurnSave", &form.ButtonTurnSave}, {"ButtonTurnClose", &form.ButtonTurnClose}});
    column->addLayout(line);
  }
  {
    QWidget* thread = b.panel(at.view, "GroupBoxThread", form.GroupBoxThread, true);
    auto* line = new QHBoxLayout(thread);
    line->addWidget(b.comboBox(thread, "ComboBoxThreadTyp1", nullptr));
    line->addWidget(MainButton(b, thread, "SpeedButtonThreadNorm", form.SpeedButtonThreadNorm, "", true));
    buttons(thread, line,
            {{"ButtonThreadSave", &form.ButtonThreadSave}, {"ButtonThreadClose", &form.ButtonThreadClose}});
  }
  {
    QWidget* slot = b.panel(at.view, "GroupBoxSlot", form.GroupBoxSlot, true);
    buttons(slot, new QHBoxLayout(slot),
            {{"ButtonSlotSave", &form.ButtonSlotSave}, {"ButtonSlotClose", &form.ButtonSlotClose}});
  }
}
