#pragma once
// The main window's panels and boxes: the colour panel, the grid dialog, the
// hole list with its hole groups, and what a change of external selection
// resets.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/color_editor.h"
#include "mainwindow/simulation_form.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/keys.h"

class MainPanelsForm : public MainSimulationForm, public ColorEditor {
public:
  // The window's colour (the settings' background colour).
  ui::Color Color = ui::clWhite;

  // Hole radius of the current hole group; 0 = none.
  double HoleRadius = 0;
  // Disables the commands on an external selection, ends the hole group and
  // clears the group marks of the model, sketch and DXF elements.
  void ClearExternalSelection();

  // ---- Contours from external geometry ----

  // The shortest line a chaining run takes; 0 = any. Set only while
  // "Выбрать контур без граней" ("Select contour without edges") runs the chaining.
  double MinEdgeLength = 0;
  // Ctrl+1: picks an external element and marks every element that touches
  // it end to end, one after the other in list order, then joins them.
  void ActionGroupBlockExecute();
  // Chaining makes a contour of a project: whether there is one to make it
  // in (the project form asks which kind to start where there is none).
  virtual bool ProjectForChaining() { return ProjectType != 0; }
  // The chaining of Ctrl+1 from the current pick: marks the picked element
  // and the chain, then enables the joining; nothing unless the pick is a
  // current external element.
  void ChainPickedElement();
  // The chaining's grid of element ends and its marks, kept from pick to
  // pick so that a large drawing's memory is taken once.
  std::shared_ptr<struct ChainScratch> ChainScratchKept;
  // The joining: the marked elements into the buffer as one contour that
  // starts and ends at the picked point.
  void ActionGroupKontPathExecute();
  // Ctrl+2: asks for the shortest line and chains without shorter lines.
  void ActionGroupBlockEdgeExecute();
  // Ctrl+6 and Ctrl+7: ignore the picked external element, or take it back.
  void ActionGroupEnabledExecute();
  void ActionGroupEnabledAbortExecute();
  // Writes the ignore flag (0 ignored, 1 normal) of a picked external
  // element, then clears the pick and repaints; nothing without a pick.
  void SetPickedExternalEnabled(std::uint8_t value);

  // ---- Hole groups ----

  // Ctrl+3: the picked full circle and every circle of its signed radius
  // form the group, which is then ordered.
  void ActionGroupHoleExecute();
  // Ctrl+4: the group's centres nearest-first from the picked point, as
  // lines into the buffer; one hole gives a drilling point.
  void ActionGroupHolePathExecute();
  // Ctrl+5: the picked hole of the group's size leaves or joins the group.
  void ActionGroupHoleDeleteExecute();
  // Ctrl+8: shows or hides the hole list and selects its first diameter.
  void ActionGroupListExecute();
  // The diameter chosen in the list: every full DXF and model circle of
  // that size becomes the group, ordered as drilling points.
  void ComboBoxDrillSelect();
  // Esc in the diameter or comment edit saves the buffer as a contour.
  void LabeledEditDiametrKeyDown(ui::Key Key);
  void SpeedButtonListBoxCloseClick();

  // ---- Controls ----

  // The colour panel is the colour editor's. The simulation's colour-scheme
  // bar waits out of sight for its panel.
  ui::ScrollBar ScrollBarColor;
  // Grid dialog.
  ui::Action SpeedButtonGrid;
  // Hole groups and the hole list.
  ui::Action ActionGroupHole, ActionGroupHolePath, ActionGroupHoleDelete, ActionGroupList;
  ui::Panel GroupBoxListBox;
  ui::ComboBox ComboBoxDrill;
  ui::Edit LabeledEditComment, LabeledEditCount, LabeledEditDiametr;
  ui::Action SpeedButtonListBoxClose;

  // ---- The grid dialog ----

  // Asks for the grid's area and spacing ("x1...x2...y1...y2...l") until the
  // answer is whole and sound; a cancel leaves the grid hidden.
  void SpeedButtonGridClick();

  // ---- The floating boxes ----

  // The mouse position inside a group box at its last mouse-down.
  int BoxDragX = 0, BoxDragY = 0;
  // The window gives ComboBoxColor the focus at its next refresh.
  bool ComboBoxColorFocusRequest = false;
  // The box last brought to the front; the window raises it.
  const ui::Panel* FrontPanel = nullptr;
  // A mouse-down keeps the grab point and brings the box to the front; a
  // move with exactly the left button held moves the box with the mouse.
  // The colour, thread, turning and slot boxes and the gear, hole-list and
  // option boxes drag alike.
  void GroupBoxColorMouseDown(ui::Panel& Box, int X, int Y);
  void GroupBoxColorMouseMove(ui::Panel& Box, ui::ShiftState Shift, int X, int Y);
  void GroupBoxOptionMouseDown(ui::Panel& Box, int X, int Y) { GroupBoxColorMouseDown(Box, X, Y); }
  void GroupBoxOptionMouseMove(ui::Panel& Box, ui::ShiftState Shift, int X, int Y) {
    GroupBoxColorMouseMove(Box, Shift, X, Y);
  }
  // Entering the gear or option box: the status bar takes the widths of its
  // program state.
  void GroupBoxOptionEnter();

  static const ui::HandlerTable<MainPanelsForm>& PanelsHandlers();
  static const ui::HandlerTable<MainPanelsForm>& ExternalGroupHandlers();
  static const ui::HandlerTable<MainPanelsForm>& HoleGroupHandlers();

protected:
  MainPanelsForm();
  void ColorPanelChanged() override;
  void ColorPanelOpened() override;
  void FocusComboBoxColor() override;
};
