#include "ncoutput/iso_turn.h"

#include <gtest/gtest.h>

#include "machining/interpreter_helpers.h"

namespace {

using interpretertest::Lines;
using P = nc::PostProcessor;

// Contours compiled by the real compiler and the process list run through
// the real interpreter of a turning project, then handed to the generator
// as the panel does (with a copy of the cycle records).
struct Turn {
  interpretertest::Fixture f{2};
  nc::GeneratorInput in;

  Turn() {
    in.ProjectType = 2;
    in.Control = P::Fanuc;
    in.Today = {7, 3, 2026};
  }
  // Runs the interpreter; "" when it succeeded.
  std::string Run(const std::string& contours, const std::string& processList, const std::string& settings = "") {
    f.Compile(contours);
    const std::string error = f.Run(processList, settings);
    Take(processList, settings);
    return error;
  }
  void Take(const std::string& processList, const std::string& settings = "") {
    in.ProcessList = Lines(processList);
    in.ProjectSettingsList = Lines(settings);
    in.Contours = &f.geom;
    in.Cycles = f.daten.Cycles;
    in.BlankMin = {f.program.BlankMin.X, f.program.BlankMin.Y, f.program.BlankMin.Z};
    in.BlankMax = {f.program.BlankMax.X, f.program.BlankMax.Y, f.program.BlankMax.Z};
    in.SpindleLimit = f.program.SpindleLimit;
  }
  nc::GeneratorResult Generate() { return nc::GenerateTurningProgram(in); }
};

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

const char* kFinish = "%1\nx2 y15\nx0 y15\nx-30 y15\nx-30 y25\n";
const char* kFinishProcess = "Name=Finish\nTool=Finisher\nT=1\nS=1000\nF=0.2\nM=4\nLabel=1\n";

TEST(IsoTurnProgram, WorkedExample) {
  Turn t;
  ASSERT_EQ(t.Run(kFinish, kFinishProcess), "");
  const auto r = t.Generate();
  ASSERT_EQ(r.Refusal, "");
  EXPECT_EQ(r.DefaultExtension, "nc");
  const std::vector<std::string> want = {"%",      "O100",         "G50 S3000", "",        "(Finish)",
                                         "(Finisher)", "M98 P100", "T0101",     "G18 G40 G54 G90 G95 G96 G99",
                                         "S1000",  "M4",           "G0 Z2 X30", "G1 Z0 F0.2", "G1 Z-30",
                                         "G1 X50", "M98 P100",     "M5",        "M1",      "",
                                         "M30",    "%"};
  EXPECT_EQ(Join(r.Lines), Join(want));

  t.in.Options.Index = true;
  const std::vector<std::string> numbered = {
      "%",          "O100",          "N10 G50 S3000", "",
      "N20 (Finish)", "N30 (Finisher)", "N40 M98 P100", "N50 T0101",
      "N60 G18 G40 G54 G90 G95 G96 G99", "N70 S1000", "N80 M4", "N90 G0 Z2 X30",
      "N100 G1 Z0 F0.2", "N110 G1 Z-30", "N120 G1 X50", "N130 M98 P100",
      "N140 M5",    "N150 M1",       "",              "N160 M30",
      "%"};
  EXPECT_EQ(Join(t.Generate().Lines), Join(numbered));
}

}  // namespace
