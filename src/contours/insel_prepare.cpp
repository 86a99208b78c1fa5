// Island pocketing, preparation: gathering the chosen contours from the store,
// offsetting them by the tool radius, finding where hatching starts, and
// numbering the chains of the result.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/offset_joins.h"
#include "core/segments.h"
#include "core/tolerances.h"

namespace {

using IslandElementT = TFormaInsel::IslandElementT;
using kernel::Point;
using Status = TFormaInsel::IslandStatus;

constexpr double pi = std::numbers::pi;
// Ends closer than this meet: a gathered contour needs no closing line, and
// offset neighbours need no join.
constexpr double kEndsMeet = tolerance::kJoinGap;
// A joined line whose direction moved this much ran past its end.
constexpr double kDirectionChange = 0.001;
// A sweep this close to half a turn is a semicircle on either side of it.
constexpr double kHalfTurn = 1e-7;
// Hatching is measured from a line this far to the right of the origin.
constexpr double kReferenceDistance = 32767.5;
// FindHatchStart samples lines this far apart.
constexpr double kLineSampleStep = 0.01;
// FindHatchStart divides each arc's sweep into this many parts.
constexpr int kArcSamples = 360;
// Starting value of the nearest searches in FindHatchStart.
constexpr double kNoDistance = 65535;
// Rounding of the three-point distance stays far below this, so an element
// whose nearest possible point is farther than the best sample by more than
// this cannot hold the start point.
constexpr double kStartMargin = 1e-3;

bool IsLine(const IslandElementT& e) { return e.ElementType == kLineType; }
bool IsArc(const IslandElementT& e) { return e.ElementType == kArcType; }

using kernel::PlainDistance;

// The extent of an element along a unit direction (dx, dy): the smallest and
// largest value of p·d over its points.
struct Span {
  double lo, hi;
};

// True when the angle lies within the arc's sweep, measured from its start angle in the direction
// it turns. For example, start 0, sweep -π/2 and angle -0.5 give d=0.5, which is on the arc.
bool AngleOnArc(const IslandElementT& arc, double angle) {
  const double sweep = TFormaInsel::SweepOf(arc);
  if (sweep == 0) return true;  // a full circle (or nothing): every angle
  double from = arc.Geometry[3];
  double d = sweep > 0 ? angle - from : from - angle;
  d = std::fmod(d, 2 * pi);
  if (d < 0) d += 2 * pi;
  return d <= std::fabs(sweep);
}

// Both ends are projected. An arc can reach further at c±r, but only if it covers the direction d
// or its opposite. For example, the counter-clockwise arc of radius 1 about the origin from 0 to
// π, along (0,1), gives [0, 1].
Span SpanAlong(const IslandElementT& e, double dx, double dy) {
  const Point s = TFormaInsel::StartOf(e), t = TFormaInsel::EndOf(e);
  Span span{std::min(s.x * dx + s.y * dy, t.x * dx + t.y * dy), std::max(s.x * dx + s.y * dy, t.x * dx + t.y * dy)};
  if (IsArc(e)) {
    const double c = e.Geometry[0] * dx + e.Geometry[1] * dy, r = std::fabs(e.Geometry[2]);
    const double towards = std::atan2(dy, dx);
    if (AngleOnArc(e, towards)) span.hi = std::max(span.hi, c + r);
    if (AngleOnArc(e, towards + pi)) span.lo = std::min(span.lo, c - r);
  }
  return span;
}

// --- offset contours that touch or cross -------------------------------------

struct Box {
  double x0, y0, x1, y1;
};

// An axis-aligned box from the spans along x and along y.
Box BoxOf(const IslandElementT& e) {
  const Span x = SpanAlong(e, 1, 0), y = SpanAlong(e, 0, 1);
  return {x.lo, y.lo, x.hi, y.hi};
}

// The point of an element nearest to q.
Point NearestOn(const IslandElementT& e, Point q) {
  const Point s = TFormaInsel::StartOf(e), t = TFormaInsel::EndOf(e);
  if (IsArc(e)) {
    const double cx = e.Geometry[0], cy = e.Geometry[1], r = std::fabs(e.Geometry[2]);
    const double angle = std::atan2(q.y - cy, q.x - cx);
    // q off the sweep, or exactly at the centre, falls back to the nearer end.
    if ((q.x != cx || q.y != cy) && AngleOnArc(e, angle)) return {cx + r * std::cos(angle), cy + r * std::sin(angle)};
    return kernel::Nearer(s, t, q);
  }
  const double dx = t.x - s.x, dy = t.y - s.y, len2 = dx * dx + dy * dy;
  if (len2 == 0) return s;
  // The projection parameter is clamped to [0,1], so points beyond either end map to that end.
  const double u = std::clamp(((q.x - s.x) * dx + (q.y - s.y) * dy) / len2, 0.0, 1.0);
  return {s.x + u * dx, s.y + u * dy};
}

// Points where the carriers of two elements cross or come nearest; the true
// closest approach of the two elements is among their projections.
void CarrierPoints(const IslandElementT& a, const IslandElementT& b, std::vector<Point>& out) {
  auto lineCircle = [&](const IslandElementT& line, const IslandElementT& arc) {
    const Point s = TFormaInsel::StartOf(line), t = TFormaInsel::EndOf(line);
    const double len = PlainDistance(s, t);
    if (len == 0) return;
    const double ux = (t.x - s.x) / len, uy = (t.y - s.y) / len;
    const double cx = arc.Geometry[0], cy = arc.Geometry[1], r = std::fabs(arc.Geometry[2]);
    const double along = (cx - s.x) * ux + (cy - s.y) * uy;
    const Point foot{s.x + along * ux, s.y + along * uy};
    out.push_back(foot);
    const double h2 = r * r - ((cx - foot.x) * (cx - foot.x) + (cy - foot.y) * (cy - foot.y));
    if (h2 >= 0) {
      const double h = std::sqrt(h2);
      out.push_back({foot.x - h * ux, foot.y - h * uy});
      out.push_back({foot.x + h * ux, foot.y + h * uy});
    }
  };
  if (IsLine(a) && IsLine(b)) {
    const Point p = TFormaInsel::StartOf(a), p2 = TFormaInsel::EndOf(a);
    const Point q = TFormaInsel::StartOf(b), q2 = TFormaInsel::EndOf(b);
    const double rx = p2.x - p.x, ry = p2.y - p.y, sx = q2.x - q.x, sy = q2.y - q.y;
    const double den = rx * sy - ry * sx;
    if (den != 0) {
      const double u = ((q.x - p.x) * sy - (q.y - p.y) * sx) / den;
      out.push_back({p.x + u * rx, p.y + u * ry});
    }
  } else if (IsLine(a) && IsArc(b)) {
    lineCircle(a, b);
  } else if (IsArc(a) && IsLine(b)) {
    lineCircle(b, a);
  } else if (IsArc(a) && IsArc(b)) {
    const double x1 = a.Geometry[0], y1 = a.Geometry[1], r1 = std::fabs(a.Geometry[2]);
    const double x2 = b.Geometry[0], y2 = b.Geometry[1], r2 = std::fabs(b.Geometry[2]);
    const double d = std::hypot(x2 - x1, y2 - y1);
    if (d == 0) return;
    const double ux = (x2 - x1) / d, uy = (y2 - y1) / d;
    for (double ra : {r1, -r1}) out.push_back({x1 + ra * ux, y1 + ra * uy});
    for (double rb : {r2, -r2}) out.push_back({x2 + rb * ux, y2 + rb * uy});
    // e is the distance from the first centre to the chord through the crossings, and h is half
    // that chord. For example, centres (0,0) and (2,0) with both radii √2 give e=1 and h=1, so the
    // crossings are (1,1) and (1,-1).
    const double e = (d * d - r2 * r2 + r1 * r1) / (2 * d), h2 = r1 * r1 - e * e;
    if (h2 >= 0) {
      const double h = std::sqrt(h2);
      out.push_back({x1 + e * ux - h * uy, y1 + e * uy + h * ux});
      out.push_back({x1 + e * ux + h * uy, y1 + e * uy - h * ux});
    }
  }
}

struct Approach {
  double distance;
  Point at;  // a point of the first element
};

// Every candidate point of the closest approach of two elements.
void Approaches(const IslandElementT& a, const IslandElementT& b, std::vector<Approach>& out) {
  std::vector<Point> seeds;
  for (const IslandElementT* e : {&a, &b}) {
    seeds.push_back(TFormaInsel::StartOf(*e));
    seeds.push_back(TFormaInsel::EndOf(*e));
    if (const auto middle = kernel::MidPoint(ElementGeometryOf(*e))) seeds.push_back(*middle);
  }
  CarrierPoints(a, b, seeds);
  for (const Point& seed : seeds) {
    // Alternate projections settle on a common point where the elements meet.
    Point pa = NearestOn(a, seed), pb = NearestOn(b, pa);
    pa = NearestOn(a, pb);
    out.push_back({PlainDistance(pa, pb), pa});
  }
}

bool NearAnEnd(Point p, const IslandElementT& e) {
  return PlainDistance(p, TFormaInsel::StartOf(e)) <= kEndsMeet ||
         PlainDistance(p, TFormaInsel::EndOf(e)) <= kEndsMeet;
}

// Two elements of different contours closer than the tolerance, or two of one
// contour sharing a point away from their ends.
bool PairCrosses(const IslandElementT& a, const IslandElementT& b, std::vector<Approach>& scratch) {
  scratch.clear();
  Approaches(a, b, scratch);
  // Points closer than this are one point of both elements.
  constexpr double kShared = 1e-6;
  for (const Approach& x : scratch) {
    // Elements of different contours count when any candidate comes within kEndsMeet. Within one
    // contour, neighbours meet at their ends by design, so only a coincidence away from both
    // elements' ends counts.
    if (a.Contour != b.Contour) {
      if (x.distance < kEndsMeet) return true;
    } else if (x.distance < kShared && !NearAnEnd(x.at, a) && !NearAnEnd(x.at, b)) {
      return true;
    }
  }
  return false;
}

}  // namespace

TFormaInsel::~TFormaInsel() = default;

// A geometry for which the kernel gives no point yields a default Point.
kernel::Point TFormaInsel::StartOf(const IslandElementT& e) {
  return kernel::StartPoint(ElementGeometryOf(e)).value_or(Point{});
}

kernel::Point TFormaInsel::EndOf(const IslandElementT& e) {
  return kernel::EndPoint(ElementGeometryOf(e)).value_or(Point{});
}

// Computed by the kernel from geometry values 2 to 4, which are radius, start angle and end angle
// as they are used here.
double TFormaInsel::SweepOf(const IslandElementT& e) {
  return kernel::ArcSweepAngle(e.Geometry[2], e.Geometry[3], e.Geometry[4]);
}

// Clears the element lists and the contour count but leaves the settings and selections.
void TFormaInsel::FormCreate() {
  ContourCount = 0;
  SourceElements.Clear();
  OffsetElements.Clear();
  HatchSegments.Clear();
  ResultElements.Clear();
  Crossings.Clear();
}

void TFormaInsel::FormDestroy() { ClearIslandData(); }

void TFormaInsel::FormDblClick() { Application.BusyFlag = 0; }

// Resets every list, setting, selection and gathered kind, and sets status Done.
void TFormaInsel::ClearIslandData() {
  ContourCount = 0;
  ResultElements.Clear();
  OffsetElements.Clear();
  HatchSegments.Clear();
  Crossings.Clear();
  CrossingContours.clear();
  SourceElements.Clear();
  HatchAngle = ToolRadius = StepOver = 0;
  HatchStartX = HatchStartY = 0;
  for (auto& s : Selections) s = SelectionT{};
  gatheredKinds_.clear();
  LastStatus = Status::Done;
}

void TFormaInsel::ClearIslandElements() { OffsetElements.Clear(); }

// For each nonzero selection, copies the unmarked elements of contour |s| into SourceElements
// under a new contour number. A negative selection is taken in reverse order with each element
// reversed. Zero-radius arcs and zero-length lines are skipped, and a closing line is added when
// the ends do not meet. Contours holding an unmarked element of Kind 3 are skipped. Succeeds only
// with more than two source elements in total.
bool TFormaInsel::GatherIslandContours() {
  ContourCount = 0;
  // Entry 0 is a placeholder, so gatheredKinds_[g] is the kind of gathered contour g.
  gatheredKinds_.assign(1, 0);
  LastStatus = Status::Done;
  TFormaGeom& geom = *FormaGeom;
  for (int k = 1; k <= SelectionCount; ++k) {
    const std::int64_t s = Selections[k].Contour;
    if (s == 0) continue;
    const std::int64_t n = std::llabs(s);
    bool drilling = false;
    for (int i = 1; i <= geom.ElementCount && !drilling; ++i)
      if (const auto* e = geom.Element(i)) drilling = e->Contour == n && !e->Marked && e->Kind == 3;
    if (drilling) continue;
    // g counts only gathered contours, so the numbers run 1, 2, … with no gaps when selections are
    // skipped.
    const std::int32_t g = ++ContourCount;
    gatheredKinds_.push_back(Selections[k].Kind);

    bool any = false;
    Point first, last;
    auto take = [&](const TFormaGeom::GeomT& e) {
      const auto& v = e.Geometry;
      // Returning true skips the element without failing the gather.
      if (e.ElementType == kArcType && v[2] == 0) return true;
      if (e.ElementType == kLineType && kernel::Distance({v[0], v[1]}, {v[2], v[3]}) == 0) return true;
      if (!SourceElements.Append()) return false;
      IslandElementT& x = *SourceElements.Current;
      x.Contour = g;
      x.ElementType = e.ElementType;
      x.Geometry = v;
      x.Kind = e.Kind;
      // Reversing flips the left side of a line, and OffsetIslandContours offsets kind 1 by
      // +ToolRadius and kind 2 by −ToolRadius to the left, so swapping the kinds keeps a line's
      // offset on the same physical side.
      if (s < 0) {
        ReverseRecord(x);
        if (x.Kind == 1) x.Kind = 2;
        else if (x.Kind == 2) x.Kind = 1;
      }
      if (!any) first = StartOf(x);
      last = EndOf(x);
      any = true;
      return true;
    };
    bool ok = true;
    if (s > 0) {
      for (int i = 1; i <= geom.ElementCount && ok; ++i)
        if (const auto* e = geom.Element(i); e && e->Contour == n && !e->Marked) ok = take(*e);
    } else {
      for (int i = geom.ElementCount; i >= 1 && ok; --i)
        if (const auto* e = geom.Element(i); e && e->Contour == n && !e->Marked) ok = take(*e);
    }
    // For example, a contour ending 0.5 from where it began gets a line from its last end back to
    // its first start.
    if (ok && any && kernel::Distance(last, first) >= kEndsMeet) {
      ok = SourceElements.Append();
      if (ok) {
        IslandElementT& x = *SourceElements.Current;
        x.Contour = g;
        x.ElementType = kLineType;
        x.Geometry = {last.x, last.y, first.x, first.y, 0};
      }
    }
    if (!ok) {
      LastStatus = Status::ListFull;
      return false;
    }
  }
  // The count is over all gathered contours together.
  if (SourceElements.Count() > 2) return true;
  LastStatus = Status::Failed;
  return false;
}

// Joins P to N only when P belongs to contour g; otherwise it returns true without changing them.
// Met needs no change, and OneDirection or NoCrossing fail. After Joined, N has changed, and oldN
// keeps the copy used to check that the join did not overshoot.
bool TFormaInsel::JoinOffsetNeighbours(IslandElementT& P, IslandElementT& N, std::int32_t g) {
  if (P.Contour != g) return true;
  const IslandElementT oldN = N;
  switch (JoinAtCrossing(P, N, kEndsMeet)) {
    case CarrierJoin::Met:
      return true;
    case CarrierJoin::OneDirection:
    case CarrierJoin::NoCrossing:
      return false;
    case CarrierJoin::Joined:
      break;
  }

  if (IsLine(N)) {
    const auto& o = oldN.Geometry;
    const auto& n = N.Geometry;
    const double before = kernel::DirectionAngle({o[0], o[1]}, {o[2], o[3]});
    const double after = kernel::DirectionAngle({n[0], n[1]}, {n[2], n[3]});
    // The cos/sin test ignores angle differences of a whole turn. For example, before=π and
    // after=-π differ by 2π but point the same way, so that is not a turn.
    const bool turned = std::fabs(after - before) >= kDirectionChange &&
                        (std::fabs(std::cos(after) - std::cos(before)) >= kDirectionChange ||
                         std::fabs(std::sin(after) - std::sin(before)) >= kDirectionChange);
    return !turned;
  }
  if (IsArc(N)) {
    const double before = std::fabs(SweepOf(oldN)), after = std::fabs(SweepOf(N));
    // A sweep near half a turn may sit on either side of π, so it always passes. Otherwise the
    // sweep must stay on the same side of π.
    if (std::fabs(before - pi) <= kHalfTurn || std::fabs(after - pi) <= kHalfTurn) return true;
    return (before < pi && after < pi) || (before > pi && after > pi);
  }
  return true;
}

// Offsets each source element by the tool radius on the side its contour's kind selects, and joins
// each appended element to the one before. When the contour changes, the previous contour is
// closed by joining its last element to its first, and the final contour is closed at the end.
// Elements that vanish under the offset are dropped. Fails if any join fails, or if the offsets
// touch or cross.
bool TFormaInsel::OffsetIslandContours() {
  LastStatus = Status::Done;
  auto fail = [this](Status status) {
    LastStatus = status;
    return false;
  };
  if (!std::isfinite(ToolRadius)) return fail(Status::Failed);
  // A contour whose kind is none of 0, 1 or 2 keeps the e of the contour before it.
  double e = 0;
  std::int32_t previousContour = 0;
  // The first offset element of the contour being offset, by index.
  int contourFirst = 0;
  auto close = [&](std::int32_t contour) {
    const int last = OffsetElements.Count();
    if (last == 0 || contourFirst == 0) return true;
    return JoinOffsetNeighbours(*OffsetElements[last], *OffsetElements[contourFirst], contour);
  };
  for (int i = 1; i <= SourceElements.Count(); ++i) {
    const IslandElementT* source = SourceElements[i];
    if (!source) continue;
    if (i == 1 || source->Contour != previousContour) {
      const std::size_t g = static_cast<std::size_t>(source->Contour);
      const int kind = g < gatheredKinds_.size() ? gatheredKinds_[g] : -1;
      if (kind == 0) e = 0;
      else if (kind == 1) e = ToolRadius;
      else if (kind == 2) e = -ToolRadius;
    }
    previousContour = source->Contour;

    IslandElementT x;
    x.Contour = source->Contour;
    x.ElementType = source->ElementType;
    x.Geometry = source->Geometry;
    // With e zero the element is copied unchanged, and zero-length lines are not dropped.
    if (e != 0) {
      auto& v = x.Geometry;
      if (IsLine(x)) {
        const kernel::Polar polar = kernel::SegmentLengthAndAngle({v[0], v[1]}, {v[2], v[3]});
        if (polar.length < kEndsMeet) continue;
        // The offset side is the left normal. For example, a line along +x with e=2 moves to y+2.
        const double side = polar.angle + pi / 2;
        v[0] += e * std::cos(side);
        v[1] += e * std::sin(side);
        v[2] += e * std::cos(side);
        v[3] += e * std::sin(side);
      } else if (IsArc(x)) {
        // For example, radius 5 with e=2 becomes 3; radius 2 with e=2 reaches 0 and is dropped;
        // radius -1 with e=-2 becomes 1, changes sign and is dropped.
        const double radius = v[2] - e;
        if (radius == 0 || (radius > 0) != (v[2] > 0)) continue;
        v[2] = radius;
      }
    }
    if (!OffsetElements.Append()) return fail(Status::ListFull);
    IslandElementT& added = *OffsetElements.Current;
    added.Contour = x.Contour;
    added.ElementType = x.ElementType;
    added.Geometry = x.Geometry;
    const int count = OffsetElements.Count();
    if (count == 1) {
      // Everything before this element vanished: the contour lost its start.
      if (i > 1) return fail(Status::Failed);
      contourFirst = 1;
      continue;
    }
    IslandElementT& before = *OffsetElements[count - 1];
    // Across a contour change, P's contour differs from g, so nothing is joined here and the next
    // step closes the old contour.
    if (!JoinOffsetNeighbours(before, added, added.Contour)) return fail(Status::Failed);
    if (before.Contour != added.Contour) {
      if (!JoinOffsetNeighbours(before, *OffsetElements[contourFirst], before.Contour)) return fail(Status::Failed);
      contourFirst = count;
    }
  }
  if (OffsetElements.Count() == 0) return true;
  if (!close(OffsetElements[OffsetElements.Count()]->Contour)) return fail(Status::Failed);
  if (OffsetsCross()) return fail(Status::OffsetsCross);
  return true;
}

// Tests pairs of offset elements with PairCrosses. With PlainSearch every pair is tested;
// otherwise only pairs whose grown boxes overlap in a hashed grid are tested, each pair once.
bool TFormaInsel::OffsetsCross() const {
  const int n = OffsetElements.Count();
  if (n < 2) return false;
  std::vector<Box> boxes(static_cast<std::size_t>(n) + 1);
  double size = 0;
  for (int i = 1; i <= n; ++i) {
    Box b = BoxOf(*OffsetElements[i]);
    b = {b.x0 - kEndsMeet, b.y0 - kEndsMeet, b.x1 + kEndsMeet, b.y1 + kEndsMeet};
    boxes[static_cast<std::size_t>(i)] = b;
    size += std::max(b.x1 - b.x0, b.y1 - b.y0);
  }
  // A cell about as large as an average element; coarser while the boxes
  // would cover too many cells.
  double cell = std::max(size / n, 1e-3);
  auto cellsCovered = [&](double c) {
    double total = 0;
    for (int i = 1; i <= n; ++i) {
      const Box& b = boxes[static_cast<std::size_t>(i)];
      total += (std::floor(b.x1 / c) - std::floor(b.x0 / c) + 1) * (std::floor(b.y1 / c) - std::floor(b.y0 / c) + 1);
    }
    return total;
  };
  while (cellsCovered(cell) > 16.0 * n + 100000) cell *= 2;

  // Packs the column into the high 32 bits and the low 32 bits of the row.
  auto key = [](std::int64_t ix, std::int64_t iy) {
    return (static_cast<std::uint64_t>(ix) << 32) ^ static_cast<std::uint64_t>(iy & 0xffffffff);
  };
  std::unordered_map<std::uint64_t, std::vector<int>> grid;
  for (int i = 1; i <= n; ++i) {
    const Box& b = boxes[static_cast<std::size_t>(i)];
    for (auto ix = std::int64_t(std::floor(b.x0 / cell)); ix <= std::int64_t(std::floor(b.x1 / cell)); ++ix)
      for (auto iy = std::int64_t(std::floor(b.y0 / cell)); iy <= std::int64_t(std::floor(b.y1 / cell)); ++iy)
        grid[key(ix, iy)].push_back(i);
  }
  std::vector<Approach> scratch;
  if (PlainSearch) {
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j)
        if (PairCrosses(*OffsetElements[i], *OffsetElements[j], scratch)) return true;
    return false;
  }
  for (const auto& [cellKey, members] : grid) {
    for (std::size_t u = 0; u < members.size(); ++u) {
      for (std::size_t w = u + 1; w < members.size(); ++w) {
        const Box& a = boxes[static_cast<std::size_t>(members[u])];
        const Box& b = boxes[static_cast<std::size_t>(members[w])];
        if (a.x0 > b.x1 || b.x0 > a.x1 || a.y0 > b.y1 || b.y0 > a.y1) continue;
        // Test each pair once, in the first cell their boxes share.
        const auto ix = std::int64_t(std::floor(std::max(a.x0, b.x0) / cell));
        const auto iy = std::int64_t(std::floor(std::max(a.y0, b.y0) / cell));
        if (key(ix, iy) != cellKey) continue;
        if (PairCrosses(*OffsetElements[members[u]], *OffsetElements[members[w]], scratch)) return true;
      }
    }
  }
  return false;
}

// Sets HatchStartX/Y to the sampled point of the offset contours nearest a reference line. That
// line runs along the hatch direction, kReferenceDistance to its right. Any element that reaches
// or crosses the line gives OutOfRange.
bool TFormaInsel::FindHatchStart() {
  LastStatus = Status::Failed;
  const int n = OffsetElements.Count();
  if (n == 0 || !std::isfinite(HatchAngle)) return false;
  const double a = HatchAngle;
  // o lies kReferenceDistance to the right of the origin; l1 and l2 lie kReferenceDistance behind
  // and ahead of o along the hatch direction.
  const Point o{kReferenceDistance * std::cos(a - pi / 2), kReferenceDistance * std::sin(a - pi / 2)};
  const Point l1{o.x + kReferenceDistance * std::cos(a + pi), o.y + kReferenceDistance * std::sin(a + pi)};
  const Point l2{o.x + kReferenceDistance * std::cos(a), o.y + kReferenceDistance * std::sin(a)};
  // Left of the hatch direction; the reference line lies at -kReferenceDistance.
  const double lx = -std::sin(a), ly = std::cos(a);
  const double lineAt = o.x * lx + o.y * ly;
  auto distance = [&](Point p) { return kernel::PointLineDistance3D({l1.x, l1.y, 0}, {l2.x, l2.y, 0}, {p.x, p.y, 0}); };

  // The nearest an element can come to the line, and a distance one of its
  // samples surely reaches.
  std::vector<double> nearest(static_cast<std::size_t>(n) + 1);
  double reached = kNoDistance;
  for (int i = 1; i <= n; ++i) {
    const IslandElementT& e = *OffsetElements[i];
    // lo is how near the element can come to the line from its left. For example, HatchAngle 0
    // gives lo = lowest y + 32767.5.
    const double lo = SpanAlong(e, lx, ly).lo - lineAt;
    if (lo <= 0) {
      LastStatus = Status::OutOfRange;
      return false;
    }
    nearest[static_cast<std::size_t>(i)] = lo;
    // Every element's two ends are sampled, so the best sample is never farther than reached.
    reached = std::min({reached, distance(StartOf(e)), distance(EndOf(e))});
  }

  double best = kNoDistance;
  bool found = false;
  auto sample = [&](Point p) {
    const double d = distance(p);
    // A strict comparison keeps the first of several equally near samples.
    if (d < best) {
      best = d;
      HatchStartX = p.x;
      HatchStartY = p.y;
      found = true;
    }
  };
  for (int i = 1; i <= n; ++i) {
    // An element whose nearest possible point lies beyond reached plus the margin cannot beat an
    // end already sampled, so it is skipped.
    if (!PlainSearch && nearest[static_cast<std::size_t>(i)] > reached + kStartMargin) continue;
    const IslandElementT& e = *OffsetElements[i];
    const auto& g = e.Geometry;
    if (IsLine(e)) {
      const kernel::Polar polar = kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]});
      const double length = polar.length, ux = std::cos(polar.angle), uy = std::sin(polar.angle);
      for (double j = 0; j * kLineSampleStep < length; ++j)
        sample({g[0] + j * kLineSampleStep * ux, g[1] + j * kLineSampleStep * uy});
      sample({g[2], g[3]});
    } else if (IsArc(e)) {
      const double sweep = SweepOf(e), r = std::fabs(g[2]);
      for (int j = 0; j < kArcSamples - 1; ++j) {
        const double phi = g[3] + j * sweep / kArcSamples;
        sample({g[0] + r * std::cos(phi), g[1] + r * std::sin(phi)});
      }
      sample({g[0] + r * std::cos(g[4]), g[1] + r * std::sin(g[4])});
    }
  }
  LastStatus = found ? Status::Done : Status::Failed;
  return found;
}

// Numbers the non-empty result entries into chains, starting a new chain wherever an entry starts
// farther than kEndsMeet from the previous entry's end. For example, three entries where only the
// third starts 1 away give chains 1, 1 and 2. With no entries, ChainCount is left as it was.
void TFormaInsel::NumberChains(std::int32_t& ElementCount, std::int32_t& ChainCount) {
  std::vector<IslandElementT*> held;
  for (int i = 1; i <= ResultElements.Count(); ++i)
    if (IslandElementT* e = ResultElements[i]) held.push_back(e);
  ElementCount = static_cast<std::int32_t>(held.size());
  if (held.empty()) return;
  ChainCount = 1;
  held.front()->Chain = 1;
  for (std::size_t i = 1; i < held.size(); ++i) {
    const Point end = EndOf(*held[i - 1]), start = StartOf(*held[i]);
    if (kernel::Distance(start, end) > kEndsMeet) ++ChainCount;
    held[i]->Chain = ChainCount;
  }
}
