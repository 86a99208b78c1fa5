// Every option click of the program panel regenerates the program, so a TNC
// program of a large project should cost little more than writing its
// numbers. The project: one CN 93 row on a closed contour of 2,000 lines
// with `passes` depth passes (45 give about 92,000 elements with the
// source) and one CN 91 row over all 254 labels, one pass each. The program
// is generated and finished for TNC 530. The baseline formats every number
// of the same output with FormatNumber and writes all its bytes; "ratio" is
// generation over baseline (target: at most 3), and "ns/element" stays flat
// from 15 to 45 passes when the generator is linear.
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
#include "ncoutput/tnc_program.h"
#include "generator_bench.h"
#include "program_forms.h"
#include "ui/platform.h"

namespace {

std::string N(int v) { return std::to_string(v); }

constexpr int kBig = 200;  // the CN 93 contour; its passes are written as label 300

std::vector<std::string> Contours() { return generatorbench::LabelContours(kBig); }

// The depth passes start 1 above the surface and go down by 1: passes - 1
// deep gives `passes` passes.
std::vector<std::string> ProcessList(int passes) {
  std::string labels;
  for (int n = 1; n <= 254; ++n) labels += (n > 1 ? " " : "") + N(n);
  return {"Object=Pocket", "Name=Depth passes", "Tool=Mill 10", "T=1", "S=3000", "FV=100", "FH=400", "CN=93",
          "CZ0=0", "CZ1=1", "CZ2=" + N(passes - 1), "CI=1", "Label=" + N(kBig), "",
          "Object=Contours", "Name=Outline", "Tool=Mill 6", "T=2", "S=4000", "FV=80", "FH=300", "CN=91",
          "CZ0=0", "CZ1=2", "CZ2=1", "CI=1", "Label=" + labels, ""};
}

using Forms = ProgramForms;

using generatorbench::Numbers;

void BM_TncProgramOverNumbers(benchmark::State& state) {
  const int passes = static_cast<int>(state.range(0));
  Forms forms;
  std::string compileError, runError;
  FormaGeom->CompileContours(Contours(), compileError);
  forms.program.RunProcessTable(ProcessList(passes), runError);
  if (!compileError.empty()) return state.SkipWithError(compileError.c_str());
  if (!runError.empty()) {
    const std::string why = runError.substr(0, 40) + " with " + N(FormaGeom->ElementCount) + " contour and " +
                            N(forms.program.ProgramElementCount) + " program elements";
    return state.SkipWithError(why.c_str());
  }

  nc::GeneratorInput in;
  in.ProjectType = 3;
  in.Control = nc::PostProcessor::Tnc530;
  in.ProcessList = ProcessList(passes);
  in.Contours = &*FormaGeom;
  // Contour 250 is one of the 254 labels, so the departure label 250 is off.
  in.Options.Depart = false;
  in.SpindleLimit = forms.program.SpindleLimit;
  in.Leads = forms.program.Leads;
  const auto first = nc::GenerateTncProgram(in);
  if (!first.Refusal.empty()) return state.SkipWithError(first.Refusal.c_str());
  const std::vector<double> numbers = Numbers(first.Lines);

  const generatorbench::TimesT times = generatorbench::TimeOverNumbers(state, nc::GenerateTncProgram, in, numbers);
  const double generate = times.Generating;
  const std::size_t bytes = times.Bytes;
  state.counters["ratio"] = generate / times.Baseline;
  state.counters["contour elements"] = FormaGeom->ElementCount;
  state.counters["lines"] = static_cast<double>(first.Lines.size());
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["ns/element"] =
      generate * 1e9 / static_cast<double>(state.iterations()) / FormaGeom->ElementCount;
}

}  // namespace

BENCHMARK(BM_TncProgramOverNumbers)->Arg(15)->Arg(45)->Unit(benchmark::kMillisecond);
