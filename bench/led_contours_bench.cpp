// A milling program of 1,000 compensated contour pieces of 50 elements each:
// 250 labels, each a contour of four closed polygons, cut G41 by one CN 92
// row. Every piece is led on and off, as the interpreter planned it.
//
// BM_LedContourProgram: the generation of the program alone (the
// interpreter runs once, before the timing), for Fanuc (arg 1) and TNC 530
// (arg 2); compared against the same benchmark of a build without leads,
// run in turn with it, generation should take at most 1.2 times as long.
// "interpreter ms" is the one run of the interpreter that planned the leads.
//
// BM_LedContourRun: the interpreter and the generator in turn, as the
// program panel writes a program, timed together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/data_text.h"
#include "core/forms.h"
#include "machining/program_form.h"
#include "ncoutput/iso_mill_program.h"
#include "ncoutput/tnc_program.h"
#include "program_forms.h"

namespace {

constexpr int kLabels = 250;
constexpr int kPieces = 4;
constexpr int kElements = 50;

std::string N(double v) { return DataTextServices::FormatNumber(4, v); }

// Label 100 is the Fanuc main program's own number: it is left out.
std::vector<int> Labels() {
  std::vector<int> labels;
  for (int n = 1; static_cast<int>(labels.size()) < kLabels; ++n)
    if (n != 100) labels.push_back(n);
  return labels;
}

// Each contour four polygons of 50 sides side by side, pieces of one contour.
std::vector<std::string> Contours() {
  std::vector<std::string> lines;
  for (int n : Labels()) {
    lines.push_back("%" + std::to_string(n));
    lines.push_back("g41");
    for (int piece = 0; piece < kPieces; ++piece) {
      if (piece > 0) lines.push_back("|");
      const double cx = 100.0 * piece, cy = 100.0 * n;
      for (int k = 0; k <= kElements; ++k) {
        const double a = 2 * std::numbers::pi * k / kElements;
        lines.push_back("x" + N(cx + 40 * std::cos(a)) + " y" + N(cy + 40 * std::sin(a)));
      }
    }
    lines.emplace_back();
  }
  return lines;
}

std::vector<std::string> ProcessList() {
  std::string labels;
  for (int n : Labels()) labels += (labels.empty() ? "" : " ") + std::to_string(n);
  return {"Object=Pockets", "Name=Finishing", "Tool=Mill 4", "T=1", "Q=4", "S=6000", "FV=100", "FH=800", "CN=92",
          "CZ0=0",          "CZ1=1",         "CZ2=2",       "Label=" + labels, ""};
}

// What the generator is handed after a run of the interpreter.
nc::GeneratorInput Input(bool fanuc, const TFormaProgram& program) {
  nc::GeneratorInput in;
  in.ProjectType = 3;
  in.Control = fanuc ? nc::PostProcessor::Fanuc : nc::PostProcessor::Tnc530;
  in.ProcessList = ProcessList();
  in.Contours = &*FormaGeom;
  in.Options.Depart = false;
  in.SpindleLimit = program.SpindleLimit;
  in.Leads = program.Leads;
  return in;
}

void BM_LedContourProgram(benchmark::State& state) {
  const bool fanuc = state.range(0) == 1;
  ProgramForms forms;
  std::string compileError, runError;
  FormaGeom->CompileContours(Contours(), compileError);
  if (!compileError.empty()) return state.SkipWithError(compileError.c_str());
  const auto t0 = std::chrono::steady_clock::now();
  forms.program.RunProcessTable(ProcessList(), runError);
  const auto t1 = std::chrono::steady_clock::now();
  if (!runError.empty()) return state.SkipWithError(runError.substr(0, 60).c_str());

  const nc::GeneratorInput in = Input(fanuc, forms.program);
  const auto generate = fanuc ? nc::GenerateMillingProgram : nc::GenerateTncProgram;
  std::size_t lines = 0;
  for (auto _ : state) {
    const nc::GeneratorResult result = generate(in);
    lines = result.Lines.size();
    benchmark::DoNotOptimize(result.Lines.data());
  }
  state.SetLabel(fanuc ? "Fanuc" : "TNC 530");
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["contour elements"] = FormaGeom->ElementCount;
  state.counters["interpreter ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void BM_LedContourRun(benchmark::State& state) {
  const bool fanuc = state.range(0) == 1;
  ProgramForms forms;
  std::string compileError, runError;
  FormaGeom->CompileContours(Contours(), compileError);
  if (!compileError.empty()) return state.SkipWithError(compileError.c_str());
  const std::vector<std::string> list = ProcessList();
  const auto generate = fanuc ? nc::GenerateMillingProgram : nc::GenerateTncProgram;
  std::size_t lines = 0;
  for (auto _ : state) {
    forms.program.RunProcessTable(list, runError);
    if (!runError.empty()) return state.SkipWithError(runError.substr(0, 60).c_str());
    const nc::GeneratorResult result = generate(Input(fanuc, forms.program));
    lines = result.Lines.size();
    benchmark::DoNotOptimize(result.Lines.data());
  }
  state.SetLabel(fanuc ? "Fanuc" : "TNC 530");
  state.counters["lines"] = static_cast<double>(lines);
}

}  // namespace

BENCHMARK(BM_LedContourProgram)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedContourRun)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
