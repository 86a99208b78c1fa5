// Every option click of the program panel regenerates the program, so a
// turning program of a long contour should cost little more than writing its
// numbers. The project: one contour of `elements` lines and arcs (tool-nose
// compensation switched every 40 elements) with one tapping statement at its
// start and one thread statement in its middle, machined by one process row.
// The program is generated and finished for Fanuc, Siemens 840C and 840D.
// The baseline formats every number of the same output with FormatNumber and
// writes all its bytes; "ratio" is generation over baseline (target: at most
// 3), and "ns/element" stays flat from 2,500 to 10,000 elements when the
// generator is linear.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "machining/program_form.h"
#include "ncoutput/iso_turn.h"
#include "generator_bench.h"
#include "program_forms.h"

namespace {

std::string N(double v) { return DataTextServices::FormatNumber(3, v); }

std::vector<std::string> Contour(int elements) {
  std::vector<std::string> lines = {"%1", "x10 y0", "x5 y0 max", "x-20 y0 tapping m1.5", "x5 y20"};
  double z = 5;
  const char* compensation[] = {"g42", "g40", "g41", "g40"};
  for (int k = 0; k < elements; ++k) {
    if (k % 40 == 0) lines.emplace_back(compensation[(k / 40) % 4]);
    if (k == elements / 2) {
      // The thread sits on a line along the axis at radius 20.
      lines.push_back("x" + N(z - 30) + " y20 thread m2 h-1.2 p6 L1=2 L2=1");
      z -= 30;
    }
    z -= 1;
    const double r = k % 2 == 0 ? 21 : 20;
    // Every third element an arc of radius 5, the others lines.
    lines.push_back("x" + N(z) + " y" + N(r) + (k % 3 == 0 ? (k % 2 == 0 ? " b5" : " b-5") : ""));
  }
  return lines;
}

std::vector<std::string> ProcessList() {
  return {"Object=Shaft", "Name=Finish", "Tool=Finisher", "T=1", "G=18 54", "S=220 40", "F=0.15", "M=4 8",
          "Label=1", ""};
}

using generatorbench::Numbers;

void BM_IsoTurnProgramOverNumbers(benchmark::State& state) {
  const nc::PostProcessor controls[] = {nc::PostProcessor::Fanuc, nc::PostProcessor::Siemens840C,
                                        nc::PostProcessor::Siemens840D};
  const nc::PostProcessor control = controls[state.range(0)];
  const int elements = static_cast<int>(state.range(1));
  ProgramForms forms;
  forms.program.ProjectType = 2;
  std::string compileError, runError;
  FormaGeom->CompileContours(Contour(elements), compileError);
  if (!compileError.empty()) return state.SkipWithError(compileError.c_str());
  forms.program.RunProcessTable(ProcessList(), runError);
  if (!runError.empty()) return state.SkipWithError(runError.c_str());

  nc::GeneratorInput in;
  in.ProjectType = 2;
  in.Control = control;
  in.ProcessList = ProcessList();
  in.Contours = &*FormaGeom;
  in.Cycles = FormaDaten->Cycles;
  in.SpindleLimit = forms.program.SpindleLimit;
  in.Options.M8 = true;
  in.Options.Index = true;
  const auto first = nc::GenerateTurningProgram(in);
  if (!first.Refusal.empty()) return state.SkipWithError(first.Refusal.c_str());
  // The program holds what the benchmark says it measures.
  std::string text;
  for (const std::string& line : first.Lines) text += line + "\n";
  const int c = static_cast<int>(state.range(0));
  for (const char* word : {c == 0 ? "G76 " : c == 1 ? " L97" : "CYCLE97(", c == 0 ? "G84 " : c == 1 ? " L84" : "CYCLE84(",
                           " G41", " G42", " G40", " G2 ", " G3 "})
    if (text.find(word) == std::string::npos) return state.SkipWithError((std::string("no ") + word).c_str());
  const std::vector<double> numbers = Numbers(first.Lines);

  const generatorbench::TimesT times =
      generatorbench::TimeOverNumbers(state, nc::GenerateTurningProgram, in, numbers);
  const double generate = times.Generating;
  state.counters["ratio"] = generate / times.Baseline;
  state.counters["contour elements"] = FormaGeom->ElementCount;
  state.counters["lines"] = static_cast<double>(first.Lines.size());
  state.counters["ns/element"] =
      generate * 1e9 / static_cast<double>(state.iterations()) / FormaGeom->ElementCount;
}

}  // namespace

BENCHMARK(BM_IsoTurnProgramOverNumbers)
    ->ArgsProduct({{0, 1, 2}, {2500, 10000}})
    ->ArgNames({"control", "elements"})
    ->Unit(benchmark::kMillisecond);
