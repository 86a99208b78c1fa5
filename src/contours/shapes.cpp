#include <algorithm>
#include <cmath>
#include <numbers>

#include "contours/element_ends.h"
#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"

namespace {

constexpr double pi = std::numbers::pi;
using tolerance::kCoincident;
// Points closer than this are one point for the joins of the shapes.
constexpr double kJoin = tolerance::kJoinGap;

using GeomT = TFormaGeom::GeomT;

// The index of the last element standing before index before, 0 when there
// is none.
std::int32_t LastIndex(const TFormaGeom& g, std::int32_t before) {
  for (std::int32_t i = before - 1; i >= 1; --i)
    if (g.Element(i)) return i;
  return 0;
}

bool OfThisContour(const CompileState& s, const GeomT& e, std::int32_t index) {
  return e.Contour == s.Contour && index > s.ElementsAtContourStart;
}

enum class Turning { Ignored, Refused, Found };

// The element a turning word acts on: the last element of the list. While
// the contour has no previous point, or the list is empty, the word is
// ignored; an element that another contour made is never touched.
Turning TurningElement(const TFormaGeom& g, const CompileState& s, std::int32_t& at) {
  if (!s.PreviousKnown()) return Turning::Ignored;
  at = LastIndex(g, g.ElementCount + 1);
  if (at == 0) return Turning::Ignored;
  return OfThisContour(s, *g.Element(at), at) ? Turning::Found : Turning::Refused;
}

LineStep Refusal(Turning t) { return t == Turning::Ignored ? LineStep::Continue : LineStep::Failed; }

bool AxisLine(const GeomT& e) {
  const auto& g = e.Geometry;
  return e.ElementType == kLineType && g[1] == 0 && g[3] == 0 && g[0] != g[2];
}

// Removes the element at index from the list; the store's compaction drops
// the empty slot.
void RemoveElement(TFormaGeom& g, std::int32_t index) {
  g.Elements[static_cast<std::size_t>(index)].reset();
  ++g.Generation;
  g.CurrentElement = nullptr;
  if (const std::int32_t before = LastIndex(g, index)) g.CurrentElement = g.Element(before);
}

// Adds a line and finishes it; made is the new element, or nullptr when a
// line of no length was left out. False when the store is full.
bool AddLine(TFormaGeom& g, CompileState& s, double x1, double y1, double x2, double y2, GeomT*& made) {
  const std::int32_t before = g.ElementCount;
  if (!g.AddElement(s, 1, x1, y1, x2, y2, 0)) return false;
  made = g.ElementCount != before ? g.CurrentElement : nullptr;
  return true;
}

bool AddRapidLine(TFormaGeom& g, CompileState& s, double x1, double y1, double x2, double y2) {
  GeomT* made = nullptr;
  if (!AddLine(g, s, x1, y1, x2, y2, made)) return false;
  if (made) made->Feed = NoValue;
  return true;
}

// The element before a removed turning line leads to the path that
// replaces it: a line is stretched to the path's start, and after an arc a
// line joins its end to that start, so that the path has no gap. before is
// that element (nullptr when the contour had none before the line), join
// the added line (nullptr when none was needed). False when the store is
// full.
bool LeadTo(TFormaGeom& g, CompileState& s, std::int32_t removed, double x, double y, GeomT*& before,
            GeomT*& join) {
  before = join = nullptr;
  const std::int32_t at = LastIndex(g, removed);
  GeomT* e = at ? g.Element(at) : nullptr;
  if (!e || !OfThisContour(s, *e, at)) return true;
  before = e;
  auto& v = e->Geometry;
  if (e->ElementType == kLineType) {
    v[2] = x, v[3] = y;
    return true;
  }
  if (e->ElementType != kArcType) return true;
  const element_ends::Point end = element_ends::EndOf(*e);
  if (std::hypot(end.x - x, end.y - y) < kJoin) return true;
  return AddLine(g, s, end.x, end.y, x, y, join);
}

// A pocket is built in the scratch contour, each element finished as any
// element of the contour; false when the store is full.
bool AddPocketElement(TFormaGeom& g, CompileState& s, double type, double v1, double v2, double v3, double v4,
                      double v5) {
  const std::int32_t before = g.ElementCount;
  if (!g.AddElement(s, type, v1, v2, v3, v4, v5)) return false;
  if (g.ElementCount != before) g.CurrentElement->Contour = TFormaGeom::ShapeScratchContour;
  return true;
}

// The pocket words: a connecting line from the current point, when the
// contour has one, then the path that build makes in the scratch contour,
// reversed for k = 2 and moved by (dx, dy) there, then given to the contour.
template <class Build>
LineStep Pocket(TFormaGeom& g, CompileState& s, double k, double dx, double dy, Build build) {
  constexpr double scratch = TFormaGeom::ShapeScratchContour;
  // The connecting line is made first, so that it stands before the path;
  // its end is known once the path is.
  GeomT* connect = nullptr;
  if (s.PX != NoValue || s.PY != NoValue) {
    if (!g.NewElement()) return LineStep::Failed;
    connect = g.CurrentElement;
    connect->ElementType = 1;
    connect->Geometry = {s.PX, s.PY, s.PX, s.PY, 0};
    g.FinishElement(s, *connect);
  }
  auto removeConnect = [&] {
    for (std::int32_t i = g.ElementCount; i >= 1 && connect; --i) {
      if (g.Element(i) != connect) continue;
      RemoveElement(g, i);
      connect = nullptr;
    }
  };
  // A path that fails leaves nothing behind.
  auto fail = [&] {
    g.DeleteContourElements(scratch);
    removeConnect();
    return LineStep::Failed;
  };
  const std::int32_t pathFrom = g.ElementCount + 1;
  if (!build()) return fail();
  if (k == 2) {
    if (!g.ReverseContour(scratch)) return fail();
    // The reversed copies are new records: they are finished again, so that
    // the path keeps the contour's feed.
    for (std::int32_t i = pathFrom; i <= g.ElementCount; ++i) {
      GeomT* e = g.Element(i);
      if (!e || e->Contour != scratch) continue;
      g.FinishElement(s, *e);
      e->Contour = scratch;
    }
  }
  if ((dx != 0 || dy != 0) && !g.MoveCopyContour(scratch, dx, dy, 0, 0)) return fail();
  double sx = 0, sy = 0, ex = 0, ey = 0;
  if (!g.ContourEndPoints(scratch, sx, sy, ex, ey)) return fail();
  g.RenumberContour(scratch, s.Contour);
  if (connect) {
    auto& v = connect->Geometry;
    if (v[0] == NoValue) v[0] = sx;
    if (v[1] == NoValue) v[1] = sy;
    v[2] = sx, v[3] = sy;
    // A pocket that starts at the current point needs no connecting line.
    if (v[0] == sx && v[1] == sy) removeConnect();
  }
  return LineStep::Statement;
}

}  // namespace

bool TFormaGeom::JoinContourToPoint(CompileState& s, double x, double y) {
  GeomT* last = nullptr;
  std::int32_t at = ElementCount;
  for (; at >= 1; --at) {
    GeomT* e = Element(at);
    if (e && (e->ElementType == kLineType || e->ElementType == kArcType)) {
      last = e;
      break;
    }
  }
  if (last && !OfThisContour(s, *last, at)) last = nullptr;
  if (!last) {
    if (s.PX == NoValue && s.PY == NoValue) return true;
    if (s.PX == NoValue) s.PX = x;
    if (s.PY == NoValue) s.PY = y;
    if (!AddElement(s, 1, s.PX, s.PY, x, y, 0)) return false;
    s.QX = s.PX;
    s.QY = s.PY;
    return true;
  }
  const element_ends::Point end = element_ends::EndOf(*last);
  if (std::hypot(end.x - x, end.y - y) < kJoin) return true;
  if (last->ElementType == kLineType) {
    last->Geometry[2] = x, last->Geometry[3] = y;
    return true;
  }
  return AddElement(s, 1, end.x, end.y, x, y, 0);
}

// CIRCULAR x y r p k: full circles about (x, y) from the centre out to r,
// p apart.
LineStep ContourCompiler::HandleCIRCULAR(CompileState& s) {
  s.TakeFlag(" &CIRCULAR");
  double x = NoValue, y = NoValue, r = NoValue, p = NoValue, k = NoValue;
  s.Take(" X", x);
  s.Take(" Y", y);
  s.Take(" R", r);
  s.Take(" P", p);
  s.Take(" K", k);
  if (x == NoValue) x = 0;
  if (y == NoValue) y = 0;
  if (r == NoValue || p == NoValue) return LineStep::Failed;
  r = std::fabs(r);
  p = std::fabs(p);
  if (r == 0 || p < 0.1 || !(p < r)) return LineStep::Failed;
  return Pocket(Form, s, k, 0, 0, [&] {
    // Each ring is a line outwards and two half circles.
    double ring = 0;
    while (ring != r) {
      const double previous = ring;
      ring = previous + p > r - kCoincident ? r : previous + p;
      if (!AddPocketElement(Form, s, 1, x + previous, y, x + ring, y, 0) ||
          !AddPocketElement(Form, s, 2, x, y, ring, 0, pi) || !AddPocketElement(Form, s, 2, x, y, ring, pi, 2 * pi))
        return false;
    }
    return true;
  });
}

// RECTANGULAR x y lx ly r p k: rectangles about (x, y), p apart, out to
// lx by ly with corners of radius r.
LineStep ContourCompiler::HandleRECTANGULAR(CompileState& s) {
  s.TakeFlag(" &RECTANGULAR");
  double x = NoValue, y = NoValue, lx = NoValue, ly = NoValue, r = NoValue, p = NoValue, k = NoValue;
  s.Take(" X", x);
  s.Take(" Y", y);
  s.Take(" LX", lx);
  s.Take(" LY", ly);
  s.Take(" R", r);
  s.Take(" P", p);
  s.Take(" K", k);
  if (x == NoValue) x = 0;
  if (y == NoValue) y = 0;
  if (lx == NoValue || ly == NoValue || p == NoValue || !(lx > 0) || !(ly > 0)) return LineStep::Failed;
  r = r == NoValue ? 0 : std::fabs(r);
  p = std::fabs(p);
  if (p < 0.1 || (r != 0 && r < p)) return LineStep::Failed;
  // The corner centres of the outermost ring (its corners when the rings
  // are sharp); a pocket too small to hold them has no path.
  const double a = lx / 2 - (r != 0 ? r : p), b = ly / 2 - (r != 0 ? r : p);
  if (!(a > 0) || !(b > 0)) return LineStep::Failed;
  return Pocket(Form, s, k, x, y, [&] {
    // Rings about the origin, each starting on the diagonal at distance
    // ring: sharp while the ring reaches no further than the corner centre,
    // then rounded about the corner centres with the radius ring - diagonal.
    const double diagonal = std::hypot(a, b), outer = diagonal + r, t = std::atan(b / a);
    const double ux = std::cos(t), uy = std::sin(t);
    auto line = [&](double x1, double y1, double x2, double y2) {
      return AddPocketElement(Form, s, 1, x1, y1, x2, y2, 0);
    };
    auto arc = [&](double cx, double cy, double radius, double from, double to) {
      return AddPocketElement(Form, s, 2, cx, cy, radius, from, to);
    };
    double ring = 0;
    while (ring != outer) {
      const double previous = ring;
      ring = previous + p > outer - kCoincident ? outer : previous + p;
      const double cx = ring * ux, cy = ring * uy;
      if (!line(previous * ux, previous * uy, cx, cy)) return false;
      const double rho = ring - diagonal;
      if (rho < kCoincident) {
        if (!line(cx, cy, -cx, cy) || !line(-cx, cy, -cx, -cy) || !line(-cx, -cy, cx, -cy) || !line(cx, -cy, cx, cy))
          return false;
        continue;
      }
      if (!arc(a, b, rho, t, pi / 2) || !line(a, b + rho, -a, b + rho) || !arc(-a, b, rho, pi / 2, pi) ||
          !line(-a - rho, b, -a - rho, -b) || !arc(-a, -b, rho, pi, 1.5 * pi) || !line(-a, -b - rho, a, -b - rho) ||
          !arc(a, -b, rho, 1.5 * pi, 2 * pi) || !line(a + rho, -b, a + rho, b) || !arc(a, b, rho, 0, t))
        return false;
    }
    return true;
  });
}

// DRILLING q p: the axis line becomes pecks of depth q from its start to its
// end, each later peck approached rapidly to p short of the depth before and
// each followed by a rapid retract to the start.
LineStep ContourCompiler::HandleDRILLING(CompileState& s) {
  std::int32_t at = 0;
  if (const Turning t = TurningElement(Form, s, at); t != Turning::Found) return Refusal(t);
  GeomT& drill = *Form.Element(at);
  if (!AxisLine(drill)) return LineStep::Failed;
  s.TakeFlag(" &DRILLING");
  double q = NoValue, p = NoValue;
  s.Take(" Q", q);
  s.Take(" P", p);
  const double start = drill.Geometry[0], bottom = drill.Geometry[2];
  const double length = std::fabs(start - bottom);
  if (q == NoValue) {
    q = length;
  } else {
    q = std::min(std::max(q, 0.1), length);
  }
  if (p == NoValue) {
    p = q / 10;
  } else {
    p = std::min(std::max(p, 0.1), q / 10);
  }
  if (bottom > start) q = -q, p = -p;
  // A depth never passes the bottom, which the last peck reaches exactly.
  auto deeper = [&](double d) { return bottom < start ? std::max(d - q, bottom) : std::min(d - q, bottom); };

  double depth = deeper(start);
  drill.Geometry[2] = depth;
  if (!Form.JoinContourToPoint(s, depth, 0)) return LineStep::Failed;
  GeomT* retract = nullptr;
  if (!AddLine(Form, s, depth, 0, start, 0, retract)) return LineStep::Failed;
  for (;;) {
    if (retract) retract->Feed = NoValue;
    if (depth == bottom) break;
    const double previous = depth;
    depth = deeper(depth);
    GeomT* peck = nullptr;
    if (!AddRapidLine(Form, s, start, 0, previous + p, 0) || !AddLine(Form, s, previous + p, 0, depth, 0, peck) ||
        !AddLine(Form, s, depth, 0, start, 0, retract))
      return LineStep::Failed;
  }
  return LineStep::Statement;
}

// TAPPING m: the axis line is cut at the pitch m as its feed, and a rapid
// retract returns to its start.
LineStep ContourCompiler::HandleTAPPING(CompileState& s) {
  std::int32_t at = 0;
  if (const Turning t = TurningElement(Form, s, at); t != Turning::Found) return Refusal(t);
  s.TakeFlag(" &TAPPING");
  double m = NoValue;
  s.Take(" M", m);
  if (m == NoValue) return LineStep::Failed;
  m = std::fabs(m);
  if (m < 0.1 || m > 10) return LineStep::Failed;
  GeomT& tap = *Form.Element(at);
  if (!AxisLine(tap)) return LineStep::Failed;
  const double x1 = tap.Geometry[0], x2 = tap.Geometry[2];
  tap.ElementCode = 284;
  tap.Feed = m;
  if (!Form.JoinContourToPoint(s, x2, 0) || !AddRapidLine(Form, s, x2, 0, x1, 0)) return LineStep::Failed;
  return LineStep::Statement;
}

// THREAD m h p L1= L2=: the line above the axis is replaced by p + 1 passes
// that go |h| deep in steps of h / p, each from a clearance point |h| off
// the line on the side away from the cut, and a thread cycle record.
LineStep ContourCompiler::HandleTHREAD(CompileState& s) {
  std::int32_t at = 0;
  if (const Turning t = TurningElement(Form, s, at); t != Turning::Found) return Refusal(t);
  GeomT& thread = *Form.Element(at);
  const auto& g = thread.Geometry;
  if (thread.ElementType != kLineType || !(g[1] > 0) || !(g[3] > 0) || g[0] == g[2]) return LineStep::Failed;
  s.TakeFlag(" &THREAD");
  double m = NoValue, h = NoValue, p = NoValue, l1 = NoValue, l2 = NoValue;
  s.Take(" M", m);
  s.Take(" H", h);
  s.Take(" P", p);
  s.Take(" L1=", l1);
  s.Take(" L2=", l2);
  if (m == NoValue || h == NoValue) return LineStep::Failed;
  m = std::fabs(m);
  if (m < 0.1 || m > 10 || std::fabs(h) < 0.1 || std::fabs(h) > 10) return LineStep::Failed;
  p = std::fabs(std::nearbyint(p));
  if (p < 1 || p > 100) p = 1;
  if (l1 == NoValue) l1 = 0;
  if (l2 == NoValue) l2 = 0;

  TFormaDaten& d = *FormaDaten;
  d.AppendCycleRecord(233);
  const std::int32_t cycle = d.CycleTop;
  auto& record = d.Cycles[static_cast<std::size_t>(cycle)].Values;
  double qx = g[0], qy = g[1], px = g[2], py = g[3];
  record[10] = qx, record[11] = qy, record[12] = px, record[13] = py;
  const double a = kernel::DirectionAngle({qx, qy}, {px, py});
  if (l1 != 0) qx += l1 * std::cos(a + pi), qy += l1 * std::sin(a + pi);
  if (l2 != 0) px += l2 * std::cos(a), py += l2 * std::sin(a);
  record[14] = qx, record[15] = qy, record[16] = px, record[17] = py;
  record[22] = qy - py;
  record[23] = m, record[24] = h, record[25] = p, record[26] = h / p, record[27] = l1, record[28] = l2;

  double side = a;
  if (qx != px) side = (h > 0) == (qx > px) ? a + pi / 2 : a - pi / 2;
  const double nx = std::cos(side), ny = std::sin(side);
  const double c1x = qx + std::fabs(h) * nx, c1y = qy + std::fabs(h) * ny;
  const double c2x = px + std::fabs(h) * nx, c2y = py + std::fabs(h) * ny;

  RemoveElement(Form, at);
  // The way to the first clearance point is rapid.
  GeomT *before = nullptr, *join = nullptr;
  if (!LeadTo(Form, s, at, c1x, c1y, before, join)) return LineStep::Failed;
  if (before) before->Feed = NoValue;
  if (join) join->Feed = NoValue;

  // Each pass cuts on the far side of the line from the clearance points,
  // the first on the line itself and the last |h| deep.
  const auto passes = static_cast<int>(p);
  double sx = qx, sy = qy, ex = px, ey = py;
  for (int k = 0; k <= passes; ++k) {
    const double depth = k == passes ? std::fabs(h) : std::fabs(h) * k / passes;
    sx = qx - depth * nx, sy = qy - depth * ny, ex = px - depth * nx, ey = py - depth * ny;
    struct Step {
      int number;
      double x1, y1, x2, y2;
    };
    std::vector<Step> steps = {{1, c1x, c1y, sx, sy}, {2, sx, sy, ex, ey}, {3, ex, ey, c2x, c2y}};
    if (std::fabs(sy - ey) < kJoin) {
      steps.push_back({4, c2x, c2y, c1x, c1y});
    } else {
      steps.push_back({5, c2x, c2y, c1x, c2y});
      steps.push_back({6, c1x, c2y, c1x, c1y});
    }
    for (const Step& step : steps) {
      GeomT* made = nullptr;
      if (!AddLine(Form, s, step.x1, step.y1, step.x2, step.y2, made)) return LineStep::Failed;
      if (!made) continue;
      made->ElementCode = 233;
      made->ThreadStep = step.number;
      made->Feed = step.number <= 3 ? m : NoValue;
      if (k == 0 && step.number == 1) made->CycleIndex = cycle;
    }
  }
  auto& last = d.Cycles[static_cast<std::size_t>(cycle)].Values;
  last[18] = sx, last[19] = sy, last[20] = ex, last[21] = ey;
  return LineStep::Statement;
}

// SLOT m e h: the line parallel to an axis is the bottom of a groove that a
// tool of width m plunges from h above it, leaving the allowance e.
LineStep ContourCompiler::HandleSLOT(CompileState& s) {
  std::int32_t at = 0;
  if (const Turning t = TurningElement(Form, s, at); t != Turning::Found) return Refusal(t);
  const GeomT& slot = *Form.Element(at);
  double x1 = slot.Geometry[0], y1 = slot.Geometry[1], x2 = slot.Geometry[2], y2 = slot.Geometry[3];
  if (slot.ElementType != kLineType || std::hypot(x2 - x1, y2 - y1) < kJoin) return LineStep::Failed;
  const bool alongY = std::fabs(x1 - x2) < tolerance::kSlotAxis;
  if (!alongY && !(std::fabs(y1 - y2) < tolerance::kSlotAxis)) return LineStep::Failed;
  s.TakeFlag(" &SLOT");
  double m = NoValue, e = NoValue, h = NoValue;
  s.Take(" M", m);
  s.Take(" E", e);
  s.Take(" H", h);
  if (m == NoValue || h == NoValue) return LineStep::Failed;
  m = std::fabs(m);
  e = e == NoValue ? 0 : std::min(std::fabs(e), 1.0);
  if (m < 0.5 || h > 1000 || std::fabs(h) < 0.5) return LineStep::Failed;

  // Along Y the roles of X and Y are exchanged: u runs along the groove, w
  // across it from the plunge start level to the bottom.
  double u1 = alongY ? y1 : x1, u2 = alongY ? y2 : x2;
  double w1 = alongY ? x1 : y1;
  w1 += h;
  double w2 = (alongY ? x1 : y1);
  w2 += w1 > w2 ? e : -e;
  auto point = [&](double u, double w, double& x, double& y) {
    x = alongY ? w : u;
    y = alongY ? u : w;
  };

  RemoveElement(Form, at);
  double sx = 0, sy = 0;
  point(u1, w1, sx, sy);
  GeomT *before = nullptr, *join = nullptr;
  if (!LeadTo(Form, s, at, sx, sy, before, join)) return LineStep::Failed;

  double step = std::min(m, std::fabs(u2 - u1));
  if (u1 > u2) step = -step;
  const double last = u2 - step;
  const double direction = step > 0 ? 1 : step < 0 ? -1 : 0;
  std::vector<double> positions;
  for (int k = 0;; ++k) {
    const double u = u1 + k * step;
    if ((u - last) * direction >= -kCoincident) break;
    positions.push_back(u);
  }
  positions.push_back(last);

  for (std::size_t k = 0; k < positions.size(); ++k) {
    const double u = positions[k];
    double ax = 0, ay = 0, bx = 0, by = 0;
    point(u, w1, ax, ay);
    point(u, w2, bx, by);
    if (k > 0) {
      double px = 0, py = 0;
      point(positions[k - 1], w1, px, py);
      if (!AddRapidLine(Form, s, px, py, ax, ay)) return LineStep::Failed;
    }
    GeomT* plunge = nullptr;
    if (!AddLine(Form, s, ax, ay, bx, by, plunge) || !AddRapidLine(Form, s, bx, by, ax, ay))
      return LineStep::Failed;
  }
  return LineStep::Statement;
}
