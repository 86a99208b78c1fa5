// The contour a roughing follows, cut back to where a round nose can follow
// it. The levels are written without compensation: the control moves the
// tool's imaginary tip along them, and the nose lies beside that point, its
// centre the nose radius towards the side the row starts from along the
// axis and the nose radius towards the tool's side across it (outward for
// an outer contour). Every point of the nose therefore lies in the quarter
// plane from the tip towards those two sides. Where the contour runs back
// towards the start, or falls towards the material (a groove's or collar's
// back wall, an undercut, a taper falling away from the start), that
// quarter reaches over the contour into the allowance and the part, for a
// nose of any radius. The cut-back contour is the edge of the quarter
// planes that stay clear: the contour where nothing before it, towards the
// start, rises above it; straight bridges along the axis and across it over
// the stretches that are not. What it leaves (the groove, the undercut) is
// for the finishing and groove cycles, which follow the profile with the
// nose compensated.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "core/box_index.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "machining/turn_form.h"

namespace {

using ElementT = TFormaTurn::ElementT;
using turn::Point;

constexpr double pi = std::numbers::pi;
// Points and values this near are one; a point is only hidden by one that
// stands more than this beyond it.
constexpr double kSame = 1e-9;
// A stretch that starts or ends being hidden is found to this fraction of
// its element.
constexpr int kBisections = 48;
// Each monotone piece is looked at, at least, at this many points between
// the places where other pieces begin or end.
constexpr int kSamples = 16;
constexpr double kNothing = -std::numeric_limits<double>::infinity();

// The contour in the frame of the roughing: u along the axis away from the
// start, v across it towards the tool's side. The quarter plane of the nose
// is u' <= u, v' >= v.
struct Frame {
  double du = 1, dv = 1;
  Point Of(Point p) const { return {du * p.x, dv * p.y}; }
};

// A contour element as the pieces see it: its points by a parameter t of
// 0..1 from its start to its end.
struct Source {
  ElementT element;
  double sweep = 0;
  Point At(double t) const {
    const auto& g = element.Geometry;
    if (element.ElementType == kLineType) return {g[0] + (g[2] - g[0]) * t, g[1] + (g[3] - g[1]) * t};
    const double a = g[3] + sweep * t, r = std::fabs(g[2]);
    return {g[0] + r * std::cos(a), g[1] + r * std::sin(a)};
  }
};

// A stretch of an element over which u and v each run one way only.
struct Piece {
  std::size_t source = 0;
  double t0 = 0, t1 = 0;
  Point a, b;  // its ends in the frame
  double umin = 0, umax = 0, vmax = 0;
  // u and v both grow (or one stays) along its travel: the only stretches
  // the nose can follow.
  bool forward = false;
  // How v goes with u: +1 grows, -1 falls, 0 u stays.
  int vWithU = 0;
};

struct Reach {
  Frame frame;
  std::vector<Source> sources;
  std::vector<Piece> pieces;
  // The pieces by their greatest u, and the highest v of those up to each.
  std::vector<std::size_t> byEnd;
  std::vector<double> highestUpTo;
  // The pieces by their boxes in the frame.
  kernel::BoxIndex index;

  Point At(std::size_t piece, double t) const {
    const Piece& p = pieces[piece];
    return frame.Of(sources[p.source].At(p.t0 + (p.t1 - p.t0) * t));
  }

  // The highest v of the piece's points that lie before u (u' < u).
  double HighestBefore(const Piece& p, double u) const {
    if (!(u > p.umin)) return kNothing;
    if (p.vWithU <= 0 || u >= p.umax) return p.vmax;
    // v grows with u: the point of the piece at u, found along it (which
    // way u runs along it as it was travelled).
    double lo = 0, hi = 1;
    const auto k = static_cast<std::size_t>(&p - pieces.data());
    const bool grows = p.b.x >= p.a.x;
    for (int j = 0; j < kBisections; ++j) {
      const double mid = (lo + hi) / 2;
      ((At(k, mid).x < u) == grows ? lo : hi) = mid;
    }
    return At(k, grows ? lo : hi).y;
  }

  // Whether the point q of the frame is hidden: something of the contour
  // before it (towards the start) stands above it, in the quarter plane of
  // a nose there. Pieces wholly before it give their highest point; those
  // it lies over are looked at one by one.
  bool Hidden(Point q) const {
    const double u = q.x - kSame, above = q.y + kSame;
    const auto done = std::lower_bound(byEnd.begin(), byEnd.end(), u,
                                       [&](std::size_t k, double x) { return pieces[k].umax < x; });
    if (done != byEnd.begin() && highestUpTo[static_cast<std::size_t>(done - byEnd.begin()) - 1] > above) return true;
    return index.Any(u, above, u, std::numeric_limits<double>::infinity(), [&](std::int32_t k) {
      const Piece& p = pieces[static_cast<std::size_t>(k)];
      return p.vmax > above && HighestBefore(p, u) > above;
    });
  }
};

// Cuts element i into pieces at the angles where an arc turns along or
// across the axis.
void AddPieces(Reach& reach, std::size_t i) {
  const Source& s = reach.sources[i];
  std::vector<double> cuts{0};
  if (s.element.ElementType == kArcType && s.sweep != 0) {
    const double a1 = s.element.Geometry[3];
    const double from = std::min(a1, a1 + s.sweep), to = std::max(a1, a1 + s.sweep);
    for (double k = std::ceil(from / (pi / 2)); k * (pi / 2) < to; ++k) {
      const double t = (k * (pi / 2) - a1) / s.sweep;
      if (t > kSame && t < 1 - kSame) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
  }
  cuts.push_back(1);
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    Piece p;
    p.source = i;
    p.t0 = cuts[k];
    p.t1 = cuts[k + 1];
    p.a = reach.frame.Of(s.At(p.t0));
    p.b = reach.frame.Of(s.At(p.t1));
    p.umin = std::min(p.a.x, p.b.x);
    p.umax = std::max(p.a.x, p.b.x);
    p.vmax = std::max(p.a.y, p.b.y);
    const double du = p.b.x - p.a.x, dv = p.b.y - p.a.y;
    p.forward = du > -kSame && dv > -kSame && (du > kSame || dv > kSame);
    p.vWithU = std::fabs(du) <= kSame ? 0 : (du > 0) == (dv > -kSame) ? 1 : -1;
    reach.pieces.push_back(p);
  }
}

// A stretch of the new contour: part ta..tb of a source element, or a
// single point of it (ta == tb).
struct Stretch {
  std::size_t source = 0;
  double ta = 0, tb = 0;
  Point from, to;  // in the frame
  bool point = false;
};

}  // namespace

bool TFormaTurn::KeepContourInNoseReach() {
  // Ends at one place along the axis or across it enclose no material, and
  // a contour that falls to the axis at its end closes the part itself: the
  // roughing refuses such a contour as it stands. One that rises from the
  // axis at its start (a face turned with the rest) is roughed, and its nose
  // kept clear like any other.
  double SX = 0, SY = 0, EX = 0, EY = 0;
  if (!TurnContourEndPoints(SX, SY, EX, EY) || std::fabs(SX - EX) < tolerance::kTurningTouch ||
      std::fabs(SY - EY) < tolerance::kTurningTouch || std::fabs(EY) < tolerance::kTurningTouch)
    return true;
  Reach reach;
  reach.frame = {EX > SX ? 1.0 : -1.0, EY > SY ? 1.0 : -1.0};
  std::uint8_t compensation = 0;
  bool first = true;
  for (std::int32_t i = 1; i <= ContourElements.Count; ++i) {
    const ElementT* e = ContourElements.Element(i);
    if (!e || (e->ElementType != kLineType && e->ElementType != kArcType)) continue;
    if (first) compensation = e->Compensation;
    first = false;
    Source s{*e, e->ElementType == kArcType ? turn::Sweep(*e) : 0};
    if (e->ElementType == kArcType && std::fabs(s.sweep) < tolerance::kCoincident) continue;
    reach.sources.push_back(s);
    AddPieces(reach, reach.sources.size() - 1);
  }
  // A contour that only ever runs away from the start and towards the
  // tool's side hides nothing of itself: it stays as it is.
  bool monotone = true;
  for (std::size_t k = 0; k < reach.pieces.size() && monotone; ++k) {
    monotone = reach.pieces[k].forward;
    if (monotone && k > 0) {
      const Point a = reach.pieces[k - 1].b, b = reach.pieces[k].a;
      monotone = b.x > a.x - kSame && b.y > a.y - kSame;
    }
  }
  if (monotone) return true;

  std::vector<std::size_t>& byEnd = reach.byEnd;
  for (std::size_t k = 0; k < reach.pieces.size(); ++k) byEnd.push_back(k);
  std::sort(byEnd.begin(), byEnd.end(), [&](std::size_t a, std::size_t b) {
    return reach.pieces[a].umax < reach.pieces[b].umax;
  });
  double highest = kNothing;
  for (std::size_t k : byEnd) reach.highestUpTo.push_back(highest = std::max(highest, reach.pieces[k].vmax));
  kernel::BoxList boxes;
  for (const Piece& p : reach.pieces)
    boxes.Add({p.umin, std::min(p.a.y, p.b.y), 0, p.umax, p.vmax, 0});
  reach.index = kernel::BoxIndex(std::move(boxes), 1);
  // Where other pieces begin or end, the highest point before a place
  // jumps or bends.
  std::vector<double> events;
  for (const Piece& p : reach.pieces) events.insert(events.end(), {p.a.x, p.b.x});
  std::sort(events.begin(), events.end());

  std::vector<Stretch> stretches;
  for (std::size_t k = 0; k < reach.pieces.size(); ++k) {
    const Piece& p = reach.pieces[k];
    if (!p.forward) continue;
    std::vector<double> ts;
    for (int j = 0; j <= kSamples; ++j) ts.push_back(static_cast<double>(j) / kSamples);
    if (p.umax - p.umin > kSame) {
      for (auto e = std::upper_bound(events.begin(), events.end(), p.umin); e != events.end() && *e < p.umax; ++e) {
        double lo = 0, hi = 1;
        for (int j = 0; j < kBisections; ++j) {
          const double mid = (lo + hi) / 2;
          (reach.At(k, mid).x < *e ? lo : hi) = mid;
        }
        ts.push_back(hi);
      }
      std::sort(ts.begin(), ts.end());
    }
    // The stretches of the piece that stay clear, their ends found between
    // the samples where being hidden changes.
    std::vector<bool> hidden;
    for (double t : ts) hidden.push_back(reach.Hidden(reach.At(k, t)));
    std::vector<std::pair<double, double>> clear;
    for (std::size_t j = 0; j < ts.size(); ++j) {
      if (j > 0 && hidden[j] != hidden[j - 1]) {
        double lo = ts[j - 1], hi = ts[j];
        for (int b = 0; b < kBisections; ++b) {
          const double mid = (lo + hi) / 2;
          (reach.Hidden(reach.At(k, mid)) == hidden[j - 1] ? lo : hi) = mid;
        }
        // The clear side of the change.
        const double at = hidden[j - 1] ? hi : lo;
        if (hidden[j - 1])
          clear.push_back({at, at});
        else
          clear.back().second = at;
      }
      if (!hidden[j]) {
        if (j == 0) clear.push_back({ts[j], ts[j]});
        clear.back().second = ts[j];
      }
    }
    const Source& s = reach.sources[p.source];
    for (const auto& [a, b] : clear) {
      Stretch st;
      st.source = p.source;
      st.ta = p.t0 + (p.t1 - p.t0) * a;
      st.tb = p.t0 + (p.t1 - p.t0) * b;
      st.from = reach.frame.Of(s.At(st.ta));
      st.to = reach.frame.Of(s.At(st.tb));
      st.point = kernel::Distance(st.from, st.to) < kSame;
      stretches.push_back(st);
    }
  }
  // Corners where the contour turns back (the top of a collar that leans
  // over towards the start) can stand clear on their own.
  for (const Piece& p : reach.pieces) {
    for (const Point q : {p.a, p.b}) {
      if (reach.Hidden(q)) continue;
      const bool known = std::any_of(stretches.begin(), stretches.end(), [&](const Stretch& st) {
        return kernel::Distance(st.from, q) < kSame || kernel::Distance(st.to, q) < kSame;
      });
      if (!known) stretches.push_back({p.source, 0, 0, q, q, true});
    }
  }
  if (stretches.empty()) return true;
  // Along the clear stretches u and v both grow: ordered by their sum they
  // run from the start to the end, whatever rounding leaves of a wall's u.
  std::stable_sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) {
    return a.from.x + a.from.y < b.from.x + b.from.y;
  });

  // The new contour, in the turning plane.
  std::vector<ElementT> out;
  const Frame& f = reach.frame;
  auto plane = [&](Point q) { return f.Of(q); };  // the frame is its own inverse
  auto line = [&](Point a, Point b) {
    if (kernel::Distance(a, b) < kSame) return;
    ElementT e;
    e.ElementType = kLineType;
    const Point pa = plane(a), pb = plane(b);
    e.Geometry = {pa.x, pa.y, pb.x, pb.y, 0};
    out.push_back(e);
  };
  // Over what is hidden: along the axis at the height reached, then across
  // it up to the next clear stretch.
  auto bridge = [&](Point a, Point b) {
    if (kernel::Distance(a, b) < kSame) return;
    if (b.x > a.x + kSame && b.y > a.y + kSame) {
      line(a, {b.x, a.y});
      line({b.x, a.y}, b);
    } else {
      line(a, b);
    }
  };
  std::size_t lastSource = reach.sources.size();
  double lastTb = 0;
  std::optional<Point> at;
  for (const Stretch& st : stretches) {
    if (at) bridge(*at, st.from);
    at = st.to;
    if (st.point) continue;
    const Source& s = reach.sources[st.source];
    const bool joins = !out.empty() && lastSource == st.source && std::fabs(lastTb - st.ta) < kSame &&
                       kernel::Distance(plane(st.from), turn::EndOf(out.back())) < tolerance::kCoincident;
    if (joins) {
      turn::MoveEnd(out.back(), plane(st.to));
    } else {
      ElementT e = s.element;
      e.Feed = 0;
      if (e.ElementType == kLineType) {
        const Point pa = plane(st.from), pb = plane(st.to);
        e.Geometry = {pa.x, pa.y, pb.x, pb.y, 0};
      } else {
        e.Geometry[3] = s.element.Geometry[3] + s.sweep * st.ta;
        e.Geometry[4] = s.element.Geometry[3] + s.sweep * st.tb;
      }
      out.push_back(e);
    }
    lastSource = st.source;
    lastTb = st.tb;
  }
  // Past the last clear stretch the nose stays at its height out to where
  // the contour ends along the axis.
  double farthest = kNothing;
  for (const Piece& p : reach.pieces) farthest = std::max(farthest, p.umax);
  if (at && farthest > at->x + kSame) line(*at, {farthest, at->y});

  ClearContourElements();
  for (ElementT& e : out) {
    if (!AddContourElement()) {
      CycleFault = TurnFault::ContourFull;
      return false;
    }
    e.Compensation = compensation;
    *ContourElements.Current = e;
  }
  return true;
}
