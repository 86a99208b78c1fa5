#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "contours/compiler.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"

namespace {

constexpr double pi = std::numbers::pi;
using tolerance::kCoincident;
using tolerance::kDegree;

// The direction of a taper: diameter change a over length b, both above 0.
bool TaperDirection(double& a, double b) {
  if (b == NoValue) return true;
  if (!(a > 0 && b > 0)) return false;
  a = (std::atan(a / 2 / std::fabs(b)) + pi) / kDegree;
  return true;
}

// Where AR and RA meet their line: the tangent line runs through L in the
// direction a (degrees); the arc of radius r touches it and passes through O.
// The radius gets the sign of the side O lies on, and `ahead` takes the
// touching point that lies ahead of O's foot along the line.
struct TangentTouch {
  double a = 0;  // the line's direction in radians, 0 <= a < 2 pi
  double nx = 0, ny = 0;  // the unit vector to the line's left
  double r = 0;
  double tx = 0, ty = 0;  // the touching point
};

bool TouchOfLineAndArc(double lx, double ly, double ox, double oy, double a, double r, bool ahead, TangentTouch& t) {
  a = kernel::SegmentLengthAndAngle({0, 0}, {std::cos(a * kDegree), std::sin(a * kDegree)}).angle;
  const double ux = std::cos(a), uy = std::sin(a);
  const double nx = std::cos(a + pi / 2), ny = std::sin(a + pi / 2);
  // F: the foot of O on the tangent line.
  const auto foot = kernel::IntersectOffsetLines({lx, ly}, a, {ox, oy}, a + pi / 2, 0);
  if (!foot) return false;
  const double fx = foot->centre.x, fy = foot->centre.y;
  const double z = kernel::Distance({fx, fy}, {ox, oy});
  if (z == 0) return false;
  const double left = kernel::Distance({ox, oy}, {lx + nx, ly + ny});
  const double right = kernel::Distance({ox, oy}, {lx + std::cos(a - pi / 2), ly + std::sin(a - pi / 2)});
  if (left > right) r = -r;
  const double dd = std::fabs(std::fabs(z) - std::fabs(r));
  if (std::fabs(r) < dd) return false;
  const double root = std::sqrt(r * r - dd * dd);
  const double along = ahead ? root : -root;
  t = {a, nx, ny, r, fx + along * ux, fy + along * uy};
  return true;
}

}  // namespace

void TFormaGeom::FinishElement(CompileState& s, GeomT& e) {
  ++s.Finished;
  if (s.Contour == 0) s.Contour = 1;
  e.Contour = s.Contour;
  if (s.Feed != 0) e.Feed = s.Feed;
  if (s.Rapid && e.ElementType == kLineType) e.Feed = NoValue;
  if (s.KindOverride != -1) e.Kind = static_cast<std::uint8_t>(s.KindOverride);
  s.Rapid = false;
}

bool TFormaGeom::AddElement(CompileState& s, double type, double v1, double v2, double v3, double v4, double v5) {
  // A line too short for a direction (a previous point lying on the next
  // base circle leaves one of a few 1e-16) is left out like one of length 0.
  if (type == kLineType && kernel::PlainDistance({v1, v2}, {v3, v4}) < tolerance::kCoincident) return true;
  if (type == kArcType && v3 == 0) return true;
  if (!NewElement()) return false;
  GeomT& e = *CurrentElement;
  e.ElementType = type;
  e.Geometry = {v1, v2, v3, v4, v5};
  FinishElement(s, e);
  return true;
}

bool TFormaGeom::AddPoint(CompileState& s, double x, double y) {
  if (!NewElement()) return false;
  GeomT& e = *CurrentElement;
  // Finished before it becomes a line, so a point is never made rapid.
  FinishElement(s, e);
  e.ElementType = kLineType;
  e.Geometry = {x, y, x, y, 0};
  return true;
}

void TFormaGeom::EndOfStatement(CompileState& s) {
  for (std::int32_t i = ElementCount; i >= 1; --i) {
    const GeomT* e = Element(i);
    if (!e) continue;
    const kernel::Point end = kernel::EndPoint(ElementGeometryOf(*e)).value_or(kernel::Point{s.PX, s.PY});
    s.PX = s.QX = end.x;
    s.PY = s.QY = end.y;
    s.ChainEndsAtQ = true;
    return;
  }
}

// ISO words: the coordinates of the plane chosen for the contour, then the
// direction A of a straight move or the centre or radius of an arc.
LineStep ContourCompiler::IsoWords(CompileState& s) {
  if (!s.PlaneChosen) {
    if (s.Has(" X") && s.Has(" Y")) {
      s.PlaneChosen = true;
      s.FirstWord = " X", s.SecondWord = " Y", s.FirstCentreWord = " I", s.SecondCentreWord = " J";
      s.Divisor = 1;
    } else if (s.Has(" X") && s.Has(" Z")) {
      // The turning plane: Z along the axis, X on the diameter.
      s.PlaneChosen = true;
      s.FirstWord = " Z", s.SecondWord = " X", s.FirstCentreWord = " K", s.SecondCentreWord = " I";
      s.Divisor = 2;
    }
  }
  if (!s.PlaneChosen) return LineStep::Continue;

  double v = NoValue;
  const bool firstGiven = s.Take(s.FirstWord, v);
  if (firstGiven) {
    if (v == NoValue) return LineStep::Failed;
    if (s.Absolute)
      s.PX = v;
    else if (s.PX != NoValue)
      s.PX += v;
  }
  const bool secondGiven = s.Take(s.SecondWord, v);
  if (secondGiven) {
    if (v == NoValue) return LineStep::Failed;
    v /= s.Divisor;
    if (s.Absolute)
      s.PY = v;
    else if (s.PY != NoValue)
      s.PY += v;
  }
  if (!s.PointKnown() || !s.PreviousKnown() || (s.PX == s.QX && s.PY == s.QY)) return LineStep::Continue;

  if (s.GMode <= 1) {
    if (!s.Take(" A", v)) return LineStep::Continue;
    if (v == NoValue) return LineStep::Failed;
    const double second = s.Value(2);
    std::optional<kernel::OffsetLines> crossed;
    if (secondGiven) {
      if (second == NoValue) return LineStep::Failed;
      crossed = kernel::IntersectOffsetLines({s.QX, s.QY}, second * kDegree, {s.PX, s.PY}, 0, 0);
    } else if (firstGiven) {
      crossed = kernel::IntersectOffsetLines({s.QX, s.QY}, v * kDegree, {s.PX, s.PY}, pi / 2, 0);
    } else {
      return LineStep::Continue;
    }
    if (!crossed) return LineStep::Failed;
    s.PX = crossed->centre.x;
    s.PY = crossed->centre.y;
    if (kernel::Distance({s.PX, s.PY}, {s.QX, s.QY}) == 0) return LineStep::Failed;
    return LineStep::Continue;
  }

  double i = 0, j = 0, r = 0;
  if (s.Take(s.FirstCentreWord, v) && v != NoValue) i = v;
  if (s.Take(s.SecondCentreWord, v) && v != NoValue) j = v;
  if (s.Take(" R", v) && v != NoValue) r = v;
  if (i == 0 && j == 0 && r == 0) return LineStep::Failed;
  if (i != 0 || j != 0) {
    // The centre decides between the short and the long arc; the arc itself
    // is then built through both points like a "B" arc.
    const double cx = s.QX + i, cy = s.QY + j;
    double radius = std::sqrt(i * i + j * j);
    if (s.GMode == 2) radius = -radius;
    const double sweep = kernel::ArcSweepAngle(radius, kernel::DirectionAngle({cx, cy}, {s.QX, s.QY}),
                                               kernel::DirectionAngle({cx, cy}, {s.PX, s.PY}));
    (std::fabs(sweep) <= pi ? s.ShortArcRadius : s.LongArcRadius) = radius;
  } else {
    const double radius = s.GMode == 2 ? -std::fabs(r) : std::fabs(r);
    (r > 0 ? s.ShortArcRadius : s.LongArcRadius) = radius;
  }
  return LineStep::Continue;
}

// The point words, in their order.
LineStep ContourCompiler::PointWords(CompileState& s) {
  TFormaDaten& d = *FormaDaten;
  double v = NoValue;

  if (s.MayHold(" L") || s.MayHold(" C")) {
    if (s.Take(" LL", v)) {
      // Six values were read when the first and the sixth were.
      const double y1 = s.Value(2), a1 = s.Value(3), x2 = s.Value(4), y2 = s.Value(5), a2 = s.Value(6);
      if (v == NoValue || a2 == NoValue) return LineStep::Failed;
      const auto crossing = kernel::IntersectOffsetLines({v, y1}, a1 * kDegree, {x2, y2}, a2 * kDegree, 0);
      if (!crossing) return LineStep::Failed;
      s.PX = crossing->centre.x;
      s.PY = crossing->centre.y;
    }
    if (s.Take(" LC", v)) {
      const double y = s.Value(2), a = s.Value(3), xc = s.Value(4), yc = s.Value(5), rc = s.Value(6);
      const double which = s.Value(7);
      if (v == NoValue || rc == NoValue) return LineStep::Failed;
      const auto crossings = kernel::IntersectLineCircle({v, y}, 0, a * kDegree, {xc, yc}, rc, 0);
      if (!crossings) return LineStep::Failed;
      const kernel::Point chosen = which == 2 ? crossings->second : crossings->first;
      s.PX = chosen.x;
      s.PY = chosen.y;
    }
    if (s.Take(" CC", v)) {
      const double yc1 = s.Value(2), rc1 = s.Value(3), xc2 = s.Value(4), yc2 = s.Value(5), rc2 = s.Value(6);
      const double which = s.Value(7);
      if (v == NoValue || rc2 == NoValue) return LineStep::Failed;
      const auto crossing = kernel::IntersectCircles({v, yc1}, rc1, {xc2, yc2}, rc2, 0, which == 2 ? 2 : 1);
      if (!crossing) return LineStep::Failed;
      s.PX = crossing->cross.x;
      s.PY = crossing->cross.y;
    }
  }

  // X (V) with an angle, or a taper, while Y is still the previous point's:
  // the point on the line from the previous point in that direction.
  // Each word of a pair is written out, so that its quick test is a constant.
  for (int k = 0; k < 2; ++k) {
    if (!(k == 0 ? s.Take(" X", v) : s.Take(" V", v))) continue;
    double a = s.Value(2);
    const double b = s.Value(3);
    if (v == NoValue) return LineStep::Failed;
    s.PX = v;
    if (a != NoValue && s.PreviousKnown() && s.QX != s.PX && s.QY == s.PY) {
      if (!TaperDirection(a, b)) return LineStep::Failed;
      const auto crossing = kernel::IntersectOffsetLines({s.QX, s.QY}, a * kDegree, {s.PX, s.PY}, pi / 2, 0);
      if (!crossing) return LineStep::Failed;
      s.PX = crossing->centre.x;
      s.PY = crossing->centre.y;
      if (kernel::Distance({s.PX, s.PY}, {s.QX, s.QY}) == 0) return LineStep::Failed;
    }
  }
  for (int k = 0; k < 2; ++k) {
    const bool w = k == 1;
    if (!(w ? s.Take(" W", v) : s.Take(" Y", v))) continue;
    const double a = s.Value(2);
    if (v == NoValue) return LineStep::Failed;
    s.PY = w ? v / 2 : v;
    if (a != NoValue && s.PreviousKnown() && s.QX == s.PX && s.QY != s.PY) {
      const auto crossing = kernel::IntersectOffsetLines({s.QX, s.QY}, a * kDegree, {s.PX, s.PY}, 0, 0);
      if (!crossing) return LineStep::Failed;
      s.PX = crossing->centre.x;
      s.PY = crossing->centre.y;
      if (kernel::Distance({s.PX, s.PY}, {s.QX, s.QY}) == 0) return LineStep::Failed;
    }
  }

  // Incremental words may stand several times; each round takes the next of
  // each. "L1=" and "L2=" (thread run-in and run-out) keep L out.
  if (s.MayHold(" I") || s.MayHold(" L")) {
    const bool polar = !s.Has(" L1=") && !s.Has(" L2=");
    for (int round = 0; round < 10; ++round) {
      bool any = false;
      for (int k = 0; k < 2; ++k) {
        if (!(k == 0 ? s.Take(" IX", v) : s.Take(" IV", v))) continue;
        any = true;
        double a = s.Value(2);
        const double b = s.Value(3);
        if (v == NoValue || s.PX == NoValue) return LineStep::Failed;
        if (a != NoValue) {
          if (!TaperDirection(a, b) || s.PY == NoValue) return LineStep::Failed;
          const double r = a * kDegree;
          if (std::fabs(std::cos(r)) < kCoincident || std::fabs(std::tan(r)) < kCoincident) return LineStep::Failed;
          s.PY += std::tan(r) * v;
        }
        s.PX += v;
      }
      for (int k = 0; k < 2; ++k) {
        if (!(k == 0 ? s.Take(" IY", v) : s.Take(" IW", v))) continue;
        any = true;
        const double a = s.Value(2);
        if (v == NoValue || s.PY == NoValue) return LineStep::Failed;
        if (a != NoValue) {
          const double r = a * kDegree;
          if (s.PX == NoValue || std::fabs(std::sin(r)) < kCoincident) return LineStep::Failed;
          const double cot = std::cos(r) / std::sin(r);
          if (std::fabs(cot) < kCoincident) return LineStep::Failed;
          s.PX += cot * v;
        }
        s.PY += v;
      }
      if (polar && s.Take(" L", v)) {
        any = true;
        const double a = s.Value(2);
        if (v == NoValue || a == NoValue || !s.PointKnown()) return LineStep::Failed;
        s.PX += v * std::cos(a * kDegree);
        s.PY += v * std::sin(a * kDegree);
      }
      if (!any) break;
    }
  }

  if (s.Take(" B", v) && s.PointKnown()) {
    if (v == NoValue || v == 0) return LineStep::Failed;
    (s.Value(2) == 2 ? s.LongArcRadius : s.ShortArcRadius) = v;
  }
  if (!s.PointKnown()) {
    s.ShortArcRadius = s.LongArcRadius = 0;
    s.BaseRadius = s.PreviousBaseRadius = 0;
  }

  if (s.MayHold(" A") || s.MayHold(" R")) {
    if (s.Take(" AR", v)) {
      if (LineStep step = TangentLineThenArc(s, v, s.Value(2), s.Value(3)); step != LineStep::Continue) return step;
    }
    if (s.Take(" RA", v)) {
      if (LineStep step = TangentArcThenLine(s, v, s.Value(2), s.Value(3)); step != LineStep::Continue) return step;
    }
    if (s.Take(" R", v) && v != NoValue) s.BaseRadius = v;
    if (s.Take(" A", v)) {
      // A corner point: from this point in direction a1 to the line in
      // direction a2 through the point of the next line.
      const double a1 = v, a2 = s.Value(2);
      if (a1 == NoValue || a2 == NoValue) return LineStep::Failed;
      if (!s.Input || s.LineIndex + 1 >= s.Input->size()) return LineStep::Failed;
      if (!s.PointKnown() || !s.PreviousKnown() || kernel::Distance({s.PX, s.PY}, {s.QX, s.QY}) != 0)
        return LineStep::Failed;
      const std::string& next = s.Lookahead();
      auto nextValue = [&](std::string_view word, double& value) {
        if (next.find(word) == std::string::npos) return false;
        value = d.GetKeywordValue(next, word.substr(1));
        return true;
      };
      double x2 = NoValue, y2 = NoValue;
      if (!nextValue(" X", x2) && !nextValue(" V", x2)) return LineStep::Failed;
      if (x2 == NoValue) return LineStep::Failed;
      if (nextValue(" Y", y2)) {
        if (y2 == NoValue) return LineStep::Failed;
      } else if (nextValue(" W", y2)) {
        if (y2 == NoValue) return LineStep::Failed;
        y2 /= 2;
      } else {
        return LineStep::Failed;
      }
      const auto crossing = kernel::IntersectOffsetLines({s.PX, s.PY}, a1 * kDegree, {x2, y2}, a2 * kDegree, 0);
      if (!crossing) return LineStep::Failed;
      s.PX = crossing->centre.x;
      s.PY = crossing->centre.y;
    }
  }

  if (s.TakeFlag(" MAX")) s.Rapid = true;
  if (s.Take(" F", v) && v != NoValue) s.Feed = std::fabs(v);
  return LineStep::Continue;
}

// The move from the previous point to the line's point: a tangent line (from
// the previous point's base circle, along an arc about it) or an arc of the
// given radius, through the kernel's constructions.
LineStep ContourCompiler::MoveToPoint(CompileState& s) {
  if (!s.PointKnown()) return LineStep::Continue;
  if (!s.PreviousKnown()) {
    s.QX = s.PX;
    s.QY = s.PY;
    return LineStep::Continue;
  }
  if (s.PX == s.QX && s.PY == s.QY) return LineStep::Continue;
  const double rq = s.PreviousBaseRadius, r = s.BaseRadius;
  // Without a base circle at Q the move starts at Q; without one at P it
  // ends at P, the next Q.
  const std::uint64_t finishedBefore = s.Finished;
  s.MoveStartsAtQ = rq == 0;
  const bool straight = s.ShortArcRadius == 0 && s.LongArcRadius == 0;
  if (straight && rq == 0 && r == 0 &&
      (s.PX - s.QX) * (s.PX - s.QX) + (s.PY - s.QY) * (s.PY - s.QY) > 0) {
    // The tangent of two circles of radius 0 is the line itself, and its
    // angle at the end is the line's direction.
    if (!Form.AddElement(s, kLineType, s.QX, s.QY, s.PX, s.PY, 0)) return LineStep::Failed;
    s.SetTangentAngleAlong(s.QX, s.QY, s.PX, s.PY);
    s.QX = s.PX;
    s.QY = s.PY;
    s.MoveFinished = s.Finished - finishedBefore;
    s.ChainEndsAtQ = true;
    return LineStep::Continue;
  }
  if (straight) {
    const auto tangent = kernel::TangentOfTwoCircles({s.QX, s.QY}, rq, {s.PX, s.PY}, r);
    if (!tangent) return LineStep::Failed;
    if (rq != 0 && !Form.AddElement(s, kArcType, s.QX, s.QY, rq, s.TangentAngle(), tangent->touchAngle1))
      return LineStep::Failed;
    if (!Form.AddElement(s, kLineType, tangent->touch1.x, tangent->touch1.y, tangent->touch2.x, tangent->touch2.y, 0))
      return LineStep::Failed;
    s.SetTangentAngle(tangent->touchAngle2);
  } else {
    double radius = 0;
    std::optional<kernel::CirclesCrossing> crossing;
    if (s.ShortArcRadius != 0) {
      radius = s.ShortArcRadius;
      crossing = kernel::IntersectCircles({s.QX, s.QY}, rq, {s.PX, s.PY}, r, s.ShortArcRadius, 1);
      if (!crossing) return LineStep::Failed;
    }
    if (s.LongArcRadius != 0) {
      radius = s.LongArcRadius;
      crossing = kernel::IntersectCircles({s.QX, s.QY}, rq, {s.PX, s.PY}, r, s.LongArcRadius, 2);
      if (!crossing) return LineStep::Failed;
    }
    if (rq != 0 && !Form.AddElement(s, kArcType, s.QX, s.QY, rq, s.TangentAngle(), crossing->crossAngle1))
      return LineStep::Failed;
    if (!Form.AddElement(s, kArcType, crossing->cross.x, crossing->cross.y, radius, crossing->centreAngle1,
                    crossing->centreAngle2))
      return LineStep::Failed;
    s.SetTangentAngle(crossing->crossAngle2);
  }
  s.QX = s.PX;
  s.QY = s.PY;
  s.MoveFinished = s.Finished - finishedBefore;
  s.ChainEndsAtQ = r == 0;
  return LineStep::Continue;
}

// AR: a line from the previous point in direction a, then an arc of radius r
// tangent to it that ends at the line's point. (AR and RA are rare: compiled
// for size and kept apart from the code that every line runs.)
[[gnu::cold]] LineStep ContourCompiler::TangentLineThenArc(CompileState& s, double a, double r, double option) {
  if (r == NoValue || r == 0 || a == NoValue) return LineStep::Failed;
  if (!s.PointKnown() || !s.PreviousKnown()) return LineStep::Failed;
  const double qx = s.QX, qy = s.QY, px = s.PX, py = s.PY;
  TangentTouch touch;
  if (!TouchOfLineAndArc(qx, qy, px, py, a, r, option == 2, touch)) return LineStep::Failed;
  a = touch.a;
  r = touch.r;
  const double tx = touch.tx, ty = touch.ty, nx = touch.nx, ny = touch.ny;
  if (std::fabs(kernel::DirectionAngle({qx, qy}, {tx, ty}) - a) > kCoincident) return LineStep::Failed;
  if (!Form.AddElement(s, kLineType, qx, qy, tx, ty, 0)) return LineStep::Failed;
  if (!RoundCornerAtTangentStart(s, false)) return LineStep::Failed;
  const double cx = tx + r * nx, cy = ty + r * ny;
  const double from = kernel::DirectionAngle({cx, cy}, {tx, ty});
  const double to = kernel::DirectionAngle({cx, cy}, {px, py});
  const double ex = cx + std::fabs(r) * std::cos(to), ey = cy + std::fabs(r) * std::sin(to);
  if (std::fabs(ex - px) > kCoincident || std::fabs(ey - py) > kCoincident) return LineStep::Failed;
  if (!Form.AddElement(s, kArcType, cx, cy, r, from, to)) return LineStep::Failed;
  s.QX = px;
  s.QY = py;
  return LineStep::Continue;
}

// RA: an arc of radius r from the previous point, then a line in direction a
// that ends at the line's point.
[[gnu::cold]] LineStep ContourCompiler::TangentArcThenLine(CompileState& s, double r, double a, double option) {
  if (r == NoValue || r == 0 || a == NoValue) return LineStep::Failed;
  if (!s.PointKnown() || !s.PreviousKnown()) return LineStep::Failed;
  const double qx = s.QX, qy = s.QY, px = s.PX, py = s.PY;
  TangentTouch touch;
  if (!TouchOfLineAndArc(px, py, qx, qy, a, r, option != 2, touch)) return LineStep::Failed;
  a = touch.a;
  r = touch.r;
  const double tx = touch.tx, ty = touch.ty, nx = touch.nx, ny = touch.ny;
  const double cx = tx + r * nx, cy = ty + r * ny;
  if (std::fabs(kernel::Distance({tx, ty}, {cx, cy}) - std::fabs(r)) > kCoincident) return LineStep::Failed;
  // The arc must start at the current point: with the radius on the far side
  // of the line from it, none does, and nothing before the move would show
  // the jump.
  if (std::fabs(kernel::PlainDistance({cx, cy}, {qx, qy}) - std::fabs(r)) > tolerance::kJoinGap)
    return LineStep::Failed;
  if (std::fabs(kernel::DirectionAngle({tx, ty}, {px, py}) - a) > kCoincident) return LineStep::Failed;
  const double from = kernel::DirectionAngle({cx, cy}, {qx, qy});
  const double to = kernel::DirectionAngle({cx, cy}, {tx, ty});
  if (!Form.AddElement(s, kArcType, cx, cy, r, from, to)) return LineStep::Failed;
  if (!RoundCornerAtTangentStart(s, true)) return LineStep::Failed;
  if (!Form.AddElement(s, kLineType, tx, ty, px, py, 0)) return LineStep::Failed;
  s.QX = px;
  s.QY = py;
  return LineStep::Continue;
}
