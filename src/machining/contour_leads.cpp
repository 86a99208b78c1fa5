#include "machining/contour_leads.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "core/data_text.h"
#include "core/novalue.h"
#include "core/text.h"
#include "core/tolerances.h"
#include "machining/program_form.h"
#include "machining/tool_centre_path.h"

namespace leads {

namespace {

constexpr double pi = std::numbers::pi;
using Move = TFormaProgram::GeomT;

// Elements whose ends lie closer than this are no move: the programs leave
// them out.
constexpr double kShortest = tolerance::kJoinGap;
// How much closer than its radius (its radius and the clearance, where it
// goes down) a tool centre may come to the contour by rounding alone.
constexpr double kTouch = 1e-6;

Point Plus(Point a, Point b, double k = 1) { return {a.x + k * b.x, a.y + k * b.y}; }
Point Minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double Length(Point a) { return std::hypot(a.x, a.y); }

bool IsMove(const Source& e) { return e.ElementType == kLineType || e.ElementType == kArcType; }
Point StartOf(const Source& e) { return kernel::StartPoint(ElementGeometryOf(e)).value_or(Point{}); }
Point EndOf(const Source& e) { return kernel::EndPoint(ElementGeometryOf(e)).value_or(Point{}); }

// An arc's signed sweep, a whole turn for a full circle.
double Sweep(const Source& e) { return kernel::ShownArcSweep(e.Geometry[2], e.Geometry[3], e.Geometry[4]); }

bool IsFullCircle(const Source& e) {
  return e.ElementType == kArcType && std::fabs(Sweep(e)) > pi && kernel::Distance(StartOf(e), EndOf(e)) < kShortest;
}
// An element the programs write: a line or an arc whose ends lie apart, or
// a full circle.
bool IsWritten(const Source& e) {
  return IsMove(e) && (kernel::Distance(StartOf(e), EndOf(e)) >= kShortest || IsFullCircle(e));
}

double ElementLength(const Source& e) {
  if (e.ElementType == kLineType) return kernel::Distance(StartOf(e), EndOf(e));
  return std::fabs(e.Geometry[2] * Sweep(e));
}

// The direction of travel at the start or the end of a line or arc.
Point Tangent(const Source& e, bool atEnd) {
  const auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    const Point d{g[2] - g[0], g[3] - g[1]};
    const double l = Length(d);
    return l > 0 ? Point{d.x / l, d.y / l} : Point{1, 0};
  }
  const double a = atEnd ? g[4] : g[3];
  return g[2] > 0 ? Point{-std::sin(a), std::cos(a)} : Point{std::sin(a), -std::cos(a)};
}

// The unit normal of a direction towards the tool: left under G41, right
// under G42.
Point ToolSide(Point t, int kind) { return kind == 1 ? Point{-t.y, t.x} : Point{t.y, -t.x}; }

// The element cut in two at the middle of its length or sweep.
std::pair<Source, Source> Halves(const Source& e) {
  Source first = e, second = e;
  auto& g = e.Geometry;
  if (e.ElementType == kLineType) {
    const double mx = (g[0] + g[2]) / 2, my = (g[1] + g[3]) / 2;
    first.Geometry[2] = second.Geometry[0] = mx;
    first.Geometry[3] = second.Geometry[1] = my;
  } else {
    const double middle = g[3] + Sweep(e) / 2;
    first.Geometry[4] = middle;
    second.Geometry[3] = middle;
  }
  return {first, second};
}

// A line or arc of the contour or of the tool-centre path, for distances.
struct Segment {
  bool arc = false;
  Point a, b;  // start and end
  Point c;     // an arc's centre
  double r = 0;
  double from = 0, sweep = 0;  // an arc's start angle and signed sweep
  double left = 0, bottom = 0, right = 0, top = 0;
};

// Whether the direction at Angle from an arc's centre lies within the arc.
bool Within(const Segment& s, double angle) {
  if (std::fabs(s.sweep) >= 2 * pi) return true;
  double along = (s.sweep >= 0 ? angle - s.from : s.from - angle);
  along = std::fmod(along, 2 * pi);
  if (along < 0) along += 2 * pi;
  return along <= std::fabs(s.sweep) + 1e-12;
}

Segment SegmentOf(double type, double v1, double v2, double v3, double v4, double v5) {
  Segment s;
  const ElementGeometry g{type, v1, v2, v3, v4, v5};
  s.a = kernel::StartPoint(g).value_or(Point{});
  s.b = kernel::EndPoint(g).value_or(Point{});
  if (type == kArcType) {
    s.arc = true;
    s.c = {v1, v2};
    s.r = std::fabs(v3);
    s.from = v4;
    s.sweep = kernel::ShownArcSweep(v3, v4, v5);
    // The box of the ends and of the circle's outermost points the arc
    // passes.
    s.left = std::min(s.a.x, s.b.x), s.right = std::max(s.a.x, s.b.x);
    s.bottom = std::min(s.a.y, s.b.y), s.top = std::max(s.a.y, s.b.y);
    if (Within(s, 0)) s.right = s.c.x + s.r;
    if (Within(s, pi / 2)) s.top = s.c.y + s.r;
    if (Within(s, pi)) s.left = s.c.x - s.r;
    if (Within(s, -pi / 2)) s.bottom = s.c.y - s.r;
  } else {
    s.left = std::min(s.a.x, s.b.x), s.right = std::max(s.a.x, s.b.x);
    s.bottom = std::min(s.a.y, s.b.y), s.top = std::max(s.a.y, s.b.y);
  }
  return s;
}


Point ArcPoint(const Segment& s, double angle) { return {s.c.x + s.r * std::cos(angle), s.c.y + s.r * std::sin(angle)}; }

double PointDistance(Point p, const Segment& s) {
  if (s.arc) {
    const Point d = Minus(p, s.c);
    if (Length(d) > 0 && Within(s, std::atan2(d.y, d.x))) return std::fabs(Length(d) - s.r);
    return std::min(kernel::Distance(p, s.a), kernel::Distance(p, s.b));
  }
  const Point d = Minus(s.b, s.a);
  const double l2 = Dot(d, d);
  const double t = l2 > 0 ? std::clamp(Dot(Minus(p, s.a), d) / l2, 0.0, 1.0) : 0.0;
  return Length(Minus(p, Plus(s.a, d, t)));
}

bool OnSegment(Point p, const Segment& s) {
  if (s.arc) return Within(s, std::atan2(p.y - s.c.y, p.x - s.c.x));
  const Point d = Minus(s.b, s.a);
  const double l2 = Dot(d, d);
  if (l2 == 0) return false;
  const double t = Dot(Minus(p, s.a), d) / l2;
  return t >= -1e-12 && t <= 1 + 1e-12;
}

// Whether two elements cross or touch.
bool Cross(const Segment& s, const Segment& t) {
  if (!s.arc && !t.arc) {
    const Point d1 = Minus(s.b, s.a), d2 = Minus(t.b, t.a);
    const double den = Cross(d1, d2);
    if (den == 0) return false;
    const Point w = Minus(t.a, s.a);
    const double u = Cross(w, d2) / den, v = Cross(w, d1) / den;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
  }
  if (s.arc && t.arc) {
    for (double solution : {1.0, 2.0})
      if (const auto x = kernel::IntersectCircles(s.c, s.r, t.c, t.r, 0, solution))
        if (std::fabs(kernel::Distance(x->cross, s.c) - s.r) < 1e-9 &&
            std::fabs(kernel::Distance(x->cross, t.c) - t.r) < 1e-9 && OnSegment(x->cross, s) &&
            OnSegment(x->cross, t))
          return true;
    return false;
  }
  const Segment& line = s.arc ? t : s;
  const Segment& arc = s.arc ? s : t;
  const Point d = Minus(line.b, line.a);
  const double l2 = Dot(d, d);
  if (l2 == 0) return false;
  // The crossings of the line's carrier with the circle.
  const Point f = Minus(line.a, arc.c);
  const double b = Dot(f, d) / l2, q = (Dot(f, f) - arc.r * arc.r) / l2;
  const double disc = b * b - q;
  if (disc < 0) return false;
  for (double k : {-b - std::sqrt(disc), -b + std::sqrt(disc)})
    if (k >= 0 && k <= 1 && Within(arc, std::atan2(f.y + k * d.y, f.x + k * d.x))) return true;
  return false;
}

// The least distance between two elements.
double Distance(const Segment& s, const Segment& t) {
  if (Cross(s, t)) return 0;
  double d = std::min({PointDistance(s.a, t), PointDistance(s.b, t), PointDistance(t.a, s), PointDistance(t.b, s)});
  // Where the least distance lies inside both, the line between the points
  // stands square to both: along an arc's radius, across a line.
  auto across = [&d](const Segment& arc, const Segment& other) {
    Point towards;
    if (other.arc) {
      towards = Minus(other.c, arc.c);
    } else {
      const Point dir = Minus(other.b, other.a);
      towards = {-dir.y, dir.x};
    }
    if (Length(towards) == 0) return;
    const double angle = std::atan2(towards.y, towards.x);
    for (double a : {angle, angle + pi})
      if (Within(arc, a)) d = std::min(d, PointDistance(ArcPoint(arc, a), other));
  };
  if (s.arc) across(s, t);
  if (t.arc) across(t, s);
  return d;
}

bool Apart(const Segment& s, const Segment& t, double gap) {
  return s.left > t.right + gap || t.left > s.right + gap || s.bottom > t.top + gap || t.bottom > s.top + gap;
}

// The finished contour: its lines and arcs other than approach and
// departure elements.
std::vector<Segment> BoundaryOf(const std::vector<const Source*>& elements) {
  std::vector<Segment> boundary;
  boundary.reserve(elements.size());
  for (const Source* e : elements)
    if (e && !e->Marked && IsWritten(*e)) {
      const auto& g = e->Geometry;
      boundary.push_back(SegmentOf(e->ElementType, g[0], g[1], g[2], g[3], g[4]));
    }
  return boundary;
}

}  // namespace

// A grid of cells over the boundary, each listing the elements whose box
// meets it.
struct BoundaryT::Index {
  std::vector<Segment> segments;
  double left = 0, bottom = 0, cell = 1;
  int columns = 0, rows = 0;
  // Cell c lists the elements entries[starts[c]] .. entries[starts[c + 1]]
  // - 1: two arrays for the whole grid rather than one per cell.
  std::vector<std::size_t> starts;
  std::vector<int> entries;
  // Elements already visited by the current question.
  mutable std::vector<unsigned> seen;
  mutable unsigned question = 0;

  // Calls visit(segment) once for each element whose box meets the box
  // left..right, bottom..top.
  template <class Visit>
  void Near(double l, double b, double r, double t, Visit&& visit) const {
    if (segments.empty()) return;
    ++question;
    auto column = [this](double x) { return std::clamp(static_cast<int>(std::floor((x - left) / cell)), 0, columns - 1); };
    auto row = [this](double y) { return std::clamp(static_cast<int>(std::floor((y - bottom) / cell)), 0, rows - 1); };
    for (int j = row(b); j <= row(t); ++j)
      for (int i = column(l); i <= column(r); ++i)
        for (std::size_t c = static_cast<std::size_t>(j * columns + i), e = starts[c]; e < starts[c + 1]; ++e) {
          const int k = entries[e];
          if (seen[static_cast<std::size_t>(k)] == question) continue;
          seen[static_cast<std::size_t>(k)] = question;
          visit(segments[static_cast<std::size_t>(k)]);
        }
  }
  // The distance from p to the nearest element within Reach of it; Reach
  // when none lies so near.
  double Nearest(Point p, double reach) const {
    double nearest = reach;
    auto visit = [&](const Segment& s) { nearest = std::min(nearest, PointDistance(p, s)); };
    if (starts.empty()) {
      for (const Segment& s : segments) visit(s);
    } else {
      Near(p.x - reach, p.y - reach, p.x + reach, p.y + reach, visit);
    }
    return nearest;
  }
  // The grid, made at the first question that needs it: until then the
  // elements are gone over one by one.
  void Build();
};

BoundaryT::BoundaryT(const std::vector<const Source*>& Elements) : index_(std::make_unique<Index>()) {
  index_->segments = BoundaryOf(Elements);
}

void BoundaryT::Index::Build() {
  Index& x = *this;
  if (x.segments.empty() || !x.starts.empty()) return;
  double left = x.segments.front().left, right = x.segments.front().right;
  double bottom = x.segments.front().bottom, top = x.segments.front().top;
  for (const Segment& s : x.segments) {
    left = std::min(left, s.left), right = std::max(right, s.right);
    bottom = std::min(bottom, s.bottom), top = std::max(top, s.top);
  }
  // About one element to a cell, at most a million cells.
  const double width = std::max(right - left, 1e-3), height = std::max(top - bottom, 1e-3);
  const double count = static_cast<double>(x.segments.size());
  x.cell = std::max({std::sqrt(width * height / count), width / 1000, height / 1000});
  x.left = left, x.bottom = bottom;
  x.columns = static_cast<int>(std::floor(width / x.cell)) + 1;
  x.rows = static_cast<int>(std::floor(height / x.cell)) + 1;
  x.seen.assign(x.segments.size(), 0);
  // The cells each element's box meets: counted first, then listed in
  // element order.
  auto eachCell = [&x, left, bottom](const Segment& s, auto&& visit) {
    const int i0 = static_cast<int>(std::floor((s.left - left) / x.cell));
    const int i1 = std::min(x.columns - 1, static_cast<int>(std::floor((s.right - left) / x.cell)));
    const int j0 = static_cast<int>(std::floor((s.bottom - bottom) / x.cell));
    const int j1 = std::min(x.rows - 1, static_cast<int>(std::floor((s.top - bottom) / x.cell)));
    for (int j = std::max(j0, 0); j <= j1; ++j)
      for (int i = std::max(i0, 0); i <= i1; ++i) visit(static_cast<std::size_t>(j * x.columns + i));
  };
  const std::size_t cells = static_cast<std::size_t>(x.columns) * static_cast<std::size_t>(x.rows);
  x.starts.assign(cells + 1, 0);
  for (const Segment& s : x.segments) eachCell(s, [&x](std::size_t c) { ++x.starts[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) x.starts[c + 1] += x.starts[c];
  x.entries.resize(x.starts[cells]);
  std::vector<std::size_t> filled(x.starts.begin(), x.starts.end() - 1);
  for (std::size_t k = 0; k < x.segments.size(); ++k)
    eachCell(x.segments[k], [&](std::size_t c) { x.entries[filled[c]++] = static_cast<int>(k); });
}

BoundaryT::~BoundaryT() = default;

namespace {

std::string Number(double v) { return centre_path::Number(v); }

Move ToolMove(double radius) {
  Move m;
  m.ToolShape = 1;
  m.ToolRadius = radius;
  m.ToolNumber = 1;
  return m;
}

Move LineMove(Point from, Point to, double z1, double z2, int kind, double radius) {
  Move m = ToolMove(radius);
  m.ElementType = kLineType;
  m.X1 = from.x, m.Y1 = from.y, m.X2 = to.x, m.Y2 = to.y, m.Z1 = z1, m.Z2 = z2;
  m.Compensation = static_cast<std::uint8_t>(kind);
  return m;
}

Move CopyMove(const Source& e, double radius) {
  Move m = ToolMove(radius);
  m.ElementType = e.ElementType;
  m.X1 = e.Geometry[0], m.Y1 = e.Geometry[1], m.X2 = e.Geometry[2], m.Y2 = e.Geometry[3];
  m.Z1 = e.ElementType == kLineType ? 0 : e.Geometry[4];
  m.Z2 = 0;
  m.Compensation = e.Kind;
  return m;
}

// Whether the tool stands inside the circle of an arc (on its centre's
// side) under compensation Kind.
bool InsideArc(const Source& e, int kind) {
  return e.ElementType == kArcType && (e.Geometry[2] > 0) == (kind == 1);
}

// What keeps a control from turning onto First from a lead square to its
// start, for a tool of radius r under compensation Kind; empty when nothing
// does. The control meets the element's offset where the lead's own offset
// crosses it: its radius along a line, further round an arc, which must
// reach that far; inside an arc the tool must have room across it.
std::string Unenterable(const Source& first, int kind, double r) {
  if (first.ElementType == kLineType) {
    const double length = ElementLength(first);
    return length > r ? std::string() : "L" + Number(length) + " < R" + Number(r);
  }
  const double R = std::fabs(first.Geometry[2]);
  const double offset = InsideArc(first, kind) ? R - r : R + r;
  if (offset <= r) return "R" + Number(R) + " < D" + Number(2 * r);
  const double along = std::asin(r / offset);
  if (std::fabs(Sweep(first)) > along) return {};
  return "L" + Number(ElementLength(first)) + " < L" + Number(R * along);
}

}  // namespace

Point PieceT::Start() const { return elements.empty() ? Point{} : StartOf(elements.front()); }
Point PieceT::End() const { return elements.empty() ? Point{} : EndOf(elements.back()); }

PieceT PlanPiece(const std::vector<const Source*>& Chain, const BoundaryT& Contour, const SizeT& Size) {
  PieceT piece;
  piece.elements.reserve(Chain.size() + 2);
  for (const Source* e : Chain) {
    if (!e || !IsWritten(*e)) continue;
    if (IsFullCircle(*e)) {
      // A control takes a block that ends where it starts for no move or
      // for a whole turn; two halves are a whole turn on every one.
      const auto [first, second] = Halves(*e);
      piece.elements.push_back(first);
      piece.elements.push_back(second);
    } else {
      piece.elements.push_back(*e);
    }
  }
  if (piece.elements.empty()) return piece;
  piece.kind = piece.elements.front().Kind == 2 ? 2 : 1;
  const Source& head = piece.elements.front();
  const Source& tail = piece.elements.back();
  const bool ownIn = head.Marked && head.ElementType == kLineType;
  const bool ownOut = tail.Marked && tail.ElementType == kLineType;
  auto insideArc = [&piece](const Source& e) { return InsideArc(e, piece.kind); };
  // How long a lead square to the start of First must be. A control turns
  // from the lead onto the element where the lead's own offset meets the
  // element's offset. Inside an arc that lies short of the arc's start, and
  // the lead reaches back beyond it; outside one, the tool comes round onto
  // the arc from off its radius and must start far enough out not to graze
  // it on the way.
  auto lengthAt = [&piece, &Size, &insideArc](const Source& first) {
    double length = Size.length;
    if (first.ElementType != kArcType || first.Marked) return length;
    const double R = std::fabs(first.Geometry[2]), r = Size.radius;
    if (insideArc(first)) {
      if (R - r > r) length = std::max(length, R - std::sqrt((R - r) * (R - r) - r * r) + kShortest);
    } else if (r > 0) {
      const double across = std::sqrt((R + r) * (R + r) - r * r);
      length = std::max(length, (R + r) * (R + r) / across - R + kShortest);
    }
    return length;
  };
  auto enterable = [&Size, &piece](const Source& first) {
    return Unenterable(first, piece.kind, Size.radius).empty();
  };
  // Where a lead from the start of First (the end of Last) along its normal,
  // or along the tangent of an approach (departure) arc, begins (ends).
  auto leadIn = [&piece](const Source& first, double length) {
    const Point t = Tangent(first, false);
    return first.Marked ? Plus(StartOf(first), t, -length) : Plus(StartOf(first), ToolSide(t, piece.kind), length);
  };
  auto leadOut = [&piece](const Source& last, double length) {
    const Point t = Tangent(last, true);
    return last.Marked ? Plus(EndOf(last), t, length) : Plus(EndOf(last), ToolSide(t, piece.kind), length);
  };
  // Where a control that turns from a lead square to First onto it (where
  // the lead's offset meets the element's, as LinuxCNC does) first reaches
  // the wall: its radius along a line, further round an arc. A closed piece
  // runs on over its start to there, so that the wall between is cut too;
  // none where the tool has no radius or the element does not reach so far.
  auto runOn = [&Size, &insideArc, &enterable](const Source& first) -> std::optional<Source> {
    const double r = Size.radius;
    if (r < kShortest || !enterable(first)) return std::nullopt;
    Source on = first;
    if (first.ElementType == kLineType) {
      const Point end = Plus(StartOf(first), Tangent(first, false), r);
      on.Geometry[2] = end.x;
      on.Geometry[3] = end.y;
    } else {
      const double R = std::fabs(first.Geometry[2]);
      const double offset = insideArc(first) ? R - r : R + r;
      on.Geometry[4] = first.Geometry[3] + std::copysign(std::asin(r / offset), Sweep(first));
    }
    return on;
  };
  const bool closed = !head.Marked && !tail.Marked && kernel::Distance(piece.Start(), piece.End()) < kShortest;
  if (closed) {
    // A closed piece is entered where the contour starts when the contour
    // runs on smoothly there and the tool goes down clear of it; else in the
    // middle of the longest element that lets it, where the tool meets a
    // smooth wall square.
    // Only the elements near a point can come within the lead's length of
    // it.
    BoundaryT::Index& boundary = Contour.index();
    boundary.Build();
    auto farEnough = [&boundary, &Size](Point p) {
      return boundary.Nearest(p, Size.length) >= Size.length - kTouch;
    };
    const bool smooth = Length(Minus(Tangent(tail, true), Tangent(head, false))) <= tolerance::kSameDirection;
    auto clear = [&](const Source& first) {
      if (!enterable(first) || !farEnough(leadIn(first, lengthAt(first)))) return false;
      const auto on = runOn(first);
      return !on || farEnough(leadOut(*on, Size.length));
    };
    if (!smooth || !clear(head)) {
      std::vector<double> lengths(piece.elements.size());
      std::vector<std::size_t> order(piece.elements.size());
      for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = k;
        lengths[k] = ElementLength(piece.elements[k]);
      }
      std::stable_sort(order.begin(), order.end(), [&lengths](std::size_t a, std::size_t b) {
        return lengths[a] > lengths[b];
      });
      constexpr std::size_t kTried = 8;
      std::size_t chosen = order.front();
      for (std::size_t k = 0; k < std::min(order.size(), kTried); ++k)
        if (clear(Halves(piece.elements[order[k]]).second)) {
          chosen = order[k];
          break;
        }
      // From the second half of the chosen element round to its first half.
      auto [first, second] = Halves(piece.elements[chosen]);
      const auto at = piece.elements.begin() + static_cast<std::ptrdiff_t>(chosen);
      *at = std::move(second);
      std::rotate(piece.elements.begin(), at, piece.elements.end());
      piece.elements.push_back(std::move(first));
    }
  }
  if (!ownIn) piece.in = leadIn(piece.elements.front(), lengthAt(piece.elements.front()));
  if (closed)
    if (const auto on = runOn(piece.elements.front())) piece.elements.push_back(*on);
  if (!ownOut) piece.out = leadOut(piece.elements.back(), Size.length);
  return piece;
}

std::string Judge(const PieceT& Piece, const BoundaryT& Boundary, double Radius, double Clearance) {
  const double r = std::fabs(Radius);
  BoundaryT::Index& boundary = Boundary.index();
  if (Piece.elements.empty()) return "L0";
  // The tool goes down and comes up its radius and the clearance off the
  // contour.
  auto clear = [&]() -> std::string {
    for (const Point p : {Piece.Down(), Piece.Up()})
      if (const double d = boundary.Nearest(p, r + Clearance); d < r + Clearance - kTouch)
        return "A" + Number(d) + " < R" + Number(r) + "+" + Number(Clearance);
    return {};
  };
  // A tool without a radius is not offset: it fits everywhere.
  if (r == 0) return clear();

  // The piece between its plunge and its retract, as the tool-centre check
  // takes the tool path.
  const int kind = Piece.kind == 2 ? 2 : 1;
  std::vector<Move> moves;
  moves.reserve(Piece.elements.size() + 4);
  moves.push_back(LineMove(Piece.Down(), Piece.Down(), 1, 0, 0, r));
  if (Piece.in) moves.push_back(LineMove(*Piece.in, Piece.Start(), 0, 0, kind, r));
  for (const Source& e : Piece.elements) moves.push_back(CopyMove(e, r));
  if (Piece.out) moves.push_back(LineMove(Piece.End(), *Piece.out, 0, 0, kind, r));
  moves.push_back(LineMove(Piece.Up(), Piece.Up(), 0, 1, 0, r));
  std::vector<Move*> pointers;
  pointers.reserve(moves.size());
  for (Move& m : moves) pointers.push_back(&m);
  centre_path::PathT path = centre_path::PathOver(pointers);
  centre_path::OffsetElements(path);
  centre_path::JoinNeighbours(path);
  centre_path::FindTurnedLine(path);
  if (path.offset && path.fault == 0 && centre_path::FindGap(path, TFormaProgram::MaxProgramElements))
    centre_path::NameSweptArc(path);
  if (path.fault != 0) return path.why.empty() ? "R" + Number(r) : path.why;
  if (std::string why = clear(); !why.empty()) return why;
  // A control turns from a lead of the piece's onto its first element only
  // where that reaches; else it stops the program.
  if (Piece.in && !Piece.elements.front().Marked)
    if (std::string why = Unenterable(Piece.elements.front(), kind, r); !why.empty()) return why;

  // Every move of the tool centre stays its radius off the contour.
  boundary.Build();
  std::vector<Segment> centre;
  centre.reserve(moves.size() + path.corners.size());
  for (const Move& m : moves)
    if (m.ElementType == kArcType || (m.ElementType == kLineType && m.Z1 == m.Z2))
      centre.push_back(SegmentOf(m.ElementType, m.X1, m.Y1, m.X2, m.Y2, m.Z1));
  for (const auto& [slot, arc] : path.corners) centre.push_back(SegmentOf(arc.ElementType, arc.X1, arc.Y1, arc.X2, arc.Y2, arc.Z1));
  for (const Segment& s : centre) {
    double nearest = r;
    boundary.Near(s.left - r, s.bottom - r, s.right + r, s.top + r, [&](const Segment& b) {
      if (!Apart(s, b, r)) nearest = std::min(nearest, Distance(s, b));
    });
    if (nearest < r - kTouch) return "A" + Number(nearest) + " < R" + Number(r);
  }
  return {};
}

double RowClearance(double SafetyDistance) {
  if (SafetyDistance == NoValue || SafetyDistance == 0) return 1;
  return std::clamp(std::fabs(SafetyDistance), 1.0, 10.0);
}

std::map<int, SizeT> ScanRowSizes(const std::vector<std::string>& ProcessList) {
  std::map<int, SizeT> sizes;
  DataTextServices reader;
  auto given = [](double v) { return v != NoValue; };
  std::string tool, lastMachining;
  double radius = 0, cn = NoValue, cz1 = NoValue;
  std::string upper;
  for (const std::string& line : ProcessList) {
    if (text::Trim(line).empty()) continue;
    const std::string own = " " + line + " ";
    if (own.starts_with(" //")) break;
    if (own.starts_with(" / ")) continue;
    upper = text::UpperAscii(own);
    auto has = [&upper](std::string_view key) { return upper.find(key) != std::string::npos; };
    if (has("NAME=")) {
      cn = cz1 = NoValue;
      continue;
    }
    if (has("TOOL=")) {
      const auto eq = own.find('=');
      const std::string name(text::Trim(std::string_view(own).substr(eq + 1)));
      if (name.empty()) continue;
      // Another tool than the one that cut last starts without geometry.
      if (!text::EqualsIgnoreCaseAscii(name, lastMachining)) radius = 0;
      tool = name;
      cn = cz1 = NoValue;
      continue;
    }
    if (has(" T=") && given(reader.GetKeywordValue(upper, " T="))) continue;
    if (has(" Q=") && given(reader.GetKeywordValue(upper, " Q="))) {
      Move shape;
      TFormaProgram::SetToolShape(shape.ToolShape, shape.ToolRadius, shape.ToolValue2, shape.ToolValue3,
                                  reader.Values[1], reader.Values[2], reader.Values[3]);
      radius = std::fabs(TFormaProgram::CompensationRadius(shape));
      continue;
    }
    if (tool.empty()) continue;
    // The first cycle key a line holds is the one it sets.
    bool cycleKey = false;
    for (std::string_view key : {" CN=", " CM=", " CZ0=", " CZ1=", " CZ2=", " CZ3=", " CI=", " CD="}) {
      if (!has(key)) continue;
      const double v = reader.GetKeywordValue(upper, key);
      if (given(v) && key == " CN=") cn = std::fabs(v);
      if (given(v) && key == " CZ1=") cz1 = std::fabs(v);
      cycleKey = true;
      break;
    }
    if (cycleKey || !has(" LABEL=") || !given(reader.GetKeywordValue(upper, " LABEL="))) continue;
    const double rounded = given(cn) ? std::nearbyint(cn) : 0;
    if (rounded >= 81 && rounded <= 93) lastMachining = tool;
    if (rounded != 91 && rounded != 92 && rounded != 93) continue;
    const double length = radius + RowClearance(cz1);
    for (std::size_t k = 1; k <= 254 && given(reader.Values[k]); ++k) {
      const double v = std::fabs(std::nearbyint(reader.Values[k]));
      if (v < 1 || v > 254) continue;
      SizeT& size = sizes[static_cast<int>(v) + (rounded == 93 ? TFormaGeom::DerivedOffset : 0)];
      size.radius = std::max(size.radius, radius);
      size.length = std::max(size.length, length);
    }
  }
  return sizes;
}

std::string RefusalText(const std::string& Row, int Contour, const std::string& Why, double Radius) {
  return Row + ": " + std::to_string(Contour) + ": " + Why + " (R" + Number(std::fabs(Radius)) + ")";
}

}  // namespace leads
