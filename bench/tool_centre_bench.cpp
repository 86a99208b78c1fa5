// The tool-centre path check runs before every milling simulation and at
// every toggle of the check, right after the process interpreter has built
// the path; it should cost no more than that run. A project of n drawn
// contours of about 180 lines and arcs each, alternately G41 and G42, and a
// CN 91 row over all of them with a Ø4 mill: with n = 64 about 11,500
// compensated program elements. BM_CentrePathOverRun runs the interpreter and
// the check in turn and reports "ratio", the check's time over the run's, and
// the nanoseconds per program element, which stay flat from 64 to 254
// contours when the check is linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "machining/program_form.h"
#include "block_contours.h"
#include "program_forms.h"
#include "thread_clock.h"

namespace {

using block_contours::N;

std::vector<std::string> ProcessList(int count) {
  std::string labels;
  for (int n = 1; n <= count; ++n) labels += (n > 1 ? " " : "") + N(n);
  return {"NAME=Outline", "TOOL=Mill 4", "T=1",   "Q=4",   "S=1000", "FV=100",          "FH=200",
          "CN=91",        "CZ0=0",       "CZ1=2", "CZ2=1", "CZ3=5",  "LABEL=" + labels, ""};
}

void BM_CentrePathOverRun(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string> list = ProcessList(count);
  ProgramForms forms;
  CreateForm<TFormaSettings>();
  std::string error;
  FormaGeom->CompileContours(block_contours::Contours(count, true), error);
  if (!error.empty()) state.SkipWithError(error.c_str());
  ThreadClock::duration running{}, checking{};
  bool checked = true;
  for (auto _ : state) {
    const auto t0 = ThreadClock::now();
    forms.program.RunProcessTable(list, error);
    const auto t1 = ThreadClock::now();
    checked = forms.program.BuildToolCentrePath() && checked;
    const auto t2 = ThreadClock::now();
    running += t1 - t0;
    checking += t2 - t1;
  }
  DestroyForm<TFormaSettings>();
  if (!error.empty()) state.SkipWithError(error.c_str());
  if (!checked) {
    const std::string where = "the check found a fault at " + std::to_string(forms.program.MouseWorldX) + " " +
                              std::to_string(forms.program.MouseWorldY);
    state.SkipWithError(where.c_str());
  }
  const double check = std::chrono::duration<double>(checking).count();
  state.counters["ratio"] = check / std::chrono::duration<double>(running).count();
  state.counters["program elements"] = forms.program.ProgramElementCount;
  state.counters["ns/element"] =
      check * 1e9 / static_cast<double>(state.iterations()) / forms.program.ProgramElementCount;
}

}  // namespace

BENCHMARK(BM_CentrePathOverRun)->Arg(64)->Arg(254)->Unit(benchmark::kMillisecond);
