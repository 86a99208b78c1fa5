// The hole finder of the model window on plates of N = 2,500 and 4N = 10,000
// through-holes of three diameters along Z, each hole as a STEP model keeps
// it: its two rims and the two boundaries of its wall, every circle in two
// halves, 8 edges a hole. Both plates in turn, in the thread's processor
// time:
//   BM_ModelHoleList: the diameter list of the plate's top face.
//     Counter time(4N)/time(N)   target: at most 5 (linear, but the large
//     plate's 80,000 edges no longer stay in the processor's caches; looking
//     for a circle's pieces among all later edges gave about 13, and 19 s for
//     the large plate)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "model3d/model_form.h"
#include "thread_clock.h"
#include "ui/platform.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kHoles = 2'500;

struct HoleForms {
  HoleForms() {
    ui::setPlatform(nullptr);
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaModel>();
    CreateForm<TFormaSettings>();
  }
  ~HoleForms() {
    DestroyForm<TFormaSettings>();
    DestroyForm<TFormaModel>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

// A plate of Holes holes on a grid of pitch 10, its top face picked.
void FillPlate(TFormaModel& m, int Holes) {
  m.ClearModel();
  m.AppendFace();
  m.Faces[1].Planar = 1;
  m.Faces[1].Normal = {0, 0, 1};
  m.PickedFace = 1;
  const int side = static_cast<int>(std::lround(std::sqrt(Holes)));
  for (int n = 0; n < Holes; ++n) {
    const double x = 5 + 10 * (n / side), y = 5 + 10 * (n % side), radius = 1.5 + (n % 3);
    for (int copy = 0; copy < 2; ++copy)
      for (const double z : {0.0, 10.0})
        for (const double start : {0.0, kPi}) {
          m.AppendCircleEdge();
          auto& e = m.CircleEdges[static_cast<std::size_t>(m.CircleEdgeCount)];
          e.Axis = {0, 0, 1};
          e.Center = {x, y, z};
          e.Radius = radius;
          e.StartAngle = start;
          e.Sweep = kPi;
        }
  }
}

// The list of a plate, timed.
ThreadClock::duration HoleList(TFormaModel& m, int Holes, bool& Listed) {
  FillPlate(m, Holes);
  const auto t0 = ThreadClock::now();
  m.PDrillClick(&m.PDrill);
  const auto time = ThreadClock::now() - t0;
  Listed = Listed && m.CheckListBoxDrill.Items.size() == 3;
  return time;
}

void BM_ModelHoleList(benchmark::State& state) {
  HoleForms forms;
  TFormaModel& m = *FormaModel;
  ThreadClock::duration smallTime{}, largeTime{};
  bool listed = true;
  for (auto _ : state) {
    smallTime += HoleList(m, kHoles, listed);
    largeTime += HoleList(m, 4 * kHoles, listed);
  }
  if (!listed) state.SkipWithError("a plate's list does not hold its three diameters");
  const double seconds = std::chrono::duration<double>(smallTime).count();
  state.counters["time(4N)/time(N)"] = std::chrono::duration<double>(largeTime).count() / seconds;
  state.counters["N_ms"] = 1000 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ModelHoleList)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
