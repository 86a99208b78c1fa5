// The tool commands of the process table window: the library list, the
// tool summary's write-back and the "1.." numbering.
#include <filesystem>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "ui/platform.h"

namespace {

void RefreshModified() {
  if (TFormaProgram* program = FormaProgram.ifCreated()) program->RefreshView(1);
}

// Without a program window the project type is 0, which selects the milling markers.
int ProjectType() {
  const TFormaProgram* program = FormaProgram.ifCreated();
  return program ? program->ProjectType : 0;
}

bool ToolFileExists(std::string& path) {
  const TFormaDaten* daten = FormaDaten.ifCreated();
  path = daten ? daten->ToolFile : std::string();
  std::error_code ec;
  // The error_code overload reports a missing file or a directory as false instead of throwing.
  // The path is set even when the result is false.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void TFormaStringGrid::RunAssignToolNumbers() {
  // The project counts as modified even when the numbering stops half-way;
  // the failure then goes on to the window, which reports it.
  try {
    SpeedButtonIndexRed = tools::AssignToolNumbers(*this, SpeedButtonIndex.Checked);
  } catch (...) {
    RefreshModified();
    throw;
  }
  RefreshModified();
}

void TFormaStringGrid::SpeedButtonIndexClick() { RunAssignToolNumbers(); }

bool TFormaStringGrid::LoadToolList() {
  std::string path;
  if (!ToolFileExists(path)) return false;
  std::string text;
  // On failure ToolLines and the list keep their previous contents.
  if (!textfile::ReadText(path, text)) return false;
  ToolLines = tools::ToolSection(text, ProjectType());
  FillToolList(ToolLines);
  return true;
}

void TFormaStringGrid::ListBoxToolLoadDblClick() {
  const int index = ListBoxToolLoad.ItemIndex;
  // The index is checked against ToolLines because the list's items are built from those lines in
  // the same order.
  if (index >= 0 && index < static_cast<int>(ToolLines.size())) {
    const tools::ToolLineT tool = tools::ParseToolLine(ToolLines[static_cast<std::size_t>(index)]);
    // Row 0 is the header, so a library line is never written into it.
    if (tool.Valid && StringGrid.Row >= 1 && StringGrid.Row < StringGrid.RowCount)
      tools::ApplyToolLine(*this, StringGrid.Row, tool);
  }
  // The grid is shown and the tools renumbered even when no line was applied.
  ShowProcessGrid();
  RunAssignToolNumbers();
}

void TFormaStringGrid::POpenClick() {
  std::string path;
  if (ListBoxToolLoad.Visible && ToolFileExists(path)) ui::platform().openInShell(path);
}

void TFormaStringGrid::FillToolSummary() {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  tools::BuildToolSummary(*this, ProjectType(), settings ? settings->Messages.ToolNameCaption : std::string(),
                          StringGridTool);
  // A stale row outside the new summary is reset to its first data row. Tag 0 marks the summary as
  // unedited.
  if (StringGridTool.Row < 1 || StringGridTool.Row >= StringGridTool.RowCount) StringGridTool.Row = 1;
  StringGridTool.Col = 1;
  StringGridTool.Tag = 0;
}

void TFormaStringGrid::StringGridToolSetEditText() { StringGridTool.Tag = 1; }

void TFormaStringGrid::StringGridToolExit() {
  // Write-back happens only after an edit and while the current cell is valid.
  if (StringGridTool.Tag != 1 || !StringGridTool.ValidCell(StringGridTool.Col, StringGridTool.Row)) return;
  if (tools::WriteBackToolSummary(*this, StringGridTool)) RefreshModified();
}

void TFormaStringGrid::ActionParameterToolExecute() {
  std::string path;
  if (!ToolFileExists(path)) return;
  const bool show = !ListBoxToolLoad.Visible;
  // A second call while the list is shown returns to the process grid.
  if (!show) {
    ShowProcessGrid();
    return;
  }
  if (!TableInFront()) ShowProcessGrid();
  ToolBarShown = false;
  LoadToolList();
  RunAssignToolNumbers();
  ListBoxToolLoad.Visible = true;
  PAbort.Enabled = true;
  if (Visible()) SetFocus();
  Repaint();
}

void TFormaStringGrid::PToolClick() {
  if (PAbort.Enabled || PanelTool.Visible) {
    // Pending summary edits are written back before the panel is left.
    StringGridToolExit();
    ShowProcessGrid();
    return;
  }
  PAbort.Enabled = true;
  ToolBarShown = false;
  PanelTool.Visible = true;
  FillToolSummary();
  if (Visible()) SetFocus();
  Repaint();
}
