#include "machining/turn_path_check.h"

#include <algorithm>
#include <cmath>

#include "core/novalue.h"
#include "machining/turn_nose_check.h"

namespace turn_check {

namespace {

using ElementT = TFormaTurn::ElementT;
using tolerance::kTurningAlongAllowance;
using tolerance::kTurningChordSagitta;
using tolerance::kTurningDepthSample;
using tolerance::kTurningNoStretch;
using tolerance::kTurningSideStep;
using tolerance::kTurningStockColumn;
using tolerance::kTurningTouch;

// The most columns a blank's stock is kept in.
constexpr int kMostColumns = 4096;
// Chords to a cell of the profile's indexes, as measured on long
// profiles: the check asks about small boxes, so cells about as large as a
// chord; along the axis, cells several chords wide, so that few chords are
// wider than a cell.
constexpr double kChordsPerCell = 1;
constexpr double kChordsPerColumn = 16;

// The most chords of an arc whose tool side is looked at, and the most
// points along one chord.
constexpr std::size_t kSideChordsOfAnArc = 8;
constexpr int kMostSideSamples = 64;

// The chords of an element, each point moved by (dx, dy) and, for a bore,
// mirrored at the axis.
void AppendChords(const ElementT& e, double dx, double dy, double mirror, std::vector<Segment>& out) {
  auto moved = [&](Point p) { return Point{p.x + dx, mirror * (p.y + dy)}; };
  Point from = moved(turn::StartOf(e));
  ForEachChordEnd(e, [&](Point p) {
    out.push_back(kernel::LineSegment(from, moved(p)));
    from = moved(p);
  });
}

// The distance between two chords.
double ChordDistance(const Segment& m, const Segment& s) { return kernel::LinesDistance(m.a, m.b, s.a, s.b); }

void BuildIndexes(PartT& part) {
  kernel::BoxList boxes, extents;
  boxes.Reserve(static_cast<std::int32_t>(part.profile.size()));
  extents.Reserve(static_cast<std::int32_t>(part.profile.size()));
  for (const Segment& s : part.profile) {
    boxes.Add({s.left, s.bottom, 0, s.right, s.top, 0});
    extents.Add({s.left, 0, 0, s.right, 0, 0});
  }
  part.index = kernel::BoxIndex(std::move(boxes), kChordsPerCell);
  part.columns = kernel::BoxIndex(std::move(extents), kChordsPerColumn);
}

// Calls visit(segment) for the profile segments near the box z1..z2 ×
// y1..y2 until it returns true; whether one did.
template <class Visit>
bool AnyNear(const PartT& part, double z1, double z2, double y1, double y2, Visit&& visit) {
  return part.index.Any(z1, y1, z2, y2,
                        [&](std::int32_t i) { return visit(part.profile[static_cast<std::size_t>(i)]); });
}

// Calls visit(chord) for the profile chords whose extent along the axis
// may hold z.
template <class Visit>
void OverColumn(const PartT& part, double z, Visit&& visit) {
  part.columns.Any(z, 0, z, 0, [&](std::int32_t i) {
    visit(part.profile[static_cast<std::size_t>(i)]);
    return false;
  });
}

// The distance to the profile, or `cap` when it is farther.
double DistanceToProfile(const PartT& part, Point q, double cap) {
  double best = cap;
  AnyNear(part, q.x - cap, q.x + cap, q.y - cap, q.y + cap, [&](const Segment& s) {
    if (s.bottom > q.y + best || s.top < q.y - best) return false;
    best = std::min(best, kernel::LinePointDistance(q, s.a, s.b));
    return false;
  });
  return best;
}

// Whether the profile lies on the tool's side of it: the compensation
// names the side the tool works on, which a profile run to the axis cannot
// change.
bool LiesInBore(const std::vector<Segment>& real, double typ) {
  // Twice the signed area of the profile closed along the axis: positive
  // when the part lies to the left of its travel.
  const Point first = real.front().a, last = real.back().b;
  double area = first.x * first.y - last.x * last.y;
  for (const Segment& s : real) area += s.a.x * s.b.y - s.b.x * s.a.y;
  const double side = std::nearbyint(typ);
  const bool toAxis = std::fabs(first.y) < kTurningTouch || std::fabs(last.y) < kTurningTouch;
  return !toAxis && ((side == 1 && area > 0) || (side == 2 && area < 0));
}

int Column(const PartT& part, const StockT& stock, double z) {
  // Far off either end it is the column just beyond.
  return HeldWithin(std::floor((z - part.zLo) / stock.width), -1, stock.columns);
}

// The lowest and highest point of the chord between z1 and z2.
void Span(const Segment& m, double z1, double z2, double& lo, double& hi) {
  if (m.b.x == m.a.x) {
    lo = std::min(m.a.y, m.b.y);
    hi = std::max(m.a.y, m.b.y);
    return;
  }
  lo = std::min(HeightAt(m, z1), HeightAt(m, z2));
  hi = std::max(HeightAt(m, z1), HeightAt(m, z2));
}

// Whether the tool's side of the chord (G42 right of the travel; a bore is
// turned mirrored, which swaps the sides) lies in the part anywhere along
// it: looked at a side step off it, from a side step inside either end,
// where a neighbour's corner may stand, once per depth sample.
bool SideInPart(const PartT& part, const Segment& m, int side) {
  const double length = std::hypot(m.b.x - m.a.x, m.b.y - m.a.y);
  if (length <= 2 * kTurningSideStep) return false;
  const double right = (side == 2) == (part.mirror > 0) ? 1 : -1;
  const Point n{right * (m.b.y - m.a.y) / length * kTurningSideStep, -right * (m.b.x - m.a.x) / length * kTurningSideStep};
  const double lo = kTurningSideStep / length, hi = 1 - lo;
  const int samples = HeldWithin(std::ceil((hi - lo) * length / kTurningDepthSample), 1, kMostSideSamples);
  for (int j = 0; j <= samples; ++j) {
    const double t = lo + (hi - lo) * j / samples;
    const Point q{m.a.x + (m.b.x - m.a.x) * t + n.x, m.a.y + (m.b.y - m.a.y) * t + n.y};
    if (InPart(part, q) && !NearProfile(part, kernel::LineSegment(q, q), kTurningSideStep / 2)) return true;
  }
  return false;
}

// Whether the chord enters the part: it is cut where it crosses the part's
// outline, into cuts (the caller's, kept for the next chord), and each
// stretch in the part is sampled.
bool Enters(const PartT& part, const Segment& m, std::vector<double>& cuts) {
  cuts.assign({0, 1});
  AnyNear(part, m.left, m.right, m.bottom, m.top, [&](const Segment& s) {
    if (s.top < m.bottom || s.bottom > m.top) return false;
    if (const auto t = kernel::LineCrossing(m.a, m.b, s.a, s.b)) cuts.push_back(*t);
    return false;
  });
  for (const Segment& s : part.closures)
    if (const auto t = kernel::LineCrossing(m.a, m.b, s.a, s.b)) cuts.push_back(*t);
  std::sort(cuts.begin(), cuts.end());
  const double length = std::hypot(m.b.x - m.a.x, m.b.y - m.a.y);
  auto at = [&](double u) { return Point{m.a.x + (m.b.x - m.a.x) * u, m.a.y + (m.b.y - m.a.y) * u}; };
  for (std::size_t k = 1; k < cuts.size(); ++k) {
    const double t0 = std::clamp(cuts[k - 1], 0.0, 1.0), t1 = std::clamp(cuts[k], 0.0, 1.0);
    if ((t1 - t0) * length < kTurningNoStretch && length > 0) continue;
    if (!InPart(part, at((t0 + t1) / 2))) continue;
    const int samples = HeldWithin(std::ceil((t1 - t0) * length / kTurningDepthSample), 1, 64);
    for (int j = 0; j < samples; ++j) {
      const Point q = at(t0 + (t1 - t0) * (j + 0.5) / samples);
      if (!NearProfile(part, kernel::LineSegment(q, q), kTurningTouch)) return true;
    }
  }
  return false;
}

// The fault of one move, given as its chords, or None.
TurnFault MoveFault(const PartT& part, const StockT& stock, const std::vector<Segment>& chords, bool rapid, int side,
                    double allowance, std::vector<double>& cuts) {
  if (!rapid && side != 0) {
    if (ToolOnPartSide(part, chords[chords.size() / 2], side, allowance)) return TurnFault::CutIntoPart;
    // Along an arc, its side is looked at on chords spread over it.
    const std::size_t n = chords.size() > 1 ? std::min<std::size_t>(chords.size(), kSideChordsOfAnArc) : 0;
    for (std::size_t j = 0; j < n; ++j)
      if (SideInPart(part, chords[j * chords.size() / n], side)) return TurnFault::CutIntoPart;
  }
  for (const Segment& m : chords) {
    if (Enters(part, m, cuts)) return rapid ? TurnFault::RapidThroughPart : TurnFault::CutIntoPart;
    if (allowance > kTurningTouch && NearProfile(part, m, allowance - kTurningTouch))
      return rapid ? TurnFault::RapidThroughPart : TurnFault::CutIntoPart;
    if (rapid && CrossesStock(part, stock, m)) return TurnFault::RapidThroughStock;
  }
  return TurnFault::None;
}

}  // namespace

int ChordCount(const ElementT& e) {
  if (e.ElementType != kArcType) return 1;
  const double r = std::fabs(e.Geometry[2]);
  if (!(r > kTurningChordSagitta)) return 1;
  const double step = 2 * std::acos(1 - kTurningChordSagitta / r);
  return std::max(static_cast<int>(std::min(std::ceil(std::fabs(turn::Sweep(e)) / step), double{kMostChords})), 1);
}

PartT PartOf(const TFormaTurn::ElementList& input, double dx, double dy, double typ, const TurnBlank& blank,
             int bore) {
  PartT part;
  // Room for every chord at once: a long profile's chords, grown step by
  // step, cost more in fresh memory than in their geometry.
  std::size_t chords = 0;
  for (std::int32_t i = 1; i <= input.Count; ++i)
    if (const ElementT* e = input.Element(i)) chords += static_cast<std::size_t>(ChordCount(*e));
  std::vector<Segment> real;
  real.reserve(chords);
  for (std::int32_t i = 1; i <= input.Count; ++i)
    if (const ElementT* e = input.Element(i)) AppendChords(*e, dx, dy, 1, real);
  if (real.empty()) return part;
  part.bore = bore >= 0 ? bore == 1 : LiesInBore(real, typ);
  part.mirror = part.bore ? -1 : 1;
  double profileHigh = -kFar;
  for (const Segment& s : real) profileHigh = std::max({profileHigh, s.a.y, s.b.y});
  if (part.bore) {
    part.profile.reserve(chords);
    for (std::int32_t i = 1; i <= input.Count; ++i)
      if (const ElementT* e = input.Element(i)) AppendChords(*e, dx, dy, part.mirror, part.profile);
  } else {
    part.profile = std::move(real);
  }
  BuildIndexes(part);
  if (blank.Valid) {
    const double inner = blank.MinY > kTurningTouch ? blank.MinY : -kFar;
    const double outer = blank.MaxY;
    part.blank = true;
    part.blankLow = part.bore ? -outer : inner;
    part.blankHigh = part.bore ? -inner : outer;
    part.zLo = blank.MinX;
    part.zHi = blank.MaxX;
  }
  part.floor = part.bore ? -(std::max(profileHigh, blank.Valid ? blank.MaxY : 0.0) + 1) : 0;
  const Point start = part.profile.front().a, end = part.profile.back().b;
  part.closures = {kernel::LineSegment(start, {start.x, part.floor}), kernel::LineSegment(end, {end.x, part.floor})};
  part.valid = true;
  return part;
}

bool InPart(const PartT& part, Point q) {
  if (q.y < part.floor) return false;
  bool in = false;
  OverColumn(part, q.x, [&](const Segment& s) {
    if ((s.a.x <= q.x) == (s.b.x <= q.x)) return;
    if (HeightAt(s, q.x) > q.y) in = !in;
  });
  return in;
}

bool NearProfile(const PartT& part, const Segment& m, double distance) {
  const double lo = std::min(m.a.x, m.b.x) - distance, hi = std::max(m.a.x, m.b.x) + distance;
  const double bottom = std::min(m.a.y, m.b.y) - distance, top = std::max(m.a.y, m.b.y) + distance;
  return AnyNear(part, lo, hi, bottom, top, [&](const Segment& s) {
    if (s.top < bottom || s.bottom > top || s.right < lo || s.left > hi) return false;
    return ChordDistance(m, s) < distance;
  });
}

bool InPartBeyond(const PartT& part, Point q, double margin) {
  const Point m{q.x, part.mirror * q.y};
  return InPart(part, m) && !NearProfile(part, kernel::LineSegment(m, m), margin);
}

bool EntersPart(const PartT& part, const Segment& m) {
  std::vector<double> cuts;
  return Enters(part, m, cuts);
}

// A departure back along the profile, say: the control then moves the nose
// into the part by its radius. Along an allowance the tool side must lead
// away from the profile too.
bool ToolOnPartSide(const PartT& part, const Segment& m, int side, double allowance) {
  const double length = std::hypot(m.b.x - m.a.x, m.b.y - m.a.y);
  if (length < kTurningSideStep) return false;
  // G42 keeps the tool right of the travel; a bore is turned mirrored,
  // which swaps the sides.
  const double right = (side == 2) == (part.mirror > 0) ? 1 : -1;
  const Point n{right * (m.b.y - m.a.y) / length, -right * (m.b.x - m.a.x) / length};
  if (SideInPart(part, m, side)) return true;
  const Point mid{(m.a.x + m.b.x) / 2, (m.a.y + m.b.y) / 2};
  const Point q{mid.x + kTurningSideStep * n.x, mid.y + kTurningSideStep * n.y};
  if (InPart(part, q) && !NearProfile(part, kernel::LineSegment(q, q), kTurningSideStep / 2)) return true;
  const double reach = allowance + kTurningAlongAllowance;
  const double there = DistanceToProfile(part, mid, reach);
  if (there <= kTurningSideStep || there >= reach) return false;
  return DistanceToProfile(part, q, reach) < there - kTurningSideStep / 2;
}

// Between the part's top and the blank above it, each column about
// kTurningStockColumn wide along the axis.
StockT StockOf(const PartT& part) {
  StockT stock;
  if (part.zHi - part.zLo <= 2 * kTurningTouch) return stock;
  stock.columns = HeldWithin(std::ceil((part.zHi - part.zLo) / kTurningStockColumn), 1, kMostColumns);
  stock.width = (part.zHi - part.zLo) / stock.columns;
  stock.low.assign(static_cast<std::size_t>(stock.columns), part.blankLow);
  stock.high.assign(static_cast<std::size_t>(stock.columns), part.blankHigh);
  // Each chord lifts the stock's floor to itself in the columns whose
  // middles it passes over.
  for (const Segment& c : part.profile) {
    const int first = std::max(Column(part, stock, c.left) - 1, 0);
    const int last = std::min(Column(part, stock, c.right) + 1, stock.columns - 1);
    for (int i = first; i <= last; ++i) {
      const double z = part.zLo + (i + 0.5) * stock.width;
      if ((c.a.x <= z) == (c.b.x <= z)) continue;
      double& low = stock.low[static_cast<std::size_t>(i)];
      low = std::max(low, HeightAt(c, z));
    }
  }
  return stock;
}

void Clear(const PartT& part, StockT& stock, const Segment& m) {
  if (stock.columns == 0) return;
  const double z1 = std::min(m.a.x, m.b.x), z2 = std::max(m.a.x, m.b.x);
  const int first = std::max(Column(part, stock, z1), 0), last = std::min(Column(part, stock, z2), stock.columns - 1);
  if (m.a.y == m.b.y) {
    // Along the axis, as most cuts run: one level for every column.
    for (int i = first; i <= last; ++i)
      stock.high[static_cast<std::size_t>(i)] = std::min(stock.high[static_cast<std::size_t>(i)], m.a.y);
    return;
  }
  for (int i = first; i <= last; ++i) {
    double lo = 0, hi = 0;
    Span(m, std::max(z1, part.zLo + i * stock.width), std::min(z2, part.zLo + (i + 1) * stock.width), lo, hi);
    double& high = stock.high[static_cast<std::size_t>(i)];
    high = std::min(high, lo);
  }
}

// In every column the chord crosses, the stock that all columns within the
// touch around it hold.
bool CrossesStock(const PartT& part, const StockT& stock, const Segment& m) {
  if (stock.columns == 0) return false;
  const double z1 = std::min(m.a.x, m.b.x), z2 = std::max(m.a.x, m.b.x);
  const int first = std::max(Column(part, stock, z1), 0), last = std::min(Column(part, stock, z2), stock.columns - 1);
  const bool level = m.a.y == m.b.y;
  for (int i = first; i <= last; ++i) {
    const double start = part.zLo + i * stock.width, end = start + stock.width;
    const double u = std::max(z1, start), v = std::min(z2, end);
    if (u > v) continue;
    // The columns the touch round this stretch reaches; within the touch
    // of the blank's end the stock is no stock.
    const int n1 = u - kTurningTouch < start ? i - 1 : i, n2 = v + kTurningTouch >= end ? i + 1 : i;
    if (n1 < 0 || n2 >= stock.columns) continue;
    double stockLow = stock.low[static_cast<std::size_t>(n1)], stockHigh = stock.high[static_cast<std::size_t>(n1)];
    for (int j = n1 + 1; j <= n2; ++j) {
      stockLow = std::max(stockLow, stock.low[static_cast<std::size_t>(j)]);
      stockHigh = std::min(stockHigh, stock.high[static_cast<std::size_t>(j)]);
    }
    stockLow += kTurningTouch;
    stockHigh -= kTurningTouch;
    if (stockLow >= stockHigh) continue;
    double lo = m.a.y, hi = m.a.y;
    if (!level) Span(m, u, v, lo, hi);
    if (hi > stockLow && lo < stockHigh) return true;
  }
  return false;
}

// q lies in uncut stock, or on the part with stock over it, in any column
// within the touch around it. On the blank's end it is reached from
// outside.
bool StartsInStock(const PartT& part, const StockT& stock, Point q) {
  if (stock.columns == 0) return false;
  const int n1 = Column(part, stock, q.x - kTurningTouch), n2 = Column(part, stock, q.x + kTurningTouch);
  if (n1 < 0 || n2 >= stock.columns) return false;
  for (int j = n1; j <= n2; ++j) {
    const auto k = static_cast<std::size_t>(j);
    if (stock.low[k] - kTurningTouch <= q.y && q.y < stock.high[k] - kTurningTouch) return true;
  }
  return false;
}

TurnFault CheckBlank(const PartT& part) {
  if (!part.valid || !part.blank) return TurnFault::None;
  bool allOutside = true, allInBore = true;
  for (const Segment& s : part.profile)
    for (const Point p : {s.a, s.b}) {
      const bool beyond = p.x < part.zLo - kTurningTouch || p.x > part.zHi + kTurningTouch;
      if (beyond || p.y > part.blankHigh + kTurningTouch)
        return TurnFault::BlankSmaller;
      allOutside = allOutside && p.y >= part.blankHigh - kTurningTouch;
      allInBore = allInBore && p.y <= part.blankLow + kTurningTouch;
    }
  return allOutside || allInBore ? TurnFault::NoMaterial : TurnFault::None;
}

namespace {

// The path slot of the first move a nose of that radius cannot follow, or 0.
std::int32_t NoseFaultMove(const TFormaTurn::ElementList& path, double nose) {
  if (!(nose > 0)) return 0;
  std::vector<ElementT> moves;
  std::vector<std::int32_t> slots;
  for (std::int32_t i = 1; i <= path.Count; ++i)
    if (const ElementT* e = path.Element(i)) {
      moves.push_back(*e);
      slots.push_back(i);
    }
  const NoseVerdict verdict = CheckNose(moves, nose);
  return verdict.Fault == NoseFault::None ? 0 : slots[verdict.Move];
}

}  // namespace

TurnVerdict CheckPath(const PartT& part, const TFormaTurn::ElementList& path, double allowance, double nose) {
  TurnVerdict verdict;
  if (!part.valid) return verdict;
  const std::int32_t noseFault = NoseFaultMove(path, nose);
  StockT stock = StockOf(part);
  // The chords of the move being looked at, and where one crosses the part's
  // outline: kept from move to move.
  std::vector<Segment> chords;
  std::vector<double> cuts;
  for (std::int32_t i = 1; i <= path.Count; ++i) {
    const ElementT* e = path.Element(i);
    if (!e || (e->ElementType != kLineType && e->ElementType != kArcType)) continue;
    chords.clear();
    AppendChords(*e, 0, 0, part.mirror, chords);
    if (chords.empty()) continue;
    const bool first = verdict.Move == 0;
    verdict.Move = i;
    if (first && StartsInStock(part, stock, chords.front().a)) {
      verdict.Fault = TurnFault::StartInBlank;
      return verdict;
    }
    const bool rapid = e->Feed == NoValue;
    // The side of a compensated move, looked at along all of it.
    const int side = e->Compensation == 1 || e->Compensation == 2 ? e->Compensation : 0;
    verdict.Fault = MoveFault(part, stock, chords, rapid, side, allowance, cuts);
    if (verdict.Fault == TurnFault::None && i == noseFault) verdict.Fault = TurnFault::CutIntoPart;
    if (verdict.Fault != TurnFault::None) return verdict;
    if (!rapid)
      for (const Segment& m : chords) Clear(part, stock, m);
  }
  verdict.Move = 0;
  return verdict;
}

}  // namespace turn_check
