#include "core/settings_form.h"
#include "model3d/model_form.h"

namespace {

// The colours of ComboBoxColor, in its order, with the colours Esc puts there.
constexpr ColorEditor::ColorRoleT kColorRoles[] = {
    {&TFormaSettings::ColorModelBrush, ui::FromRgb(137, 20, 197)},
    {&TFormaSettings::ColorAxesX, ui::FromRgb(0, 0, 255)},
    {&TFormaSettings::ColorAxesY, ui::FromRgb(0, 128, 0)},
    {&TFormaSettings::ColorAxesZ, ui::FromRgb(255, 0, 0)},
    {&TFormaSettings::ColorModel, ui::FromRgb(244, 201, 247)},
    {&TFormaSettings::ColorModelAdditional, ui::FromRgb(128, 0, 128)},
    {&TFormaSettings::ColorModelTransparent, ui::FromRgb(0, 0, 255)},
};

}  // namespace

ModelViewForm::ModelViewForm() : ui::Form("TFormaModel"), ColorEditor(kColorRoles) {}

TFormaModel::TFormaModel() : TimerReferens(500, [this] { TimerReferensTimer(); }) {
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
    bar->SmallChange = 45;
  }
  ScrollBarPlanA.Max = 45;
  SpeedButtonPlan4.Tag = 1;
  ScrollBarTransparent.Position = 50;
  ScrollBarScaleX.Min = 50;
  ScrollBarScaleX.Max = 200;
  ScrollBarScaleX.Position = 125;
  ScrollBarScaleX.Visible = false;
  // Down at start; shown only when the window is embedded.
  SpeedButtonParent.Checked = true;
  SpeedButtonParent.Visible = false;
  ComboBoxLanguage.Items = {"de", "en", "ru"};
  // The translations name the two blanks; the blank item that takes the
  // blank away stays below them.
  Texts["ComboBoxBlock"].Items = {"Тело вращения", "Прямоугольник", " "};
  SpeedButtonA.Tag = 1;
  SpeedButtonB.Tag = 2;
  SpeedButtonC.Tag = 3;
  SpeedButtonRotFixAbort.Enabled = false;
  GroupBoxColor.Width = 240;
  GroupBoxColor.Height = 170;
  ResetAllSlots();
}

void TFormaModel::FormCreate() {
  ClearModel();
  // The open dialog starts on STEP files, without a name.
  OpenDialog.FileName.clear();
  OpenDialog.FilterIndex = 2;
}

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
