#include "sketch/sketch_form.h"

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"

TFormaSketch::TFormaSketch() : ui::Form("TFormaSketch") {
  StringGrid.FixedCols = 0;
  StringGrid.FixedRows = 1;
  StringGrid.DefaultColWidth = 80;
  StringGrid.SetSize(6, 2);
  StringGrid.Col = 0;
  StringGrid.Row = 1;
  SpeedButtonParent.Checked = true;
  SpeedButtonParent.Visible = false;
  SpeedButtonAbort.Enabled = false;
  SpeedButtonPolus.Enabled = false;
  SpeedButtonCursor.Enabled = false;
  GroupBoxScan.Visible = false;
  OpenDialog.Filter = "*.ske|*.ske|*.geo|*.geo";
  OpenDialog.DefaultExt = "ske";
  SaveDialog.Filter = "*.ske|*.ske";
  SaveDialog.DefaultExt = "ske";
}

void TFormaSketch::FormCreate() {
  ClearConstructionBox();
  ClearSketchElements();
  ClearNewContourElements();
  ClearWorkElements();
  ClearTraceElements();
  ResetSnapState();
  ActionReferensExecute();
}

void TFormaSketch::HandleFormCommand(int code) {
  if (code == CmdRefresh) return;
  if (code == CmdLanguageChanged) ComboBoxLanguage.ItemIndex = FormaSettings->GetLanguage();
  Repaint();
}

void TFormaSketch::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step != ui::LanguageStep::Dialogs) return;
  const std::string& folder = change.OrProject(change.Folders.Sketch);
  OpenDialog.StartIn(folder);
  SaveDialog.StartIn(folder);
}

const ui::HandlerTable<TFormaSketch>& TFormaSketch::Handlers() {
  static const ui::HandlerTable<TFormaSketch> handlers = {
      {"ActionReferens", &TFormaSketch::ActionReferensExecute},
      {"ActionDiametr", &TFormaSketch::Repaint},
      {"ActionReferens0", &TFormaSketch::ActionReferens0Execute},
      {"ActionReferensX", &TFormaSketch::ActionReferensXExecute},
      {"ActionReferensY", &TFormaSketch::ActionReferensYExecute},
      {"ActionReferensInput", &TFormaSketch::ActionReferensInputExecute},
      {"ActionPolus", &TFormaSketch::ActionPolusExecute},
      {"SpeedButtonWindow", &TFormaSketch::SpeedButtonWindowClick},
      {"SpeedButtonOptim", &TFormaSketch::ActionReferensExecute},
      {"SpeedButtonPolus", &TFormaSketch::SpeedButtonPolusClick},
  };
  return handlers;
}
