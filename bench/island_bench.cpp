// Island pocketing should cost about what a polygon library pays to offset the
// same pocket. The pocket: a stadium 50 wide and 0.6·N long as N lines walked
// counter-clockwise, its long sides waving ±1 over 40, around ten clockwise
// circles of radius 5 along its straight part; a tool of diameter 10, 90 %
// step-over, hatch angle 30°, as the island panel starts.
//
// BM_IslandOverClipper/N runs, in every iteration and in turn, the engine's
// whole run in the panel's order and Clipper offsetting the same shapes (the
// circles as 64 points) by the tool radius, and reports
//   prepare_ratio = (gathering + offsetting) / Clipper   (target ≤ 1),
//   run_ratio     = whole run / Clipper                  (target ≤ 2 at N = 4,000).
// BM_IslandGrowth runs the whole run at N = 1,000 and 4,000 in turn and
// reports growth = time(4,000) / time(1,000) (target ≤ 6; n log n gives 4.8).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include <clipper.hpp>

#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "ui/platform.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double kWidth = 50;
constexpr double kRadius = 5;      // the tool: diameter 10
constexpr double kStepOver = 0.9;
constexpr double kAngle = pi / 6;
constexpr int kCircles = 10;
constexpr double kCircleRadius = 5;

struct Point {
  double x, y;
};

struct Pocket {
  std::vector<Point> wall;                  // N points, counter-clockwise
  std::vector<Point> centres;
};

// The stadium's outline, N points walked counter-clockwise; the straight part
// runs from x = 0 to x = 0.6·N - 50 about the x axis.
Pocket MakePocket(int n) {
  Pocket p;
  const double half = kWidth / 2, straight = 0.6 * n - kWidth;
  const double perimeter = 2 * straight + 2 * pi * half;
  // The walk starts on the left end where the last hatch line touches it: a
  // link along the wall crosses the point where the wall closes only when a
  // single contour is pocketed, and would otherwise run round the whole wall.
  const double start = 2 * straight + pi * half + pi * half / 6;
  // The wave fades out over 20 at both ends of the straight part, so that the
  // outline has no kink where the round ends begin.
  auto wave = [straight](double x) {
    const double fade = std::clamp(std::min(x, straight - x) / 20, 0.0, 1.0);
    return std::sin(2 * pi * x / 40) * fade * fade * (3 - 2 * fade);
  };
  for (int i = 0; i < n; ++i) {
    double s = std::fmod(perimeter * i / n + start, perimeter);
    if (s < straight) {
      p.wall.push_back({s, -half + wave(s)});
      continue;
    }
    s -= straight;
    if (s < pi * half) {
      const double a = -pi / 2 + s / half;
      p.wall.push_back({straight + half * std::cos(a), half * std::sin(a)});
      continue;
    }
    s -= pi * half;
    if (s < straight) {
      p.wall.push_back({straight - s, half + wave(straight - s)});
      continue;
    }
    s -= straight;
    const double a = pi / 2 + s / half;
    p.wall.push_back({half * std::cos(a), half * std::sin(a)});
  }
  for (int k = 0; k < kCircles; ++k) p.centres.push_back({straight * (k + 0.5) / kCircles, 0});
  return p;
}

void Put(double type, std::array<double, 5> g, int contour) {
  FormaGeom->NewElement();
  auto& e = *FormaGeom->CurrentElement;
  e.ElementType = type;
  e.Geometry = g;
  e.Contour = contour;
  e.Kind = 1;
}

struct Forms {
  Forms() {
    ui::setPlatform(nullptr);  // events are not pumped
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaInsel>();
  }
  ~Forms() {
    DestroyForm<TFormaInsel>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

// Puts the pocket into the contour store: the stadium as contour 1, each
// circle as two clockwise halves.
void Store(const Pocket& p) {
  FormaGeom->FreeElements();
  const auto n = p.wall.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = p.wall[i], b = p.wall[(i + 1) % n];
    Put(1, {a.x, a.y, b.x, b.y, 0}, 1);
  }
  int contour = 2;
  for (const Point& c : p.centres) {
    Put(2, {c.x, c.y, -kCircleRadius, pi, 0}, contour);
    Put(2, {c.x, c.y, -kCircleRadius, 0, pi}, contour);
    ++contour;
  }
}

using Clock = std::chrono::steady_clock;

struct RunTimes {
  Clock::duration prepare{}, whole{};
  bool done = false;
};

RunTimes Run() {
  RunTimes t;
  TFormaInsel& insel = *FormaInsel;
  const auto t0 = Clock::now();
  insel.ClearIslandData();
  for (int k = 1; k <= kCircles + 1; ++k) insel.Selections[k] = {k, 1};
  insel.HatchAngle = kAngle;
  insel.ToolRadius = kRadius;
  insel.StepOver = kStepOver;
  const bool prepared = insel.GatherIslandContours() && insel.OffsetIslandContours();
  const auto t1 = Clock::now();
  std::int32_t elements = 0, chains = 0;
  if (prepared && insel.FindHatchStart() && insel.HatchPocket() > 2) insel.LinkHatchSegments();
  t.done = prepared && insel.LastStatus == TFormaInsel::IslandStatus::Done;
  insel.CollectIslandResult();
  insel.NumberChains(elements, chains);
  const auto t2 = Clock::now();
  t.done = t.done && elements > 0;
  t.prepare = t1 - t0;
  t.whole = t2 - t0;
  return t;
}

constexpr double kScale = 1000;  // Clipper works on integer coordinates

ClipperLib::Paths ClipperShapes(const Pocket& p) {
  ClipperLib::Paths paths;
  ClipperLib::Path wall;
  for (const Point& q : p.wall)
    wall.push_back({static_cast<ClipperLib::cInt>(std::llround(q.x * kScale)),
                    static_cast<ClipperLib::cInt>(std::llround(q.y * kScale))});
  paths.push_back(wall);
  for (const Point& c : p.centres) {
    ClipperLib::Path circle;
    for (int i = 0; i < 64; ++i) {
      const double a = -2 * pi * i / 64;  // clockwise, a hole
      circle.push_back({static_cast<ClipperLib::cInt>(std::llround((c.x + kCircleRadius * std::cos(a)) * kScale)),
                        static_cast<ClipperLib::cInt>(std::llround((c.y + kCircleRadius * std::sin(a)) * kScale))});
    }
    paths.push_back(circle);
  }
  return paths;
}

Clock::duration ClipperOffset(const ClipperLib::Paths& shapes, std::size_t& pieces) {
  const auto t0 = Clock::now();
  ClipperLib::ClipperOffset offset;
  offset.AddPaths(shapes, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  ClipperLib::Paths solution;
  // Inwards: the wall shrinks and the holes grow.
  offset.Execute(solution, -kRadius * kScale);
  pieces = solution.size();
  return Clock::now() - t0;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_IslandOverClipper(benchmark::State& state) {
  Forms forms;
  const Pocket pocket = MakePocket(static_cast<int>(state.range(0)));
  Store(pocket);
  const ClipperLib::Paths shapes = ClipperShapes(pocket);
  Clock::duration prepare{}, whole{}, clipper{};
  std::size_t pieces = 0;
  for (auto _ : state) {
    const RunTimes t = Run();
    if (!t.done) {
      state.SkipWithError("the island run did not finish");
      return;
    }
    prepare += t.prepare;
    whole += t.whole;
    clipper += ClipperOffset(shapes, pieces);
  }
  state.counters["prepare_ratio"] = Seconds(prepare) / Seconds(clipper);
  state.counters["run_ratio"] = Seconds(whole) / Seconds(clipper);
  state.counters["result"] = FormaInsel->ResultElements.Count();
  state.counters["clipper_paths"] = static_cast<double>(pieces);
}

void BM_IslandGrowth(benchmark::State& state) {
  Forms forms;
  const Pocket small = MakePocket(1000), large = MakePocket(4000);
  Clock::duration smallTime{}, largeTime{};
  for (auto _ : state) {
    Store(small);
    RunTimes t = Run();
    smallTime += t.whole;
    Store(large);
    const RunTimes u = Run();
    largeTime += u.whole;
    if (!t.done || !u.done) {
      state.SkipWithError("the island run did not finish");
      return;
    }
  }
  state.counters["growth"] = Seconds(largeTime) / Seconds(smallTime);
}

}  // namespace

BENCHMARK(BM_IslandOverClipper)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IslandGrowth)->Unit(benchmark::kMillisecond);
