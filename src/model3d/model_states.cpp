// The model window's repaint with its command states, showing, resizing,
// full screen, the step back of Esc, the pick resets of "Отменить" ("Abort")
// and of the selection modes, the fixed rotation and the embedded mode.
#include <algorithm>
#include <cmath>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"

namespace {

// A normal component this close to ±1 makes the normal an axis direction.
constexpr double kAxisNormal = tolerance::kAxisCosine;
// Below this a normal component counts as 0 for the placement commands.
constexpr double kNormalZero = 0.001;

bool IsSet(const ModelArrays::PointT& p) { return p.X != NoValue; }

bool AnySet(const ModelArrays::PointT& p) { return p.X != NoValue || p.Y != NoValue || p.Z != NoValue; }

}  // namespace

bool ModelNavigationForm::ModelHasContent() const { return CircleEdgeCount > 0 || FaceCount > 0 || MeshFacetCount > 0; }

bool ModelViewForm::ModelBoxValid() const {
  return ModelBox.MaxX >= ModelBox.MinX && ModelBox.MaxY >= ModelBox.MinY && ModelBox.MaxZ >= ModelBox.MinZ;
}

bool TFormaModel::FormPaint() {
  // 1.
  if (!WindowEnabled || !FormaDaten.ifCreated() || Zoom == 0 || PanelProgress.Visible || TimerReferens.armed())
    return false;
  // 2.
  EditFocus.Color = Color;
  // 3.
  if (!FixPoint.Checked && IsSet(FixedPoint)) FixedPoint = NoPoint;
  if (!FixLine.Checked && IsSet(FixedLinePoint)) {
    FixedLineDirection = NoPoint;
    FixedLinePoint = NoPoint;
  }
  if (!FixPlan.Checked && FixedPlaneFace != 0) FixedPlaneFace = 0;

  // 4. The table, in its order: a later row may override an earlier one.
  const bool M = ModelHasContent(), F = ModelHasFaces(), B = ModelBoxValid();
  const FaceT* picked = PickedFace >= 1 && PickedFace <= FaceCount ? &Faces[static_cast<std::size_t>(PickedFace)]
                                                                     : nullptr;
  const bool pickedPlane = picked && picked->Planar == 1;
  ActionClear.Enabled = M;
  for (ui::Action* a : {&ActionReferens, &Draht, &Effect, &Elem, &FixPlan, &Plan, &PScene, &PSceneRef, &PSceneSave,
                        &PSceneScale, &SelectPlan, &SelectSpline, &SpeedButtonMinus, &SpeedButtonPlus,
                        &SpeedButtonRot})
    a->Enabled = M;
  FixPoint.Enabled = FixLine.Enabled = M && F;
  for (ui::Action* a : {&Null, &PPVisible, &PVisibleAll, &SelectBlock, &PBlockSelectModel, &PBlockSelectModelPlanAll,
                        &PBlockSelectModelTop})
    a->Enabled = F;
  ComboBoxBlock.Enabled = F;
  FixElem.Enabled = F || MeshFacetCount > 0;
  if (F && PopupMenuTransform.Tag == 1 && !PopupMenuTransformShowing) {
    SelectedSlot = -1;
    ActiveSlot = -1;
    PopupMenuTransform.Tag = 0;
    // The button of the dropped slot is no longer red.
    UpdateSlotButtons();
  }
  PanelTransform.Visible = F;
  // Embedded, the window has no transformation menu.
  PTransform.Visible = F && Info.Visible;
  TransOpen.Visible = TransSave.Visible = F;
  bool slotHeld = false;
  for (const auto& slot : TransformSlots)
    for (double v : slot) slotHeld = slotHeld || v != NoValue;
  TransSave.Enabled = Info.Visible && F && slotHeld;
  PTransform.Enabled = true;
  ActionManager.Visible = true;
  FilesFolder.Visible = true;

  const bool free = SelectedSlot == -1;
  NullAng.Enabled = free && F;
  NullPlan.Enabled = free && F && pickedPlane && std::fabs(picked->Normal.Z) < kAxisNormal;
  NullPlanA0.Enabled = NullPlan.Enabled && std::fabs(picked->Normal.Y) > kNormalZero;
  NullPlanB0.Enabled = NullPlan.Enabled && std::fabs(picked->Normal.X) > kNormalZero;
  NullPlanPoly.Enabled = free && IsSet(PickedPoint) && pickedPlane && !(PickedNormal == PointT{});
  NullLine.Enabled = free && F && PickedLineEdge > 0;
  NullPoint.Enabled = free && F && IsSet(PickedPoint);
  Null.Enabled = NullAng.Enabled || NullPlan.Enabled || NullPlanA0.Enabled || NullPlanB0.Enabled ||
                 NullPlanPoly.Enabled || NullLine.Enabled || NullPoint.Enabled;

  PBlockSelectModelPlan.Enabled = F && pickedPlane && std::fabs(picked->Normal.Z) > kAxisNormal;
  for (ui::Action* a : {&SpeedButtonEffect, &SpeedButtonGrafRotAB, &SpeedButtonGrafRotC, &SpeedButtonRot,
                        &SpeedButtonRotA, &SpeedButtonRotAA, &SpeedButtonRotB, &SpeedButtonRotBB, &SpeedButtonRotC,
                        &SpeedButtonRotCC, &SpeedButtonSelect, &SpeedButtonView})
    a->Enabled = B;
  PDrill.Enabled = PickedCircleEdge > 0 || (F && pickedPlane);
  const bool fixedSet = FixedPlaneFace > 0 || IsSet(FixedPoint) || IsSet(FixedLinePoint);
  SpeedButtonSelectFace.Enabled = fixedSet || ExtractedElementCount > 0;
  SelectIdent.Enabled = LineEdgeCount > 0 || CircleEdgeCount > 0;
  PSceneRef.Enabled = SavedScene.ViewAngles.C != NoValue || SavedScene.PanX != NoValue || SavedScene.PanY != NoValue;
  PScenePol.Enabled = IsSet(PickedPoint);
  SpeedButtonPolus.Enabled = AnySet(Pole) || AnySet(PoleNormal);
  PScenePlan.Enabled = !(PickedNormal == PointT{}) || PickedCircleEdge > 0;
  FixDel.Enabled = fixedSet;
  TransActivReturn.Enabled = SpeedButtonTransRefer.Enabled;
  // 5. The window draws the frame.
  return true;
}

void ModelNavigationForm::FormShow() {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (settings && Color != settings->ColorModelBrush) Color = settings->ColorModelBrush;
  if (Info.Tag == 1) {
    Info.Tag = 0;
    ReducedBorderIcons = true;
    Maximized = true;
    HelpAbout.Visible = HelpPdf.Visible = Info.Visible = false;
  }
}

void ModelNavigationForm::FormResize() {
  if (!WindowEnabled) return;
  EditFocus.Left = EditInfoLeft;
  EditFocus.Top = EditInfoTop;
  for (ui::Panel* box : {&GroupBoxColor, &GroupBoxPlan, &GroupBoxRot, &GroupBoxView}) {
    box->Left = ClientWidth / 2 - box->Width / 2;
    box->Top = ClientHeight / 2 - box->Height / 2;
  }
  GroupBoxSelectDrill.Left = PanelInfo.Width - GroupBoxSelectDrill.Width - 10;
  GroupBoxSelectDrill.Top = PanelInfo.Top - GroupBoxSelectDrill.Height - 10;
  Repaint();
}

void ModelNavigationForm::PModusClick() {
  if (PModus.Checked)
    EnterFullScreen();
  else
    LeaveFullScreen();
}

void ModelNavigationForm::EnterFullScreen() {
  WindowEnabled = false;
  FullScreen = true;
  Maximized = true;
  MenuShown = false;
  PanelInfo.Visible = false;
  ToolBarWindow.Visible = false;
  WindowEnabled = true;
  ActionReferensExecute();
}

void ModelNavigationForm::LeaveFullScreen() {
  WindowEnabled = false;
  FullScreen = false;
  MenuShown = true;
  PModus.Checked = false;
  ToolBarWindow.Visible = true;
  PanelInfo.Visible = true;
  ActionReferensExecute();
  WindowEnabled = true;
  ActionReferensExecute();
}

void ModelNavigationForm::StepBack() {
  // 1.
  Application.BusyFlag = 0;
  // 2. The three-point placement's points go back last first.
  for (std::size_t k = PolyPoints.size(); k-- > 0;) {
    if (!IsSet(PolyPoints[k].Point)) continue;
    PolyPoints[k] = {};
    Repaint();
    return;
  }
  // 3.
  ResetPickState();
  ResetFixedPlane();
  // Emptied while disabled, so that its change handler keeps the view angles.
  Edit.Enabled = false;
  Edit.Text.clear();
  Edit.Enabled = true;
  ClearInfoLine();
  PanelProgress.Visible = false;
  SpeedButtonGrafRotAB.Checked = false;
  SpeedButtonGrafRotC.Checked = false;
  DownX = LastX;
  DownY = LastY;
  Repaint();
}

void ModelNavigationForm::SpeedButtonSelectFaceClick() {
  FreeExtractedElements();
  ResetFixedPlane();
  FixedPlaneFace = 0;
  PickedFace = 0;
  FixedPoint = NoPoint;
  FixedLinePoint = NoPoint;
  Repaint();
}

void ModelNavigationForm::SelectPlanClick() {
  ClearInfoLine();
  FreeExtractedElements();
  PickedNormal = {};
  PickedPlanePoints = {};
  PickedFace = 0;
  PickRequest = 1;
  Repaint();
}

void ModelViewForm::SpeedButtonRotFixClick() {
  SpeedButtonRotFixAbort.Enabled = true;
  SpeedButtonRotFix.Enabled = false;
  FixedViewAngles = ViewAngles;
  ViewAngles = {};
  ScrollBarRotA.Position = ScrollBarRotB.Position = ScrollBarRotC.Position = 0;
  Repaint();
}

void ModelViewForm::SpeedButtonRotFixAbortClick() {
  SpeedButtonRotFixAbort.Enabled = false;
  SpeedButtonRotFix.Enabled = false;
  FixedViewAngles = {};
  Repaint();
}

void ModelViewForm::SpeedButtonPolusClick() {
  ResetPole();
  Repaint();
}

void ModelNavigationForm::SetModelEmbeddedMode() {
  if (!Info.Visible) return;
  ReducedBorderIcons = true;
  HelpAbout.Visible = HelpPdf.Visible = Info.Visible = false;
  StayOnTop = true;
  PanelLang.Visible = false;
  PTransform.Visible = false;
  SpeedButtonParent.Visible = true;
  // A hidden window takes the change when it is next shown.
  if (Visible()) Repaint();
}
