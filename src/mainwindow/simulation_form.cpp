#include "mainwindow/simulation_form.h"

// The boxes' previews come with the turning, thread and slot boxes.
MainSimulationForm::MainSimulationForm() : TimerTurn(100, nullptr), TimerThread(200, nullptr), TimerSlot(100, nullptr) {}

const ui::HandlerTable<MainSimulationForm>& MainSimulationForm::SimulationHandlers() {
  static const ui::HandlerTable<MainSimulationForm> handlers = {
      {"ActionRadius", &MainSimulationForm::ActionRadiusExecute},
  };
  return handlers;
}
