#include "machining/turn_cut_floor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "core/novalue.h"
#include "core/tolerances.h"
#include "machining/turn_path_check.h"

namespace turn_check {

namespace {

using ElementT = TFormaTurn::ElementT;
using tolerance::kTurningTouch;

constexpr double kNone = -std::numeric_limits<double>::infinity();
// Chords whose heights at a crossing differ by no more than this (relative
// to the height) meet there: a third chord through the same point does not
// part the floor again.
constexpr double kSameHeight = 1e-12;
// The floor between two places is parted at crossings at most this deep.
constexpr int kMostPartings = 64;
// A run of this many samples along a move or fewer is looked at sample by
// sample.
constexpr int kFewSamples = 16;
// The widest turn of an arc whose piece is swept along its chord.
constexpr double kWidestSwept = std::numbers::pi / 2;

bool IsLineOrArc(const ElementT& e) { return e.ElementType == kLineType || e.ElementType == kArcType; }

// The slope of a chord's floor between two places within its extent.
double Slope(const CutChord& c) {
  if (c.wall) return 0;
  const Segment& s = c.chord;
  return (s.b.y - s.a.y) / (s.b.x - s.a.x);
}

// Where a chord covers the axis, kCover past its ends.
double CoverFrom(const CutChord& c) { return c.chord.left - kCover; }
double CoverTo(const CutChord& c) { return c.chord.right + kCover; }

// The lowest of the chords `near` between xa and xb, where each is one
// straight floor: appended to `out` stretch by stretch. The lowest at either
// end (of equal ones, the one lower at the other end) are the lowest
// throughout where they are one chord, or, where no chord lies lower where
// they cross, each up to there; else the floor is parted at the crossing
// and either side looked at again.
void Lowest(const std::vector<CutChord>& chords, const std::vector<std::size_t>& near, double xa, double xb,
            int partings, std::vector<FloorStretch>& out) {
  auto lowestAt = [&](double x, double other) {
    std::size_t best = near.front();
    double y = ChordFloor(chords[best], x), then = ChordFloor(chords[best], other);
    for (const std::size_t j : near) {
      const double yj = ChordFloor(chords[j], x), thenJ = ChordFloor(chords[j], other);
      if (yj < y || (yj == y && thenJ < then)) best = j, y = yj, then = thenJ;
    }
    return best;
  };
  auto push = [&](double from, double to, std::size_t chord) {
    if (!(to > from)) return;
    if (!out.empty() && out.back().chord == chord && out.back().to == from)
      out.back().to = to;
    else
      out.push_back({from, to, chord});
  };
  const std::size_t a = lowestAt(xa, xb), b = lowestAt(xb, xa);
  const CutChord &ca = chords[a], &cb = chords[b];
  // How much more a rises than b from xa to xb.
  const double apart = (ChordFloor(ca, xb) - ChordFloor(ca, xa)) - (ChordFloor(cb, xb) - ChordFloor(cb, xa));
  if (a == b || !(apart > 0) || partings >= kMostPartings) {
    push(xa, xb, a);
    return;
  }
  const double t = std::clamp((ChordFloor(cb, xa) - ChordFloor(ca, xa)) / apart, 0.0, 1.0);
  const double x = xa + (xb - xa) * t;
  const double meet = ChordFloor(ca, x);
  double below = meet;
  for (const std::size_t j : near) below = std::min(below, ChordFloor(chords[j], x));
  if (below >= meet - kSameHeight * std::max(1.0, std::fabs(meet)) || x <= xa || x >= xb) {
    push(xa, x, a);
    push(x, xb, b);
    return;
  }
  Lowest(chords, near, xa, x, partings + 1, out);
  Lowest(chords, near, x, xb, partings + 1, out);
}

// The nose's two ends, the one farther towards the chuck first.
std::pair<Point, Point> Ends(const SweptNose& nose) {
  return nose.from.x <= nose.to.x ? std::pair{nose.from, nose.to} : std::pair{nose.to, nose.from};
}

// The lower edge of a nose standing at c.
double DiscBottom(Point c, double r, double x) {
  const double u = x - c.x;
  return c.y - std::sqrt(std::max(0.0, r * r - u * u));
}

// Where along the axis the straight edge between the noses at either end
// begins and ends; none (from > to) for a nose swept straight across the
// axis or standing still.
std::pair<double, double> StraightEdge(const SweptNose& nose) {
  const auto [l, r] = Ends(nose);
  const double dx = r.x - l.x, length = std::hypot(dx, r.y - l.y);
  if (!(dx > 0)) return {1, 0};
  const double along = nose.r * (r.y - l.y) / length;
  return {l.x + along, r.x + along};
}

// The stretches of the floor that meet x0..x1: the first and one past the
// last.
std::pair<std::size_t, std::size_t> Meeting(const std::vector<FloorStretch>& stretches, double x0, double x1) {
  const auto first = std::lower_bound(stretches.begin(), stretches.end(), x0,
                                      [](const FloorStretch& s, double x) { return s.to < x; });
  const auto end =
      std::upper_bound(first, stretches.end(), x1, [](double x, const FloorStretch& s) { return x < s.from; });
  return {static_cast<std::size_t>(first - stretches.begin()), static_cast<std::size_t>(end - stretches.begin())};
}

}  // namespace

std::vector<Point> StartsAsCut(const std::vector<ElementT>& moves) {
  std::vector<Point> starts(moves.size());
  bool moved = false;
  Point at;
  for (std::size_t k = 0; k < moves.size(); ++k) {
    if (!IsLineOrArc(moves[k])) continue;
    starts[k] = moved ? at : turn::StartOf(moves[k]);
    at = turn::EndOf(moves[k]);
    moved = true;
  }
  return starts;
}

std::vector<CutChord> CutChords(const std::vector<ElementT>& moves, const std::vector<Point>& starts) {
  std::vector<CutChord> chords;
  for (std::size_t m = 0; m < moves.size(); ++m) {
    const ElementT& e = moves[m];
    if (!IsLineOrArc(e) || e.Feed == NoValue) continue;
    Point from = starts[m];
    ForEachChordEnd(e, [&](Point p) {
      chords.push_back({kernel::LineSegment(from, p), std::fabs(p.x - from.x) <= kAcrossAxis});
      from = p;
    });
  }
  return chords;
}

double ChordFloor(const CutChord& c, double x) { return c.wall ? c.chord.bottom : HeightAt(c.chord, x); }

std::vector<FloorStretch> FloorOf(const std::vector<CutChord>& chords) {
  // Between two neighbouring places where a chord's cover or its straight
  // part begins or ends, every chord covers all or nothing and is one
  // straight floor.
  std::vector<double> places;
  for (const CutChord& c : chords) {
    places.insert(places.end(), {CoverFrom(c), CoverTo(c)});
    if (!c.wall) places.insert(places.end(), {c.chord.left, c.chord.right});
  }
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  std::vector<std::size_t> order(chords.size());
  for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
  std::sort(order.begin(), order.end(),
            [&](std::size_t i, std::size_t j) { return CoverFrom(chords[i]) < CoverFrom(chords[j]); });
  std::vector<FloorStretch> stretches;
  std::vector<std::size_t> open, near;
  std::size_t next = 0;
  for (std::size_t k = 0; k + 1 < places.size(); ++k) {
    const double xa = places[k], xb = places[k + 1];
    while (next < order.size() && CoverFrom(chords[order[next]]) <= xa) open.push_back(order[next++]);
    std::erase_if(open, [&](std::size_t j) { return CoverTo(chords[j]) <= xa; });
    near.clear();
    for (const std::size_t j : open)
      if (CoverTo(chords[j]) >= xb) near.push_back(j);
    if (!near.empty()) Lowest(chords, near, xa, xb, 0, stretches);
  }
  return stretches;
}

double NoseBottom(const SweptNose& nose, double x) {
  const auto [l, r] = Ends(nose);
  const auto [from, to] = StraightEdge(nose);
  if (!(from <= to)) return DiscBottom(l.y <= r.y ? l : r, nose.r, x);
  if (x <= from) return DiscBottom(l, nose.r, x);
  if (x >= to) return DiscBottom(r, nose.r, x);
  const double length = std::hypot(r.x - l.x, r.y - l.y);
  return l.y - nose.r * (r.x - l.x) / length + (x - from) * (r.y - l.y) / (r.x - l.x);
}

double DeepestPlace(const CutChord& c, const FloorStretch& s, const SweptNose& nose) {
  const auto [l, r] = Ends(nose);
  const auto [from, to] = StraightEdge(nose);
  const double lo = std::max(s.from, l.x - nose.r), hi = std::min(s.to, r.x + nose.r);
  // A nose's lower edge runs at the chord's slope m where it lies
  // m·r/√(1 + m²) along the axis from its centre.
  const double m = Slope(c);
  const double along = std::isfinite(m) ? m * nose.r / std::sqrt(1 + m * m) : std::copysign(nose.r, m);
  std::vector<double> places;
  if (!(from <= to)) {
    places.push_back(std::clamp((l.y <= r.y ? l : r).x + along, lo, hi));
  } else {
    if (lo <= from) places.push_back(std::clamp(l.x + along, lo, std::min(hi, from)));
    if (hi >= to) places.push_back(std::clamp(r.x + along, std::max(lo, to), hi));
    if (lo <= to && hi >= from) places.insert(places.end(), {std::max(lo, from), std::min(hi, to)});
  }
  double best = places.front(), deepest = ChordFloor(c, best) - NoseBottom(nose, best);
  for (const double x : places)
    if (const double depth = ChordFloor(c, x) - NoseBottom(nose, x); depth > deepest) best = x, deepest = depth;
  return best;
}

CutFloor::CutFloor(const std::vector<ElementT>& moves, const std::vector<Point>& starts)
    : chords_(CutChords(moves, starts)), stretches_(FloorOf(chords_)) {
  std::size_t leaves = 1;
  while (leaves < stretches_.size()) leaves *= 2;
  highest_.assign(2 * leaves, kNone);
  for (std::size_t i = 0; i < stretches_.size(); ++i) {
    const FloorStretch& s = stretches_[i];
    const CutChord& c = chords_[s.chord];
    highest_[leaves + i] = std::max(ChordFloor(c, s.from), ChordFloor(c, s.to));
  }
  for (std::size_t k = leaves; k-- > 1;) highest_[k] = std::max(highest_[2 * k], highest_[2 * k + 1]);
}

std::optional<double> CutFloor::At(double x) const {
  const auto [first, end] = Meeting(stretches_, x, x);
  std::optional<double> floor;
  for (std::size_t i = first; i < end; ++i) {
    const double y = ChordFloor(chords_[stretches_[i].chord], x);
    floor = floor ? std::min(*floor, y) : y;
  }
  return floor;
}

std::optional<NoseReach> CutFloor::Reach(const SweptNose& nose, double deeperThan) const {
  if (stretches_.empty() || !(nose.r > 0)) return std::nullopt;
  NoseReach best{{}, deeperThan};
  Reach(1, 0, highest_.size() / 2, nose, best);
  if (best.depth <= deeperThan) return std::nullopt;
  return best;
}

void CutFloor::Reach(std::size_t node, std::size_t first, std::size_t end, const SweptNose& nose,
                     NoseReach& best) const {
  if (first >= stretches_.size()) return;
  const auto [l, r] = Ends(nose);
  const double from = stretches_[first].from, to = stretches_[std::min(end, stretches_.size()) - 1].to;
  if (to < l.x - nose.r || from > r.x + nose.r) return;
  // The nose's lowest point within from..to: its edge falls towards its
  // lower end.
  const double lowest = NoseBottom(nose, std::clamp(l.y <= r.y ? l.x : r.x, from, to));
  if (highest_[node] - lowest <= best.depth) return;
  if (end - first == 1) {
    const FloorStretch& s = stretches_[first];
    const CutChord& chord = chords_[s.chord];
    const double x = DeepestPlace(chord, s, nose);
    const double bottom = NoseBottom(nose, x), depth = ChordFloor(chord, x) - bottom;
    if (depth > best.depth) best = {{x, bottom}, depth};
    return;
  }
  const std::size_t middle = first + (end - first) / 2;
  Reach(2 * node, first, middle, nose, best);
  Reach(2 * node + 1, middle, end, nose, best);
}

std::optional<NoseReach> ReachAlong(const CutFloor& floor, const ElementT& move, Point start, Point offset,
                                    double nose) {
  Segment s = kernel::SegmentOf(ElementGeometryOf(move));
  const bool line = move.ElementType == kLineType;
  if (line) s = kernel::LineSegment(start, s.b);
  const double length = line ? kernel::Length(s.b - s.a) : s.r * std::fabs(s.sweep);
  const int n = std::max(1, static_cast<int>(std::min(std::ceil(length / (nose / 4)), double{kMostSamples})));
  auto tip = [&](int i) {
    const double t = static_cast<double>(i) / n;
    return line ? Point{s.a.x + (s.b.x - s.a.x) * t, s.a.y + (s.b.y - s.a.y) * t}
                : Point{s.c.x + s.r * std::cos(s.from + s.sweep * t), s.c.y + s.r * std::sin(s.from + s.sweep * t)};
  };
  // The nose swept along samples i0..i1: along the line between their
  // tips, for an arc with the radius grown by how far the arc bows out of
  // that line (a piece of an arc of more than a quarter turn is not
  // swept: it also bows out beyond the line's ends).
  auto swept = [&](int i0, int i1) -> std::optional<SweptNose> {
    const double turn = std::fabs(s.sweep) * (i1 - i0) / n;
    if (!line && turn > kWidestSwept) return std::nullopt;
    const double bow = line ? 0 : s.r * (1 - std::cos(turn / 2));
    return SweptNose{tip(i0) + offset, tip(i1) + offset, nose + bow};
  };
  // Samples i0..i1 in order: passed over where the nose swept along them
  // stays within the touch, else halved.
  auto along = [&](auto& self, int i0, int i1) -> std::optional<NoseReach> {
    if (i1 - i0 >= kFewSamples) {
      const std::optional<SweptNose> sweep = swept(i0, i1);
      if (sweep && !floor.Reach(*sweep, kTurningTouch)) return std::nullopt;
      const int middle = i0 + (i1 - i0) / 2;
      if (auto found = self(self, i0, middle)) return found;
      return self(self, middle + 1, i1);
    }
    for (int i = i0; i <= i1; ++i)
      if (auto found = floor.Reach(NoseAt(tip(i) + offset, nose), kTurningTouch)) return found;
    return std::nullopt;
  };
  return along(along, 0, n);
}

}  // namespace turn_check
