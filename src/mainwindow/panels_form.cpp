#include "mainwindow/panels_form.h"

MainPanelsForm::MainPanelsForm() { ScrollBarColor.Max = 255; }

void MainPanelsForm::ClearExternalSelection() {
  ActionGroupBlockEdge.Enabled = false;
  ActionGroupHoleDelete.Enabled = false;
  ActionGroupHolePath.Enabled = false;
  ActionGroupKontPath.Enabled = false;
  HoleRadius = 0;
  for (const std::int32_t kind : {kModelPick, kSketchPick, kDxfPick})
    if (ExternalGeometry* source = ExternalSource(kind)) source->ClearGroupMarks();
}

const ui::HandlerTable<MainPanelsForm>& MainPanelsForm::PanelsHandlers() {
  // The colour panel, the grid dialog and the hole list get theirs with
  // their commands.
  static const ui::HandlerTable<MainPanelsForm> handlers;
  return handlers;
}
