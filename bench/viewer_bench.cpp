// The contour capture window with a hand-over of 100,000 source elements: a
// grid of lines and circles split into two halves, a tenth of the elements
// handed over again within 0.0005 of an earlier one. Both sides of each
// benchmark run in turn in every iteration, in the thread's processor time,
// and their ratio is reported:
//   BM_CaptureDuplicates  RemoveDuplicateElements over the whole hand-over
//                         against a hand-over of a quarter of it:
//                         time4N_over_timeN (target: at most 4.5, no test of
//                         all pairs).
//   BM_CaptureSnap        one SnapCursor pass over the hand-over against a
//                         plain loop that computes the same candidate points
//                         and keeps the nearest: snap/plain (target: at
//                         most 2). Argument 1 snaps in scan mode, against a
//                         plain loop over the same samples.
//   BM_CaptureChain       "Создать контур" ("Create a contour") on a closed outline of 2,000
//                         unit segments among 100,000 source elements
//                         against the same among 25,000: time4N_over_timeN
//                         (target: at most 4.5; the candidates come from an
//                         end-point grid, not from the whole store per step).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/geometry_kernel.h"
#include "dxf/viewer_form.h"
#include "thread_clock.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kElements = 100000;

struct Handed {
  double type;
  std::array<double, 5> g;
};

// n elements: rows of lines on a grid of 10 units, every fifth cell a circle
// of two halves, and every tenth element a copy of an earlier one moved by
// less than the duplicate tolerance (lines reversed now and then).
std::vector<Handed> HandOver(int n) {
  std::vector<Handed> out;
  out.reserve(static_cast<std::size_t>(n));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> nudge(-0.0004, 0.0004);
  const int columns = static_cast<int>(std::sqrt(n)) + 1;
  int cell = 0;
  while (static_cast<int>(out.size()) < n) {
    if (out.size() % 10 == 9) {
      std::uniform_int_distribution<std::size_t> pick(0, out.size() - 1);
      Handed copy = out[pick(random)];
      for (double& v : copy.g) v += copy.type == 1 ? nudge(random) : 0;
      if (copy.type == 2) copy.g[0] += nudge(random);
      if (copy.type == 1 && out.size() % 20 == 19) copy.g = {copy.g[2], copy.g[3], copy.g[0], copy.g[1], 0};
      out.push_back(copy);
      continue;
    }
    const double x = (cell % columns) * 10.0, y = (cell / columns) * 10.0;
    if (cell % 5 == 0 && static_cast<int>(out.size()) + 2 <= n) {
      out.push_back({2, {x + 5, y + 5, 3, 0, kPi}});
      out.push_back({2, {x + 5, y + 5, 3, kPi, 2 * kPi}});
    } else {
      out.push_back({1, {x, y, x + 10, y, 0}});
    }
    ++cell;
  }
  return out;
}

void Fill(TFormaViewer& viewer, const std::vector<Handed>& elements) {
  viewer.FreeSourceElements();
  for (const Handed& e : elements) {
    viewer.AddSourceElement();
    viewer.CurrentSource->ElementType = e.type;
    viewer.CurrentSource->Geometry = e.g;
  }
}

double Seconds(ThreadClock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_CaptureDuplicates(benchmark::State& state) {
  TFormaViewer viewer;
  const std::vector<Handed> whole = HandOver(kElements), quarter = HandOver(kElements / 4);
  ThreadClock::duration wholeTime{}, quarterTime{};
  std::int32_t kept = 0;
  for (auto _ : state) {
    Fill(viewer, whole);
    auto t0 = ThreadClock::now();
    viewer.RemoveDuplicateElements();
    wholeTime += ThreadClock::now() - t0;
    kept = viewer.SourceCount;
    Fill(viewer, quarter);
    t0 = ThreadClock::now();
    viewer.RemoveDuplicateElements();
    quarterTime += ThreadClock::now() - t0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["kept"] = kept;
  state.counters["whole_ms"] = Seconds(wholeTime) * 1e3 / n;
  state.counters["quarter_ms"] = Seconds(quarterTime) * 1e3 / n;
  state.counters["time4N_over_timeN"] = Seconds(wholeTime) / Seconds(quarterTime);
}

// The nearest of the candidate points SnapCursor offers, in pixels, found
// by computing the points of each element and measuring them in a loop.
struct Plain {
  const TFormaViewer& v;
  double best = 65535.0 * 65535.0;
  void Offer(double x, double y) {
    double sx = 0, sy = 0;
    v.CaptureToScreen(x, y, sx, sy);
    const double dx = sx - v.MouseX, dy = sy - v.MouseY;
    best = std::min(best, dx * dx + dy * dy);
  }
  void Element(double type, const std::array<double, 5>& g, bool scan) {
    if (type == 1) {
      const double length = std::hypot(g[2] - g[0], g[3] - g[1]);
      const double ux = length > 0 ? (g[2] - g[0]) / length : 0, uy = length > 0 ? (g[3] - g[1]) / length : 0;
      if (scan) {
        for (int i = 0; i <= 100; ++i) Offer(g[0] + ux * i * length / 100, g[1] + uy * i * length / 100);
        return;
      }
      Offer(g[0] + ux * 1e-7, g[1] + uy * 1e-7);
      Offer(g[2] - ux * 1e-7, g[3] - uy * 1e-7);
      Offer((g[0] + g[2]) / 2, (g[1] + g[3]) / 2);
      return;
    }
    const double r = std::fabs(g[2]), dir = g[2] < 0 ? -1 : 1;
    if (scan) {
      const double step = g[3] == g[4] ? 2 * kPi / 100 : kernel::ArcSweepAngle(g[2], g[3], g[4]) / 100;
      for (int i = 0; i <= 100; ++i) Offer(g[0] + r * std::cos(g[3] + i * step), g[1] + r * std::sin(g[3] + i * step));
      return;
    }
    const double c1 = std::cos(g[3]), s1 = std::sin(g[3]), c2 = std::cos(g[4]), s2 = std::sin(g[4]);
    Offer(g[0], g[1]);
    Offer(g[0] + r * c1 - dir * s1 * 1e-5, g[1] + r * s1 + dir * c1 * 1e-5);
    Offer(g[0] + r * c2 + dir * s2 * 1e-5, g[1] + r * s2 - dir * c2 * 1e-5);
    Offer(g[0] + r, g[1]);
    Offer(g[0] - r, g[1]);
    Offer(g[0], g[1] + r);
    Offer(g[0], g[1] - r);
    double ex = r * c2, ey = r * s2;
    const double chord2 = (ex - r * c1) * (ex - r * c1) + (ey - r * s1) * (ey - r * s1);
    if (chord2 * chord2 < 0.001) ex = -r * c1, ey = -r * s1;
    const double chord = std::hypot(ex - r * c1, ey - r * s1);
    const double nx = chord > 0 ? -(ey - r * s1) / chord * r : 0, ny = chord > 0 ? (ex - r * c1) / chord * r : 0;
    Offer(g[0] + nx, g[1] + ny);
    Offer(g[0] - nx, g[1] - ny);
  }
};

void BM_CaptureSnap(benchmark::State& state) {
  const bool scan = state.range(0) != 0;
  TFormaViewer viewer;
  viewer.BitmapWidth = 1920;
  viewer.BitmapHeight = 1080;
  viewer.ToolBarWindow.Height = 80;
  Fill(viewer, HandOver(kElements));
  viewer.ActionReferensExecute();
  viewer.SpeedButtonScan.Checked = scan;
  std::mt19937 random(3);
  std::uniform_int_distribution<int> px(0, 1919), py(0, 1079);
  ThreadClock::duration snapTime{}, plainTime{};
  bool same = true;
  for (auto _ : state) {
    viewer.MouseX = px(random);
    viewer.MouseY = py(random);
    auto t0 = ThreadClock::now();
    viewer.SnapCursor();
    const auto t1 = ThreadClock::now();
    Plain plain{viewer};
    plain.Offer(0, 0);
    plain.Offer(viewer.PoleX, viewer.PoleY);
    for (std::int32_t i = 1; i <= viewer.SourceCount; ++i)
      if (const auto* e = viewer.SourceElements.at(i)) plain.Element(e->ElementType, e->Geometry, scan);
    const auto t2 = ThreadClock::now();
    snapTime += t1 - t0;
    plainTime += t2 - t1;
    // The snapped point is the exact end of a nudged candidate: within a
    // pixel of the nearest distance.
    double sx = 0, sy = 0;
    viewer.CaptureToScreen(viewer.SnapX, viewer.SnapY, sx, sy);
    same = same && std::fabs(std::hypot(sx - viewer.MouseX, sy - viewer.MouseY) - std::sqrt(plain.best)) < 1e-3;
    benchmark::DoNotOptimize(plain.best);
  }
  if (!same) state.SkipWithError("the snap and the plain loop found different distances");
  const double n = static_cast<double>(state.iterations());
  state.counters["snap_ms"] = Seconds(snapTime) * 1e3 / n;
  state.counters["plain_ms"] = Seconds(plainTime) * 1e3 / n;
  state.counters["snap/plain"] = Seconds(snapTime) / Seconds(plainTime);
}

// n source elements: a closed square of 2,000 unit segments far from the
// hand-over grid, then the grid's elements; the view is centred on the
// middle of the square's first segment, where the mouse stands.
void FillChained(TFormaViewer& viewer, int n) {
  constexpr int kSide = 500;
  constexpr double x0 = -10000, y0 = -10000;
  std::vector<Handed> elements;
  for (int i = 0; i < kSide; ++i) elements.push_back({1, {x0 + i, y0, x0 + i + 1, y0, 0}});
  for (int i = 0; i < kSide; ++i) elements.push_back({1, {x0 + kSide, y0 + i, x0 + kSide, y0 + i + 1, 0}});
  for (int i = 0; i < kSide; ++i) elements.push_back({1, {x0 + kSide - i, y0 + kSide, x0 + kSide - i - 1, y0 + kSide, 0}});
  for (int i = 0; i < kSide; ++i) elements.push_back({1, {x0, y0 + kSide - i, x0, y0 + kSide - i - 1, 0}});
  const std::vector<Handed> rest = HandOver(n - 4 * kSide);
  elements.insert(elements.end(), rest.begin(), rest.end());
  Fill(viewer, elements);
  viewer.FreeContourElements();
  viewer.Scale = 1;
  viewer.ViewCentreX = x0 + 0.5;
  viewer.ViewCentreY = y0;
  viewer.ScreenOriginX = 960;
  viewer.ScreenOriginY = 540;
  viewer.MouseX = 960;
  viewer.MouseY = 540;
}

void BM_CaptureChain(benchmark::State& state) {
  TFormaViewer viewer;
  viewer.BitmapWidth = 1920;
  viewer.BitmapHeight = 1080;
  ThreadClock::duration wholeTime{}, quarterTime{};
  bool closed = true;
  for (auto _ : state) {
    FillChained(viewer, kElements);
    auto t0 = ThreadClock::now();
    viewer.ActionCreateGeomBlockExecute();
    wholeTime += ThreadClock::now() - t0;
    closed = closed && viewer.ContourElementCount == 2001;
    FillChained(viewer, kElements / 4);
    t0 = ThreadClock::now();
    viewer.ActionCreateGeomBlockExecute();
    quarterTime += ThreadClock::now() - t0;
    closed = closed && viewer.ContourElementCount == 2001;
  }
  if (!closed) state.SkipWithError("the outline was not chained whole and split at the pick");
  const double n = static_cast<double>(state.iterations());
  state.counters["whole_ms"] = Seconds(wholeTime) * 1e3 / n;
  state.counters["quarter_ms"] = Seconds(quarterTime) * 1e3 / n;
  state.counters["time4N_over_timeN"] = Seconds(wholeTime) / Seconds(quarterTime);
}

}  // namespace

BENCHMARK(BM_CaptureChain)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CaptureDuplicates)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CaptureSnap)->ArgName("scan")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
