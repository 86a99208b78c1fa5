#include "mainwindow/gear_form.h"

void MainGearForm::ResetGearPreview() { GearPair = {}; }

const ui::HandlerTable<MainGearForm>& MainGearForm::GearHandlers() {
  // The gear dialog's buttons come with the pair's computation.
  static const ui::HandlerTable<MainGearForm> handlers;
  return handlers;
}
