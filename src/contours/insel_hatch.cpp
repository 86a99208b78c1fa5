// Island pocketing, hatching: parallel lines are laid across the pocket one
// after another, each is cut by the offset contours, and the pieces inside the
// pocket become hatch segments.
//
// A segment is a cut, so which crossings pair decides whether the tool runs
// through an island. Every offset contour therefore gives an even number of
// crossings on every line: a vertex where the contour passes from one side of
// the line to the other counts once, a touch at a vertex or a tangent to an
// arc not at all.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "contours/insel_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "ui/platform.h"

namespace {

using IslandElementT = TFormaInsel::IslandElementT;
using kernel::Point;
using Status = TFormaInsel::IslandStatus;

constexpr double pi = std::numbers::pi;
// Crossings within this of an element's end belong to the vertex; two
// crossings of one contour this close are a touch; a result element whose
// ends lie this close is no move; a segment within this of the hatch
// direction runs forward.
constexpr double kCrossingTolerance = tolerance::kJoinGap;
// Lines advance by this until the first hatch segment exists.
constexpr double kNudge = 0.01;
// The pairing reference point lies this far behind the last crossing.
constexpr double kBehind = 1000;
// An element is crossed only by lines within this of its extent.
constexpr double kExtentMargin = 0.01;
// More hatch lines than this are refused before the first is laid.
constexpr double kMaxLines = 100000;

struct BusyGuard {
  ~BusyGuard() { Application.BusyFlag = 0; }
};

}  // namespace

struct TFormaInsel::HatchRun {
  double a = 0;
  double ux = 0, uy = 0;  // along the hatch direction
  double lx = 0, ly = 0;  // to its left, the way lines advance
  double c = 0;
  Point P;
  int direction = 1;
  std::int32_t lines = 0;

  // Per offset element, from index 1: its ends, the element whose end meets
  // its start (0 for none), its extent to the left.
  std::vector<Point> start, end;
  std::vector<int> joinedTo;
  std::vector<double> low, high;
  std::vector<int> byLow;
  std::size_t nextLow = 0;
  std::vector<int> active;

  // The crossings of the line being cut, and the contour of each.
  std::vector<Point> line;
  std::vector<std::int32_t> lineContours;

  double Left(Point q) const { return (q.x - P.x) * lx + (q.y - P.y) * ly; }
  double Along(Point q) const { return (q.x - P.x) * ux + (q.y - P.y) * uy; }
  double Height() const { return P.x * lx + P.y * ly; }
};

void TFormaInsel::AddCrossing(HatchRun& run, Point Q, std::int32_t contour) {
  // The crossings of one contour stand together at the end of the line's list.
  for (std::size_t i = run.line.size(); i-- > 0 && run.lineContours[i] == contour;) {
    if (kernel::Distance(run.line[i], Q) < kCrossingTolerance) {
      run.line.erase(run.line.begin() + static_cast<std::ptrdiff_t>(i));
      run.lineContours.erase(run.lineContours.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
  run.line.push_back(Q);
  run.lineContours.push_back(contour);
}

bool TFormaInsel::PairCrossings(HatchRun& run) {
  const int n0 = Crossings.Count();
  bool ok = true;
  if (n0 > 1) {
    std::vector<Point> sorted;
    for (int i = 1; i <= n0; ++i)
      if (const Point* q = Crossings[i]) sorted.push_back(*q);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Point& p, const Point& q) { return run.Along(p) < run.Along(q); });
    const int count = static_cast<int>(sorted.size());
    // With an odd count the first crossing stays unpaired.
    const int first = count % 2 == 0 ? 1 : 2;
    auto segment = [&](int from, int to) {
      const Point p = sorted[static_cast<std::size_t>(from - 1)], q = sorted[static_cast<std::size_t>(to - 1)];
      if (kernel::Distance(p, q) < ToolRadius) return true;
      if (!HatchSegments.Append()) return false;
      IslandElementT& s = *HatchSegments.Current;
      s.ElementType = kLineType;
      s.Geometry = {p.x, p.y, q.x, q.y, 0};
      return true;
    };
    if (run.direction > 0) {
      run.direction = -1;
      for (int k = first; k + 1 <= count && ok; k += 2) ok = segment(k, k + 1);
    } else {
      run.direction = 1;
      for (int k = count - (count - first + 1) % 2; k - 1 >= first && ok; k -= 2) ok = segment(k, k - 1);
    }
  }
  Crossings.Clear();
  CrossingContours.clear();
  if (!ok) ResultListFull();
  return ok;
}

void TFormaInsel::ResultListFull() {
  ResultElements.Clear();
  LastStatus = IslandStatus::ListFull;
}

std::int32_t TFormaInsel::HatchPocket() {
  if (Application.BusyFlag) {
    LastStatus = Status::Busy;
    return 0;
  }
  Application.BusyFlag = 1;
  BusyGuard guard;
  if (SetBusyCursor) SetBusyCursor();
  LastStatus = Status::Failed;
  // What a cancelled run left belongs to no line of this one.
  HatchSegments.Clear();
  Crossings.Clear();
  CrossingContours.clear();

  HatchRun run;
  run.a = HatchAngle;
  run.c = ToolRadius * StepOver;
  if (!std::isfinite(HatchAngle) || !std::isfinite(ToolRadius) || !std::isfinite(StepOver) || !(run.c > 0) ||
      !std::isfinite(run.c))
    return 0;
  const int n = OffsetElements.Count();
  if (n == 0) return 0;
  run.ux = std::cos(run.a);
  run.uy = std::sin(run.a);
  run.lx = std::cos(run.a + pi / 2);
  run.ly = std::sin(run.a + pi / 2);
  run.P = {HatchStartX, HatchStartY};

  const auto size = static_cast<std::size_t>(n) + 1;
  run.start.resize(size);
  run.end.resize(size);
  run.joinedTo.assign(size, 0);
  run.low.resize(size);
  run.high.resize(size);
  double top = -INFINITY;
  for (int i = 1; i <= n; ++i) {
    const IslandElementT& e = *OffsetElements[i];
    const auto k = static_cast<std::size_t>(i);
    run.start[k] = StartOf(e);
    run.end[k] = EndOf(e);
    auto height = [&](Point q) { return q.x * run.lx + q.y * run.ly; };
    run.low[k] = std::min(height(run.start[k]), height(run.end[k]));
    run.high[k] = std::max(height(run.start[k]), height(run.end[k]));
    if (e.ElementType == kArcType) {
      const double centre = height({e.Geometry[0], e.Geometry[1]}), r = std::fabs(e.Geometry[2]);
      run.low[k] = std::min(run.low[k], centre - r);
      run.high[k] = std::max(run.high[k], centre + r);
    }
    top = std::max(top, run.high[k]);
  }
  // Each element's start meets the end of the element before it in its
  // contour, the first element's the end of the contour's last.
  for (int i = 1, first = 1; i <= n; ++i) {
    if (i == n || OffsetElements[i + 1]->Contour != OffsetElements[i]->Contour) {
      for (int j = first; j <= i; ++j) {
        const int before = j == first ? i : j - 1;
        const Point p = run.end[static_cast<std::size_t>(before)], q = run.start[static_cast<std::size_t>(j)];
        if (kernel::Distance(p, q) < kCrossingTolerance)
          run.joinedTo[static_cast<std::size_t>(j)] = before;
      }
      first = i + 1;
    }
  }
  run.byLow.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) run.byLow[static_cast<std::size_t>(i)] = i + 1;
  std::stable_sort(run.byLow.begin(), run.byLow.end(),
                   [&](int p, int q) { return run.low[static_cast<std::size_t>(p)] < run.low[static_cast<std::size_t>(q)]; });

  const double extent = std::max(0.0, top - run.Height());
  if (extent / run.c > kMaxLines) {
    LastStatus = Status::TooManyLines;
    return 0;
  }
  const double passLimit = extent / kNudge + extent / run.c + 3;

  auto cancelled = [&] {
    ui::pumpEvents();
    if (Application.BusyFlag) return false;
    LastStatus = Status::Cancelled;
    return true;
  };
  for (double pass = 1;; ++pass) {
    if (pass > passLimit) {
      ResultElements.Clear();
      LastStatus = Status::TooManyLines;
      return run.lines;
    }
    if (cancelled()) return run.lines;
    if (const int crossings = Crossings.Count(); crossings > 0) {
      const Point last = *Crossings[crossings];
      run.P = {last.x + kBehind * std::cos(run.a + pi), last.y + kBehind * std::sin(run.a + pi)};
      ++run.lines;
      if (!PairCrossings(run)) return run.lines;
    }
    const double step = HatchSegments.Count() == 0 ? kNudge : run.c;
    run.P = {run.P.x + step * std::cos(run.a + pi / 2), run.P.y + step * std::sin(run.a + pi / 2)};
    const double height = run.Height();
    if (height > top + kCrossingTolerance) break;

    // The elements whose extent reaches this line, in list order.
    if (PlainSearch) {
      run.active = run.byLow;
      std::sort(run.active.begin(), run.active.end());
    } else {
      while (run.nextLow < run.byLow.size() &&
             run.low[static_cast<std::size_t>(run.byLow[run.nextLow])] - kExtentMargin <= height)
        run.active.push_back(run.byLow[run.nextLow++]);
      std::erase_if(run.active,
                    [&](int i) { return run.high[static_cast<std::size_t>(i)] + kExtentMargin < height; });
      std::sort(run.active.begin(), run.active.end());
    }

    run.line.clear();
    run.lineContours.clear();
    for (int i : run.active) {
      if (cancelled()) return run.lines;
      const IslandElementT& e = *OffsetElements[i];
      const auto& g = e.Geometry;
      const Point s = run.start[static_cast<std::size_t>(i)], t = run.end[static_cast<std::size_t>(i)];
      Point own[2];
      int owned = 0;
      auto accept = [&](Point q) {
        if (kernel::Distance(q, s) < kCrossingTolerance || kernel::Distance(q, t) < kCrossingTolerance) return;
        own[owned++] = q;
      };
      if (e.ElementType == kLineType) {
        const double direction = kernel::SegmentLengthAndAngle(s, t).angle;
        const auto crossing = kernel::IntersectOffsetLines(run.P, run.a, s, direction, 0);
        if (crossing && kernel::PointOnSegment(s, t, crossing->centre)) accept(crossing->centre);
      } else if (e.ElementType == kArcType) {
        if (const auto crossings = kernel::IntersectLineCircle(run.P, 0, run.a, {g[0], g[1]}, g[2], 0)) {
          for (const Point q : {crossings->first, crossings->second})
            if (kernel::PointOnArc({g[0], g[1]}, g[2], g[3], g[4], q)) accept(q);
        }
      } else {
        continue;
      }
      // A point exactly on the line counts as left; a start that meets the
      // end before it takes that end's side, so a vertex has one side.
      const int joined = run.joinedTo[static_cast<std::size_t>(i)];
      const bool startLeft = run.Left(joined ? run.end[static_cast<std::size_t>(joined)] : s) >= 0;
      const bool endLeft = run.Left(t) >= 0;
      for (int j = 0; j < owned; ++j) AddCrossing(run, own[j], e.Contour);
      if ((owned % 2 == 0) != (startLeft == endLeft)) {
        const Point nearer = std::fabs(run.Left(s)) <= std::fabs(run.Left(t)) ? s : t;
        const double along = run.Along(nearer);
        AddCrossing(run, {run.P.x + along * run.ux, run.P.y + along * run.uy}, e.Contour);
      }
    }
    for (std::size_t j = 0; j < run.line.size(); ++j) {
      Crossings.Append();
      *Crossings.Current = run.line[j];
      CrossingContours.push_back(run.lineContours[j]);
    }
  }

  for (int i = 1; i <= n; ++i) {
    const IslandElementT& e = *OffsetElements[i];
    if (!ResultElements.Append()) {
      ResultListFull();
      return run.lines;
    }
    IslandElementT& r = *ResultElements.Current;
    r.Contour = 1;
    r.ElementType = e.ElementType;
    r.Geometry = e.Geometry;
  }
  for (int i = 1; i <= HatchSegments.Count(); ++i) {
    const IslandElementT* s = HatchSegments[i];
    if (!s) continue;
    const auto& g = s->Geometry;
    const double direction = kernel::DirectionAngle({g[0], g[1]}, {g[2], g[3]});
    if (!kernel::SameDirection(direction, run.a, kCrossingTolerance)) continue;
    if (!ResultElements.Append()) {
      ResultListFull();
      return run.lines;
    }
    IslandElementT& r = *ResultElements.Current;
    r.Contour = 2;
    r.ElementType = kLineType;
    r.Geometry = {g[0], g[1], g[2], g[3], 0};
  }
  LastStatus = Status::Done;
  return run.lines;
}

void TFormaInsel::CollectIslandResult() {
  for (int i = 1; i <= ResultElements.Count(); ++i) {
    IslandElementT* e = ResultElements[i];
    if (!e) continue;
    const Point s = StartOf(*e), t = EndOf(*e);
    bool written = e->ElementType == kLineType || e->ElementType == kArcType;
    if (!written || kernel::Distance(s, t) < kCrossingTolerance) {
      ResultElements.Remove(i);
      continue;
    }
    if (e->ElementType == kArcType) e->Extra = SweepOf(*e);
  }
  ResultElements.Compact();
}

std::int32_t TFormaInsel::KeepChain(std::int32_t Key) {
  for (int i = 1; i <= ResultElements.Count(); ++i)
    if (const IslandElementT* e = ResultElements[i]; e && e->Contour != Key) ResultElements.Remove(i);
  return 0;
}
