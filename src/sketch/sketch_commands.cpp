// The resets of the construction commands and of the snap state.
#include "core/text.h"
#include "sketch/sketch_form.h"

void TFormaSketch::ClearPicks() {
  for (PickElemT& pick : Picks) pick = PickElemT{};
  EditElementIndex = 0;
  EditGrip = 0;
  EditGripPoint = {0, 0};
  CrossPoints = {NoValue, NoValue, NoValue, NoValue};
  ReferencesGeneration = Elements.Generation;
}

void TFormaSketch::ClearCommand() {
  CommandCode = 0;
  for (auto& column : StringGrid.Cells)
    for (std::size_t row = 0; row < column.size() && row < 2; ++row) column[row].clear();
}

void TFormaSketch::ClearConstructionBox() {
  const GeometryT lastArc = Box.LastArc;
  Box = BoxElemT{};
  Box.LastArc = lastArc;
}

bool TFormaSketch::ClearParameterValues() {
  bool held = false;
  for (auto& column : StringGrid.Cells) {
    if (column.size() < 2) continue;
    held = held || !text::Trim(column[1]).empty();
    column[1].clear();
  }
  StringGrid.Col = 0;
  StringGrid.Row = 1;
  return held;
}

void TFormaSketch::ClearParallelFlags() {
  PParall_X.Checked = false;
  PParall_Y.Checked = false;
}

void TFormaSketch::CancelCommandStep() {
  if (CommandCode == 0) return;
  if (ClearParameterValues()) return;
  ClearConstructionBox();
  ClearParallelFlags();
  ResetSnapState();
  ClearCommand();
  ClearPicks();
  ComboBoxIndex.ItemIndex = -1;
  PCopy.Checked = false;
  PCopy.Enabled = false;
  PParall_X.Enabled = false;
  PParall_Y.Enabled = false;
  SpeedButtonAbort.Enabled = false;
}

void TFormaSketch::ResetSnapState() {
  SnapElementIndex = 0;
  SnapContour = 0;
  SnapElementGeometry = GeometryT{};
  SnapGrip = 0;
  SnapPoint = {0, 0};
  BasePoint = {0, 0};
  // A move or rotation whose base point went asks for it again.
  BasePointSet = false;
  for (std::string& panel : StatusBar) panel.clear();
}
