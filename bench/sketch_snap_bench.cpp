// The sketch's snap search runs on every mouse move. BM_SketchSnap searches
// 95,000 elements (half of them arcs) with "Включить курсор" ("Activate cursor") down (argument
// 0: up to 15 grips an element) or in element-pick mode (argument 1: 101
// samples an element), with 1,000 mouse positions taken in turn over a
// 1920 x 1080 view. Each iteration times, in the thread's processor time,
// the search, the search over a quarter of the elements, and a plain loop
// that maps the same candidate points, computed beforehand, to the screen
// and keeps the nearest distance to the mouse. Counters:
//   search/plain         target: at most 2
//   time4N_over_timeN    target: at most 4.5 (linear in the elements)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "gui_application.h"
#include "sketch/sketch_form.h"
#include "spread_elements.h"
#include "thread_clock.h"
#include "ui/platform.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kElements = 95000, kPositions = 1000;
constexpr double kPi = std::numbers::pi;

using Elements = SlotList<TFormaSketch::ElementT>;

Elements MakeElements(int count, unsigned seed) {
  Elements list(TFormaSketch::MaxElements);
  SpreadElements spread(seed, kWidth, kHeight);
  for (int i = 0; i < count; ++i) {
    list.Append();
    TFormaSketch::ElementT& e = *list.Current;
    e.Contour = i % 5 == 0 ? 1 + i % 250 : 0;
    spread.Next(i, e.ElementType, e.Geometry);
  }
  return list;
}

// Every point the search offers for the elements, in its order: the grips
// with the ends nudged inside, or the samples along the curves.
std::vector<TFormaSketch::PointT> CandidatePoints(const Elements& list, bool pick) {
  std::vector<TFormaSketch::PointT> points;
  points.reserve(static_cast<std::size_t>(list.Count) * (pick ? 101 : 15));
  for (std::int32_t i = 1; i <= list.Count; ++i) {
    const auto& g = list.at(i)->Geometry;
    if (list.at(i)->ElementType == 1) {
      const double dx = g[2] - g[0], dy = g[3] - g[1], length = std::hypot(dx, dy);
      const double ux = dx / length, uy = dy / length;
      if (pick) {
        for (int k = 0; k <= 100; ++k) points.push_back({g[0] + k * length / 100 * ux, g[1] + k * length / 100 * uy});
        continue;
      }
      points.insert(points.end(), {{g[0] + 1e-7 * ux, g[1] + 1e-7 * uy},
                                   {g[2] - 1e-7 * ux, g[3] - 1e-7 * uy},
                                   {g[0] + length / 2 * ux, g[1] + length / 2 * uy},
                                   {g[2], g[1] + dy / 2},
                                   {g[2], g[1]},
                                   {g[0] + dx / 2, g[1]},
                                   {g[0], g[1] + dy / 2},
                                   {g[0], g[3]},
                                   {g[0] + dx / 2, g[3]}});
      continue;
    }
    const double cx = g[0], cy = g[1], r = std::fabs(g[2]);
    if (pick) {
      for (int k = 0; k <= 100; ++k)
        points.push_back({cx + r * std::cos(g[3] + k * 2 * kPi / 100), cy + r * std::sin(g[3] + k * 2 * kPi / 100)});
      continue;
    }
    const double s = g[2] > 0 ? 1 : -1;
    const TFormaSketch::PointT a{cx + r * std::cos(g[3]), cy + r * std::sin(g[3])};
    const TFormaSketch::PointT b{cx + r * std::cos(g[4]), cy + r * std::sin(g[4])};
    const TFormaSketch::PointT m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    points.insert(points.end(), {{a.x + 1e-7 * std::cos(g[3] + s * kPi / 2), a.y + 1e-7 * std::sin(g[3] + s * kPi / 2)},
                                 {b.x + 1e-7 * std::cos(g[4] - s * kPi / 2), b.y + 1e-7 * std::sin(g[4] - s * kPi / 2)},
                                 {cx, cy},
                                 {cx + r / 2 * std::cos(g[3]), cy + r / 2 * std::sin(g[3])},
                                 {cx + r / 2 * std::cos(g[4]), cy + r / 2 * std::sin(g[4])},
                                 m,
                                 {(cx + m.x) / 2, (cy + m.y) / 2},
                                 {(cx + a.x) / 2, a.y},
                                 {a.x, (cy + a.y) / 2},
                                 {(cx + b.x) / 2, b.y},
                                 {b.x, (cy + b.y) / 2},
                                 {cx + r, cy},
                                 {cx, cy + r},
                                 {cx - r, cy},
                                 {cx, cy - r}});
  }
  return points;
}

// The plain loop: each point to the screen, its distance to the mouse, the
// nearest kept.
double PlainNearest(const TFormaSketch& s, const std::vector<TFormaSketch::PointT>& points) {
  double best = 65535;
  // The origin and the pole (the origin here) are offered too.
  double ox, oy;
  s.SketchWorldToScreen(0, 0, ox, oy);
  best = kernel::Distance({ox, oy}, {double(s.MousePixel.x), double(s.MousePixel.y)});
  const TFormaSketch::PointT mouse{double(s.MousePixel.x), double(s.MousePixel.y)};
  for (const auto& p : points) {
    double sx, sy;
    s.SketchWorldToScreen(p.x, p.y, sx, sy);
    best = std::min(best, kernel::Distance({sx, sy}, mouse));
  }
  return best;
}

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_SketchSnap(benchmark::State& state) {
  const bool pick = state.range(0) != 0;
  EnsureApplication();
  ui::setPlatform(nullptr);
  CreateForm<TFormaDaten>();
  CreateForm<TFormaSettings>();
  CreateForm<TFormaSketch>();
  TFormaSketch& s = *FormaSketch;
  s.BackBuffer = {kWidth, kHeight};
  s.Scale = 1;
  s.OriginX = s.OriginY = 0;
  s.OffsetX = kWidth / 2.0;
  s.OffsetY = kHeight / 2.0;
  s.FitWindow = {};
  s.SpeedButtonCursor.Checked = true;
  Elements whole = MakeElements(kElements, 7), quarter = MakeElements(kElements / 4, 8);
  const std::vector<TFormaSketch::PointT> points = CandidatePoints(whole, pick);
  std::swap(s.Elements, whole);

  std::mt19937 random(3);
  std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1);
  std::vector<TFormaSketch::PixelT> positions(kPositions);
  for (auto& p : positions) p = {px(random), py(random)};

  ThreadClock::duration searchTime{}, plainTime{}, quarterTime{};
  std::size_t next = 0;
  bool same = true;
  for (auto _ : state) {
    s.MousePixel = positions[next++ % positions.size()];
    s.ElementPickMode = pick;
    const auto t0 = ThreadClock::now();
    s.SnapToElements();
    const auto t1 = ThreadClock::now();
    const TFormaSketch::PointT snapped = s.SnapPoint;
    const auto t1b = ThreadClock::now();
    const double plain = PlainNearest(s, points);
    const auto t2 = ThreadClock::now();
    std::swap(s.Elements, quarter);
    const auto t3 = ThreadClock::now();
    s.SnapToElements();
    const auto t4 = ThreadClock::now();
    std::swap(s.Elements, quarter);
    s.ElementPickMode = false;
    // The search keeps an exact end where a nudged one was offered.
    double sx, sy;
    s.SketchWorldToScreen(snapped.x, snapped.y, sx, sy);
    const double found = std::hypot(sx - s.MousePixel.x, sy - s.MousePixel.y);
    same = same && std::fabs(found - plain) < 1e-3;
    searchTime += t1 - t0;
    plainTime += t2 - t1b;
    quarterTime += t4 - t3;
    benchmark::DoNotOptimize(s.SnapPoint);
  }
  std::swap(s.Elements, whole);
  DestroyForm<TFormaSketch>();
  DestroyForm<TFormaSettings>();
  DestroyForm<TFormaDaten>();
  ResetGlobals();
  if (!same) state.SkipWithError("the search and the plain loop found different distances");
  const double n = static_cast<double>(state.iterations());
  state.counters["search_ms"] = Seconds(searchTime) * 1e3 / n;
  state.counters["plain_ms"] = Seconds(plainTime) * 1e3 / n;
  state.counters["quarter_ms"] = Seconds(quarterTime) * 1e3 / n;
  state.counters["search/plain"] = Seconds(searchTime) / Seconds(plainTime);
  state.counters["time4N_over_timeN"] = Seconds(searchTime) / Seconds(quarterTime);
}

}  // namespace

BENCHMARK(BM_SketchSnap)->ArgName("pick")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);
