#include "model3d/model_form.h"

TFormaModel::TFormaModel() : ui::Form("TFormaModel"), TimerReferens(500, [this] { TimerReferensTimer(); }) {
  OpenDialog.Filter = "*.stl|*.stl|*.stp|*.stp|*.step|*.step";
  OpenDialogTrans.Filter = "*.trs|*.trs";
  OpenDialogTrans.DefaultExt = "trs";
  SaveDialogTrans.Filter = "*.trs|*.trs";
  SaveDialogTrans.DefaultExt = "trs";
  for (std::size_t n = 0; n < SpeedButton.size(); ++n) SpeedButton[n].Tag = static_cast<int>(n);
  for (ui::Panel* hidden : {&PanelProgress, &GroupBoxPlan, &GroupBoxRot, &GroupBoxView, &GroupBoxSelectDrill, &PanelFace})
    hidden->Visible = false;
  PanelFace.Width = PanelFaceNarrow;
  CheckListBoxClosed.Visible = false;
  ListBoxDrill.Visible = false;
  for (ui::ScrollBar* bar : {&ScrollBarRotA, &ScrollBarRotB, &ScrollBarRotC}) {
    bar->Min = -360;
    bar->Max = 360;
  }
  ScrollBarPlanA.Max = 45;
  SpeedButtonPlan4.Tag = 1;
  ScrollBarTransparent.Position = 50;
  ResetAllSlots();
}

void TFormaModel::FormCreate() { ClearModel(); }

void TFormaModel::FormDestroy() {
  TimerReferens.stop();
  ClearModel();
}

void TFormaModel::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step != ui::LanguageStep::Dialogs) return;
  const std::string& folder = change.OrProject(change.Folders.Model);
  OpenDialog.StartIn(folder);
  OpenDialogTrans.StartIn(folder);
  SaveDialogTrans.StartIn(folder);
}
