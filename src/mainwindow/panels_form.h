#pragma once
// The main window's panels and boxes: the colour panel, the grid dialog, the
// hole list with its hole groups, and what a change of external selection
// resets.
#include <utility>
#include <vector>

#include "mainwindow/simulation_form.h"
#include "ui/colors.h"
#include "ui/controls.h"

class MainPanelsForm : public MainSimulationForm {
public:
  // The window's colour (the settings' background colour).
  ui::Color Color = ui::clWhite;

  // Hole radius of the current hole group; 0 = none.
  double HoleRadius = 0;
  // Disables the commands on an external selection, ends the hole group and
  // clears the group marks of the model, sketch and DXF elements.
  void ClearExternalSelection();

  // ---- Controls ----

  // Colour panel.
  ui::Action SpeedButtonColor, SpeedButtonColorClose, Default;
  ui::ComboBox ComboBoxColor;
  ui::ScrollBar ScrollBarColor;
  ui::Panel GroupBoxColor;
  // Grid dialog.
  ui::Action SpeedButtonGrid;
  // Hole groups and the hole list.
  ui::Action ActionGroupHole, ActionGroupHolePath, ActionGroupHoleDelete, ActionGroupList;
  ui::Panel GroupBoxListBox;
  ui::Edit LabeledEditComment, LabeledEditCount, LabeledEditDiametr;
  ui::Action SpeedButtonListBoxClose;

  static const ui::HandlerTable<MainPanelsForm>& PanelsHandlers();

protected:
  MainPanelsForm();
};
