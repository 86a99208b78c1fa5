// Contours and hole groups from external geometry, on the tests' vector-backed
// source. Each iteration times, in the thread's processor time, both sides in
// turn:
//   BM_ChainContour: a closed chain of 10,000 touching segments spread through
//     1,000,000 DXF elements, chained and joined into the buffer from a pick
//     on its first segment, against one plain pass over the 1,000,000
//     elements computing their end points.
//     Counter chain/plain   target: at most 20
//   BM_OrderHoles: 10,000 holes ordered nearest-first into the buffer,
//     against a plain double loop computing the same centre distances.
//     Counter order/plain   target: at most 3
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "core/geometry_kernel.h"
#include "main_forms.h"
#include "mainwindow/main_form.h"
#include "support/vector_geometry.h"
#include "thread_clock.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kElements = 1'000'000;
constexpr int kChain = 10'000;
constexpr int kHoles = 10'000;

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

void PlainView(TForma& main) {
  main.BitmapWidth = 1920;
  main.BitmapHeight = 1080;
  main.ViewAnchorX = 960;
  main.ViewAnchorY = 540;
  main.ViewScale = 1;
  main.ViewReady = 1;
}

void BM_ChainContour(benchmark::State& state) {
  MainForms forms;
  TForma& main = *Forma;
  PlainView(main);
  // The chain: a regular polygon of radius 400 about the origin; the other
  // elements are short lines in a far field, none touching another.
  std::mt19937 random(1);
  std::uniform_real_distribution<double> x(2000, 12000), y(2000, 12000), step(0.05, 0.5);
  std::vector<ExternalGeometry::ElementT> chain(kChain), others(kElements - kChain);
  for (int k = 0; k < kChain; ++k) {
    const double a1 = 2 * kPi * k / kChain, a2 = 2 * kPi * (k + 1) / kChain;
    chain[k].ElementType = kLineType;
    chain[k].Geometry = {400 * std::cos(a1), 400 * std::sin(a1), 400 * std::cos(a2), 400 * std::sin(a2), 0};
  }
  for (auto& e : others) {
    const double x1 = x(random), y1 = y(random);
    e.ElementType = kLineType;
    e.Geometry = {x1, y1, x1 + step(random), y1 + step(random), 0};
  }
  auto source = std::make_unique<VectorGeometry>();
  source->Elements.reserve(kElements);
  // The chain's segments in a shuffled order, evenly among the others.
  std::vector<int> order(kChain);
  for (int k = 0; k < kChain; ++k) order[k] = k;
  std::shuffle(order.begin() + 1, order.end(), random);
  for (int i = 0, c = 0, o = 0; i < kElements; ++i)
    source->Add(i % (kElements / kChain) == 0 && c < kChain ? chain[order[c++]] : others[o++]);
  VectorGeometry& dxf = *source;
  main.DxfGeometry = std::move(source);

  using Clock = ThreadClock;
  Clock::duration chainTime{}, plainTime{};
  bool whole = true;
  for (auto _ : state) {
    main.ClearContourBuffer();
    main.ClearExternalSelection();
    main.Picked.Kind = TForma::kDxfPick;
    main.Picked.Source = {1, dxf.Generation()};
    main.Picked.ElementType = kLineType;
    const auto& g = chain[0].Geometry;
    main.Picked.Geometry = {g[0], g[1], g[2], g[3], g[4], 0};
    main.Picked.PointX = (g[0] + g[2]) / 2;
    main.Picked.PointY = (g[1] + g[3]) / 2;
    const auto t0 = Clock::now();
    main.ChainPickedElement();
    main.ActionGroupKontPathExecute();
    const auto t1 = Clock::now();
    double sum = 0;
    ExternalGeometry::ElementT e;
    for (std::int32_t i = 1, n = dxf.Count(); i <= n; ++i) {
      if (!dxf.Element(i, e)) continue;
      double sx = 0, sy = 0, ex = 0, ey = 0;
      GeometryKernel::ElementEndPoints(e.ElementType, e.Geometry[0], e.Geometry[1], e.Geometry[2], e.Geometry[3],
                                       e.Geometry[4], sx, sy, ex, ey);
      sum += sx + sy + ex + ey;
    }
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(sum);
    whole = whole && main.Buffer.Count == kChain + 1;
    chainTime += t1 - t0;
    plainTime += t2 - t1;
  }
  if (!whole) state.SkipWithError("the chain did not reach the buffer whole");
  const double n = static_cast<double>(state.iterations());
  state.counters["chain_ms"] = Seconds(chainTime) * 1e3 / n;
  state.counters["plain_ms"] = Seconds(plainTime) * 1e3 / n;
  state.counters["chain/plain"] = Seconds(chainTime) / Seconds(plainTime);
}

void BM_OrderHoles(benchmark::State& state) {
  MainForms forms;
  TForma& main = *Forma;
  PlainView(main);
  std::mt19937 random(2);
  std::uniform_real_distribution<double> x(-900, 900), y(-500, 500);
  auto source = std::make_unique<VectorGeometry>();
  std::vector<kernel::Point> centres;
  for (int i = 0; i < kHoles; ++i) {
    ExternalGeometry::ElementT e;
    e.ElementType = kArcType;
    e.Geometry = {x(random), y(random), 1, 0, 0};
    e.GroupMark = 1;
    centres.push_back({e.Geometry[0], e.Geometry[1]});
    source->Add(e);
  }
  main.DxfGeometry = std::move(source);
  main.ActionGroupHolePath.Enabled = true;

  using Clock = ThreadClock;
  Clock::duration orderTime{}, plainTime{};
  bool whole = true;
  for (auto _ : state) {
    main.MouseX = 960;
    main.MouseY = 540;
    const auto t0 = Clock::now();
    main.ActionGroupHolePathExecute();
    const auto t1 = Clock::now();
    double sum = 0;
    for (const kernel::Point& a : centres)
      for (const kernel::Point& b : centres) sum += kernel::Distance(a, b);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(sum);
    whole = whole && main.Buffer.Count == kHoles - 1;
    orderTime += t1 - t0;
    plainTime += t2 - t1;
  }
  if (!whole) state.SkipWithError("the order did not place every hole");
  const double n = static_cast<double>(state.iterations());
  state.counters["order_ms"] = Seconds(orderTime) * 1e3 / n;
  state.counters["plain_ms"] = Seconds(plainTime) * 1e3 / n;
  state.counters["order/plain"] = Seconds(orderTime) / Seconds(plainTime);
}

}  // namespace

BENCHMARK(BM_ChainContour)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OrderHoles)->Unit(benchmark::kMillisecond)->MinTime(2.0);
