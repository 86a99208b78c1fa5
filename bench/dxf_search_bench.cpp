// How the DXF window's searches over the whole drawing grow with it: each
// runs on a generated drawing of n and of 4n elements, both in turn in
// every iteration, for n = 25,000 and 100,000; growth = time(4n) / time(n)
// (target: at most 4.5).
//   BM_DxfSymmetricGrowth  "Симметричные" ("Symmetrical") over lines and arcs in mirrored
//                          pairs about the Y axis, with unpaired ones.
//   BM_DxfSectionGrowth    "Показать разрез" ("Show cut") along one zigzag chain of every
//                          line, among as many lines of another line type.
//   BM_DxfHandOverGrowth   the hand-over's duplicate test: n elements, each
//                          of a quarter of them four times, every second
//                          time reversed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "dxf/viewer_form.h"
#include "thread_clock.h"
#include "ui/platform.h"

namespace {

using Clock = ThreadClock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Add(TFormaDxf& dxf, double type, std::array<double, 5> g, std::uint8_t lineType = 0) {
  dxf.Elements.Append();
  dxf.CurrentElement->ElementType = type;
  dxf.CurrentElement->Geometry = g;
  dxf.CurrentElement->LineType = lineType;
}

// A fixed pseudo-random sequence in [0, 1).
struct Random {
  std::uint64_t s = 88172645463325252ull;
  double Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  }
};

void Symmetric(TFormaDxf& dxf, int n) {
  Random r;
  const double side = std::sqrt(static_cast<double>(n)) * 10;
  for (int i = 0; i + 1 < n; i += 2) {
    const double x = 1 + r.Next() * side, y = r.Next() * side;
    if (i % 6 == 4) {  // unpaired
      Add(dxf, 1, {x, y, x + 3, y + 2, 0});
      Add(dxf, 2, {x, y + 5, 2, 0, 1});
    } else if (i % 4 == 0) {
      Add(dxf, 1, {x, y, x + 4, y + 1, 0});
      Add(dxf, 1, {-x - 4, y + 1, -x, y, 0});
    } else {
      Add(dxf, 2, {x, y, 3, 0, std::numbers::pi / 3});
      Add(dxf, 2, {-x, y, 3, 2 * std::numbers::pi / 3, std::numbers::pi});
    }
  }
}

void Section(TFormaDxf& dxf, int n) {
  Random r;
  const double side = std::sqrt(static_cast<double>(n)) * 10;
  for (int i = 0; i < n / 2; ++i) Add(dxf, 1, {i * 1.0, (i % 2) * 1.0, i + 1.0, ((i + 1) % 2) * 1.0, 0});
  for (int i = n / 2; i < n; ++i) {
    const double x = r.Next() * side, y = r.Next() * side;
    Add(dxf, 1, {x, y, x + 1, y + 1, 0}, 2);
  }
  dxf.Picked.Index = 1;
  dxf.Picked.Kind = 1;
  dxf.Picked.Geometry = dxf.Elements.at(1)->Geometry;
}

void HandOver(TFormaDxf& dxf, int n) {
  Random r;
  const int distinct = n / 4;
  std::vector<std::array<double, 5>> base(static_cast<std::size_t>(distinct));
  for (auto& g : base) {
    const double x = r.Next() * 1000, y = r.Next() * 1000;
    g = {x, y, x + r.Next(), y + r.Next(), 0};
  }
  for (int i = 0; i < n; ++i) {
    const auto& g = base[static_cast<std::size_t>(i % distinct)];
    if ((i / distinct) % 2 == 0)
      Add(dxf, 1, g);
    else
      Add(dxf, 1, {g[2], g[3], g[0], g[1], 0});
  }
}

struct Forms {
  Forms() {
    ui::setPlatform(nullptr);
    CreateForm<TFormaDxf>();
    CreateForm<TFormaDaten>();
    CreateForm<TFormaSettings>();
    CreateForm<TFormaViewer>();
    CreateForm<TFormaGeom>();
  }
  ~Forms() {
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaViewer>();
    DestroyForm<TFormaSettings>();
    DestroyForm<TFormaDaten>();
    DestroyForm<TFormaDxf>();
    ResetGlobals();
  }
};

// The drawing of n elements made in the one form, the operation timed.
Clock::duration Time(int n, void (*make)(TFormaDxf&, int), const std::function<void(TFormaDxf&)>& run) {
  TFormaDxf& dxf = *FormaDxf;
  dxf.Elements.Clear();
  make(dxf, n);
  const auto t0 = Clock::now();
  run(dxf);
  return Clock::now() - t0;
}

void Growth(benchmark::State& state, void (*make)(TFormaDxf&, int), const std::function<void(TFormaDxf&)>& run) {
  Forms forms;
  const int n = static_cast<int>(state.range(0));
  Clock::duration small{}, large{};
  for (auto _ : state) {
    small += Time(n, make, run);
    large += Time(4 * n, make, run);
  }
  const double k = static_cast<double>(state.iterations());
  state.counters["n_ms"] = Seconds(small) * 1e3 / k;
  state.counters["4n_ms"] = Seconds(large) * 1e3 / k;
  state.counters["growth"] = Seconds(large) / Seconds(small);
}

void BM_DxfSymmetricGrowth(benchmark::State& state) {
  Growth(state, Symmetric, [](TFormaDxf& dxf) {
    dxf.ActionSearchSymmetr.Tag = 1;
    dxf.ActionSearchSymmetrExecute();
  });
}

void BM_DxfSectionGrowth(benchmark::State& state) {
  Growth(state, Section, [](TFormaDxf& dxf) { dxf.ActionSearchPolylineExecute(); });
}

void BM_DxfHandOverGrowth(benchmark::State& state) {
  Growth(state, HandOver, [](TFormaDxf& dxf) {
    FormaViewer->ResetCaptureWindow();
    for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
      const auto& g = dxf.Elements.at(i)->Geometry;
      dxf.AddElementToCapture(1, g[0], g[1], g[2], g[3], g[4]);
    }
  });
}

}  // namespace

BENCHMARK(BM_DxfSymmetricGrowth)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DxfSectionGrowth)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DxfHandOverGrowth)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
