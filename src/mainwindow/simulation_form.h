#pragma once
// The main window's tool path on show: the simulation panel and the option
// box, the tool-centre path check, and the turning, thread and slot boxes
// that preview a turning operation before it is stored.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/buffer_form.h"
#include "ui/controls.h"
#include "ui/timer.h"

class MainSimulationForm : public MainBufferForm {
public:
  // The tool filter list's text as the last repaint tick left it.
  std::string LastToolListText;

  // ---- Controls ----

  // The Tools menu's simulation effects.
  ui::Action PEffect;
  // Simulation panel and option box (the rest are the tool path's).
  ui::Action ButtonAbort, ButtonNext, ButtonRapid2, ButtonOptionClose, SpeedButtonStop, SpeedButtonStopTool,
      ButtonModalSave;
  ui::ScrollBar ScrollBarRapid;
  ui::Panel GroupBoxOption;
  // The left panel's buttons that open the turning, thread and slot boxes.
  ui::Action SpeedButtonBufTurn, SpeedButtonBufThread, SpeedButtonBufSlot;
  // Turning, thread and slot boxes.
  ui::Panel GroupBoxTurn, GroupBoxTurnAppr, GroupBoxTurnParam, GroupBoxTurnTrans, GroupBoxThread, GroupBoxSlot;
  ui::Action ButtonTurnSave, ButtonTurnClose, ButtonThreadSave, ButtonThreadClose, ButtonSlotSave, ButtonSlotClose,
      SpeedButtonThreadNorm;
  ui::ComboBox ComboBoxTurnF, ComboBoxTurnM, ComboBoxTurnK, ComboBoxTurnL;
  // Thread kind (external, internal) and turning cycle of the turning
  // boxes; the language switch replaces their items and keeps the choice.
  ui::ComboBox ComboBoxThreadTyp1;
  ui::ComboBox ComboBoxTurn;

  // The stepping bar of the preview contour; shown exactly while the preview
  // text holds lines.
  ui::Panel Panel254;

  // Until the milling simulation keeps its picture: whether it exists (the
  // paint then stops before the command states). Until the simulation panel
  // exists: its abort (Esc, a double click and leaving the window run it
  // while the panel shows). Unset, neither is asked.
  std::function<bool()> SimulationBufferExists;
  std::function<void()> ButtonAbortClick;

  ui::Timer TimerTurn;    // 100 ms: turning box preview
  ui::Timer TimerThread;  // 200 ms: thread box preview
  ui::Timer TimerSlot;    // 100 ms: slot box preview

  // ---- Commands ----

  // Shows the tool-centre path of the freshly interpreted program, or the
  // plain path again when it is shown (tag 1).
  void ActionRadiusExecute();

  static const ui::HandlerTable<MainSimulationForm>& SimulationHandlers();

protected:
  MainSimulationForm();
};
