#pragma once
// Process rows as text through the interpreter, on a few contours of every
// kind (a milled pocket with an arc, drilling positions, an open contour and
// a turned contour with a thread). The first byte chooses the project type
// (turning when even, milling when odd); lines beginning with "@" become the
// project settings lines. Invariants: every program element and hole cycle
// holds finite values below 1e15, and the run ends (the fuzzer's timeout).
#include "checks.h"
#include "core/forms.h"
#include "machining/program_form.h"

namespace fuzz {

namespace processlist {

inline const char* const kContours =
    "%1\n(Pocket)\ng41\nx0 y0\nx40 y0\nx40 y30 b20\nx0 y30\nx0 y0\n"
    "%2\n(Holes)\ng81\nx10 y10\nx20 y10\nx20 y30\n"
    "%3\n(Open)\ng42\nx0 y10\nx-20 y10\nx-30 y20 b-10\n"
    "%4\n(Turned)\nx5 y12\nx0 y10\nx-20 y10 thread m1.5 h-0.8 p2\nx-25 y14\nx-40 y14\n";

// The contours compiled afresh, so that each input starts alike (a run adds
// depth-pass contours).
inline void CompileContours(TFormaGeom& geom) {
  geom.TransformLines.clear();
  std::string error;
  geom.CompileContours(textfile::SplitLines(kContours), error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    Broken("the fixed contours do not compile");
  }
}

// Every element and hole cycle of the program store holds storable values.
inline void CheckProgram(const TFormaProgram& program) {
  for (std::int32_t i = 1; i <= program.ProgramElementCount; ++i) {
    const TFormaProgram::GeomT* e = program.ProgramElement(i);
    if (!e) continue;
    for (double v : {e->X1, e->Y1, e->X2, e->Y2, e->Z1, e->Z2, e->Feed, e->ToolRadius, e->ToolValue2, e->ToolValue3,
                     e->HelixDepth, e->ElementType, e->ToolShape})
      Check(Storable(v), "program element value not storable");
  }
  for (std::int32_t i = 1; i <= program.HoleCycleCount && i < static_cast<std::int32_t>(program.HoleCycles.size());
       ++i) {
    const auto& slot = program.HoleCycles[static_cast<std::size_t>(i)];
    if (!slot) continue;
    const TFormaProgram::HoleCycleT& h = *slot;
    for (double v : {h.CircleDiameter, h.Feed, h.FeedHorizontal, h.ThreadPitch, h.CycleNumber, h.SurfaceZ,
                     h.SafetyDistance, h.BottomZ, h.RetractZ, h.PlungeStep})
      Check(Storable(v), "hole cycle value not storable");
  }
}

}  // namespace processlist

// One input; -1 when the input is out of the target's range.
inline int ProcessList(const std::uint8_t* data, std::size_t size, TFormaProgram& program) {
  if (size < 1 || size > 4096) return -1;
  processlist::CompileContours(*FormaGeom);
  program.ProjectType = data[0] % 2 == 0 ? 2 : 3;
  std::vector<std::string> rows;
  program.ProjectSettingsList.clear();
  SplitMarkedLines(InputText(data + 1, size - 1), program.ProjectSettingsList, rows);
  std::string error;
  program.RunProcessTable(rows, error);
  processlist::CheckProgram(program);
  CheckStore(*FormaGeom);
  return 0;
}

}  // namespace fuzz
