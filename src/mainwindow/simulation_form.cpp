/*
 * Sets up the simulation form and names its handlers. The constructor gives the three preview
 * timers their periods, prepares the turning, thread and slot boxes, and sets the speed bar and
 * the panel's holders to their first state. SimulationHandlers maps each control's name to the
 * member that handles it.
 */
#include "mainwindow/simulation_form.h"

// The turning, thread and slot previews tick every 100, 200 and 100 ms.
MainSimulationForm::MainSimulationForm() : TimerTurn(100, nullptr), TimerThread(200, nullptr), TimerSlot(100, nullptr) {
  SetUpOperationDialogs();
  // The bar runs from 1 to 10 and starts at 1, the slowest pace PaceRun gives (10 mm/s and a
  // quarter second per move).
  ScrollBarRapid.Min = 1;
  ScrollBarRapid.Max = 10;
  ScrollBarRapid.Position = 1;
  // 120 is the width ButtonMillStartClick gives back in a project of type 3; other projects shrink
  // it to 1.
  PanelCursor.Width = 120;
  PanelColorOpt.Width = 120;
  // Out of sight: nothing shows the 3D button.
  Button3D.Visible = false;
}

const ui::HandlerTable<MainSimulationForm>& MainSimulationForm::SimulationHandlers() {
  // A function-local static, built once on the first call. Several controls share one handler: the
  // speed bar scrolls like the tool bar, and all six filter buttons only repaint.
  static const ui::HandlerTable<MainSimulationForm> handlers = {
      {"ActionRadius", &MainSimulationForm::ActionRadiusExecute},
      {"ButtonMillStart", &MainSimulationForm::ButtonMillStartClick},
      {"ButtonStart", &MainSimulationForm::ButtonStartClick},
      {"ButtonRapid", &MainSimulationForm::ButtonRapidClick},
      {"ButtonNext", &MainSimulationForm::ButtonNextClick},
      {"SpeedButtonStop", &MainSimulationForm::SpeedButtonStopClick},
      {"SpeedButtonStopTool", &MainSimulationForm::SpeedButtonStopToolClick},
      {"ButtonAbort", &MainSimulationForm::ButtonAbortClick},
      {"ButtonOptionClose", &MainSimulationForm::ButtonOptionCloseClick},
      {"PEffect", &MainSimulationForm::PEffectClick},
      {"ScrollBarColor", &MainSimulationForm::ScrollBarColorScroll},
      {"ScrollBarTool", &MainSimulationForm::ScrollBarToolScroll},
      {"ScrollBarRapid", &MainSimulationForm::ScrollBarToolScroll},
      {"SpeedButtonG40", &MainSimulationForm::SpeedButtonG40Click},
      {"SpeedButtonG41", &MainSimulationForm::SpeedButtonG40Click},
      {"SpeedButtonG42", &MainSimulationForm::SpeedButtonG40Click},
      {"SpeedButtong81", &MainSimulationForm::SpeedButtonG40Click},
      {"SpeedButtonF", &MainSimulationForm::SpeedButtonG40Click},
      {"SpeedButtonMax", &MainSimulationForm::SpeedButtonG40Click},
      {"ComboBoxTool", &MainSimulationForm::ComboBoxToolSelect},
      {"Button3D", &MainSimulationForm::Button3DClick},
  };
  return handlers;
}
