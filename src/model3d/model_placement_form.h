#pragma once
// Placing the model and keeping placements: the placement commands (a
// picked plane made horizontal, three points, a zero point, typed angles, an
// edge turned), and the transformation slots with their buttons, menu and
// file.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model3d/model_transform_form.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/form.h"

class ModelPlacementForm : public ModelTransformForm {
public:
  // The files of the transformation slots are opened and saved in
  // PathModel, else PathProject.
  ui::FileDialog OpenDialogTrans;
  ui::FileDialog SaveDialogTrans;

  // A slot button: caption, weight and colour tell the slot's state.
  struct SlotButton : ui::Action {
    bool Bold = false;
    ui::Color FontColor = ui::clBlack;
  };
  // The slot buttons 0..10, each with its slot number as Tag.
  std::array<SlotButton, 11> SpeedButton;
  ui::Action TransEdit;
  ui::Action PopupMenuTransform;  // tag 1 while a slot button opened it
  ui::Action PTransform, TransOpen, TransSave, TransActivReturn;
  ui::Action Null, NullAng, NullPlan, NullPlanA0, NullPlanB0, NullPlanPoly, NullLine, NullPoint;
  ui::Panel PanelTransform;
  // The slot popup is showing: its "left open" reset waits until it closed.
  bool PopupMenuTransformShowing = false;

  // ---- Transformation slots ----

  static constexpr int SlotCount = 21;  // slots 0..20; buttons reach 0..10
  // Per slot A, B, C (radians) and X, Y, Z; all NoValue is an empty slot.
  std::array<std::array<double, 6>, SlotCount> TransformSlots;
  std::array<std::vector<std::string>, SlotCount> SlotGeometry;
  int SelectedSlot = -1;
  int ActiveSlot = -1;
  // The rotations applied since the last reset, radians; NoValue when none.
  AnglesT CurrentAngles = NoAngles;

  void ResetCurrentAngles();
  void ResetAllSlots();
  void UpdateSlotButtons();
  void ClearSlotGeometry();

  // The slot buttons' menu.
  ui::Action TransInsert, TransActiv, TransClear, TransClearAll;
  // A slot button: selects its slot; the window then opens the slot menu.
  template <int Slot>
  void SpeedButtonSlotClick() { SelectSlot(Slot); }
  void SelectSlot(int Slot);
  // Opens the slot menu below the slot's button; set by the window.
  std::function<void(int Slot)> ShowSlotMenu;
  // The slot menu's items enabled for the selected slot.
  void PopupMenuTransformChange();
  void TransInsertClick();
  void TransActivClick();
  void TransClearClick();
  void TransClearAllClick();
  void SpeedButtonTransReferClick();
  void TransEditClick();
  void TransSaveClick();
  void TransOpenClick();
  // Back to the placement after the load: no slot selected or active, no
  // contours compiled, no turn recorded.
  void ReturnToReference();
  // Compiles the active slot's text into the contour store.
  void CompileActiveSlot();
  // The proposed slot file: the model file with its extension cut, ".trs".
  std::string ProposedSlotFile() const;

  // ---- Placing the model (model_placement.cpp) ----

  // Which rotations the plane command may use.
  enum class PlanAxesT { AB, AOnly, BOnly };
  // The picked plane face becomes horizontal.
  void NullPlanClick(PlanAxesT Axes = PlanAxesT::AB);
  template <PlanAxesT Axes>
  void NullPlanItemClick() { NullPlanClick(Axes); }
  // Collects three points of a plane face; the third places the model.
  void NullPlanPolyClick();
  // The picked point gets the typed coordinates.
  void NullPointClick();
  // Turns the model by typed angles about X, Y and Z.
  void NullAngClick();
  // Turns the picked edge about Z to a typed direction.
  void NullLineClick();
  // Records a turn of the model about X by A, then Y by B, then Z by C in
  // PlacementRotation and CurrentAngles.
  void ComposePlacement(double A, double B, double C);

  // The whole rotation applied since the last reset, row by row; CurrentAngles
  // holds its decomposition, so that one turn X, Y, Z by them reproduces it.
  std::array<double, 9> PlacementRotation{1, 0, 0, 0, 1, 0, 0, 0, 1};

  // The controls whose click (or change) this concern handles, by object name.
  static const ui::HandlerTable<ModelPlacementForm>& PlacementHandlers();

private:
  // No placement while a slot is selected or a load runs.
  bool PlacementRefused() const { return SelectedSlot != -1 || PanelProgress.Visible; }
  // What every placement command does last.
  void EndPlacement();
};
