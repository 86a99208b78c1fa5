// The turning window's checks: the blank and the path of a cycle run, and a
// thread against the profile it is cut on.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/novalue.h"
#include "core/segments.h"
#include "core/tolerances.h"
#include "machining/turn_form.h"
#include "machining/turn_leftover.h"
#include "machining/turn_path_check.h"

using ElementT = TFormaTurn::ElementT;
using turn::Point;
using tolerance::kTurningDepthSample;
using tolerance::kTurningSideStep;
using tolerance::kTurningTouch;

namespace {

double OrZero(double v) { return v == NoValue ? 0 : v; }

// Roughing takes the stock between the contour and the corner its ends
// span, in steps. Stock of the blank in front of that corner, or above it
// (below it, inside a bore), is never reached: a contour that starts there
// puts the tool into the stock, and one that ends inside the blank's
// diameter (or outside its bore) leaves stock that the first level takes
// all at once or a lift-off rapids through.
TurnFault StockOutsideRoughing(const TurnBlank& blank, bool bore, double sx, double sy, double ex, double ey) {
  if (blank.MaxX > std::max(sx, ex) + kTurningTouch) return sx >= ex ? TurnFault::StartInBlank : TurnFault::NotReached;
  if (!bore && blank.MaxY > std::max(sy, ey) + kTurningTouch)
    return ey >= sy ? TurnFault::NotReached : TurnFault::StartInBlank;
  if (bore && blank.MinY < std::min(sy, ey) - kTurningTouch)
    return ey <= sy ? TurnFault::NotReached : TurnFault::StartInBlank;
  return TurnFault::None;
}

// Roughing starts at the profile's start, so it roughs only a profile that
// runs from the face to the chuck: one chained from the chuck (its start
// nearer the chuck than its end) puts the corner it roughs from under the
// part. A profile that runs to the axis has its own reason: its end face is
// chained with it.
bool ChainedFromChuck(const TFormaTurn::ElementList& input) {
  const ElementT* first = nullptr;
  const ElementT* last = nullptr;
  for (std::int32_t i = 1; i <= input.Count; ++i)
    if (const ElementT* e = input.Element(i)) {
      if (!first) first = e;
      last = e;
    }
  if (!first) return false;
  const Point start = turn::StartOf(*first), end = turn::EndOf(*last);
  const bool onAxis = std::fabs(start.y) < kTurningTouch || std::fabs(end.y) < kTurningTouch;
  return start.x < end.x - kTurningTouch && !onAxis;
}

}  // namespace

TurnFault TFormaTurn::CheckTurnBlank(double E1, double E2, double Typ, const TurnBlank& Blank) const {
  return turn_check::CheckBlank(turn_check::PartOf(InputElements, OrZero(E1), OrZero(E2), Typ, Blank));
}

TurnVerdict TFormaTurn::CheckTurnPath(double E1, double E2, double Allowance, double Typ,
                                      const TurnBlank& Blank) const {
  const turn_check::PartT part = turn_check::PartOf(InputElements, OrZero(E1), OrZero(E2), Typ, Blank);
  return turn_check::CheckPath(part, PathElements, std::fabs(OrZero(Allowance)));
}

TurnFault TFormaTurn::CheckTurnThread(double X1, double Y1, double X2, double Y2, double H, double L1, double L2,
                                      double DX, double DY) const {
  const Point p1{X1, Y1}, p2{X2, Y2};
  const double length = std::hypot(X2 - X1, Y2 - Y1);
  if (length < kTurningTouch) return TurnFault::ThreadBeyondElement;
  // The line the thread is cut on: both its ends on one line of the profile.
  bool onElement = false;
  for (std::int32_t i = 1; i <= InputElements.Count && !onElement; ++i) {
    const ElementT* e = InputElements.Element(i);
    if (!e || e->ElementType != kLineType) continue;
    const Point a{e->Geometry[0], e->Geometry[1]}, b{e->Geometry[2], e->Geometry[3]};
    onElement =
        kernel::LinePointDistance(p1, a, b) <= kTurningTouch && kernel::LinePointDistance(p2, a, b) <= kTurningTouch;
  }
  if (!onElement) return TurnFault::ThreadBeyondElement;
  if (H == 0 || H == NoValue) return TurnFault::None;
  // The passes run from the run-in's start to the run-out's end, at depths
  // up to H to the side the thread statement cuts on: towards the axis for
  // an outer thread.
  const Point u{(X2 - X1) / length, (Y2 - Y1) / length};
  const turn_check::PartT part = turn_check::PartOf(InputElements, 0, 0, 0, TurnBlank{}, H > 0 ? 1 : 0);
  if (!part.valid) return TurnFault::None;
  const double l1 = L1 == NoValue ? 0 : std::fabs(L1), l2 = L2 == NoValue ? 0 : std::fabs(L2);
  const double dx = DX == NoValue ? 0 : DX, dy = DY == NoValue ? 0 : DY;
  // The thread's crest just inside the cut, along the run-in and the
  // run-out: where it meets the part, the passes run into a shoulder or a
  // collar beyond the line. (A chamfer that the thread starts in lies below
  // the crest and is cut as the thread is.)
  // The side the passes go to, as the thread statement puts them: the line
  // moved by depths 0 to H across it.
  const double a = std::atan2(u.y, u.x), quarter = std::numbers::pi / 2;
  double sigma = a;
  if (X1 > X2) sigma = H > 0 ? a + quarter : a - quarter;
  if (X1 < X2) sigma = H > 0 ? a - quarter : a + quarter;
  const double sign = H > 0 ? 1 : -1;
  const Point inward{sign * std::cos(sigma), sign * std::sin(sigma)};
  auto crest = [&](double t) {
    return Point{X1 + dx + u.x * t + kTurningSideStep * inward.x, Y1 + dy + u.y * t + kTurningSideStep * inward.y};
  };
  auto enters = [&](double from, double to) {
    const int samples = turn_check::HeldWithin(std::ceil((to - from) / kTurningDepthSample), 1, 100000);
    for (int k = 0; k <= samples; ++k) {
      const Point q = crest(from + (to - from) * k / samples);
      if (turn_check::InPartBeyond(part, q, kTurningSideStep + kTurningTouch)) return true;
    }
    return false;
  };
  // A run-out that ends on a shoulder only touches it.
  const bool runIn = l1 > kTurningTouch && enters(-l1 + kTurningTouch, 0);
  if (runIn || (l2 > kTurningTouch && enters(length, length + l2 - kTurningTouch))) return TurnFault::ThreadIntoPart;
  // Moved off its line, the whole thread must stay out of the part's
  // material beyond it too.
  if ((dx != 0 || dy != 0) && enters(-l1, length + l2)) return TurnFault::ThreadIntoPart;
  return TurnFault::None;
}

TurnVerdict TFormaTurn::RunTurnCycle(const TurnCycleValues& v, const TurnBlank& Blank) {
  TurnVerdict verdict;
  CycleFault = TurnFault::None;
  RoughingLeaves.clear();
  ClearPathElements();
  if (InputElements.Count == 0) {
    verdict.Fault = TurnFault::NoCut;
    return verdict;
  }
  // Said first, before any refusal the wrong way round would lead to.
  if ((v.Cycle == 1 || v.Cycle == 2) && ChainedFromChuck(InputElements)) {
    verdict.Fault = CycleFault = TurnFault::FromChuck;
    return verdict;
  }
  // The part is checked against once for the whole run: its blank, the
  // reach of a roughing and the path the cycle makes.
  const turn_check::PartT part = turn_check::PartOf(InputElements, OrZero(v.E1), OrZero(v.E2), v.Typ, Blank);
  verdict.Fault = turn_check::CheckBlank(part);
  if (verdict.Fault != TurnFault::None) return verdict;
  double sx = 0, sy = 0, ex = 0, ey = 0;
  if (!TransformTurnContour(sx, sy, v.E1, v.E2, v.E3, v.L1, v.A1, v.L2, v.A2, v.Typ, ex, ey)) {
    verdict.Fault = TurnFault::NoCut;
    return verdict;
  }
  // The roughing levels are written without compensation: the nose rides
  // beside the point they follow, and the contour they follow is the one it
  // reaches without cutting into the allowance.
  const bool reached = (v.Cycle != 1 && v.Cycle != 2) || KeepContourInNoseReach();
  // What the bridges leave is named only with a path that passed.
  std::vector<TurnLeftover> bridged;
  bridged.swap(RoughingLeaves);
  if (!reached) {
    verdict.Fault = TurnFault::ContourFull;
    return verdict;
  }
  LevelsFrom = Blank;
  bool done = false;
  switch (v.Cycle) {
    case 0: done = FinishContourPass(v.Typ, v.F); break;
    case 1: done = RoughContourMode1(sx, sy, ex, ey, v.M, v.F, std::fabs(v.L)); break;
    case 2: done = RoughContourMode2(sx, sy, ex, ey, v.M, v.F, std::fabs(v.L)); break;
    case 3: done = RoughGrooveMode1(v.K, v.M, v.F); break;
    case 4: done = RoughGrooveMode2(v.K, v.E1, v.E2, v.E3, v.L1, v.A1, v.L2, v.A2, v.Typ, v.Allowances); break;
    default: break;
  }
  LevelsFrom = {};
  if (!done) {
    // A contour from or to the axis encloses the part itself: what the
    // roughing cycles refuse, and what the end face of a model's outline
    // gives when it is chained with the rest.
    const bool onAxis = std::fabs(sy) < kTurningTouch || std::fabs(ey) < kTurningTouch;
    if (CycleFault != TurnFault::None)
      verdict.Fault = CycleFault;
    else
      verdict.Fault = v.Cycle != 0 && onAxis ? TurnFault::EndsOnAxis : TurnFault::NoCut;
    return verdict;
  }
  if ((v.Cycle == 1 || v.Cycle == 2) && Blank.Valid && part.valid) {
    verdict.Fault = StockOutsideRoughing(Blank, part.bore, sx, sy, ex, ey);
    if (verdict.Fault != TurnFault::None) return verdict;
  }
  const double allowance = std::fabs(OrZero(std::nearbyint(v.Typ) == 0 ? 0 : v.E3));
  verdict = turn_check::CheckPath(part, PathElements, allowance);
  if (verdict.Fault == TurnFault::None) RoughingLeaves = leftover::Named(bridged, allowance, std::fabs(v.M));
  return verdict;
}
