// The tool-centre path check: its steps run in order over the program, and
// the fault they find is reported and cut off.
#include <string>
#include <vector>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "core/tolerances.h"
#include "machining/program_form.h"
#include "machining/tool_centre_path.h"
#include "ui/platform.h"

namespace centre_path {

PathT CheckedPath(const std::vector<GeomT*>& moves, std::int64_t limit) {
  PathT path = PathOver(moves);
  OffsetElements(path);
  JoinNeighbours(path);
  FindTurnedLine(path);
  if (path.offset && path.fault == 0 && FindGap(path, limit)) NameSweptArc(path);
  return path;
}

void CutOff(TFormaProgram& program, PathT& path) {
  if (path.fault == 0) {
    program.InsertProgramElements(path.corners);
    return;
  }
  const std::int32_t fault = path.fault;
  if (path.why.empty()) {
    // Neighbours whose offsets do not meet: the tool would jump.
    if (const GeomT* e = path.move(fault)) path.why = refusal::Radius(TFormaProgram::CompensationRadius(*e));
  }
  program.ReportToolPathFault(fault, path.why);
  for (std::int32_t i = fault; i <= path.count(); ++i) program.ProgramStore.Remove(i);
  // The current element must not be left on a freed record.
  for (std::int32_t i = fault - 1; i >= 1 && !program.CurrentProgramElement; --i)
    program.CurrentProgramElement = program.ProgramElement(i);
}

}  // namespace centre_path

double TFormaProgram::CompensationRadius(const GeomT& e) {
  if (e.ToolShape == 1) return e.ToolRadius;
  if (e.ToolShape == 2) return e.ToolValue2;
  return 0;
}

// The programmed geometry of every slot is kept in the path for the steps
// that compare the centre path with it; the equidistant list, the scratch of
// other offset pictures, is emptied before and after.
bool TFormaProgram::BuildToolCentrePath() {
  // The rows the run left out are no part of the path; the check says so,
  // as the programs do.
  if (Leads && !Leads->Refused.empty()) {
    std::string rows = FormaSettings->Messages.RowNotMachined;
    for (const auto& [line, why] : Leads->Refused) rows += "\r" + why;
    ui::messageBox(rows, Application.Title, ui::Buttons::Ok, ui::MessageKind::Warning);
  }
  if (ProgramElementCount <= 0) return false;
  ClearEquidistantElements();
  std::vector<GeomT*> moves(static_cast<std::size_t>(ProgramElementCount));
  for (std::int32_t i = 1; i <= ProgramElementCount; ++i) moves[static_cast<std::size_t>(i - 1)] = ProgramElement(i);
  centre_path::PathT path = centre_path::CheckedPath(moves, MaxProgramElements);
  centre_path::CutOff(*this, path);
  ClearEquidistantElements();
  return path.fault == 0;
}

void TFormaProgram::ReportToolPathFault(std::int32_t Index, const std::string& Why) {
  const GeomT* e = ProgramElement(Index);
  if (!e) return;
  const bool known = e->ElementType == kLineType || e->ElementType == kArcType;
  const kernel::Point end = kernel::EndPoint(centre_path::GeometryOf(*e)).value_or(kernel::Point{0, 0});
  const double endZ = known ? e->Z2 : 0;
  std::string detail;
  if (!e->ToolName.empty()) detail += e->ToolName + "\r";
  // The row by its label line, as the generators name a row they refuse.
  std::string row = e->Label != 0 ? "Label=" + std::to_string(e->Label) : std::string();
  if (const std::string line = ElementLine(*e); !line.empty()) row += (row.empty() ? "" : " / ") + line;
  if (!row.empty()) detail += row + "\r";
  if (!Why.empty()) detail += Why + "\r";
  ui::messageBox(FormaSettings->Messages.InvalidInput + "\r" + detail, Application.Title, ui::Buttons::Ok,
                 ui::MessageKind::Warning);
  MouseWorldX = end.x;
  MouseWorldY = end.y;
  MovePointerToWorld(end.x, end.y, endZ);
}
