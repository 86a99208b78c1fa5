// The search for the element under the mouse runs on every mouse move over
// the view. The scene: a DXF drawing of 1,000,000 short lines (held in a
// plain vector behind the external geometry seam), 95,000 contour elements
// (half of them arcs) and a 200 x 200 grid, on a 1920 x 1080 picture, with
// 1,000 mouse positions taken in turn. Each iteration times, in the
// thread's processor time, the search at that size, the search at a
// quarter of it (250,000 lines, 23,750 contour elements, 100 x 100 nodes)
// and a plain loop that maps the full scene's candidate points with the
// view's transform and keeps the nearest distance. Counters:
//   search/plain         target: at most 2
//   time4N_over_timeN    target: at most 4.5
// Argument: 0 normal mode (ends and midpoints, arc points), 1 scan mode
// (101 points an element).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "main_forms.h"
#include "mainwindow/main_form.h"
#include "support/vector_geometry.h"
#include "thread_clock.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kLines = 1'000'000;
constexpr int kContourElements = 95'000;
constexpr int kPositions = 1000;

// A quarter or the whole of the scene's sources.
struct Sources {
  std::unique_ptr<VectorGeometry> dxf = std::make_unique<VectorGeometry>();
  TFormaGeom::ElementList contours;
  std::int32_t contourCount = 0;
  double gridSpacing = 0;
};

Sources MakeSources(int share, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> x(-kWidth / 2.0 + 20, kWidth / 2.0 - 20);
  std::uniform_real_distribution<double> y(-kHeight / 2.0 + 20, kHeight / 2.0 - 20);
  std::uniform_real_distribution<double> step(-15, 15), radius(3, 40), angle(0, 2 * kPi), sweep(0.2, kPi / 2);
  Sources s;
  s.dxf->Elements.reserve(kLines / share);
  for (int i = 0; i < kLines / share; ++i) {
    ExternalGeometry::ElementT e;
    e.ElementType = 1;
    const double x1 = x(random), y1 = y(random);
    e.Geometry = {x1, y1, x1 + step(random), y1 + step(random), 0};
    s.dxf->Add(e);
  }
  s.contours.resize(1);
  for (int i = 0; i < kContourElements / share; ++i) {
    auto e = std::make_unique<TFormaGeom::GeomT>();
    e->Contour = 1 + i % 200;
    if (i % 2 == 0) {
      const double x1 = x(random), y1 = y(random);
      e->ElementType = 1;
      e->Geometry = {x1, y1, x1 + step(random), y1 + step(random), 0};
    } else {
      const double a = angle(random);
      e->ElementType = 2;
      e->Geometry = {x(random), y(random), radius(random) * (i % 4 == 1 ? 1 : -1), a, a + sweep(random)};
    }
    s.contours.push_back(std::move(e));
  }
  s.contourCount = kContourElements / share;
  // 200 steps across 1000 units; the quarter has half as many a side.
  s.gridSpacing = share == 1 ? 5 : 10;
  return s;
}

// Puts sources into the forms, taking theirs back in exchange.
void Swap(TForma& main, TFormaGeom& geom, Sources& s) {
  std::unique_ptr<ExternalGeometry> held(s.dxf.release());
  std::swap(main.DxfGeometry, held);
  s.dxf.reset(static_cast<VectorGeometry*>(held.release()));
  std::swap(geom.Elements, s.contours);
  std::swap(geom.ElementCount, s.contourCount);
  std::swap(main.Grid.Spacing, s.gridSpacing);
}

// The plain loop: the same candidate points mapped and measured, the
// nearest kept; no sources, filters or records.
class PlainNearest {
public:
  PlainNearest(const TForma::ScreenMapT& map, double mouseX, double mouseY, bool scan)
      : map_(map), mouseX_(mouseX), mouseY_(mouseY), scan_(scan) {}

  void Point(double x, double y, double z) {
    double sx = 0, sy = 0;
    map_(x, y, z, sx, sy);
    best_ = std::min(best_, std::hypot(sx - mouseX_, sy - mouseY_));
  }
  void Line(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (scan_) {
      for (int i = 0; i <= 100; ++i) Point(x1 + dx * (i / 100.0), y1 + dy * (i / 100.0), 0);
      return;
    }
    const double length = std::hypot(dx, dy), ux = dx / length * 1e-7, uy = dy / length * 1e-7;
    Point(x1 + ux, y1 + uy, 0);
    Point(x2 - ux, y2 - uy, 0);
    Point((x1 + x2) / 2, (y1 + y2) / 2, 0);
  }
  void Arc(double cx, double cy, double r, double a1, double a2) {
    const double radius = std::fabs(r);
    if (scan_) {
      const double step = kernel::ArcSweepAngle(r, a1, a2) / 100;
      for (int i = 0; i <= 100; ++i) Point(cx + radius * std::cos(a1 + step * i), cy + radius * std::sin(a1 + step * i), 0);
      return;
    }
    const double travel = r >= 0 ? kPi / 2 : -kPi / 2;
    const double sx = cx + radius * std::cos(a1), sy = cy + radius * std::sin(a1);
    const double ex = cx + radius * std::cos(a2), ey = cy + radius * std::sin(a2);
    Point(cx, cy, 0);
    Point(sx + 1e-7 * std::cos(a1 + travel), sy + 1e-7 * std::sin(a1 + travel), 0);
    Point(ex - 1e-7 * std::cos(a2 + travel), ey - 1e-7 * std::sin(a2 + travel), 0);
    Point(cx + radius, cy, 0);
    Point(cx - radius, cy, 0);
    Point(cx, cy + radius, 0);
    Point(cx, cy - radius, 0);
    const double middle = std::atan2((sy + ey) / 2 - cy, (sx + ex) / 2 - cx);
    Point(cx + radius * std::cos(middle), cy + radius * std::sin(middle), 0);
  }
  double Best() const { return best_; }

private:
  const TForma::ScreenMapT map_;
  const double mouseX_, mouseY_;
  const bool scan_;
  double best_ = 65535;
};

double PlainSearch(const TForma& main, const TFormaGeom& geom, const VectorGeometry& dxf, bool scan) {
  PlainNearest nearest(main.ScreenMap(), main.MouseX, main.MouseY, scan);
  nearest.Point(0, 0, 0);
  nearest.Point(main.Picked.PoleX, main.Picked.PoleY, 0);
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const TFormaGeom::GeomT& e = *geom.Elements[static_cast<std::size_t>(i)];
    const auto& g = e.Geometry;
    if (e.ElementType == 1)
      nearest.Line(g[0], g[1], g[2], g[3]);
    else
      nearest.Arc(g[0], g[1], g[2], g[3], g[4]);
  }
  for (const auto& e : dxf.Elements) nearest.Line(e->Geometry[0], e->Geometry[1], e->Geometry[2], e->Geometry[3]);
  const auto& grid = main.Grid;
  for (double y = grid.Y1; y <= grid.Y2; y += grid.Spacing)
    for (double x = grid.X1; x <= grid.X2; x += grid.Spacing) nearest.Point(x, y, 0);
  return nearest.Best();
}

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PickNearest(benchmark::State& state) {
  const bool scan = state.range(0) != 0;
  MainForms forms;
  TForma& main = *Forma;
  TFormaGeom& geom = *FormaGeom;
  main.BitmapWidth = kWidth;
  main.BitmapHeight = kHeight;
  main.ViewAnchorX = kWidth / 2.0;
  main.ViewAnchorY = kHeight / 2.0;
  main.ViewScale = 1;
  main.ViewReady = 1;
  main.Grid = {true, 0, -500, 500, -500, 500};
  for (std::size_t c = 1; c <= 200; ++c) geom.ContourVisible[c] = 1;
  Sources whole = MakeSources(1, 1), quarter = MakeSources(4, 2);
  Swap(main, geom, whole);
  const auto* dxf = static_cast<const VectorGeometry*>(main.DxfGeometry.get());

  std::mt19937 random(3);
  std::uniform_int_distribution<int> px(0, kWidth - 1), py(0, kHeight - 1);
  std::vector<std::pair<int, int>> positions(kPositions);
  for (auto& p : positions) p = {px(random), py(random)};

  using Clock = ThreadClock;
  Clock::duration searchTime{}, quarterTime{}, plainTime{};
  std::size_t next = 0;
  bool same = true;
  for (auto _ : state) {
    const auto [x, y] = positions[next++ % positions.size()];
    main.MouseX = x;
    main.MouseY = y;
    main.SpeedButtonScan.Checked = scan;
    const auto t0 = Clock::now();
    main.SnapToNearestElement();
    const auto t1 = Clock::now();
    const double plain = PlainSearch(main, geom, *dxf, scan);
    const auto t2 = Clock::now();
    double sx = 0, sy = 0;
    main.WorldToScreen(main.Picked.PointX, main.Picked.PointY, main.Picked.PointZ, sx, sy);
    // The search stores the exact end of a nudged point: within a pixel.
    same = same && std::fabs(std::hypot(sx - x, sy - y) - plain) < 1e-3;
    Swap(main, geom, quarter);
    const auto t3 = Clock::now();
    main.SnapToNearestElement();
    const auto t4 = Clock::now();
    Swap(main, geom, quarter);
    searchTime += t1 - t0;
    plainTime += t2 - t1;
    quarterTime += t4 - t3;
    benchmark::DoNotOptimize(main.Picked.PointX);
  }
  Swap(main, geom, whole);
  if (!same) state.SkipWithError("the search and the plain loop found different distances");
  const double n = static_cast<double>(state.iterations());
  state.counters["search_ms"] = Seconds(searchTime) * 1e3 / n;
  state.counters["plain_ms"] = Seconds(plainTime) * 1e3 / n;
  state.counters["quarter_ms"] = Seconds(quarterTime) * 1e3 / n;
  state.counters["search/plain"] = Seconds(searchTime) / Seconds(plainTime);
  state.counters["time4N_over_timeN"] = Seconds(searchTime) / Seconds(quarterTime);
}

}  // namespace

BENCHMARK(BM_PickNearest)->ArgName("scan")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);
