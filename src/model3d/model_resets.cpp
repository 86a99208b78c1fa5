// The small resets that ClearModel, the step back and the transformations are
// built from, each of the state it names.
#include "core/forms.h"
#include "model3d/model_form.h"

void ModelPickForm::ResetPickState() {
  FixedPlaneFace = 0;
  PickedFace = 0;
  ListBoxFace.Tag = 0;
  PanelFace.Width = PanelFaceNarrow;
  CircleFound = 0;
  PickedPoint = NoPoint;
  PickedCircleEdge = 0;
  PickedOrientedEdge = 0;
  PickedLineEdge = 0;
  PickedLoop = 0;
  FixedPoint = NoPoint;
  FixedLineDirection = NoPoint;
  FixedLinePoint = NoPoint;
  CursorPoint = NoPoint;
  FixPoint.Checked = false;
  FixLine.Checked = false;
  FixPlan.Checked = false;
}

void ModelPickForm::ResetPickAndBox() {
  ResetPickState();
  CursorPoint = NoPoint;
  SavedScene.PoleNormal = NoPoint;
  SavedScene.Pole = NoPoint;
  SavedScene.ScrollBarRotA = SavedScene.ScrollBarRotB = SavedScene.ScrollBarRotC = NoValue;
  SavedScene.PanX = SavedScene.PanY = NoValue;
  SavedScene.Zoom = NoValue;
  SavedScene.ViewAngles = NoAngles;
  ModelBox = {};
}

void ModelPickForm::ResetFixedPlane() {
  PickedNormal = {};
  PickedPlanePoints = {};
  FixedPlaneNormal = {};
  FixedPlanePoints = {};
}

void ModelPickForm::ResetPolyPoints() { PolyPoints = {}; }

void ModelTransformForm::ResetTrackPoints() { TrackPoints = {}; }

void ModelSectionForm::ResetHoleAxis() { HoleAxis = {}; }

void ModelViewForm::ResetPole() {
  Pole = NoPoint;
  PoleNormal = NoPoint;
}

void ModelViewForm::ResetZoomAndPan() {
  Zoom = 1.0;
  ZoomMax = 1000.0;
  ZoomMin = 0.001;
  PanX = 0;
  PanY = 0;
  SavedScene.ScrollBarRotA = SavedScene.ScrollBarRotB = SavedScene.ScrollBarRotC = 0;
  SavedScene.PanX = SavedScene.PanY = 0;
  SavedScene.Zoom = 1.0;
}

void ModelViewForm::ResetViewAngles() {
  ViewAngles = {};
  ScrollBarRotA.Position = 0;
  ScrollBarRotB.Position = 0;
  ScrollBarRotC.Position = 0;
}

void ModelViewForm::ResetFixedViewAngles() { FixedViewAngles = {}; }

void ModelSectionForm::ResetSectionButtons() {
  SpeedButtonPlan1.Tag = 1;
  SpeedButtonPlan2.Tag = 1;
  SpeedButtonPlan3.Tag = 1;
}

void ModelSectionForm::ResetSectionBars() {
  ScrollBarPlanX.Tag = 1;
  for (ui::ScrollBar* bar : {&ScrollBarPlanA, &ScrollBarPlanX, &ScrollBarPlanY, &ScrollBarPlanZ})
    bar->Position = bar->Min;
}

void ModelViewForm::ResetRotationButtons() {
  for (ui::Action* button :
       {&SpeedButtonRotA, &SpeedButtonRotB, &SpeedButtonRotC, &SpeedButtonRotAA, &SpeedButtonRotBB, &SpeedButtonRotCC})
    button->Tag = 0;
}

void ModelPlacementForm::ClearSlotGeometry() {
  for (auto& text : SlotGeometry) text.clear();
}

void ModelSectionForm::ClearHoleMarks() {
  for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) CircleEdges[static_cast<std::size_t>(i)].HoleMark = 0;
}

void ModelPickForm::ClearInfoLine() { EditInfo.Text.clear(); }

void ModelFrameForm::SetFaceKindBoxes(bool Checked) {
  for (ui::CheckBox* box : {&CheckBoxFacePlan, &CheckBoxFaceCylindr, &CheckBoxFaceConical, &CheckBoxFaceToroidal,
                            &CheckBoxFaceSpherical, &CheckBoxFaceSpline})
    box->Checked = Checked;
}

void ModelFrameForm::DisableFaceKindControls() {
  for (ui::CheckBox* box : {&CheckBoxFacePlan, &CheckBoxFaceCylindr, &CheckBoxFaceConical, &CheckBoxFaceToroidal,
                            &CheckBoxFaceSpherical, &CheckBoxFaceSpline})
    box->Enabled = false;
  for (ui::Action* item : {&Line, &SelectIdent, &SelectLine, &SelectNext, &SelectPlan, &SelectRot, &SelectSpline})
    item->Enabled = false;
  SelectIdent.Checked = false;
}

void ModelViewForm::HideToolBoxes() {
  GroupBoxPlan.Visible = false;
  GroupBoxRot.Visible = false;
  GroupBoxView.Visible = false;
  GroupBoxSelectDrill.Caption.clear();
  GroupBoxSelectDrill.Visible = false;
}

void ModelSectionForm::ResetBlank() {
  BlankLength = NoValue;
  BlankAllowance = 2.0;
  BlankAxis = NoPoint;
  BlankStart = NoPoint;
  BlankRadius = NoValue;
  BlankBox = {};
}

void ModelViewForm::ActionReferensExecute() {
  ResetViewAngles();
  PanX = 0;
  PanY = 0;
  Zoom = 1.0;
  Edit.Text.clear();
  Repaint();
}
