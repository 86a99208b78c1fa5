// The steps of the nose reach (turn_nose_reach.h): the contour in the
// roughing's frame and its pieces, the shadow, the clear stretches and the
// bridged contour.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/segments.h"
#include "core/tolerances.h"
#include "machining/turn_nose_reach.h"

namespace nose_reach {

namespace {

constexpr double pi = std::numbers::pi;

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Where the carriers of two pieces cross: lines through a1, b1 and a2, b2;
// none for parallel ones.
std::vector<Point> LinesCross(Point a1, Point b1, Point a2, Point b2) {
  const Point d1 = b1 - a1, d2 = b2 - a2;
  const double den = kernel::Cross(d1, d2);
  if (std::fabs(den) <= 1e-15 * kernel::Length(d1) * kernel::Length(d2)) return {};
  return {a1 + (kernel::Cross(a2 - a1, d2) / den) * d1};
}

// The line through a and b with the circle about c of radius r.
std::vector<Point> LineCircleCross(Point a, Point b, Point c, double r) {
  const Point d = b - a;
  const double length2 = kernel::Dot(d, d);
  if (length2 == 0) return {};
  const Point foot = a + (kernel::Dot(c - a, d) / length2) * d;
  const double h2 = r * r - kernel::Dot(c - foot, c - foot);
  if (h2 < 0) return {};
  const double h = std::sqrt(h2 / length2);
  return {foot - h * d, foot + h * d};
}

// Two circles.
std::vector<Point> CirclesCross(Point c1, double r1, Point c2, double r2) {
  const Point d = c2 - c1;
  const double between = kernel::Length(d);
  if (between == 0 || between > r1 + r2 || between < std::fabs(r1 - r2)) return {};
  const double along = (r1 * r1 - r2 * r2 + between * between) / (2 * between);
  const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
  const Point base = c1 + (along / between) * d;
  const Point across{-d.y / between, d.x / between};
  return {base - h * across, base + h * across};
}

// Where the carriers of the pieces p and q cross, q moved by `shift`: a
// line's whole line, an arc's whole circle.
std::vector<Point> CarrierCrossings(const Piece& p, const Piece& q, Point shift) {
  if (p.arc && q.arc) return CirclesCross(p.centre, p.radius, q.centre + shift, q.radius);
  if (p.arc) return LineCircleCross(q.a + shift, q.b + shift, p.centre, p.radius);
  if (q.arc) return LineCircleCross(p.a, p.b, q.centre + shift, q.radius);
  return LinesCross(p.a, p.b, q.a + shift, q.b + shift);
}

// The stretch of a piece from share s0 to s1.
Stretch StretchOf(const Contour& contour, const Piece& p, double s0, double s1) {
  const Source& s = contour.sources[p.source];
  Stretch st;
  st.source = p.source;
  st.ta = p.t0 + (p.t1 - p.t0) * s0;
  st.tb = p.t0 + (p.t1 - p.t0) * s1;
  st.from = contour.frame.Of(s.At(st.ta));
  st.to = contour.frame.Of(s.At(st.tb));
  st.point = kernel::Distance(st.from, st.to) < kSame;
  return st;
}

// A line of the turning plane between two points of the frame.
ElementT LineElement(const Frame& frame, Point a, Point b) {
  ElementT e;
  e.ElementType = kLineType;
  const Point pa = frame.Of(a), pb = frame.Of(b);
  e.Geometry = {pa.x, pa.y, pb.x, pb.y, 0};
  return e;
}

// The lines of a bridge through its corners, those of no length left out.
void AppendBridge(std::vector<ElementT>& out, const Frame& frame, const std::vector<Point>& corners) {
  for (std::size_t i = 1; i < corners.size(); ++i)
    if (kernel::Distance(corners[i - 1], corners[i]) >= kSame)
      out.push_back(LineElement(frame, corners[i - 1], corners[i]));
}

// The part of a source element a stretch keeps, in the turning plane.
ElementT StretchElement(const Contour& contour, const Stretch& st) {
  const Source& s = contour.sources[st.source];
  ElementT e = s.element;
  e.Feed = 0;
  if (e.ElementType == kLineType) {
    const Point pa = contour.frame.Of(st.from), pb = contour.frame.Of(st.to);
    e.Geometry = {pa.x, pa.y, pb.x, pb.y, 0};
  } else {
    e.Geometry[3] = s.element.Geometry[3] + s.sweep * st.ta;
    e.Geometry[4] = s.element.Geometry[3] + s.sweep * st.tb;
  }
  return e;
}

}  // namespace

Point Source::At(double t) const {
  const auto& g = element.Geometry;
  if (element.ElementType == kLineType) return {g[0] + (g[2] - g[0]) * t, g[1] + (g[3] - g[1]) * t};
  const double a = g[3] + sweep * t, r = std::fabs(g[2]);
  return {g[0] + r * std::cos(a), g[1] + r * std::sin(a)};
}

std::vector<Piece> PiecesOf(const Source& s, std::size_t index, const Frame& frame) {
  std::vector<double> cuts{0};
  const bool arc = s.element.ElementType == kArcType;
  const auto& g = s.element.Geometry;
  if (arc && s.sweep != 0) {
    const double a1 = g[3];
    const double from = std::min(a1, a1 + s.sweep), to = std::max(a1, a1 + s.sweep);
    for (double k = std::ceil(from / (pi / 2)); k * (pi / 2) < to; ++k) {
      const double t = (k * (pi / 2) - a1) / s.sweep;
      if (t > kSame && t < 1 - kSame) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
  }
  cuts.push_back(1);
  std::vector<Piece> pieces;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    Piece p;
    p.source = index;
    p.t0 = cuts[k];
    p.t1 = cuts[k + 1];
    p.a = frame.Of(s.At(p.t0));
    p.b = frame.Of(s.At(p.t1));
    p.umin = std::min(p.a.x, p.b.x);
    p.umax = std::max(p.a.x, p.b.x);
    p.vmin = std::min(p.a.y, p.b.y);
    p.vmax = std::max(p.a.y, p.b.y);
    const double du = p.b.x - p.a.x, dv = p.b.y - p.a.y;
    p.forward = du > -kSame && dv > -kSame && (du > kSame || dv > kSame);
    p.vWithU = std::fabs(du) <= kSame ? 0 : (du > 0) == (dv > -kSame) ? 1 : -1;
    if (arc) {
      p.arc = true;
      p.centre = frame.Of({g[0], g[1]});
      p.radius = std::fabs(g[2]);
      const Point mid = frame.Of(s.At((p.t0 + p.t1) / 2));
      p.above = Sign(mid.y - p.centre.y);
      p.beyond = Sign(mid.x - p.centre.x);
    }
    pieces.push_back(p);
  }
  return pieces;
}

std::optional<Contour> ContourOf(const std::vector<ElementT>& elements) {
  if (elements.empty()) return std::nullopt;
  const Point s = turn::StartOf(elements.front()), e = turn::EndOf(elements.back());
  using tolerance::kTurningTouch;
  if (std::fabs(s.x - e.x) < kTurningTouch || std::fabs(s.y - e.y) < kTurningTouch || std::fabs(e.y) < kTurningTouch)
    return std::nullopt;
  Contour contour;
  contour.frame = {e.x > s.x ? 1.0 : -1.0, e.y > s.y ? 1.0 : -1.0};
  bool first = true;
  for (const ElementT& element : elements) {
    const bool arc = element.ElementType == kArcType;
    if (!arc && element.ElementType != kLineType) continue;
    if (first) contour.compensation = element.Compensation;
    first = false;
    const Source source{element, arc ? turn::Sweep(element) : 0};
    if (arc && std::fabs(source.sweep) < tolerance::kCoincident) continue;
    contour.sources.push_back(source);
    const std::vector<Piece> pieces = PiecesOf(source, contour.sources.size() - 1, contour.frame);
    contour.pieces.insert(contour.pieces.end(), pieces.begin(), pieces.end());
  }
  return contour;
}

bool RunsForward(const std::vector<Piece>& pieces) {
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (!pieces[k].forward) return false;
    if (k == 0) continue;
    const Point a = pieces[k - 1].b, b = pieces[k].a;
    if (!(b.x > a.x - kSame && b.y > a.y - kSame)) return false;
  }
  return true;
}

Point PointAt(const Contour& contour, const Piece& piece, double s) {
  return contour.frame.Of(contour.sources[piece.source].At(piece.t0 + (piece.t1 - piece.t0) * s));
}

double ShareOf(const Contour& contour, const Piece& piece, Point q) {
  if (!piece.arc) {
    const Point d = piece.b - piece.a;
    const double length2 = kernel::Dot(d, d);
    return length2 > 0 ? std::clamp(kernel::Dot(q - piece.a, d) / length2, 0.0, 1.0) : 0;
  }
  if (piece.t1 == piece.t0) return 0;
  const Source& s = contour.sources[piece.source];
  const auto& g = s.element.Geometry;
  const Point p = contour.frame.Of(q);
  // The angle of q from the centre, taken within half a turn of the piece's
  // middle: a piece spans a quarter at most.
  const double middle = g[3] + s.sweep * (piece.t0 + piece.t1) / 2;
  const double angle = middle + std::remainder(std::atan2(p.y - g[1], p.x - g[0]) - middle, 2 * pi);
  const double t = (angle - g[3]) / s.sweep;
  return std::clamp((t - piece.t0) / (piece.t1 - piece.t0), 0.0, 1.0);
}

Point PointAtU(const Piece& piece, double u) {
  if (piece.arc) {
    const double off = u - piece.centre.x;
    return {u, piece.centre.y + piece.above * std::sqrt(std::max(0.0, piece.radius * piece.radius - off * off))};
  }
  if (piece.b.x == piece.a.x) return piece.a;
  return {u, piece.a.y + (piece.b.y - piece.a.y) * (u - piece.a.x) / (piece.b.x - piece.a.x)};
}

Point PointAtV(const Piece& piece, double v) {
  if (piece.arc) {
    const double off = v - piece.centre.y;
    return {piece.centre.x + piece.beyond * std::sqrt(std::max(0.0, piece.radius * piece.radius - off * off)), v};
  }
  if (piece.b.y == piece.a.y) return piece.a;
  return {piece.a.x + (piece.b.x - piece.a.x) * (v - piece.a.y) / (piece.b.y - piece.a.y), v};
}

Shadow::Shadow(const std::vector<Piece>& pieces) : pieces_(&pieces) {
  for (std::size_t k = 0; k < pieces.size(); ++k) byEnd_.push_back(k);
  std::sort(byEnd_.begin(), byEnd_.end(),
            [&](std::size_t a, std::size_t b) { return pieces[a].umax < pieces[b].umax; });
  double highest = kNothing;
  for (std::size_t k : byEnd_) highestUpTo_.push_back(highest = std::max(highest, pieces[k].vmax));
  kernel::BoxList boxes;
  for (const Piece& p : pieces) boxes.Add({p.umin, p.vmin, 0, p.umax, p.vmax, 0});
  index_ = kernel::BoxIndex(std::move(boxes), 1);
  for (const Piece& p : pieces) events_.insert(events_.end(), {p.a.x, p.b.x});
  std::sort(events_.begin(), events_.end());
}

std::vector<std::size_t> Shadow::Meeting(double u0, double v0, double u1, double v1) const {
  std::vector<std::size_t> meeting;
  index_.Any(u0, v0, u1, v1, [&](std::int32_t k) {
    meeting.push_back(static_cast<std::size_t>(k));
    return false;
  });
  std::sort(meeting.begin(), meeting.end());
  return meeting;
}

double Shadow::HighestBefore(std::size_t k, double u) const {
  const Piece& p = (*pieces_)[k];
  if (!(u > p.umin)) return kNothing;
  if (p.vWithU <= 0 || u >= p.umax) return p.vmax;
  return PointAtU(p, u).y;
}

Shadow::Before Shadow::StandingBefore(double u) const {
  Before before;
  const auto done = std::lower_bound(byEnd_.begin(), byEnd_.end(), u,
                                     [&](std::size_t k, double x) { return (*pieces_)[k].umax < x; });
  if (done != byEnd_.begin()) before.highest = highestUpTo_[static_cast<std::size_t>(done - byEnd_.begin()) - 1];
  index_.Any(u, kNothing, u, -kNothing, [&](std::int32_t n) {
    const auto k = static_cast<std::size_t>(n);
    const Piece& p = (*pieces_)[k];
    if (!(u > p.umin)) return false;
    if (p.vWithU <= 0 || u >= p.umax)
      before.highest = std::max(before.highest, p.vmax);
    else
      before.rising.push_back(k);
    return false;
  });
  return before;
}

bool Shadow::Hidden(Point q) const {
  // Pieces wholly before it give their highest point; those it lies over
  // are looked at one by one.
  const double u = q.x - kSame, above = q.y + kSame;
  const auto done = std::lower_bound(byEnd_.begin(), byEnd_.end(), u,
                                     [&](std::size_t k, double x) { return (*pieces_)[k].umax < x; });
  if (done != byEnd_.begin() && highestUpTo_[static_cast<std::size_t>(done - byEnd_.begin()) - 1] > above)
    return true;
  return index_.Any(u, above, u, -kNothing, [&](std::int32_t k) {
    const auto piece = static_cast<std::size_t>(k);
    return (*pieces_)[piece].vmax > above && HighestBefore(piece, u) > above;
  });
}

std::vector<double> Breaks(const Contour& contour, const Shadow& shadow, std::size_t k) {
  const Piece& p = contour.pieces[k];
  std::vector<double> shares{0, 1};
  // A point q is hidden by what stands before q.u - kSame: that jumps or
  // bends kSame past where a piece begins or ends.
  const bool alongU = p.umax - p.umin > kSame;
  if (alongU) {
    const std::vector<double>& events = shadow.Events();
    for (auto e = std::upper_bound(events.begin(), events.end(), p.umin - kSame);
         e != events.end() && *e + kSame < p.umax; ++e)
      shares.push_back(ShareOf(contour, p, PointAtU(p, *e + kSame)));
  }
  std::sort(shares.begin(), shares.end());
  shares.erase(std::unique(shares.begin(), shares.end()), shares.end());
  // Between those, what stands before is one height and the pieces rising
  // there: the piece is hidden where it passes below the height, or below a
  // rising piece moved kSame on along the axis and down across it.
  const std::size_t between = shares.size() - 1;
  for (std::size_t i = 0; i < between; ++i) {
    const Point lo = PointAt(contour, p, shares[i]), hi = PointAt(contour, p, shares[i + 1]);
    const Point middle = PointAt(contour, p, (shares[i] + shares[i + 1]) / 2);
    const Shadow::Before before = shadow.StandingBefore(middle.x - kSame);
    auto atHeight = [&](double v) {
      if (v > lo.y && v < hi.y) shares.push_back(ShareOf(contour, p, PointAtV(p, v)));
    };
    atHeight(before.highest - kSame);
    for (const std::size_t q : before.rising) {
      if (q == k) continue;
      const Piece& rising = contour.pieces[q];
      if (!alongU) {
        atHeight(PointAtU(rising, middle.x - kSame).y - kSame);
        continue;
      }
      for (const Point x : CarrierCrossings(p, rising, {kSame, -kSame}))
        if (x.x > lo.x && x.x < hi.x) shares.push_back(ShareOf(contour, p, x));
    }
  }
  std::sort(shares.begin(), shares.end());
  shares.erase(std::unique(shares.begin(), shares.end()), shares.end());
  return shares;
}

std::vector<Stretch> ClearOn(const Contour& contour, const Shadow& shadow, std::size_t k) {
  const Piece& p = contour.pieces[k];
  const std::vector<double> shares = Breaks(contour, shadow, k);
  const std::size_t n = shares.size();
  // Whether each break, and the stretch from each break to the next, is
  // clear; a clear stretch is clear up to its ends.
  std::vector<bool> atBreak(n), after(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    atBreak[i] = !shadow.Hidden(PointAt(contour, p, shares[i]));
    if (i + 1 < n) after[i] = !shadow.Hidden(PointAt(contour, p, (shares[i] + shares[i + 1]) / 2));
  }
  // Runs of clear breaks joined by clear stretches, from `first` to the
  // break before the one that does not join (none while first is n).
  std::vector<Stretch> clear;
  std::size_t first = n;
  for (std::size_t i = 0; i <= n; ++i) {
    if (first < n && i < n && after[i - 1]) continue;
    if (first < n) clear.push_back(StretchOf(contour, p, shares[first], shares[i - 1]));
    first = i < n && (atBreak[i] || after[i]) ? i : n;
  }
  return clear;
}

std::vector<Stretch> ClearStretches(const Contour& contour, const Shadow& shadow) {
  std::vector<Stretch> stretches;
  for (std::size_t k = 0; k < contour.pieces.size(); ++k) {
    if (!contour.pieces[k].forward) continue;
    const std::vector<Stretch> clear = ClearOn(contour, shadow, k);
    stretches.insert(stretches.end(), clear.begin(), clear.end());
  }
  for (const Piece& p : contour.pieces) {
    for (const auto& [q, t] : {std::pair{p.a, p.t0}, std::pair{p.b, p.t1}}) {
      if (shadow.Hidden(q)) continue;
      const bool known = std::any_of(stretches.begin(), stretches.end(), [&](const Stretch& st) {
        return kernel::Distance(st.from, q) < kSame || kernel::Distance(st.to, q) < kSame;
      });
      if (!known) stretches.push_back({p.source, t, t, q, q, true});
    }
  }
  // Along the clear stretches u and v both grow: ordered by their sum they
  // run from the start to the end, whatever rounding leaves of a wall's u.
  std::stable_sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) {
    return a.from.x + a.from.y < b.from.x + b.from.y;
  });
  return stretches;
}

std::vector<Point> BridgeOver(Point a, Point b) {
  if (kernel::Distance(a, b) < kSame) return {a};
  if (b.x > a.x + kSame && b.y > a.y + kSame) return {a, {b.x, a.y}, b};
  return {a, b};
}

std::vector<Bridge> Bridges(const Contour& contour, const std::vector<Stretch>& stretches) {
  double farthest = kNothing;
  for (const Piece& p : contour.pieces) farthest = std::max(farthest, p.umax);
  std::vector<Bridge> bridges;
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const Stretch& st = stretches[i];
    Bridge bridge;
    bridge.from = static_cast<double>(st.source) + st.tb;
    if (i + 1 < stretches.size()) {
      const Stretch& next = stretches[i + 1];
      bridge.corners = BridgeOver(st.to, next.from);
      bridge.to = static_cast<double>(next.source) + next.ta;
    } else {
      // Past the last clear stretch the nose stays at its height out to
      // where the contour ends along the axis.
      bridge.corners = {st.to};
      if (farthest > st.to.x + kSame) bridge.corners.push_back({farthest, st.to.y});
      bridge.to = static_cast<double>(contour.sources.size());
    }
    bridges.push_back(bridge);
  }
  return bridges;
}

std::vector<ElementT> Bridged(const Contour& contour, const std::vector<Stretch>& stretches,
                              const std::vector<Bridge>& bridges) {
  std::vector<ElementT> out;
  const Frame& f = contour.frame;
  std::size_t lastSource = contour.sources.size();
  double lastTb = 0;
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const Stretch& st = stretches[i];
    if (!st.point) {
      // A stretch that goes on where the one before ended, on the same
      // element, lengthens it.
      const bool joins = !out.empty() && lastSource == st.source && std::fabs(lastTb - st.ta) < kSame &&
                         kernel::Distance(f.Of(st.from), turn::EndOf(out.back())) < tolerance::kCoincident;
      if (joins)
        turn::MoveEnd(out.back(), f.Of(st.to));
      else
        out.push_back(StretchElement(contour, st));
      lastSource = st.source;
      lastTb = st.tb;
    }
    AppendBridge(out, f, bridges[i].corners);
  }
  for (ElementT& e : out) e.Compensation = contour.compensation;
  return out;
}

TurnLeftover LeftUnder(const Contour& contour, const Shadow& shadow, const Bridge& bridge) {
  double umin = -kNothing, umax = kNothing, top = kNothing, depth = 0;
  for (std::size_t i = 0; i < bridge.corners.size(); ++i) {
    const Point c = bridge.corners[i];
    umin = std::min(umin, c.x);
    umax = std::max(umax, c.x);
    top = std::max(top, c.y);
    if (i == 0) continue;
    // A bridge's line runs along the axis or across it, but for the kSame
    // by which a clear stretch may begin off the height reached.
    const Point a = bridge.corners[i - 1];
    const bool along = std::fabs(c.x - a.x) >= std::fabs(c.y - a.y);
    depth = std::max(depth, along ? DepthAlong(contour, shadow, std::max(a.y, c.y), std::min(a.x, c.x),
                                               std::max(a.x, c.x))
                                  : DepthAcross(contour, shadow, std::min(a.x, c.x), std::min(a.y, c.y),
                                                std::max(a.y, c.y)));
  }
  // The contour under the bridge: each piece's part between the bridge's
  // ends runs one way along the axis, so its ends bound it.
  for (const Piece& p : contour.pieces) {
    const double p0 = static_cast<double>(p.source) + p.t0, p1 = static_cast<double>(p.source) + p.t1;
    const double lo = std::max(p0, bridge.from), hi = std::min(p1, bridge.to);
    if (!(lo < hi)) continue;
    for (const double at : {lo, hi}) {
      const Point q = PointAt(contour, p, (at - p0) / (p1 - p0));
      umin = std::min(umin, q.x);
      umax = std::max(umax, q.x);
    }
  }
  TurnLeftover left;
  left.Z1 = contour.frame.du * umin;
  left.Z2 = contour.frame.du * umax;
  left.X = 2 * std::fabs(contour.frame.dv * top);
  left.Depth = depth;
  left.Bore = contour.frame.dv < 0;
  return left;
}

namespace {

// The most that Depth(lo, hi) gives over the stretches between from, to and
// the places within them: where pieces begin or end, so that over each
// stretch every piece meeting it runs one way and is deepest at one of
// its ends.
template <typename DepthOver>
double DeepestBetween(double from, double to, const std::vector<double>& places, DepthOver depth) {
  std::vector<double> ends{from, to};
  for (const double e : places)
    if (e > from && e < to) ends.push_back(e);
  std::sort(ends.begin(), ends.end());
  double deepest = 0;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i)
    if (ends[i + 1] - ends[i] > kSame) deepest = std::max(deepest, depth(ends[i], ends[i + 1]));
  return deepest;
}

}  // namespace

double DepthAlong(const Contour& contour, const Shadow& shadow, double h, double u0, double u1) {
  return DeepestBetween(u0, u1, shadow.Events(), [&](double lo, double hi) {
    // The highest point at each end of the stretch, of the pieces over the
    // whole of it: no piece begins or ends within.
    double atLo = kNothing, atHi = kNothing;
    for (const std::size_t k : shadow.Meeting(lo, kNothing, hi, h)) {
      const Piece& p = contour.pieces[k];
      if (p.umin > lo + kSame || p.umax < hi - kSame) continue;
      atLo = std::max(atLo, std::min(h, PointAtU(p, lo).y));
      atHi = std::max(atHi, std::min(h, PointAtU(p, hi).y));
    }
    return atLo > kNothing ? std::max(h - atLo, h - atHi) : 0.0;
  });
}

double DepthAcross(const Contour& contour, const Shadow& shadow, double u, double v0, double v1) {
  const std::vector<std::size_t> beyond = shadow.Meeting(u - kSame, v0, -kNothing, v1);
  std::vector<double> places;
  for (const std::size_t k : beyond) places.insert(places.end(), {contour.pieces[k].a.y, contour.pieces[k].b.y});
  return DeepestBetween(v0, v1, places, [&](double lo, double hi) {
    // The nearest point beyond the line at each end of the stretch, of the
    // pieces across the whole of it.
    double atLo = -kNothing, atHi = -kNothing;
    for (const std::size_t k : beyond) {
      const Piece& p = contour.pieces[k];
      if (p.vmin > lo + kSame || p.vmax < hi - kSame) continue;
      const double uLo = PointAtV(p, lo).x, uHi = PointAtV(p, hi).x;
      if (uLo < u - kSame || uHi < u - kSame) continue;
      atLo = std::min(atLo, uLo);
      atHi = std::min(atHi, uHi);
    }
    return atLo < -kNothing ? std::max(atLo - u, atHi - u) : 0.0;
  });
}

}  // namespace nose_reach
