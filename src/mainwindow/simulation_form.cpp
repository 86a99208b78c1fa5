#include "mainwindow/simulation_form.h"

// The boxes' previews come with the turning, thread and slot boxes.
MainSimulationForm::MainSimulationForm() : TimerTurn(100, nullptr), TimerThread(200, nullptr), TimerSlot(100, nullptr) {}

const std::vector<std::pair<const char*, MainSimulationForm::Handler>>& MainSimulationForm::SimulationHandlers() {
  static const std::vector<std::pair<const char*, Handler>> handlers = {
      {"ActionRadius", &MainSimulationForm::ActionRadiusExecute},
  };
  return handlers;
}
