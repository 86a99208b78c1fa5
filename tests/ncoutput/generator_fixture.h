#pragma once
// What the generator tests share: contours compiled by the real compiler and
// the process list run through the real interpreter, then handed to a
// generator as the panel does (with a copy of the cycle records).
#include <string>
#include <vector>

#include "machining/interpreter_helpers.h"
#include "ncoutput/nc_program.h"

namespace generatortest {

template <nc::GeneratorResult (*Generator)(const nc::GeneratorInput&)>
struct GeneratorFixture {
  interpretertest::Fixture f;
  nc::GeneratorInput in;

  GeneratorFixture(int projectType, nc::PostProcessor control) : f(projectType) {
    in.ProjectType = projectType;
    in.Control = control;
    in.Today = {7, 3, 2026};
  }
  // Runs the interpreter; "" when it succeeded.
  std::string Run(const std::string& contours, const std::string& processList, const std::string& settings = "") {
    f.Compile(contours);
    const std::string error = f.Run(processList, settings);
    Take(processList, settings);
    return error;
  }
  // Hands the lists and what the interpreter left to the generator's input.
  void Take(const std::string& processList, const std::string& settings = "") {
    in.ProcessList = interpretertest::Lines(processList);
    in.ProjectSettingsList = interpretertest::Lines(settings);
    in.Contours = &f.geom;
    in.Cycles = f.daten.Cycles;
    in.BlankMin = {f.program.BlankMin.X, f.program.BlankMin.Y, f.program.BlankMin.Z};
    in.BlankMax = {f.program.BlankMax.X, f.program.BlankMax.Y, f.program.BlankMax.Z};
    in.SpindleLimit = f.program.SpindleLimit;
  }
  nc::GeneratorResult Generate() { return Generator(in); }
};

// The lines, each ended by "\n".
inline std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace generatortest
