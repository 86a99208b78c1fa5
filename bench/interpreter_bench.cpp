// Every repaint tick runs the process interpreter after the compilation, so
// a run should cost about as much as compiling the contours it reads. A
// project of n contours of about 180 drawn elements each (lines and arcs)
// and a process table of two CN 91 rows over all n labels, one pass each:
// with n = 254 about 46,000 contour elements and 93,000 program elements,
// below both stores' limits. BM_RunOverCompile compiles and runs in turn in
// every iteration and reports "ratio", the run time over the compile time
// (target: at most 3), and the nanoseconds per program element, which stay
// flat from 64 to 254 contours when the run is linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "machining/program_form.h"
#include "block_contours.h"
#include "program_forms.h"
#include "ui/platform.h"

namespace {

using block_contours::N;

std::vector<std::string> Contours(int count) { return block_contours::Contours(count, false); }

std::vector<std::string> ProcessList(int count) {
  std::string labels;
  for (int n = 1; n <= count; ++n) labels += (n > 1 ? " " : "") + N(n);
  std::vector<std::string> list;
  for (const char* name : {"Schruppen", "Schlichten"}) {
    for (std::string line : {std::string("NAME=") + name, std::string("TOOL=Mill"), std::string("T=1"),
                             std::string("S=1000"), std::string("FV=100"), std::string("FH=200"),
                             std::string("CN=91"), std::string("CZ0=0"), std::string("CZ1=2"), std::string("CZ2=1"),
                             std::string("CZ3=5"), "LABEL=" + labels, std::string()})
      list.push_back(std::move(line));
  }
  return list;
}

using Forms = ProgramForms;

void BM_RunOverCompile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string> contours = Contours(count);
  const std::vector<std::string> list = ProcessList(count);
  Forms forms;
  std::string compileError, runError;
  std::chrono::steady_clock::duration compiling{}, running{};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    FormaGeom->CompileContours(contours, compileError);
    const auto t1 = std::chrono::steady_clock::now();
    forms.program.RunProcessTable(list, runError);
    const auto t2 = std::chrono::steady_clock::now();
    compiling += t1 - t0;
    running += t2 - t1;
  }
  if (!compileError.empty()) state.SkipWithError(compileError.c_str());
  if (!runError.empty()) state.SkipWithError(runError.c_str());
  const double run = std::chrono::duration<double>(running).count();
  state.counters["ratio"] = run / std::chrono::duration<double>(compiling).count();
  state.counters["contour elements"] = FormaGeom->ElementCount;
  state.counters["program elements"] = forms.program.ProgramElementCount;
  state.counters["ns/element"] =
      run * 1e9 / static_cast<double>(state.iterations()) / forms.program.ProgramElementCount;
}

}  // namespace

BENCHMARK(BM_RunOverCompile)->Arg(64)->Arg(127)->Arg(254)->Unit(benchmark::kMillisecond);
