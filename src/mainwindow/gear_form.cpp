#include "mainwindow/gear_form.h"

void MainGearForm::ResetGearPreview() { GearPair = {}; }

const std::vector<std::pair<const char*, MainGearForm::Handler>>& MainGearForm::GearHandlers() {
  // The gear dialog's buttons come with the pair's computation.
  static const std::vector<std::pair<const char*, Handler>> handlers;
  return handlers;
}
