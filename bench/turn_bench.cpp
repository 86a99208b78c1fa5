// The turning dialog reruns the transformation, a cycle and the path text at
// every edit, so each should cost about what the contour store's own work on
// the same geometry costs. Each benchmark times the turning operation and its
// baseline in turn in every iteration (a busy machine slows both alike) and
// reports their ratio:
//   TransformOverOffset  TransformTurnContour with an allowance over one
//                        OffsetContour of the same 4,000 elements (target 3)
//   PathTextOverNumbers  WriteTurnPathText over FormatNumber of every number
//                        of that text (target 3)
//   UndercutsOverSamples RemoveUndercuts of a 500 mm profile with 50 arcs over
//                        a plain loop computing its samples (target 6)
//   RoughingOverOffset   roughing the transformed profile in about 500 levels
//                        over the OffsetContour (target 2 × levels), and over
//                        roughing its half at the same levels (target 2.3)
//   GrooveOverMeasure    groove cycle (1) at step 0.1 (100 slices) on a 500 mm
//                        groove of depth 10 over one MeasureGroove (target
//                        200); /100000 with an approach and a departure line
//                        of 100 m out of it and a step of a hundredth of its
//                        depth: no more samples kept, about the same time
//   PreviewWithCheck     the dialog's preview of a 500-element profile
//                        (transformation, cycle, path text) with the path
//                        check over the same preview without it, for
//                        finishing and both roughing modes (target 1.3)
//   SlowestTransform     one transformation with the values that make it
//                        slowest (target 0.2 s, an absolute time: it is
//                        a bound on the dialog's wait, not a ratio)
//   NoseCheckAtExtremes  the nose check of a row of about 4,000 moves at a
//                        nose from 1e-9 to 1e6 (target 0.5 s, an absolute
//                        time: the interpreter runs it on every turning row)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "machining/turn_form.h"
#include "machining/turn_nose_check.h"
#include "ui/platform.h"

namespace {

using Clock = std::chrono::steady_clock;
using ElementT = TFormaTurn::ElementT;
constexpr double pi = std::numbers::pi;

ElementT Line(double x1, double y1, double x2, double y2) {
  ElementT e;
  e.ElementType = 1;
  e.Geometry = {x1, y1, x2, y2, 0};
  return e;
}

ElementT Arc(double cx, double cy, double r, double a1, double a2) {
  ElementT e;
  e.ElementType = 2;
  e.Geometry = {cx, cy, r, a1, a2};
  return e;
}

// A profile rising monotonically to the left, four elements per step: along
// the axis, up a face, a quarter arc back along the axis, a taper. Every
// corner but the arc's start needs a join after an offset.
std::vector<ElementT> MonotoneProfile(int elements) {
  std::vector<ElementT> p;
  double x = 0, y = 5;
  for (int i = 0; i < elements / 4; ++i) {
    p.push_back(Line(x, y, x - 1, y));
    p.push_back(Line(x - 1, y, x - 1, y + 0.5));
    p.push_back(Arc(x - 1.25, y + 0.5, 0.25, 0, pi / 2));
    p.push_back(Line(x - 1.25, y + 0.75, x - 1.75, y + 1));
    x -= 1.75;
    y += 1;
  }
  return p;
}

// 500 mm of a shaft profile with 50 arcs: along the axis, a quarter arc of
// radius 2 up, a face.
std::vector<ElementT> ShaftProfile() {
  std::vector<ElementT> p;
  double x = 0, y = 5;
  const double face = 10 - 5 - pi;
  for (int i = 0; i < 50; ++i) {
    p.push_back(Line(x, y, x - 5, y));
    p.push_back(Arc(x - 5, y + 2, -2, 3 * pi / 2, pi));
    p.push_back(Line(x - 7, y + 2, x - 7, y + 2 + face));
    x -= 7;
    y += 2 + face;
  }
  return p;
}

// A groove 10 deep whose floor carries 50 round bumps of radius 1; about
// 500 mm of contour.
std::vector<ElementT> GrooveProfile() {
  std::vector<ElementT> p;
  double x = 0;
  p.push_back(Line(0, 20, 0, 10));
  for (int i = 0; i < 50; ++i) {
    p.push_back(Line(x, 10, x - 6.5, 10));
    p.push_back(Arc(x - 7.5, 10, 1, 0, pi));
    x -= 8.5;
  }
  p.push_back(Line(x, 10, x, 20));
  return p;
}

void Fill(TFormaTurn::ElementList& list, const std::vector<ElementT>& elements) {
  list.Clear();
  for (const ElementT& e : elements) {
    list.Add();
    *list.Current = e;
  }
}

// The profile as contour 1 with right compensation in the contour store.
void FillStore(const std::vector<ElementT>& elements) {
  TFormaGeom& geom = *FormaGeom;
  geom.FreeElements();
  for (const ElementT& e : elements) {
    geom.NewElement();
    geom.CurrentElement->Contour = 1;
    geom.CurrentElement->Kind = 2;
    geom.CurrentElement->ElementType = e.ElementType;
    geom.CurrentElement->Geometry = e.Geometry;
  }
}

struct Forms {
  Forms() {
    ui::setPlatform(nullptr);
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    CreateForm<TFormaTurn>();
  }
  ~Forms() {
    DestroyForm<TFormaTurn>();
    DestroyForm<TFormaGeom>();
    DestroyForm<TFormaDaten>();
    ResetGlobals();
  }
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr double kAllowance = 0.2;

// One OffsetContour of the profile; the store is refilled first, untimed.
Clock::duration TimeOffset(const std::vector<ElementT>& profile, bool& ok) {
  FillStore(profile);
  const auto t0 = Clock::now();
  ok = FormaGeom->OffsetContour(1, 1001, kAllowance);
  return Clock::now() - t0;
}

bool Transform(TFormaTurn& turn) {
  double sx, sy, ex, ey;
  return turn.TransformTurnContour(sx, sy, 0, 0, kAllowance, 0, 0, 0, 0, 2, ex, ey);
}

void BM_TransformOverOffset(benchmark::State& state) {
  Forms forms;
  TFormaTurn& turn = *FormaTurn;
  const auto profile = MonotoneProfile(4000);
  Fill(turn.InputElements, profile);
  Clock::duration offsetting{}, transforming{};
  bool offsetOk = true, transformOk = true;
  for (auto _ : state) {
    offsetting += TimeOffset(profile, offsetOk);
    const auto t0 = Clock::now();
    transformOk = Transform(turn) && transformOk;
    transforming += Clock::now() - t0;
  }
  if (!offsetOk || !transformOk) state.SkipWithError("an operation stopped");
  state.counters["elements"] = turn.ContourElements.Count;
  state.counters["ratio"] = Seconds(transforming) / Seconds(offsetting);
}

void BM_PathTextOverNumbers(benchmark::State& state) {
  Forms forms;
  TFormaTurn& turn = *FormaTurn;
  Fill(turn.InputElements, MonotoneProfile(4000));
  Transform(turn);
  turn.FinishContourPass(2, 0.2);
  // Every number the text holds: the start, each element's end and radius.
  std::vector<double> numbers;
  for (int i = 1; i <= turn.PathElements.Count; ++i) {
    const ElementT& e = *turn.PathElements.Element(i);
    const turn::Point s = turn::StartOf(e), t = turn::EndOf(e);
    if (i == 1) numbers.insert(numbers.end(), {s.x, 2 * s.y});
    numbers.insert(numbers.end(), {t.x, 2 * t.y});
    if (e.ElementType == 2) numbers.push_back(e.Geometry[2]);
  }
  const int decimals = FormaDaten->TextDecimals;
  std::vector<std::string> lines;
  Clock::duration writing{}, formatting{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    turn.WriteTurnPathText(lines);
    const auto t1 = Clock::now();
    std::size_t length = 0;
    for (double v : numbers) length += DataTextServices::FormatNumber(decimals, v).size();
    benchmark::DoNotOptimize(length);
    const auto t2 = Clock::now();
    writing += t1 - t0;
    formatting += t2 - t1;
  }
  state.counters["lines"] = static_cast<double>(lines.size());
  state.counters["numbers"] = static_cast<double>(numbers.size());
  state.counters["ratio"] = Seconds(writing) / Seconds(formatting);
}

// The samples of the undercut removal, computed and summed without anything
// else: the floor under RemoveUndercuts.
double SampleSum(const std::vector<ElementT>& profile, std::size_t& count) {
  constexpr double step = 0.001;
  double sum = 0;
  count = 0;
  for (const ElementT& e : profile) {
    const auto& g = e.Geometry;
    if (e.ElementType == 1) {
      const double length = std::hypot(g[2] - g[0], g[3] - g[1]);
      for (std::int64_t k = 0; k * step < length; ++k) {
        const double t = k * step / length;
        sum += g[0] + (g[2] - g[0]) * t + g[1] + (g[3] - g[1]) * t;
        ++count;
      }
    } else {
      const double r = std::fabs(g[2]);
      const double sweep = turn::Sweep(e);
      const double a = std::copysign(2 * std::asin(step / 2 / r), sweep);
      for (std::int64_t k = 0; std::fabs(k * a) < std::fabs(sweep); ++k) {
        sum += g[0] + r * std::cos(g[3] + k * a) + g[1] + r * std::sin(g[3] + k * a);
        ++count;
      }
    }
  }
  return sum;
}

void BM_UndercutsOverSamples(benchmark::State& state) {
  Forms forms;
  TFormaTurn& turn = *FormaTurn;
  const auto profile = ShaftProfile();
  Clock::duration removing{}, sampling{};
  std::size_t samples = 0;
  bool ok = true;
  for (auto _ : state) {
    Fill(turn.ContourElements, profile);
    double sx, sy, ex, ey;
    turn.TurnContourEndPoints(sx, sy, ex, ey);
    const auto t0 = Clock::now();
    ok = turn.RemoveUndercuts(sx, sy, ex, ey) && ok;
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(SampleSum(profile, samples));
    const auto t2 = Clock::now();
    removing += t1 - t0;
    sampling += t2 - t1;
  }
  if (!ok) state.SkipWithError("RemoveUndercuts failed");
  state.counters["samples"] = static_cast<double>(samples);
  state.counters["ratio"] = Seconds(removing) / Seconds(sampling);
}

// Roughs the transformed profile in mode 1 or 2 in about `levels` levels.
bool Rough(TFormaTurn& turn, const std::vector<ElementT>& profile, int mode, int levels) {
  Fill(turn.InputElements, profile);
  double sx, sy, ex, ey;
  if (!turn.TransformTurnContour(sx, sy, 0, 0, kAllowance, 0, 0, 0, 0, 2, ex, ey)) return false;
  turn.ClearPathElements();
  const double m = (mode == 1 ? std::fabs(ey - sy) : std::fabs(ex - sx)) / levels;
  return mode == 1 ? turn.RoughContourMode1(sx, sy, ex, ey, m, 0.2, 0)
                   : turn.RoughContourMode2(sx, sy, ex, ey, m, 0.2, 0);
}

void BM_RoughingOverOffset(benchmark::State& state) {
  Forms forms;
  TFormaTurn& turn = *FormaTurn;
  const int mode = static_cast<int>(state.range(0));
  constexpr int levels = 500;
  const auto whole = MonotoneProfile(4000), half = MonotoneProfile(2000);
  Clock::duration offsetting{}, roughing{}, roughingHalf{};
  bool ok = true;
  int pathElements = 0;
  for (auto _ : state) {
    bool offsetOk = true;
    offsetting += TimeOffset(whole, offsetOk);
    // The transformation is part of the timed run; it costs as much as the
    // offset, a small share of the roughing.
    auto t0 = Clock::now();
    ok = Rough(turn, whole, mode, levels) && ok && offsetOk;
    roughing += Clock::now() - t0;
    pathElements = turn.PathElements.Count;
    t0 = Clock::now();
    ok = Rough(turn, half, mode, levels) && ok;
    roughingHalf += Clock::now() - t0;
  }
  if (!ok) state.SkipWithError("an operation stopped");
  state.counters["path"] = pathElements;
  state.counters["ratio"] = Seconds(roughing) / Seconds(offsetting);
  state.counters["target"] = 2 * levels;
  state.counters["overHalf"] = Seconds(roughing) / Seconds(roughingHalf);
}

void BM_GrooveOverMeasure(benchmark::State& state) {
  Forms forms;
  TFormaTurn& turn = *FormaTurn;
  auto groove = GrooveProfile();
  // The approach and departure lines as the transformation adds them,
  // straight out of the groove: its mouth moves out by their length, and
  // the step grows with the depth, so that every run cuts 100 slices.
  const double length = static_cast<double>(state.range(0));
  if (length > 0) {
    const ElementT last = groove.back();
    groove.insert(groove.begin(), Line(0, 20 + length, 0, 20));
    groove.push_back(Line(last.Geometry[2], last.Geometry[3], last.Geometry[2], last.Geometry[3] + length));
  }
  const double step = (10 + length) / 100;
  Fill(turn.ContourElements, groove);
  Clock::duration cutting{}, measuring{};
  bool ok = true;
  for (auto _ : state) {
    double theta, depth, mx, my, sx, sy, ex, ey;
    auto t0 = Clock::now();
    ok = turn.MeasureGroove(theta, depth, mx, my, sx, sy, ex, ey) && ok;
    measuring += Clock::now() - t0;
    turn.ClearPathElements();
    t0 = Clock::now();
    ok = turn.RoughGrooveMode1(2, step, 0.1) && ok;
    cutting += Clock::now() - t0;
  }
  if (!ok) state.SkipWithError("groove cycle failed");
  state.counters["path"] = turn.PathElements.Count;
  state.counters["samples"] = static_cast<double>(turn.GrooveSamplesKept);
  state.counters["ratio"] = Seconds(cutting) / Seconds(measuring);
}

// The turning box's run: the contour, the cycle and the path text, with or
// without the check of the path against the profile and the blank.
bool Preview(TFormaTurn& turn, int cycle, bool check, std::vector<std::string>& lines, TurnFault& fault) {
  double sx, sy, ex, ey;
  turn.ClearPathElements();
  if (!turn.TransformTurnContour(sx, sy, 0, 0, kAllowance, 0, 0, 0, 0, 2, ex, ey)) return false;
  bool made = false;
  switch (cycle) {
    case 0: made = turn.FinishContourPass(2, 0.2); break;
    case 1: made = turn.RoughContourMode1(sx, sy, ex, ey, 1, 0.2, 0); break;
    default: made = turn.RoughContourMode2(sx, sy, ex, ey, 1, 0.2, 0); break;
  }
  if (!made) return false;
  if (check) {
    TurnBlank blank;
    blank.Valid = true;
    blank.MinX = std::min(sx, ex);
    blank.MaxX = std::max(sx, ex);
    blank.MaxY = std::max(sy, ey);
    fault = turn.CheckTurnPath(0, 0, kAllowance, 2, blank).Fault;
  }
  return turn.WriteTurnPathText(lines);
}

void BM_PreviewWithCheck(benchmark::State& state) {
  Forms forms;
  TFormaTurn& turn = *FormaTurn;
  const int cycle = static_cast<int>(state.range(0));
  // 500 elements up a profile 125 high: about 125 roughing levels at step 1.
  Fill(turn.InputElements, MonotoneProfile(500));
  Clock::duration plain{}, checked{};
  std::vector<std::string> lines;
  TurnFault fault = TurnFault::None;
  bool ok = true;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ok = Preview(turn, cycle, false, lines, fault) && ok;
    plain += Clock::now() - t0;
    t0 = Clock::now();
    ok = Preview(turn, cycle, true, lines, fault) && ok;
    checked += Clock::now() - t0;
  }
  if (!ok) state.SkipWithError("no path");
  if (fault != TurnFault::None) state.SkipWithError("the check refused the path");
  state.counters["path"] = turn.PathElements.Count;
  state.counters["ratio"] = Seconds(checked) / Seconds(plain);
  state.counters["target"] = 1.3;
}

// The slowest transformation the turning dialog takes: a profile of many
// steps, an allowance far wider than the steps, so that every profile
// element lies within it of every contour element, and leads of 999,999
// mm or none. Arguments: profile elements, allowance as a power of ten,
// the compensation (1 g41, 2 g42), leads (1) or none (0). Target 0.2 s a
// transformation.
void BM_SlowestTransform(benchmark::State& state) {
  Forms forms;
  TFormaTurn& turn = *FormaTurn;
  const double allowance = std::pow(10.0, static_cast<double>(state.range(1)));
  Fill(turn.InputElements, MonotoneProfile(static_cast<int>(state.range(0))));
  bool built = false;
  for (auto _ : state) {
    double sx, sy, ex, ey;
    const double lead = state.range(3) != 0 ? 999999 : 0;
    built = turn.TransformTurnContour(sx, sy, 0, 0, allowance, lead, pi / 2, lead, pi / 2,
                                      static_cast<double>(state.range(2)), ex, ey);
  }
  state.counters["built"] = built;
  state.counters["fault"] = static_cast<double>(turn.TransformStop.Fault);
}

// A round of radius 100 rising from the face towards the chuck, a quarter
// of it drawn as 4,000 short lines, as a chained drawing may give it: a
// nose of any radius follows it outside.
std::vector<ElementT> RoundInPieces() {
  std::vector<ElementT> p;
  auto at = [](int i) {
    const double a = pi / 2 * i / 4000;
    return turn::Point{-200 + 100 * std::cos(a), 10 + 100 * std::sin(a)};
  };
  for (int i = 0; i < 4000; ++i) p.push_back(Line(at(i).x, at(i).y, at(i + 1).x, at(i + 1).y));
  return p;
}

// A row of about 4,000 moves as the turning dialog makes it from a profile
// of steps: 0 roughing (1) at levels a step apart, the nose's reach kept
// (uncompensated moves and their lift-offs); 1 the finishing pass under
// g42; 2 the same pass under g40, every move judged at the nose's tip; 3
// the finishing pass under g42 round a round in pieces.
std::vector<ElementT> RowOfMoves(TFormaTurn& turn, int kind) {
  Fill(turn.InputElements, kind == 3 ? RoundInPieces() : MonotoneProfile(kind == 0 ? 1800 : 4000));
  double sx, sy, ex, ey;
  turn.TransformTurnContour(sx, sy, 0, 0, kAllowance, 0, 0, 0, 0, 2, ex, ey);
  turn.ClearPathElements();
  if (kind == 0) {
    turn.KeepContourInNoseReach();
    turn.RoughContourMode1(sx, sy, ex, ey, 1, 0.2, 0);
  } else {
    turn.FinishContourPass(kind == 2 ? 0 : 2, 0.2);
  }
  std::vector<ElementT> moves;
  for (std::int32_t i = 1; i <= turn.PathElements.Count; ++i)
    if (const ElementT* e = turn.PathElements.Element(i)) moves.push_back(*e);
  return moves;
}

// Arguments: the row (as RowOfMoves), the nose as a power of ten.
void BM_NoseCheckAtExtremes(benchmark::State& state) {
  Forms forms;
  const std::vector<ElementT> moves = RowOfMoves(*FormaTurn, static_cast<int>(state.range(0)));
  const double nose = std::pow(10.0, static_cast<double>(state.range(1)));
  turn_check::NoseVerdict verdict;
  for (auto _ : state) verdict = turn_check::CheckNose(moves, nose);
  state.counters["moves"] = static_cast<double>(moves.size());
  state.counters["fault"] = static_cast<double>(verdict.Fault);
  state.counters["at"] = static_cast<double>(verdict.Move);
}

}  // namespace

BENCHMARK(BM_TransformOverOffset)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PathTextOverNumbers)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_UndercutsOverSamples)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RoughingOverOffset)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_GrooveOverMeasure)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PreviewWithCheck)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SlowestTransform)
    ->Args({400, 12, 2, 1})
    ->Args({4000, 12, 2, 1})
    ->Args({400, 3, 2, 1})
    ->Args({4000, 1, 2, 1})
    ->Args({4000, 1, 1, 1})
    ->Args({4000, 3, 1, 1})
    ->Args({4000, 12, 1, 1})
    ->Args({4000, 3, 1, 0})
    ->Args({4000, 6, 1, 0})
    ->Args({4000, 7, 1, 0})
    ->Args({4000, 12, 1, 0})
    ->Args({4000, 7, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_NoseCheckAtExtremes)
    ->ArgsProduct({{0, 1, 2, 3}, {-9, -3, 0, 3, 6}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
