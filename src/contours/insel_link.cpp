// Island pocketing, linking: the hatch segments of the result are run one
// after another, each from the end nearest the current point, and joined by
// moves along the offset contour both ends lie on.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "contours/insel_form.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"

namespace {

using IslandElementT = TFormaInsel::IslandElementT;
using kernel::Point;
using Status = TFormaInsel::IslandStatus;

constexpr double pi = std::numbers::pi;
// Points closer than this are one: no link is needed, no segment is run.
constexpr double kSamePoint = tolerance::kJoinGap;
// A segment at least this long gives the point where linking starts.
constexpr double kStartingSegment = 0.1;
// The offset contours are sampled this far apart when a link is placed, and
// a sample within kMatch of a link's end locates it.
constexpr double kSampleStep = 0.03;
constexpr double kMatch = 0.09;
// An arc of this radius or less is sampled at its ends only.
constexpr double kTinyRadius = 0.015;
// A link arc sweeping more than this has turned the long way round.
constexpr double kLongSweep = 1.9 * pi;
// Starting value of the nearest-end search, so an end at this distance or farther from the current
// point is never picked.
constexpr double kNoDistance = 65535;

using kernel::PlainDistance;

}  // namespace

// How the offset contours are sampled: each element's first sample number,
// and a grid of the elements' boxes (grown by kMatch) that tells which
// elements can hold a sample near a point.
struct TFormaInsel::LinkIndex {
  // Samples of one offset element. For a line, sample j lies j*kSampleStep along the unit
  // direction (ux, uy) from (x, y). For an arc, sample j lies j*step from the angle `from`,
  // turning in the direction of the sign of sweep. Sample number count is always the exact end.
  struct Sampling {
    bool line = false;
    double x = 0, y = 0, ux = 0, uy = 0, length = 0;  // line
    double cx = 0, cy = 0, r = 0, from = 0, to = 0, step = 0, sweep = 0;  // arc
    // A count of -1 marks an element that holds no sample at all.
    long long count = 0;  // samples before the end sample
  };
  std::vector<Sampling> sampling;     // from index 1
  // firstSample[i] is the global number of element i's sample 0, so global numbers rise in list
  // order. It has n+2 entries, so firstSample[n+1] is the total.
  std::vector<long long> firstSample; // from index 1
  // The grid origin is the lowest corner of all grown boxes; cell is the side of one square cell.
  double x0 = 0, y0 = 0, cell = 1;
  long long columns = 1, rows = 1;
  // Row-major: cell (c, r) sits at r*columns+c and lists the elements whose grown box covers it.
  std::vector<std::vector<int>> cells;
  // Scratch copy of one cell's list, reused between lookups.
  std::vector<int> candidates;

  Point S;  // the current point of the path
  int entries = 0;
  // Collected before anything is appended, so links and segments added during placing are never
  // picked again.
  std::vector<int> segments;  // result entries that held a segment at the start

  // Below count, j gives an evenly spaced sample. For j at or above count it returns the exact
  // end: the line's far end, or the point at angle `to`.
  Point Sample(const Sampling& s, long long j) const {
    if (s.line) {
      if (j >= s.count) return {s.x + s.length * s.ux, s.y + s.length * s.uy};
      return {s.x + double(j) * kSampleStep * s.ux, s.y + double(j) * kSampleStep * s.uy};
    }
    // For example, from=0, step=0.1, a negative sweep and j=3 give angle -0.3.
    const double angle = j >= s.count ? s.to : s.from + (s.sweep >= 0 ? 1 : -1) * double(j) * s.step;
    return {s.cx + s.r * std::cos(angle), s.cy + s.r * std::sin(angle)};
  }
  long long FirstMatch(const Sampling& s, Point q) const;
};

// The first sample of an element within kMatch of q, by its number within
// the element, or -1. Only samples that can lie that near are computed.
long long TFormaInsel::LinkIndex::FirstMatch(const Sampling& s, Point q) const {
  // The default range covers every spaced sample; the end sample, number count, is tested
  // separately at the end.
  long long lo = 0, hi = s.count - 1;
  if (s.line) {
    // along is q projected on the line. A sample within kMatch of q has j*kSampleStep within
    // kMatch of along, plus one index of slack on each side. For example, along=0.3 keeps j from
    // about 6 to about 14.
    const double along = (q.x - s.x) * s.ux + (q.y - s.y) * s.uy;
    lo = std::max(lo, static_cast<long long>(std::floor((along - kMatch) / kSampleStep)) - 1);
    hi = std::min(hi, static_cast<long long>(std::ceil((along + kMatch) / kSampleStep)) + 1);
  } else if (s.count > 64) {
    const double fromCentre = std::hypot(q.x - s.cx, q.y - s.cy);
    const double near = std::min(fromCentre, s.r);
    // When q is within 2*kMatch of the centre, or the radius is that small, the angle window is
    // not used and all samples are scanned.
    if (near > 2 * kMatch) {
      // Samples within kMatch lie within this angle of q, seen from the centre.
      const double window = 2 * std::asin(std::min(1.0, kMatch / (2 * near))) + s.step;
      // at is q's angle, measured from `from` in the arc's turning direction and reduced into [0,
      // 2π).
      double at = std::atan2(q.y - s.cy, q.x - s.cx) - s.from;
      if (s.sweep < 0) at = -at;
      at = std::fmod(at, 2 * pi);
      if (at < 0) at += 2 * pi;
      long long best = -1;
      // The window is also tried one turn lower and one turn higher, so it catches samples when it
      // wraps past 0 or 2π, such as q near the end of a full circle.
      for (double turn : {at - 2 * pi, at, at + 2 * pi}) {
        const long long a = std::max(0LL, static_cast<long long>(std::floor((turn - window) / s.step)) - 1);
        const long long b = std::min(s.count - 1, static_cast<long long>(std::ceil((turn + window) / s.step)) + 1);
        for (long long j = a; j <= b; ++j)
          if (PlainDistance(Sample(s, j), q) <= kMatch) {
            if (best < 0 || j < best) best = j;
            break;
          }
      }
      if (best >= 0) return best;
      // The end sample has the highest number, so it counts only when no spaced sample matched.
      return PlainDistance(Sample(s, s.count), q) <= kMatch ? s.count : -1;
    }
  }
  // Used for lines (over the narrowed range), for small arcs and for points near an arc's centre.
  for (long long j = std::max(0LL, lo); j <= hi; ++j)
    if (PlainDistance(Sample(s, j), q) <= kMatch) return j;
  return PlainDistance(Sample(s, s.count), q) <= kMatch ? s.count : -1;
}

// Builds the sample index over OffsetElements, then places the Contour 2 line segments of
// ResultElements one at a time until none is left. The path starts at the end of the first Contour
// 2 element at least kStartingSegment long, or else at the end of the first one. Returns true and
// sets status Done only when at least one segment was placed; any earlier return leaves status
// Failed.
bool TFormaInsel::LinkHatchSegments() {
  // Failed is set first, so every early return leaves that status.
  LastStatus = Status::Failed;
  if (ResultElements.Count() == 0) return false;
  HatchSegments.Clear();
  SourceElements.Clear();

  LinkIndex index;
  index.entries = ResultElements.Count();
  const IslandElementT* first = nullptr;
  const IslandElementT* firstLong = nullptr;
  for (int i = 1; i <= index.entries; ++i) {
    const IslandElementT* e = ResultElements[i];
    if (!e || e->Contour != 2) continue;
    if (!first) first = e;
    const Point s = StartOf(*e), t = EndOf(*e);
    if (!firstLong && kernel::Distance(s, t) >= kStartingSegment) firstLong = e;
    if (e->ElementType == kLineType) index.segments.push_back(i);
  }
  if (!first) return false;
  // The current point starts at that element's end.
  index.S = EndOf(firstLong ? *firstLong : *first);

  // Sample numbers and the grid of the offset contours.
  const int n = OffsetElements.Count();
  index.sampling.resize(static_cast<std::size_t>(n) + 1);
  index.firstSample.assign(static_cast<std::size_t>(n) + 2, 0);
  std::vector<std::array<double, 4>> boxes(static_cast<std::size_t>(n) + 1);
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, size = 0;
  for (int i = 1; i <= n; ++i) {
    const IslandElementT& e = *OffsetElements[i];
    const auto& g = e.Geometry;
    auto& s = index.sampling[static_cast<std::size_t>(i)];
    std::array<double, 4> box{};
    if (e.ElementType == kLineType) {
      const kernel::Polar polar = kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]});
      s.line = true;
      s.x = g[0];
      s.y = g[1];
      s.ux = std::cos(polar.angle);
      s.uy = std::sin(polar.angle);
      s.length = polar.length;
      // The two loops settle count so that (count-1)*kSampleStep < length <= count*kSampleStep.
      // For example, length 0.1 gives count 4: samples at 0, 0.03, 0.06 and 0.09, then the end at
      // 0.1. A zero length gives count 0, so only the end sample.
      long long count = static_cast<long long>(std::ceil(s.length / kSampleStep));
      while (count > 0 && double(count - 1) * kSampleStep >= s.length) --count;
      while (double(count) * kSampleStep < s.length) ++count;
      s.count = count;
      // The end sample is exact; the others lie on the segment.
      box = {std::min(g[0], g[2]), std::min(g[1], g[3]), std::max(g[0], g[2]), std::max(g[1], g[3])};
    } else if (e.ElementType == kArcType) {
      s.cx = g[0];
      s.cy = g[1];
      s.r = std::fabs(g[2]);
      s.from = g[3];
      s.to = g[4];
      s.sweep = SweepOf(e);
      if (s.r <= kTinyRadius) {
        s.count = 1;
        s.step = 0;
      } else {
        // The chord between neighbouring samples, 2r·sin(step/2), equals 2*kTinyRadius =
        // kSampleStep, so arcs are sampled as densely as lines. For example, r=1 gives a step of
        // about 0.03 rad.
        s.step = 2 * std::asin(std::min(1.0, kTinyRadius / s.r));
        long long count = static_cast<long long>(std::ceil(std::fabs(s.sweep) / s.step));
        while (count > 0 && double(count - 1) * s.step >= std::fabs(s.sweep)) --count;
        while (double(count) * s.step < std::fabs(s.sweep)) ++count;
        s.count = count;
      }
      // The box of the whole circle, which covers any arc on it.
      box = {s.cx - s.r, s.cy - s.r, s.cx + s.r, s.cy + s.r};
    } else {
      // An element of no known type holds no sample.
      s.line = true;
      s.count = -1;
      // An inverted box stays inverted after it grows by kMatch and is kept out of the grid.
      box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    }
    // For example, counts 4 and 10 give element 1 samples 0–4, element 2 samples 5–15, and element
    // 3 starting at 16.
    index.firstSample[static_cast<std::size_t>(i) + 1] =
        index.firstSample[static_cast<std::size_t>(i)] + (s.count >= 0 ? s.count + 1 : 0);
    box = {box[0] - kMatch, box[1] - kMatch, box[2] + kMatch, box[3] + kMatch};
    boxes[static_cast<std::size_t>(i)] = box;
    if (box[0] <= box[2]) {
      minX = std::min(minX, box[0]);
      minY = std::min(minY, box[1]);
      maxX = std::max(maxX, box[2]);
      maxY = std::max(maxY, box[3]);
      // size sums each box's larger side, so size/n is the mean extent of an element.
      size += std::max(box[2] - box[0], box[3] - box[1]);
    }
  }
  if (n > 0 && minX <= maxX) {
    index.cell = std::max(size / n, 1.0);
    // The cell doubles until the grid has at most 4n+4096 cells and the boxes register in at most
    // 16n+100000 cells, which bounds memory for scattered or very long elements.
    for (;;) {
      const double cols = std::floor((maxX - minX) / index.cell) + 1, rows = std::floor((maxY - minY) / index.cell) + 1;
      double covered = 0;
      for (int i = 1; i <= n; ++i) {
        const auto& b = boxes[static_cast<std::size_t>(i)];
        if (b[0] <= b[2])
          covered += (std::floor((b[2] - minX) / index.cell) - std::floor((b[0] - minX) / index.cell) + 1) *
                     (std::floor((b[3] - minY) / index.cell) - std::floor((b[1] - minY) / index.cell) + 1);
      }
      if (cols * rows <= 4.0 * n + 4096 && covered <= 16.0 * n + 100000) break;
      index.cell *= 2;
    }
    index.x0 = minX;
    index.y0 = minY;
    index.columns = static_cast<long long>(std::floor((maxX - minX) / index.cell)) + 1;
    index.rows = static_cast<long long>(std::floor((maxY - minY) / index.cell)) + 1;
    index.cells.assign(static_cast<std::size_t>(index.columns * index.rows), {});
    for (int i = 1; i <= n; ++i) {
      const auto& b = boxes[static_cast<std::size_t>(i)];
      if (b[0] > b[2]) continue;
      const long long c0 = static_cast<long long>(std::floor((b[0] - minX) / index.cell));
      const long long c1 = static_cast<long long>(std::floor((b[2] - minX) / index.cell));
      const long long r0 = static_cast<long long>(std::floor((b[1] - minY) / index.cell));
      const long long r1 = static_cast<long long>(std::floor((b[3] - minY) / index.cell));
      for (long long r = r0; r <= r1; ++r)
        for (long long c = c0; c <= c1; ++c) index.cells[static_cast<std::size_t>(r * index.columns + c)].push_back(i);
    }
  }

  bool placed = false;
  for (;;) {
    const Pick pick = TakeNearestSegment(index);
    if (pick == Pick::None) break;
    if (pick == Pick::Failed) return false;
    placed = true;
  }
  LastStatus = placed ? Status::Done : Status::Failed;
  return placed;
}

// Picks the remaining segment with an end nearest the current point. It removes that segment from
// ResultElements, links along the offset contour to its near end, then appends it running from its
// near end to its far end. Returns None when no segment remains.
TFormaInsel::Pick TFormaInsel::TakeNearestSegment(LinkIndex& index) {
  double best = kNoDistance;
  int picked = 0;
  bool reversed = false;
  for (int i : index.segments) {
    const IslandElementT* e = ResultElements[i];
    if (!e || e->Contour != 2 || e->ElementType != kLineType) continue;
    const auto& g = e->Geometry;
    const double t = kernel::Distance(index.S, {g[0], g[1]});
    // With strict comparisons, an equal distance keeps the earlier segment and its start end.
    if (t < best) best = t, picked = i, reversed = false;
    const double u = kernel::Distance(index.S, {g[2], g[3]});
    if (u < best) best = u, picked = i, reversed = true;
  }
  if (picked == 0) return Pick::None;
  // The geometry is copied before Remove, so it is still available after the entry is gone.
  const auto g = ResultElements[picked]->Geometry;
  ResultElements.Remove(picked);
  Point from{g[0], g[1]}, to{g[2], g[3]};
  if (reversed) std::swap(from, to);
  if (kernel::Distance(index.S, from) > kSamePoint &&
      !LinkAlongContour(index, index.S, from))
    return Pick::Failed;
  // A zero-length segment is dropped; the current point stays where it is, and the pick still
  // counts as placed.
  if (kernel::Distance(from, to) > kSamePoint) {
    if (!ResultElements.Append()) {
      ResultListFull();
      return Pick::Failed;
    }
    IslandElementT& r = *ResultElements.Current;
    r.Contour = 2;
    r.ElementType = kLineType;
    r.Geometry = {from.x, from.y, to.x, to.y, 0};
    index.S = to;
  }
  return Pick::Placed;
}

// Finds C and T on the offset contours by their lowest matching sample. When both lie on one
// contour, it appends the offset elements between them, the first trimmed to start at C and the
// last to end at T. When either point is not found, both match one sample, or they lie on
// different contours, it appends nothing and returns true.
bool TFormaInsel::LinkAlongContour(LinkIndex& index, Point C, Point T) {
  const int n = OffsetElements.Count();
  if (n == 0 || index.cells.empty()) return true;

  struct Found {
    int element = 0;
    long long sample = -1;
  };
  // Returns the element and global sample number of the first sample within kMatch of q, or
  // element 0.
  auto locate = [&](Point q) {
    Found found;
    if (PlainSearch) {
      for (int i = 1; i <= n; ++i) {
        const auto& s = index.sampling[static_cast<std::size_t>(i)];
        for (long long j = 0; j <= s.count; ++j)
          if (PlainDistance(index.Sample(s, j), q) <= kMatch) {
            found.element = i;
            found.sample = index.firstSample[static_cast<std::size_t>(i)] + j;
            return found;
          }
      }
      return found;
    }
    const long long c = static_cast<long long>(std::floor((q.x - index.x0) / index.cell));
    const long long r = static_cast<long long>(std::floor((q.y - index.y0) / index.cell));
    // A point outside the grid matches nothing.
    if (c < 0 || r < 0 || c >= index.columns || r >= index.rows) return found;
    // Elements in list order: the first that holds a near sample has the
    // lowest sample number.
    index.candidates = index.cells[static_cast<std::size_t>(r * index.columns + c)];
    std::sort(index.candidates.begin(), index.candidates.end());
    for (int i : index.candidates) {
      const auto& s = index.sampling[static_cast<std::size_t>(i)];
      if (s.count < 0) continue;
      const long long j = index.FirstMatch(s, q);
      if (j >= 0) {
        found.element = i;
        found.sample = index.firstSample[static_cast<std::size_t>(i)] + j;
        return found;
      }
    }
    return found;
  };
  const Found from = locate(C), to = locate(T);
  // Any of these cases appends no link, so the path goes straight from C to T.
  if (from.element == 0 || to.element == 0 || from.sample == to.sample) return true;
  if (OffsetElements[from.element]->Contour != OffsetElements[to.element]->Contour) return true;

  std::vector<IslandElementT> move;
  auto copy = [&](int i, bool reversed) {
    IslandElementT e = *OffsetElements[i];
    if (reversed) ReverseRecord(e);
    move.push_back(e);
  };
  bool wrapped = false;
  // With a single contour, going from the last element to the first is taken as crossing the
  // closing seam: it copies n then 1 forward instead of walking back through the whole list. The
  // next branch is the mirror case.
  if (ContourCount == 1 && from.element == n && to.element == 1) {
    copy(n, false);
    copy(1, false);
    wrapped = true;
  } else if (ContourCount == 1 && from.element == 1 && to.element == n) {
    copy(1, true);
    copy(n, true);
    wrapped = true;
  } else if (from.sample < to.sample) {
    for (int i = from.element; i <= to.element; ++i) copy(i, false);
  } else {
    for (int i = from.element; i >= to.element; --i) copy(i, true);
  }
  // A line's start moves to p. An arc keeps its centre and radius, and only its start angle turns
  // to face p.
  auto setStart = [](IslandElementT& e, Point p) {
    auto& g = e.Geometry;
    if (e.ElementType == kLineType) g[0] = p.x, g[1] = p.y;
    else if (e.ElementType == kArcType) g[3] = kernel::DirectionAngle({g[0], g[1]}, p);
  };
  auto setEnd = [](IslandElementT& e, Point p) {
    auto& g = e.Geometry;
    if (e.ElementType == kLineType) g[2] = p.x, g[3] = p.y;
    else if (e.ElementType == kArcType) g[4] = kernel::DirectionAngle({g[0], g[1]}, p);
  };
  // When C and T lie on one element, the move holds that single element and both trims apply to
  // it.
  setStart(move.front(), C);
  setEnd(move.back(), T);
  // Except for seam-crossing moves, a trimmed arc whose sweep, as SweepOf measures it, exceeds
  // kLongSweep gets its two angles exchanged.
  if (!wrapped)
    for (IslandElementT& e : move)
      if (e.ElementType == kArcType && std::fabs(SweepOf(e)) > kLongSweep) std::swap(e.Geometry[3], e.Geometry[4]);

  for (const IslandElementT& e : move) {
    if (!ResultElements.Append()) {
      ResultListFull();
      return false;
    }
    IslandElementT& r = *ResultElements.Current;
    // Marked Contour 2 so NumberChains counts them as part of the path; they were never in the
    // segments list, so they cannot be picked.
    r.Contour = 2;
    r.ElementType = e.ElementType;
    r.Geometry = e.Geometry;
  }
  return true;
}
