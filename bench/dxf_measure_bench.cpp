// Measuring on and transforming the reading benchmark's plan of about a
// million entities (bench/make_dxf.py), fitted into a 1920 x 1080 picture.
// Times are the thread's processor time; each side's is the sum over the
// iterations, both sides run in turn in every iteration.
//   BM_DxfSnap             one snapping pass (SnapToNearestDxfElement) at
//                          each of a few pointer places, against a plain
//                          loop that takes the same candidate points of
//                          every element and text (a line's ends and middle,
//                          an arc's centre and its quadrant points or ends
//                          and middle), converts them to pixels and keeps
//                          the nearest: snap/plain (target: at most 2).
//   BM_DxfTransformGrowth  the zero-point command "Координата X" (shift,
//                          fit and hole list) on the quarter plan and on the
//                          plan: growth = time(plan) / time(quarter)
//                          (target: at most 4.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "dxf_plans.h"
#include "thread_clock.h"
#include "ui/platform.h"

namespace {

using Clock = ThreadClock;
constexpr int kWidth = 1920, kHeight = 1080;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The plan, and on demand its quarter, read into DXF windows' forms, fitted.
struct MeasureForms {
  DxfPlanForms plan{kWidth, kHeight};
  std::unique_ptr<TFormaDxf> quarter;
  bool ready = false;
  explicit MeasureForms(bool withQuarter) {
    if (!plan.ready) return;
    if (withQuarter) {
      quarter = std::make_unique<TFormaDxf>();
      if (!quarter->ReadDxfFile(Plan(0, true))) return;
      FitDxfPlan(*quarter, kWidth, kHeight);
    }
    ready = true;
  }
};

// The nearest of the candidate points in pixels, found the plain way.
struct Nearest {
  double best = 1e300, x = 0, y = 0;
  void Take(const TFormaDxf& dxf, double px, double py) {
    double sx = 0, sy = 0;
    dxf.DxfToScreen(px, py, sx, sy);
    const double d = (sx - dxf.MouseX) * (sx - dxf.MouseX) + (sy - dxf.MouseY) * (sy - dxf.MouseY);
    if (d < best) {
      best = d;
      x = px;
      y = py;
    }
  }
};

Nearest PlainNearest(const TFormaDxf& dxf) {
  Nearest n;
  for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
    const TFormaDxf::GeomT* e = dxf.Elements.at(i);
    if (!e || e->EllipseRatio != 0) continue;
    const auto& g = e->Geometry;
    if (e->ElementType == 1) {
      n.Take(dxf, (g[0] + g[2]) / 2, (g[1] + g[3]) / 2);
      n.Take(dxf, g[0], g[1]);
      n.Take(dxf, g[2], g[3]);
      continue;
    }
    const double R = g[2], r = std::fabs(R);
    n.Take(dxf, g[0], g[1]);
    const double c1 = std::cos(g[3]), s1 = std::sin(g[3]), c2 = std::cos(g[4]), s2 = std::sin(g[4]);
    if (std::fabs(c1 - c2) < 1e-7 && std::fabs(s1 - s2) < 1e-7) {
      n.Take(dxf, g[0] + R, g[1]);
      n.Take(dxf, g[0] - R, g[1]);
      n.Take(dxf, g[0], g[1] + R);
      n.Take(dxf, g[0], g[1] - R);
      continue;
    }
    n.Take(dxf, g[0] + r * c1, g[1] + r * s1);
    n.Take(dxf, g[0] + r * c2, g[1] + r * s2);
    const double a = std::atan2(s1 + s2, c1 + c2);
    n.Take(dxf, g[0] + r * std::cos(a), g[1] + r * std::sin(a));
  }
  for (std::int32_t i = 1; i <= dxf.TextCount; ++i)
    if (const TFormaDxf::GeomTextT* t = dxf.Texts.at(i)) n.Take(dxf, t->X, t->Y);
  return n;
}

void BM_DxfSnap(benchmark::State& state) {
  MeasureForms forms(false);
  if (!forms.ready) {
    state.SkipWithError("the plan could not be written or read (python3-ezdxf)");
    return;
  }
  TFormaDxf& dxf = *FormaDxf;
  constexpr int kPlaces[][2] = {{960, 540}, {200, 150}, {1700, 900}, {1234, 321}, {480, 1000}};
  Clock::duration snap{}, plain{};
  for (auto _ : state) {
    for (const auto& place : kPlaces) {
      dxf.MouseX = place[0];
      dxf.MouseY = place[1];
      const auto t0 = Clock::now();
      dxf.SnapToNearestDxfElement();
      const auto t1 = Clock::now();
      const Nearest n = PlainNearest(dxf);
      const auto t2 = Clock::now();
      snap += t1 - t0;
      plain += t2 - t1;
      benchmark::DoNotOptimize(dxf.Picked.SnapX);
      benchmark::DoNotOptimize(n.x);
    }
  }
  const double n = static_cast<double>(state.iterations()) * std::size(kPlaces);
  state.counters["snap_ms"] = Seconds(snap) * 1e3 / n;
  state.counters["plain_ms"] = Seconds(plain) * 1e3 / n;
  state.counters["snap/plain"] = Seconds(snap) / Seconds(plain);
  state.counters["elements"] = dxf.ElementCount;
  state.counters["texts"] = dxf.TextCount;
}

// "Координата X" ("Coordinates X") with the snapped point one unit right and then left of
// the origin: the drawing moves to and fro.
Clock::duration ShiftTwice(TFormaDxf& dxf) {
  const auto t0 = Clock::now();
  for (double x : {1.0, -1.0}) {
    dxf.Picked.SnapX = x;
    dxf.NullInputClick(dxf.NullInput_X);
  }
  return Clock::now() - t0;
}

void BM_DxfTransformGrowth(benchmark::State& state) {
  MeasureForms forms(true);
  if (!forms.ready) {
    state.SkipWithError("the plan could not be written or read (python3-ezdxf)");
    return;
  }
  Clock::duration whole{}, quarter{};
  for (auto _ : state) {
    quarter += ShiftTwice(*forms.quarter);
    whole += ShiftTwice(*FormaDxf);
  }
  const double n = static_cast<double>(state.iterations()) * 2;
  state.counters["plan_ms"] = Seconds(whole) * 1e3 / n;
  state.counters["quarter_ms"] = Seconds(quarter) * 1e3 / n;
  state.counters["growth"] = Seconds(whole) / Seconds(quarter);
  state.counters["elements"] = FormaDxf->ElementCount;
  state.counters["quarter_elements"] = forms.quarter->ElementCount;
}

}  // namespace

BENCHMARK(BM_DxfSnap)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DxfTransformGrowth)->Unit(benchmark::kMillisecond)->MinTime(2.0);
