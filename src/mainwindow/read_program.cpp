// A program read from an NC file in an open project: it cuts with the
// project's tools, taken by their numbers, in the project's blank, or else
// in the box its cutting moves sweep, so that it can be simulated like the
// project's own program; what cannot be simulated is told in the status
// line.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/forms.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "mainwindow/simulation_form.h"

namespace {

using GeomT = TFormaProgram::GeomT;

bool Cuts(const GeomT& e) {
  return (e.ElementType == kLineType || e.ElementType == kArcType) && e.Feed != NoValue;
}

}  // namespace

bool MainSimulationForm::ReadProgramInProject(const std::string& Path, bool Tell) {
  const bool project = ProjectType == 2 || ProjectType == 3;
  // The program shown is the project's own: its tools are the project's,
  // also one whose geometry its own simulation cannot cut with.
  if (project && !ReadProgramShown() && ProgramElementCount > 0) {
    ProjectTools.clear();
    for (std::int32_t i = 1; i <= ProgramElementCount; ++i)
      if (const GeomT* e = ProgramElement(i))
        ProjectTools.try_emplace(e->ToolNumber, ProjectToolT{e->ToolShape, e->ToolRadius, e->ToolValue2, e->ToolValue3});
  }
  const std::uint64_t generation = ProgramGeneration;
  const bool made = ReadNcProgram(Path, Tell);
  // Nothing was read (busy, missing or unreadable file): nothing changed.
  if (!project || ProgramGeneration == generation) return made;

  std::set<std::int32_t> unknown;
  bool cuttable = false;
  ViewBoxT box;
  double low = NoValue, high = -NoValue;
  for (std::int32_t i = 1; i <= ProgramElementCount; ++i) {
    GeomT* e = ProgramElement(i);
    if (!e) continue;
    const auto tool = ProjectTools.find(e->ToolNumber);
    if (tool != ProjectTools.end()) {
      e->ToolShape = tool->second.Shape;
      e->ToolRadius = tool->second.Radius;
      e->ToolValue2 = tool->second.Value2;
      e->ToolValue3 = tool->second.Value3;
    }
    if (!Cuts(*e)) continue;
    if (tool == ProjectTools.end()) {
      unknown.insert(e->ToolNumber);
      continue;
    }
    // The milling simulation cuts with a cylinder or a drill, not a form tool.
    if (ProjectType == 3 && (e->ToolShape < 0.1 || e->ToolShape == 3)) continue;
    cuttable = true;
    ViewBoxT move;
    ExtendBoundingBox(move, e->ElementType, e->X1, e->Y1, e->X2, e->Y2, e->Z1);
    const double r = ProjectType == 3 ? std::fabs(CompensationRadius(*e)) : 0;
    box.MinX = std::min(box.MinX, move.MinX - r);
    box.MinY = std::min(box.MinY, move.MinY - r);
    box.MaxX = std::max(box.MaxX, move.MaxX + r);
    box.MaxY = std::max(box.MaxY, move.MaxY + r);
    const double from = e->ElementType == kLineType ? e->Z1 : e->Z2 + e->HelixDepth;
    low = std::min({low, from, e->Z2});
    high = std::max({high, from, e->Z2});
  }

  // The project's blank as its own program has it; without one, the box
  // the cuts sweep, from the lowest cut to the highest (a turning blank
  // lies about its axis).
  ReadProjectBlank();
  if (!BlankValid && cuttable) {
    if (ProjectType == 3) {
      BlankMin = {box.MinX, box.MinY, low};
      BlankMax = {box.MaxX, box.MaxY, high};
    } else {
      const double radius = std::max(std::fabs(box.MinY), std::fabs(box.MaxY));
      BlankMin = {box.MinX, -radius, 0};
      BlankMax = {box.MaxX, radius, 0};
    }
    SettleBlank();
  }

  if (!Tell || !made || !FormaSettings) return made;
  const auto& m = FormaSettings->Messages;
  std::string tools;
  for (const std::int32_t n : unknown) tools += " T" + std::to_string(n);
  if (!cuttable)
    ShowStatusLine(m.NcNothingToSimulate + (tools.empty() ? "" : " " + m.NcToolsNotInProject + tools));
  else if (!tools.empty())
    ShowStatusLine(m.NcToolsNotInProject + tools);
  return made;
}

void MainSimulationForm::CentreReadProgram() {
  if (readProgramCentred_ && centredReadProgram_ == ProgramGeneration) return;
  BuildToolCentrePath();
  readProgramCentred_ = true;
  centredReadProgram_ = ProgramGeneration;
}
