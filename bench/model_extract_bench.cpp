// Plane extraction of every horizontal edge ("Все элементы параллельно
// горизонтальной плоскости", "All elements are parallel to the horizontal
// plane") from the STEP load benchmark's plates with N and 4N holes
// (bench/step_writer's mixed plates: three diameters, every third hole
// countersunk). Both plates stay loaded, their model arrays swapped in
// turn, and each iteration extracts once from the one and then once from the
// other, so that neither finds its edges still in the cache from a run of
// its own, as a single extraction would not. Every time is the thread's
// processor time and the fastest of its runs. Counters:
// time(4N)/time(N) (target at most 4.5: the duplicate test and the search
// for the arc a half circle closes must not look at every stored element),
// the times, the edges read and the elements kept at each size. Without
// OpenCascade there is no writer and so no plate; a plate written by hand
// into the build folder is still timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>

#include "model3d/model_form.h"
#include "step_loads.h"
#include "step_plates.h"
#include "thread_clock.h"

namespace {

constexpr int kHoles[] = {484, 1'936};

// One extraction of what the model holds now, from an empty store, so that
// neither plate pays for freeing the other's elements.
Duration Extract(TFormaModel& model) {
  model.FreeExtractedElements();
  const auto t0 = ThreadClock::now();
  model.ExtractPlaneElements();
  return ThreadClock::now() - t0;
}

void BM_ModelExtractPlane(benchmark::State& state) {
  for (const int holes : kHoles)
    if (const std::string missing = MissingStepPlate("mixed", holes); !missing.empty()) {
      state.SkipWithError(missing.c_str());
      return;
    }
  LoadForms forms;
  TFormaModel& model = *FormaModel;
  model.PBlockSelectModelPlanAll.Checked = true;
  // The small plate waits in `other` while the large one is in the model.
  LoadOurs(StepPlateFile("mixed", kHoles[0]));
  ModelArrays other = std::move(static_cast<ModelArrays&>(model));
  LoadOurs(StepPlateFile("mixed", kHoles[1]));
  auto swapPlates = [&] { std::swap(static_cast<ModelArrays&>(model), other); };
  swapPlates();

  Duration fastest[2]{};
  std::int32_t edges[2]{}, elements[2]{};
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const Duration time = Extract(model);
      if (fastest[k] == Duration{} || time < fastest[k]) fastest[k] = time;
      edges[k] = model.LineEdgeCount + model.CircleEdgeCount;
      elements[k] = model.ExtractedElementCount;
      swapPlates();
    }
  }
  state.counters["extract_N_ms"] = 1000 * Seconds(fastest[0]);
  state.counters["extract_4N_ms"] = 1000 * Seconds(fastest[1]);
  state.counters["edges_N"] = edges[0];
  state.counters["edges_4N"] = edges[1];
  state.counters["elements_N"] = elements[0];
  state.counters["elements_4N"] = elements[1];
  state.counters["time4N_over_timeN"] = Seconds(fastest[1]) / Seconds(fastest[0]);
  model.FreeExtractedElements();
}
BENCHMARK(BM_ModelExtractPlane)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace
