// The transformation slots' data and their buttons.
#include <string>

#include "model3d/model_form.h"

void TFormaModel::ResetCurrentAngles() {
  CurrentAngles = NoAngles;
  PlacementRotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

void TFormaModel::ResetAllSlots() {
  for (auto& slot : TransformSlots) slot.fill(NoValue);
}

void TFormaModel::UpdateSlotButtons() {
  for (std::size_t n = 0; n < SpeedButton.size(); ++n) {
    SlotButton& button = SpeedButton[n];
    // A slot holds a transformation when its A is given.
    const bool holds = TransformSlots[n][0] != NoValue;
    button.Caption = std::to_string(n) + (holds ? ".." : "");
    button.Bold = holds;
    button.FontColor = static_cast<int>(n) == SelectedSlot ? ui::clRed : ui::clBlack;
  }
  TransEdit.Enabled = SelectedSlot >= 0;
}
