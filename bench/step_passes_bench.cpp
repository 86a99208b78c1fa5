// Reading STEP files into the reader's tables: the instance lines and the 25
// entity passes, on plates with N = 2,500 and 4N = 10,000 cylindrical
// through-holes (written without pcurves, so that the larger one fits the
// tables), each load of N followed by one of 4N in every iteration.
// Counter: our time(4N)/time(N) (target: at most 4.5, no search over a whole
// table per reference and no quadratic joining). Where OpenCascade is found
// (bench.sh installs it), its reader parses the same files in the same
// iterations (the entities read, before any transfer to shapes), for scale:
// counter ours/OpenCascade at 4N. Every time is the thread's processor time
// and the fastest of its runs. The plates are written by bench/step_writer
// the first time the benchmark runs, into the build folder; without the
// writer the benchmark cannot run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "model3d/model_form.h"
#include "step/step_form.h"
#include "ui/platform.h"
#include "step_plates.h"
#include "thread_clock.h"

#ifdef ZARNO_STEP_WRITER
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#endif

namespace {

constexpr int kHoles = 2'500;

std::string PlateFile(int holes) { return StepPlateFile("plate", holes); }

#ifdef ZARNO_STEP_WRITER
bool MakePlate(int holes) { return MakeStepPlate("plate", holes); }

ThreadClock::duration ReadOpenCascade(const std::string& file, int& entities) {
  const auto t0 = ThreadClock::now();
  STEPControl_Reader reader;
  const bool read = reader.ReadFile(file.c_str()) == IFSelect_RetDone;
  const auto time = ThreadClock::now() - t0;
  entities = read ? reader.NbRootsForTransfer() : 0;
  return time;
}
#endif

struct StepForms {
  StepForms() {
    ui::setPlatform(nullptr);
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaStep>();
    CreateForm<TFormaModel>();
  }
  ~StepForms() {
    DestroyForm<TFormaModel>();
    DestroyForm<TFormaStep>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

// Our load of a plate; the cylinders the tables held at its end.
ThreadClock::duration ReadOurs(const std::string& file, int& cylinders) {
  TFormaStep& step = *FormaStep;
  step.BeforeTablesCleared = [&] { cylinders = step.CylindricalSurfaces.Count; };
  // The passes alone: the load ends before the face assembly.
  auto assemble = std::move(step.AssembleFaces);
  step.AssembleFaces = nullptr;
  const auto t0 = ThreadClock::now();
  step.LoadStepFile(file);
  const auto time = ThreadClock::now() - t0;
  step.AssembleFaces = std::move(assemble);
  step.BeforeTablesCleared = nullptr;
  return time;
}

void BM_StepPasses(benchmark::State& state) {
#ifndef ZARNO_STEP_WRITER
  state.SkipWithError("bench/step_writer was not built (OpenCascade missing?): no plates to read");
  return;
#else
  if (!MakePlate(kHoles) || !MakePlate(4 * kHoles)) {
    state.SkipWithError("bench/step_writer could not write the plates");
    return;
  }
  StepForms forms;
  const std::string small = PlateFile(kHoles), large = PlateFile(4 * kHoles);
  // The fastest of each: other work on the machine only ever adds time,
  // through the caches if not through the processor.
  using Duration = ThreadClock::duration;
  Duration ours = Duration::max(), oursSmall = Duration::max(), theirs = Duration::max();
  int cylinders = 0, entities = 0;
  // One untimed round first: the first use of so much memory in a process
  // costs far more than any later one.
  ReadOurs(large, cylinders);
  for (auto _ : state) {
    int smallCylinders = 0;
    oursSmall = std::min(oursSmall, ReadOurs(small, smallCylinders));
    ours = std::min(ours, ReadOurs(large, cylinders));
    if (smallCylinders != kHoles || cylinders != 4 * kHoles) {
      state.SkipWithError("the reader lost cylinders");
      return;
    }
    theirs = std::min(theirs, ReadOpenCascade(large, entities));
  }
  state.counters["time4N_over_timeN"] = Seconds(ours) / Seconds(oursSmall);
  state.counters["ours_4N_s"] = Seconds(ours);
  state.counters["ours_N_s"] = Seconds(oursSmall);
  state.counters["occt_parse_4N_s"] = Seconds(theirs);
  state.counters["ours_over_occt_parse_4N"] = Seconds(ours) / Seconds(theirs);
  state.counters["occt_roots"] = entities;
#endif
}
BENCHMARK(BM_StepPasses)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The face assembly alone, on plates of the same writer: boundary points,
// edge records and faces from the filled tables, and the shell stamping,
// which groups the elements by face once instead of scanning every array
// per face. Counter: time(4N)/time(N) (target: at most 4.5).
// A hole gives about 250 boundary points (its cylinder walks two closed
// circles of 120 segments), so 10,000 holes would fill the loop vertices
// (1,000,000) long before the end and time a load that stops adding; N =
// 900 and 4N = 3,600 holes stay below the limit, which the benchmark checks.
constexpr int kAssemblyHoles = 900;

struct Assembled {
  int Faces = 0;
  int LoopVertices = 0;
  bool StoreFull = false;
};

ThreadClock::duration AssembleOurs(const std::string& file, Assembled& made) {
  TFormaStep& step = *FormaStep;
  ThreadClock::duration time{};
  step.AssembleFaces = [&] {
    const auto t0 = ThreadClock::now();
    const bool going = step.AssembleStepFaces();
    time = ThreadClock::now() - t0;
    return going;
  };
  // A load adds to the model; the window clears it before.
  FormaModel->ClearAllArrays();
  FormaModel->LoadReport = {};
  step.LoadStepFile(file);
  made = {FormaModel->FaceCount, FormaModel->LoopVertexCount, !FormaModel->LoadReport.StoreFull.empty()};
  step.AssembleFaces = [&step] { return step.AssembleStepFaces(); };
  return time;
}

// Whether both plates are there, written when missing; otherwise the
// benchmark is skipped with the reason.
bool PlatesReady(benchmark::State& state, int holes) {
#ifndef ZARNO_STEP_WRITER
  (void)holes;
  state.SkipWithError("bench/step_writer was not built (OpenCascade missing?): no plates to read");
  return false;
#else
  const bool made = MakePlate(holes) && MakePlate(4 * holes);
  if (!made) state.SkipWithError("bench/step_writer could not write the plates");
  return made;
#endif
}

void BM_StepFaceAssembly(benchmark::State& state) {
  if (!PlatesReady(state, kAssemblyHoles)) return;
  StepForms forms;
  const std::string small = PlateFile(kAssemblyHoles), large = PlateFile(4 * kAssemblyHoles);
  using Duration = ThreadClock::duration;
  Duration timeSmall = Duration::max(), timeLarge = Duration::max();
  Assembled smallMade, largeMade;
  AssembleOurs(large, largeMade);
  for (auto _ : state) {
    timeSmall = std::min(timeSmall, AssembleOurs(small, smallMade));
    timeLarge = std::min(timeLarge, AssembleOurs(large, largeMade));
    // One cylinder a hole and four sides: the two faces with the holes list
    // more bounds than a row holds, and so lose their plane. A full array
    // would time a load that had stopped adding.
    const bool whole = smallMade.Faces == 4 + kAssemblyHoles && largeMade.Faces == 4 + 4 * kAssemblyHoles;
    if (!whole || smallMade.StoreFull || largeMade.StoreFull) {
      state.SkipWithError(("the assembly lost faces or filled an array: " + std::to_string(smallMade.Faces) + ", " +
                           std::to_string(largeMade.Faces) + " faces")
                              .c_str());
      return;
    }
  }
  state.counters["time4N_over_timeN"] = Seconds(timeLarge) / Seconds(timeSmall);
  state.counters["ours_4N_s"] = Seconds(timeLarge);
  state.counters["ours_N_s"] = Seconds(timeSmall);
  state.counters["loop_vertices_N"] = smallMade.LoopVertices;
  state.counters["loop_vertices_4N"] = largeMade.LoopVertices;
}
BENCHMARK(BM_StepFaceAssembly)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A file without any ";" is gathered into one line: in time proportional to
// its size. Counter: time(4N)/time(N) for N = 50,000 lines (target: at most
// 4.5).
void BM_StepJoinWithoutEnd(benchmark::State& state) {
  StepForms forms;
  auto text = [](int lines) {
    std::string t;
    for (int i = 1; i <= lines; ++i) t += "#" + std::to_string(i) + "=CARTESIAN_POINT('',(1.,2.,3.))\n";
    return t;
  };
  const std::string small = text(50'000), large = text(200'000);
  TFormaStep& step = *FormaStep;
  using Duration = ThreadClock::duration;
  Duration timeSmall = Duration::max(), timeLarge = Duration::max();
  for (auto _ : state) {
    auto t0 = ThreadClock::now();
    step.LoadStepText(small);
    timeSmall = std::min(timeSmall, ThreadClock::now() - t0);
    t0 = ThreadClock::now();
    step.LoadStepText(large);
    timeLarge = std::min(timeLarge, ThreadClock::now() - t0);
  }
  state.counters["time4N_over_timeN"] = Seconds(timeLarge) / Seconds(timeSmall);
}
BENCHMARK(BM_StepJoinWithoutEnd)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
