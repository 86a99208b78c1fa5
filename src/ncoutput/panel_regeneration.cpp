/*
 * Turns an interpreter run and the generator it selects into what the program panel shows, and
 * keeps the panel's option, surface mark and program name rules. RegenerateProgram starts from a
 * panel whose caption holds the run's error and fills it in order. Each early return leaves the
 * text empty and Save off. Only a made program replaces the caption with what it left out.
 */
#include "ncoutput/panel_regeneration.h"

#include <filesystem>

#include "core/daten_form.h"
#include "core/text.h"

namespace nc {

PanelProgramT RegenerateProgram(bool RunSucceeded, const std::string& RunError, const GeneratorInput& Input,
                                const GeneratorSet& Generators, const std::string& NotGenerated) {
  PanelProgramT panel;
  panel.Caption = RunError;
  if (!RunSucceeded) return panel;
  GeneratorResult result;
  if (!GenerateProgram(Input, Generators, result)) return panel;
  // New is enabled from here on, so a refused program still offers it while its text stays empty.
  panel.CreateEnabled = true;
  panel.DefaultExtension = result.DefaultExtension;
  if (!result.Refusal.empty()) {
    panel.Caption = panel.Refusals = NotGenerated + " " + result.Refusal + " ?";
    return panel;
  }
  // The rows left out are named in the caption above the program made of
  // the others.
  for (const std::string& row : result.RefusedRows) panel.Refusals += (panel.Refusals.empty() ? "" : " | ") + row;
  // And what the rows made leave to other cycles.
  for (const std::string& note : result.Notes) panel.Refusals += (panel.Refusals.empty() ? "" : " | ") + note;
  // Rows "A" and "B" and a note "N" read "A | B | N". With none of them the caption becomes empty
  // and the run's error text goes.
  panel.Caption = panel.Refusals;
  panel.RowsLeftOut = result.RefusedRows.size();
  panel.Text = std::move(result.Lines);
  panel.SaveEnabled = !panel.Text.empty();
  return panel;
}

void CheckAllOptions(OptionsT& Options, bool Checked) {
  for (bool* option : {&Options.Index, &Options.Info, &Options.Block, &Options.Date, &Options.Liste,
                       &Options.Group, &Options.Process, &Options.Tool})
    *option = Checked;
}

std::string SurfaceMark(const std::vector<std::string>& Cz0Cells) {
  DataTextServices reader;
  for (const std::string& cell : Cz0Cells) {
    // The empty keyword reads the cell's first value. A cell without one gives NoValue and is
    // passed over.
    const double v = reader.GetKeywordValue(cell, "");
    if (v != NoValue && v != 0) return "!";
  }
  return {};
}

std::string ProgramNameOf(const std::string& ProjectFileName) {
  if (ProjectFileName.empty()) return {};
  std::error_code ec;
  const std::filesystem::path path(ProjectFileName);
  // The error_code form reports instead of throwing, and a missing path or a directory gives no
  // name. stem drops only the last suffix: "a.b.prj" gives "a.b".
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  return std::string(text::Trim(path.stem().string()));
}

}  // namespace nc
