// Every option click of the program panel regenerates the program, so an
// ISO milling program of a large project should cost little more than
// writing its numbers.
//
// BM_IsoMillProgramOverNumbers: the project of the TNC benchmark (one CN 93
// row on a closed contour of 2,000 lines with `passes` depth passes, and one
// CN 91 row over the labels, one pass each), generated and finished for
// Fanuc (arg 1) and for Siemens 840D (arg 2). Fanuc's main program is O100,
// so its CN 91 row leaves label 100 out. The baseline formats every number
// of the same output with FormatNumber and writes all its bytes; "ratio" is
// generation over baseline (target: at most 3).
//
// BM_IsoMillHolePositions: a Fanuc program whose moves are all in the main
// program: one drilling row over a contour of `holes` holes, every hole a
// position block. "ns/move" stays flat from 2,500 to 20,000 holes when the
// generator is linear in the moves.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "machining/program_form.h"
#include "ncoutput/iso_mill_program.h"
#include "generator_bench.h"
#include "program_forms.h"
#include "ui/platform.h"

namespace {

std::string N(int v) { return std::to_string(v); }

constexpr int kBig = 200;  // the CN 93 contour; its passes are written as label 300

std::vector<std::string> Contours() { return generatorbench::LabelContours(kBig); }

// The depth passes start 1 above the surface and go down by 1: passes - 1
// deep gives `passes` passes.
std::vector<std::string> ProcessList(int passes, bool fanuc) {
  std::string labels;
  for (int n = 1; n <= 254; ++n)
    if (!(fanuc && n == 100)) labels += (labels.empty() ? "" : " ") + N(n);
  return {"Object=Pocket", "Name=Depth passes", "Tool=Mill 10", "T=1", "S=3000", "FV=100", "FH=400", "CN=93",
          "CZ0=0", "CZ1=1", "CZ2=" + N(passes - 1), "CI=1", "Label=" + N(kBig), "",
          "Object=Contours", "Name=Outline", "Tool=Mill 6", "T=2", "S=4000", "FV=80", "FH=300", "CN=91",
          "CZ0=0", "CZ1=2", "CZ2=1", "CI=1", "Label=" + labels, ""};
}

using generatorbench::Numbers;

// Times generation against the baseline over the same output.
void Measure(benchmark::State& state, const nc::GeneratorInput& in, double perUnit, const char* unitName) {
  const auto first = nc::GenerateMillingProgram(in);
  if (!first.Refusal.empty()) return state.SkipWithError(first.Refusal.c_str());
  const std::vector<double> numbers = Numbers(first.Lines);
  const generatorbench::TimesT times =
      generatorbench::TimeOverNumbers(state, nc::GenerateMillingProgram, in, numbers);
  const double generate = times.Generating;
  const std::size_t bytes = times.Bytes;
  state.counters["ratio"] = generate / times.Baseline;
  state.counters["lines"] = static_cast<double>(first.Lines.size());
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters[unitName] = generate * 1e9 / static_cast<double>(state.iterations()) / perUnit;
}

void BM_IsoMillProgramOverNumbers(benchmark::State& state) {
  const int passes = 45;
  const bool fanuc = state.range(0) == 1;
  ProgramForms forms;
  std::string compileError, runError;
  FormaGeom->CompileContours(Contours(), compileError);
  forms.program.RunProcessTable(ProcessList(passes, fanuc), runError);
  if (!compileError.empty()) return state.SkipWithError(compileError.c_str());
  if (!runError.empty()) return state.SkipWithError(runError.substr(0, 60).c_str());

  nc::GeneratorInput in;
  in.ProjectType = 3;
  in.Control = fanuc ? nc::PostProcessor::Fanuc : nc::PostProcessor::Siemens840D;
  in.ProcessList = ProcessList(passes, fanuc);
  in.Contours = &*FormaGeom;
  // Contour 250 is one of the labels, so the departure program is off.
  in.Options.Depart = false;
  in.SpindleLimit = forms.program.SpindleLimit;
  in.Leads = forms.program.Leads;
  state.SetLabel(fanuc ? "Fanuc" : "840D");
  state.counters["contour elements"] = FormaGeom->ElementCount;
  Measure(state, in, FormaGeom->ElementCount, "ns/element");
}

void BM_IsoMillHolePositions(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  ProgramForms forms;
  // A grid of holes, 100 to a row, chained by lines.
  std::vector<std::string> contours = {"%3", "g81"};
  for (int k = 0; k < holes; ++k) contours.push_back("x" + N(10 * (k % 100)) + " y" + N(10 * (k / 100)));
  const std::vector<std::string> list = {"Object=Holes", "Name=Drilling", "Tool=Drill 8", "T=1", "S=2000",
                                         "FV=120", "CN=81", "CZ0=0", "CZ1=2", "CZ2=12", "Label=3", ""};
  std::string compileError, runError;
  FormaGeom->CompileContours(contours, compileError);
  forms.program.RunProcessTable(list, runError);
  if (!compileError.empty()) return state.SkipWithError(compileError.c_str());
  if (!runError.empty()) return state.SkipWithError(runError.substr(0, 60).c_str());

  nc::GeneratorInput in;
  in.ProjectType = 3;
  in.Control = nc::PostProcessor::Fanuc;
  in.ProcessList = list;
  in.Contours = &*FormaGeom;
  in.SpindleLimit = forms.program.SpindleLimit;
  in.Leads = forms.program.Leads;
  Measure(state, in, holes, "ns/move");
}

}  // namespace

BENCHMARK(BM_IsoMillProgramOverNumbers)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsoMillHolePositions)->Arg(2500)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
