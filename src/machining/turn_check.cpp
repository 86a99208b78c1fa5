// The one check of every turning path, whichever cycle made it: no cut
// enters the finished part or the allowance left on it, no rapid crosses the
// part, and no rapid crosses blank material that no earlier cut of the same
// path has taken away. The part is the profile closed down to the axis
// (closed up past the blank for a bore); a cut takes away the stock on its
// outer side, which is how every cycle removes it, level by level.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "machining/turn_form.h"
#include "machining/turn_index.h"

using ElementT = TFormaTurn::ElementT;
using turn::Point;

namespace {

// A move may touch the part, and run through stock, within this.
constexpr double kTouch = 0.001;
// Arcs are walked as chords that stay this close to them: well within the
// touch, so that a chord never decides what its arc would not.
constexpr double kSagitta = 2.5e-4;
// The width of a stock column along the axis, and the most columns a blank
// is cut into.
constexpr double kColumn = 0.01;
constexpr int kMostColumns = 4096;
// Samples of a stretch of a move that lies in the part, one per this length.
constexpr double kDepthSample = 0.05;
constexpr double kFar = 1e12;
// How far off a compensated move its tool side is looked at, and how far
// beyond the allowance a move still runs along it.
constexpr double kSideStep = 0.01;
constexpr double kAlongAllowance = 0.5;

struct Segment {
  Point a, b;
};

// The chord points of an element after its first point, each moved by
// (dx, dy) and, for a bore, mirrored at the axis.
void AppendChordPoints(const ElementT& e, double dx, double dy, double mirror, std::vector<Point>& out) {
  const auto& g = e.Geometry;
  auto put = [&](double x, double y) { out.push_back({x + dx, mirror * (y + dy)}); };
  if (e.ElementType == kLineType) {
    put(g[2], g[3]);
    return;
  }
  if (e.ElementType != kArcType) return;
  const double r = std::fabs(g[2]);
  const double sweep = turn::Sweep(e);
  int n = 1;
  if (r > kSagitta) {
    const double step = 2 * std::acos(1 - kSagitta / r);
    n = static_cast<int>(std::min(std::ceil(std::fabs(sweep) / step), 100000.0));
    n = std::max(n, 1);
  }
  for (int k = 1; k <= n; ++k) {
    const double a = g[3] + sweep * k / n;
    put(g[0] + r * std::cos(a), g[1] + r * std::sin(a));
  }
}

void AppendChords(const ElementT& e, double dx, double dy, double mirror, std::vector<Segment>& out) {
  thread_local std::vector<Point> points;
  points.clear();
  const Point s = turn::StartOf(e);
  points.push_back({s.x + dx, mirror * (s.y + dy)});
  AppendChordPoints(e, dx, dy, mirror, points);
  for (std::size_t k = 1; k < points.size(); ++k) out.push_back({points[k - 1], points[k]});
}

double PointSegmentDistance(Point p, const Segment& s) {
  const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy);
}

// Where m crosses s, as the fraction along m; none for parallel segments.
bool Crossing(const Segment& m, const Segment& s, double& t) {
  const double rx = m.b.x - m.a.x, ry = m.b.y - m.a.y;
  const double sx = s.b.x - s.a.x, sy = s.b.y - s.a.y;
  const double denominator = rx * sy - ry * sx;
  if (std::fabs(denominator) < 1e-18) return false;
  const double qx = s.a.x - m.a.x, qy = s.a.y - m.a.y;
  t = (qx * sy - qy * sx) / denominator;
  const double u = (qx * ry - qy * rx) / denominator;
  constexpr double edge = 1e-12;
  return t >= -edge && t <= 1 + edge && u >= -edge && u <= 1 + edge;
}

double SegmentDistance(const Segment& m, const Segment& s) {
  double t = 0;
  if (Crossing(m, s, t)) return 0;
  return std::min({PointSegmentDistance(m.a, s), PointSegmentDistance(m.b, s), PointSegmentDistance(s.a, m),
                   PointSegmentDistance(s.b, m)});
}

// Segments bucketed by their extent along the axis.
class AxisIndex {
public:
  void Build(const std::vector<Segment>& segments) {
    segments_ = &segments;
    if (segments.empty()) return;
    double lo = kFar, hi = -kFar;
    for (const Segment& s : segments) {
      lo = std::min({lo, s.a.x, s.b.x});
      hi = std::max({hi, s.a.x, s.b.x});
    }
    double bottom = kFar, top = -kFar;
    for (const Segment& s : segments) {
      bottom = std::min({bottom, s.a.y, s.b.y});
      top = std::max({top, s.a.y, s.b.y});
    }
    buckets_.Reset(lo, hi, segments.size());
    grid_.Reset(lo, hi, bottom, top, segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const Segment& s = segments[i];
      buckets_.Add(static_cast<std::int32_t>(i), s.a.x, s.b.x);
      grid_.Add(static_cast<std::int32_t>(i), s.a.x, s.b.x, s.a.y, s.b.y);
    }
  }
  // Calls visit(segment) for the segments near the box z1..z2 × y1..y2
  // until it returns true.
  template <class Visit>
  bool Any(double z1, double z2, double y1, double y2, Visit&& visit) const {
    return grid_.Any(z1, z2, y1, y2, [&](std::int32_t i) { return visit((*segments_)[static_cast<std::size_t>(i)]); });
  }
  // The segments whose extent along the axis may hold z.
  const std::vector<std::int32_t>* At(double z) const { return buckets_.At(z); }

private:
  const std::vector<Segment>* segments_ = nullptr;
  turn::AxisBuckets buckets_;
  turn::PlaneBuckets grid_;
};

// The part, the allowance around it and the blank's stock, in coordinates
// where the part lies below its profile (a bore is mirrored at the axis).
class PathCheck {
public:
  // The part on the side Typ gives (see CheckTurnPath); `bore`, when given,
  // says on which side it lies instead.
  PathCheck(const TFormaTurn& turn, double dx, double dy, double typ, const TurnBlank& blank, int bore = -1) {
    std::vector<const ElementT*> input;
    for (std::int32_t i = 1; i <= turn.InputElements.Count; ++i)
      if (const ElementT* e = turn.InputElements.Element(i);
          e && (e->ElementType == kLineType || e->ElementType == kArcType))
        input.push_back(e);
    if (input.empty()) return;
    // The side of the part: the profile closed down to the axis encloses it,
    // unless the tool works on that side (a bore).
    std::vector<Segment> real;
    for (const ElementT* e : input) AppendChords(*e, dx, dy, 1, real);
    if (real.empty()) return;
    // Twice the signed area of the profile closed along the axis: positive
    // when the part lies to the left of its travel.
    const Point first = real.front().a, last = real.back().b;
    double area = first.x * first.y - last.x * last.y;
    for (const Segment& s : real) area += s.a.x * s.b.y - s.b.x * s.a.y;
    const int side = static_cast<int>(std::nearbyint(typ));
    // A profile that runs to the axis has its part there, whatever side the
    // compensation names.
    const bool toAxis = std::fabs(first.y) < kTouch || std::fabs(last.y) < kTouch;
    bore_ = !toAxis && ((side == 1 && area > 0) || (side == 2 && area < 0));
    if (bore >= 0) bore_ = bore == 1;
    mirror_ = bore_ ? -1 : 1;
    profileHigh_ = -kFar;
    for (const Segment& s : real) profileHigh_ = std::max({profileHigh_, s.a.y, s.b.y});
    if (bore_)
      for (const ElementT* e : input) AppendChords(*e, dx, dy, mirror_, profile_);
    else
      profile_ = std::move(real);
    start_ = profile_.front().a;
    end_ = profile_.back().b;
    index_.Build(profile_);

    if (blank.Valid) {
      // A solid blank has no inner face: the axis is no edge of its stock.
      const double inner = blank.MinY > kTouch ? blank.MinY : -kFar;
      const double outer = blank.MaxY;
      blankLow_ = bore_ ? -outer : inner;
      blankHigh_ = bore_ ? -inner : outer;
      zLo_ = blank.MinX;
      zHi_ = blank.MaxX;
    }
    // The part's floor: the axis, or past the blank for a bore.
    floor_ = bore_ ? -(std::max(profileHigh_, blank.Valid ? blank.MaxY : 0.0) + 1) : 0;
    closures_ = {{start_, {start_.x, floor_}}, {end_, {end_.x, floor_}}};
    valid_ = true;
  }

  bool Valid() const { return valid_; }
  bool Bore() const { return bore_; }
  // Whether a point lies in the part, farther than `margin` from the
  // profile; q in the coordinates of the input.
  bool InPartBeyond(Point q, double margin) const {
    const Point m{q.x, mirror_ * q.y};
    return InPart(m) && !NearProfile(m, margin);
  }

  TurnFault CheckBlank(const TurnBlank& blank) const {
    if (!valid_ || !blank.Valid) return TurnFault::None;
    bool allOutside = true, allInBore = true;
    for (const Segment& s : profile_)
      for (const Point p : {s.a, s.b}) {
        if (p.x < zLo_ - kTouch || p.x > zHi_ + kTouch || p.y > blankHigh_ + kTouch) return TurnFault::BlankSmaller;
        allOutside = allOutside && p.y >= blankHigh_ - kTouch;
        allInBore = allInBore && p.y <= blankLow_ + kTouch;
      }
    return allOutside || allInBore ? TurnFault::NoMaterial : TurnFault::None;
  }

  TurnVerdict Check(const TFormaTurn& turn, double allowance) {
    TurnVerdict verdict;
    if (!valid_) return verdict;
    BuildColumns();
    bool first = true;
    std::vector<Segment> chords;
    for (std::int32_t i = 1; i <= turn.PathElements.Count; ++i) {
      const ElementT* e = turn.PathElements.Element(i);
      if (!e || (e->ElementType != kLineType && e->ElementType != kArcType)) continue;
      chords.clear();
      AppendChords(*e, 0, 0, mirror_, chords);
      if (chords.empty()) continue;
      verdict.Move = i;
      if (first) {
        first = false;
        if (StartsInStock(chords.front().a)) {
          verdict.Fault = TurnFault::StartInBlank;
          return verdict;
        }
      }
      const bool rapid = e->Feed == NoValue;
      // The side of a compensated move, looked at in its middle.
      const int side = e->Compensation == 1 || e->Compensation == 2 ? e->Compensation : 0;
      if (!rapid && side != 0 && ToolOnPartSide(chords[chords.size() / 2], side, allowance)) {
        verdict.Fault = TurnFault::CutIntoPart;
        return verdict;
      }
      for (const Segment& m : chords) {
        if (EntersPart(m)) {
          verdict.Fault = rapid ? TurnFault::RapidThroughPart : TurnFault::CutIntoPart;
          return verdict;
        }
        if (allowance > kTouch && NearProfile(m, allowance - kTouch)) {
          verdict.Fault = rapid ? TurnFault::RapidThroughPart : TurnFault::CutIntoPart;
          return verdict;
        }
        if (rapid && CrossesStock(m)) {
          verdict.Fault = TurnFault::RapidThroughStock;
          return verdict;
        }
      }
      if (!rapid)
        for (const Segment& m : chords) Clear(m);
    }
    verdict.Move = 0;
    return verdict;
  }

private:
  // Inside the part: below an odd number of profile chords, above the floor.
  bool InPart(Point q) const {
    if (q.y < floor_) return false;
    const std::vector<std::int32_t>* bucket = index_.At(q.x);
    if (!bucket) return false;
    bool in = false;
    for (std::int32_t i : *bucket) {
      const Segment& s = profile_[static_cast<std::size_t>(i)];
      if ((s.a.x <= q.x) == (s.b.x <= q.x)) continue;
      const double y = s.a.y + (s.b.y - s.a.y) * (q.x - s.a.x) / (s.b.x - s.a.x);
      if (y > q.y) in = !in;
    }
    return in;
  }

  bool NearProfile(const Segment& m, double distance) const {
    const double lo = std::min(m.a.x, m.b.x) - distance, hi = std::max(m.a.x, m.b.x) + distance;
    const double bottom = std::min(m.a.y, m.b.y) - distance, top = std::max(m.a.y, m.b.y) + distance;
    return index_.Any(lo, hi, bottom, top, [&](const Segment& s) {
      if (std::max(s.a.y, s.b.y) < bottom || std::min(s.a.y, s.b.y) > top) return false;
      if (std::max(s.a.x, s.b.x) < lo || std::min(s.a.x, s.b.x) > hi) return false;
      return SegmentDistance(m, s) < distance;
    });
  }

  bool NearProfile(Point q, double distance) const { return NearProfile(Segment{q, q}, distance); }

  // Whether the chord runs through the part deeper than the touch: it is cut
  // where it crosses the part's outline, and each stretch in the part is
  // sampled.
  bool EntersPart(const Segment& m) const {
    std::vector<double>& cuts = cuts_;
    cuts.assign({0, 1});
    double t = 0;
    const double lo = std::min(m.a.x, m.b.x), hi = std::max(m.a.x, m.b.x);
    const double bottom = std::min(m.a.y, m.b.y), top = std::max(m.a.y, m.b.y);
    index_.Any(lo, hi, bottom, top, [&](const Segment& s) {
      if (std::max(s.a.y, s.b.y) < bottom || std::min(s.a.y, s.b.y) > top) return false;
      if (Crossing(m, s, t)) cuts.push_back(t);
      return false;
    });
    for (const Segment& s : closures_)
      if (Crossing(m, s, t)) cuts.push_back(t);
    std::sort(cuts.begin(), cuts.end());
    const double length = std::hypot(m.b.x - m.a.x, m.b.y - m.a.y);
    auto at = [&](double u) { return Point{m.a.x + (m.b.x - m.a.x) * u, m.a.y + (m.b.y - m.a.y) * u}; };
    for (std::size_t k = 1; k < cuts.size(); ++k) {
      const double t0 = std::clamp(cuts[k - 1], 0.0, 1.0), t1 = std::clamp(cuts[k], 0.0, 1.0);
      if ((t1 - t0) * length < 1e-9 && length > 0) continue;
      if (!InPart(at((t0 + t1) / 2))) continue;
      const int samples = std::clamp(static_cast<int>(std::ceil((t1 - t0) * length / kDepthSample)), 1, 64);
      for (int j = 0; j < samples; ++j) {
        const Point q = at(t0 + (t1 - t0) * (j + 0.5) / samples);
        if (!NearProfile(q, kTouch)) return true;
      }
    }
    return false;
  }

  // Whether a compensated chord along the part puts the tool on the part's
  // side of it (a departure back along the profile, say): the control then
  // moves the nose into the part by its radius.
  // Along an allowance the tool side must lead away from the profile too.
  bool ToolOnPartSide(const Segment& m, int side, double allowance) const {
    const double length = std::hypot(m.b.x - m.a.x, m.b.y - m.a.y);
    if (length < kSideStep) return false;
    // G42 keeps the tool right of the travel; a bore is turned mirrored,
    // which swaps the sides.
    const double right = (side == 2) == (mirror_ > 0) ? 1 : -1;
    const Point n{right * (m.b.y - m.a.y) / length, -right * (m.b.x - m.a.x) / length};
    const Point mid{(m.a.x + m.b.x) / 2, (m.a.y + m.b.y) / 2};
    const Point q{mid.x + kSideStep * n.x, mid.y + kSideStep * n.y};
    if (InPart(q) && !NearProfile(q, kSideStep / 2)) return true;
    const double reach = allowance + kAlongAllowance;
    const double there = DistanceToProfile(mid, reach);
    if (there <= kSideStep || there >= reach) return false;
    return DistanceToProfile(q, reach) < there - kSideStep / 2;
  }

  // The distance to the profile, or `cap` when it is farther.
  double DistanceToProfile(Point q, double cap) const {
    double best = cap;
    index_.Any(q.x - cap, q.x + cap, q.y - cap, q.y + cap, [&](const Segment& s) {
      if (std::min(s.a.y, s.b.y) > q.y + best || std::max(s.a.y, s.b.y) < q.y - best) return false;
      best = std::min(best, PointSegmentDistance(q, s));
      return false;
    });
    return best;
  }

  // Stock columns: between the part's top and what is left of the blank
  // above it, each as wide as kColumn along the axis.
  void BuildColumns() {
    columns_ = 0;
    if (zHi_ - zLo_ <= 2 * kTouch) return;
    columns_ = std::clamp(static_cast<int>(std::ceil((zHi_ - zLo_) / kColumn)), 1, kMostColumns);
    width_ = (zHi_ - zLo_) / columns_;
    low_.assign(static_cast<std::size_t>(columns_), blankLow_);
    high_.assign(static_cast<std::size_t>(columns_), blankHigh_);
    for (int i = 0; i < columns_; ++i) {
      const double z = zLo_ + (i + 0.5) * width_;
      const std::vector<std::int32_t>* bucket = index_.At(z);
      if (!bucket) continue;
      double partTop = -kFar;
      for (std::int32_t k : *bucket) {
        const Segment& s = profile_[static_cast<std::size_t>(k)];
        if ((s.a.x <= z) == (s.b.x <= z)) continue;
        partTop = std::max(partTop, s.a.y + (s.b.y - s.a.y) * (z - s.a.x) / (s.b.x - s.a.x));
      }
      low_[static_cast<std::size_t>(i)] = std::max(blankLow_, partTop);
    }
  }

  int Column(double z) const { return static_cast<int>(std::floor((z - zLo_) / width_)); }

  // The lowest and highest point of the chord between z1 and z2.
  static void Span(const Segment& m, double z1, double z2, double& lo, double& hi) {
    auto y = [&](double z) {
      if (m.b.x == m.a.x) return m.a.y;
      return m.a.y + (m.b.y - m.a.y) * (std::clamp(z, std::min(m.a.x, m.b.x), std::max(m.a.x, m.b.x)) - m.a.x) /
                         (m.b.x - m.a.x);
    };
    if (m.b.x == m.a.x) {
      lo = std::min(m.a.y, m.b.y);
      hi = std::max(m.a.y, m.b.y);
      return;
    }
    lo = std::min(y(z1), y(z2));
    hi = std::max(y(z1), y(z2));
  }

  // A cut takes away the stock above it in every column it passes.
  void Clear(const Segment& m) {
    if (columns_ == 0) return;
    const double z1 = std::min(m.a.x, m.b.x), z2 = std::max(m.a.x, m.b.x);
    const int first = std::max(Column(z1), 0), last = std::min(Column(z2), columns_ - 1);
    if (m.a.y == m.b.y) {
      // Along the axis, as most cuts run: one level for every column.
      for (int i = first; i <= last; ++i) high_[static_cast<std::size_t>(i)] = std::min(high_[static_cast<std::size_t>(i)], m.a.y);
      return;
    }
    for (int i = first; i <= last; ++i) {
      double lo = 0, hi = 0;
      Span(m, std::max(z1, zLo_ + i * width_), std::min(z2, zLo_ + (i + 1) * width_), lo, hi);
      double& high = high_[static_cast<std::size_t>(i)];
      high = std::min(high, lo);
    }
  }

  // Whether a rapid chord passes uncut stock: in every column it crosses,
  // the stock that all columns within the touch around it hold.
  bool CrossesStock(const Segment& m) const {
    if (columns_ == 0) return false;
    const double z1 = std::min(m.a.x, m.b.x), z2 = std::max(m.a.x, m.b.x);
    const int first = std::max(Column(z1), 0), last = std::min(Column(z2), columns_ - 1);
    const bool level = m.a.y == m.b.y;
    for (int i = first; i <= last; ++i) {
      const double start = zLo_ + i * width_, end = start + width_;
      const double u = std::max(z1, start), v = std::min(z2, end);
      if (u > v) continue;
      // The columns the touch round this stretch reaches; within the touch
      // of the blank's end the stock is no stock.
      const int n1 = u - kTouch < start ? i - 1 : i, n2 = v + kTouch >= end ? i + 1 : i;
      if (n1 < 0 || n2 >= columns_) continue;
      double stockLow = low_[static_cast<std::size_t>(n1)], stockHigh = high_[static_cast<std::size_t>(n1)];
      for (int j = n1 + 1; j <= n2; ++j) {
        stockLow = std::max(stockLow, low_[static_cast<std::size_t>(j)]);
        stockHigh = std::min(stockHigh, high_[static_cast<std::size_t>(j)]);
      }
      stockLow += kTouch;
      stockHigh -= kTouch;
      if (stockLow >= stockHigh) continue;
      double lo = m.a.y, hi = m.a.y;
      if (!level) Span(m, u, v, lo, hi);
      if (hi > stockLow && lo < stockHigh) return true;
    }
    return false;
  }

  // Whether the tool, coming from outside the blank, must pass stock to
  // reach q: q lies in uncut stock, or on the part with stock over it, in
  // any column within the touch around it. On the blank's end it is reached
  // from outside.
  bool StartsInStock(Point q) const {
    if (columns_ == 0) return false;
    const int n1 = Column(q.x - kTouch), n2 = Column(q.x + kTouch);
    if (n1 < 0 || n2 >= columns_) return false;
    for (int j = n1; j <= n2; ++j)
      if (low_[static_cast<std::size_t>(j)] - kTouch <= q.y && q.y < high_[static_cast<std::size_t>(j)] - kTouch)
        return true;
    return false;
  }

  bool valid_ = false;
  bool bore_ = false;
  double mirror_ = 1;
  std::vector<Segment> profile_;
  std::vector<Segment> closures_;
  AxisIndex index_;
  Point start_, end_;
  double profileHigh_ = 0;
  double floor_ = 0;
  double blankLow_ = -kFar, blankHigh_ = kFar, zLo_ = 0, zHi_ = 0;
  int columns_ = 0;
  double width_ = 1;
  std::vector<double> low_, high_;
  // Where a chord crosses the part's outline, kept for the next chord.
  mutable std::vector<double> cuts_;
};

}  // namespace

TurnFault TFormaTurn::CheckTurnBlank(double E1, double E2, double Typ, const TurnBlank& Blank) const {
  const PathCheck check(*this, E1 == NoValue ? 0 : E1, E2 == NoValue ? 0 : E2, Typ, Blank);
  return check.CheckBlank(Blank);
}

TurnVerdict TFormaTurn::CheckTurnPath(double E1, double E2, double Allowance, double Typ,
                                      const TurnBlank& Blank) const {
  PathCheck check(*this, E1 == NoValue ? 0 : E1, E2 == NoValue ? 0 : E2, Typ, Blank);
  return check.Check(*this, Allowance == NoValue ? 0 : std::fabs(Allowance));
}

TurnFault TFormaTurn::CheckTurnThread(double X1, double Y1, double X2, double Y2, double H, double L1, double L2,
                                      double DX, double DY) const {
  const Point p1{X1, Y1}, p2{X2, Y2};
  const double length = std::hypot(X2 - X1, Y2 - Y1);
  if (length < kTouch) return TurnFault::ThreadBeyondElement;
  // The line the thread is cut on: both its ends on one line of the profile.
  bool onElement = false;
  for (std::int32_t i = 1; i <= InputElements.Count && !onElement; ++i) {
    const ElementT* e = InputElements.Element(i);
    if (!e || e->ElementType != kLineType) continue;
    const Segment line{{e->Geometry[0], e->Geometry[1]}, {e->Geometry[2], e->Geometry[3]}};
    onElement = PointSegmentDistance(p1, line) <= kTouch && PointSegmentDistance(p2, line) <= kTouch;
  }
  if (!onElement) return TurnFault::ThreadBeyondElement;
  if (H == 0 || H == NoValue) return TurnFault::None;
  // The passes run from the run-in's start to the run-out's end, at depths
  // up to H to the side the thread statement cuts on: towards the axis for
  // an outer thread.
  const Point u{(X2 - X1) / length, (Y2 - Y1) / length};
  const PathCheck part(*this, 0, 0, 0, TurnBlank{}, H > 0 ? 1 : 0);
  if (!part.Valid()) return TurnFault::None;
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
    return Point{X1 + dx + u.x * t + kSideStep * inward.x, Y1 + dy + u.y * t + kSideStep * inward.y};
  };
  auto enters = [&](double from, double to) {
    const int samples = std::clamp(static_cast<int>(std::ceil((to - from) / kDepthSample)), 1, 100000);
    for (int k = 0; k <= samples; ++k)
      if (part.InPartBeyond(crest(from + (to - from) * k / samples), kSideStep + kTouch)) return true;
    return false;
  };
  // A run-out that ends on a shoulder only touches it.
  if ((l1 > kTouch && enters(-l1 + kTouch, 0)) || (l2 > kTouch && enters(length, length + l2 - kTouch)))
    return TurnFault::ThreadIntoPart;
  // Moved off its line, the whole thread must stay out of the part's
  // material beyond it too.
  if ((dx != 0 || dy != 0) && enters(-l1, length + l2)) return TurnFault::ThreadIntoPart;
  return TurnFault::None;
}

TurnVerdict TFormaTurn::RunTurnCycle(const TurnCycleValues& v, const TurnBlank& Blank) {
  TurnVerdict verdict;
  CycleFault = TurnFault::None;
  ClearPathElements();
  if (InputElements.Count == 0) {
    verdict.Fault = TurnFault::NoCut;
    return verdict;
  }
  verdict.Fault = CheckTurnBlank(v.E1, v.E2, v.Typ, Blank);
  if (verdict.Fault != TurnFault::None) return verdict;
  double sx = 0, sy = 0, ex = 0, ey = 0;
  if (!TransformTurnContour(sx, sy, v.E1, v.E2, v.E3, v.L1, v.A1, v.L2, v.A2, v.Typ, ex, ey)) {
    verdict.Fault = TurnFault::NoCut;
    return verdict;
  }
  bool done = false;
  switch (v.Cycle) {
    case 0: done = FinishContourPass(v.Typ, v.F); break;
    case 1: done = RoughContourMode1(sx, sy, ex, ey, v.M, v.F, std::fabs(v.L)); break;
    case 2: done = RoughContourMode2(sx, sy, ex, ey, v.M, v.F, std::fabs(v.L)); break;
    case 3: done = RoughGrooveMode1(v.K, v.M, v.F); break;
    case 4: done = RoughGrooveMode2(v.K, v.E1, v.E2, v.E3, v.L1, v.A1, v.L2, v.A2, v.Typ, v.Allowances); break;
    default: break;
  }
  if (!done) {
    // A contour from or to the axis encloses the part itself: what the
    // roughing cycles refuse, and what the end face of a model's outline
    // gives when it is chained with the rest.
    const bool onAxis = std::fabs(sy) < kTouch || std::fabs(ey) < kTouch;
    if (CycleFault != TurnFault::None)
      verdict.Fault = CycleFault;
    else
      verdict.Fault = v.Cycle != 0 && onAxis ? TurnFault::EndsOnAxis : TurnFault::NoCut;
    return verdict;
  }
  // Roughing takes the stock between the contour and the corner its ends
  // span, in steps. Stock of the blank in front of that corner, or above it,
  // is never reached: a contour that starts there puts the tool into the
  // stock, and one that ends below the blank's diameter leaves stock that
  // the first level takes all at once or a lift-off rapids through.
  if ((v.Cycle == 1 || v.Cycle == 2) && Blank.Valid) {
    const PathCheck part(*this, v.E1 == NoValue ? 0 : v.E1, v.E2 == NoValue ? 0 : v.E2, v.Typ, Blank);
    if (part.Valid() && !part.Bore()) {
      if (Blank.MaxX > std::max(sx, ex) + kTouch)
        verdict.Fault = sx >= ex ? TurnFault::StartInBlank : TurnFault::NotReached;
      else if (Blank.MaxY > std::max(sy, ey) + kTouch)
        verdict.Fault = ey >= sy ? TurnFault::NotReached : TurnFault::StartInBlank;
      if (verdict.Fault != TurnFault::None) return verdict;
    }
  }
  const double allowance = std::nearbyint(v.Typ) == 0 ? 0 : v.E3;
  return CheckTurnPath(v.E1, v.E2, allowance, v.Typ, Blank);
}
