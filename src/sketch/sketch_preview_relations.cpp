// The previews of the commands that build on picked elements: a point on an
// element, the crossing and the joined ends of two, mating one against the
// other, the linking element that touches both, the rounding and the chamfer.
// The picks are copies: nothing here changes a stored element.
#include <cmath>
#include <numbers>
#include <optional>

#include "core/geometry_kernel.h"
#include "core/segments.h"
#include "sketch/sketch_form.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A point this close to another is the same point for the side tests.
constexpr double kSameSide = 1e-7;

using kernel::Point;

bool Given(double v) { return v != NoValue; }

// The point on the line through S in direction Theta: X and Y as typed; one
// typed coordinate where the line reaches it (an L typed with it is left out);
// L along the line from S; else the foot of the cursor's perpendicular.
std::optional<Point> PointOnGuideLine(Point S, double Theta, double X, double Y, double L, Point C) {
  if (Given(X) && Given(Y)) return Point{X, Y};
  std::optional<kernel::OffsetLines> cross;
  if (Given(X))
    cross = kernel::IntersectOffsetLines(S, Theta, {X, C.y}, kPi / 2, 0);
  else if (Given(Y))
    cross = kernel::IntersectOffsetLines(S, Theta, {C.x, Y}, 0, 0);
  else if (Given(L))
    return kernel::Towards(S, L, Theta);
  else
    cross = kernel::IntersectOffsetLines(C, Theta + kPi / 2, S, Theta, 0);
  if (!cross) return std::nullopt;
  return cross->centre;
}

// The point on the circle about Z of radius Rho: X and Y as typed; the
// crossing nearer the cursor of the vertical at X or the horizontal at Y (an
// A typed with it is left out); the direction A; else the cursor's direction.
std::optional<Point> PointOnGuideArc(Point Z, double Rho, double X, double Y, double A, Point C) {
  if (Given(X) && Given(Y)) return Point{X, Y};
  std::optional<kernel::LineCircle> crossings;
  if (Given(X))
    crossings = kernel::IntersectLineCircle({X, C.y}, 0, kPi / 2, Z, Rho, 0);
  else if (Given(Y))
    crossings = kernel::IntersectLineCircle({C.x, Y}, 0, 0, Z, Rho, 0);
  else if (Given(A))
    return kernel::Towards(Z, Rho, A);
  else
    return kernel::Towards(Z, Rho, kernel::DirectionAngle(Z, C));
  if (!crossings) return std::nullopt;
  return kernel::Nearer(crossings->first, crossings->second, C);
}

Point StartOf(const TFormaSketch::GeometryT& e) {
  const auto& g = e.Geometry;
  if (e.ElementType == kArcType) return kernel::Towards({g[0], g[1]}, std::fabs(g[2]), g[3]);
  return {g[0], g[1]};
}

Point EndOf(const TFormaSketch::GeometryT& e) {
  const auto& g = e.Geometry;
  if (e.ElementType == kArcType) return kernel::Towards({g[0], g[1]}, std::fabs(g[2]), g[4]);
  return {g[2], g[3]};
}

ElementGeometry AsKernel(const TFormaSketch::GeometryT& e) {
  const auto& g = e.Geometry;
  return {e.ElementType, g[0], g[1], g[2], g[3], g[4]};
}

TFormaSketch::GeometryT Reversed(TFormaSketch::GeometryT e) {
  std::swap(e.Geometry[0], e.Geometry[2]);
  std::swap(e.Geometry[1], e.Geometry[3]);
  return e;
}

// P lies on the element itself, not only on its line or circle.
bool Touches(const TFormaSketch::GeometryT& e, Point p) {
  const auto& g = e.Geometry;
  if (e.ElementType == kArcType) return kernel::PointOnArc({g[0], g[1]}, g[2], g[3], g[4], p);
  return kernel::PointOnSegment({g[0], g[1]}, {g[2], g[3]}, p);
}

// An element as the linking element sees it: a line of some length by its
// start and direction, else a circle by its centre and radius (0 for a
// point).
struct LinkSide {
  TFormaSketch::GeometryT element;
  Point reference;
  bool line = false;
  double angle = 0;
  double radius = 0;
};

LinkSide DescribeLinkSide(const TFormaSketch::GeometryT& e) {
  LinkSide side{e, {e.Geometry[0], e.Geometry[1]}};
  if (e.ElementType == kLineType) {
    const kernel::Polar polar = kernel::SegmentLengthAndAngle(StartOf(e), EndOf(e));
    side.line = polar.length != 0;
    side.angle = polar.angle;
  } else {
    side.radius = std::fabs(e.Geometry[2]);
  }
  return side;
}

// The direction from the link arc's centre to where it touches the element:
// the foot of the perpendicular on a line (its start when it is a point), the
// crossing of the two circles on an arc.
std::optional<double> TouchingAngle(const LinkSide& side, Point centre, double radius) {
  if (side.element.ElementType == kArcType) {
    const auto crossing = kernel::IntersectCircles(centre, radius, side.reference, side.element.Geometry[2], 0, 1);
    if (!crossing) return std::nullopt;
    return kernel::DirectionAngle(centre, crossing->cross);
  }
  if (!side.line) return kernel::DirectionAngle(centre, side.reference);
  const auto foot = kernel::IntersectOffsetLines(centre, side.angle + kPi / 2, side.reference, side.angle, 0);
  if (!foot) return std::nullopt;
  return kernel::DirectionAngle(centre, foot->centre);
}

}  // namespace

bool SketchConstructionForm::LinkArcTyped() {
  const double r = GetParameterValue("R");
  return Given(r) && r != 0;
}

void SketchConstructionForm::PreviewPointOnElement() {
  const PickElemT& pick = Picks[1];
  if (pick.ElementType == 0) return;
  const auto& g = pick.Geometry;
  const double x = GetParameterValue("X"), y = GetParameterValue("Y");
  std::optional<PointT> work;
  if (pick.ElementType == kLineType) {
    const PointT s{g[0], g[1]};
    Box.Length = GetParameterValue("L");
    work = PointOnGuideLine(s, kernel::SegmentLengthAndAngle(s, {g[2], g[3]}).angle, x, y, Box.Length, CursorPoint);
    if (!work) return;
    MeasureText1 = Measure("L=", kernel::Distance(s, *work));
  } else {
    const PointT z{g[0], g[1]};
    Box.Angle = GetParameterValue("A");
    work = PointOnGuideArc(z, std::fabs(g[2]), x, y, Box.Angle, CursorPoint);
    if (!work) return;
    MeasureText1 = MeasureAngle("A=", kernel::DirectionAngle(z, CursorPoint));
  }
  Box.WorkPoint = *work;
  DrawCentreMark(work->x, work->y, 0);
  SetBoxResult(kLineType, {work->x, work->y, work->x, work->y, 0});
}

void SketchConstructionForm::PreviewCrossing() {
  if (CrossPoints.X1 == NoValue) return;
  const PointT p1{CrossPoints.X1, CrossPoints.Y1}, p2{CrossPoints.X2, CrossPoints.Y2};
  PointT work = p1;
  if (p2.x != NoValue) {
    if (kernel::Distance(p2, CursorPoint) < kernel::Distance(p1, CursorPoint)) work = p2;
    DrawPointMark(p1.x, p1.y);
    DrawPointMark(p2.x, p2.y);
  }
  Box.WorkPoint = work;
  DrawCentreMark(work.x, work.y, 0);
  SetBoxResult(kLineType, {work.x, work.y, work.x, work.y, 0});
}

void SketchConstructionForm::PreviewMating() {
  const PickElemT &first = Picks[1], &second = Picks[2];
  if (first.ElementType == 0 || second.ElementType == 0 || !first.Element || !second.Element) return;
  // Whatever fails below leaves element 2 where it is.
  SetBoxResult(second.ElementType, second.Geometry);
  auto& result = Box.ResultGeometry;
  const auto& g1 = first.Geometry;
  const double x = GetParameterValue("X"), y = GetParameterValue("Y");
  const double a = GetParameterValue("A");
  Box.Length = GetParameterValue("L");
  Box.Angle = a;

  if (first.ElementType == kLineType) {
    PointT s{g1[0], g1[1]}, e{g1[2], g1[3]};
    const double theta = kernel::SegmentLengthAndAngle(s, e).angle;
    double side = theta + kPi / 2;
    if (second.ElementType == kArcType) {
      const auto f = kernel::IntersectOffsetLines(s, theta + kPi / 2, CursorPoint, theta, 0);
      if (!f) return;
      Box.Offset = kernel::Distance(s, f->centre);
      // The cursor left of the line gives a negative offset.
      if (kernel::PlainDistance(kernel::Towards(s, Box.Offset, theta + kPi / 2), f->centre) <= kSameSide)
        Box.Offset = -Box.Offset;
      side = Box.Offset > 0 ? theta - kPi / 2 : theta + kPi / 2;
      // Far enough from the line the circle touches it from the cursor's
      // side; near it the centre goes onto the line.
      const double r2 = std::fabs(second.Geometry[2]);
      if (std::fabs(Box.Offset) > r2 / 10) {
        s = kernel::Towards(s, r2, side);
        e = kernel::Towards(e, r2, side);
      }
    }
    const auto work = PointOnGuideLine(s, theta, x, y, Box.Length, CursorPoint);
    if (!work) return;
    const PointT w = Box.WorkPoint = *work;
    if (second.ElementType == kLineType) {
      const auto& g2 = second.Geometry;
      const PointT v{g2[2] - g2[0], g2[3] - g2[1]};
      PointT p{g2[0], g2[1]}, q{g2[2], g2[3]};
      switch (second.Grip) {
        case 1: p = w, q = w + v; break;
        case 2: p = w - v, q = w; break;
        case 3: p = w - 0.5 * v, q = w + 0.5 * v; break;
        default: break;
      }
      result = {p.x, p.y, q.x, q.y, g2[4]};
      DrawSegment(p.x, p.y, q.x, q.y);
      DrawCentreMark(w.x, w.y, 0);
      DrawPointMark(w.x, w.y);
    } else {
      // A full circle; its angles point to where it touches the line.
      result[0] = w.x;
      result[1] = w.y;
      result[3] = result[4] = side + kPi;
      DrawSketchArc(result[0], result[1], result[2], result[3], result[4]);
      // The centre is the work point.
      DrawCentreMark(w.x, w.y, result[2]);
      DrawPointMark(w.x, w.y);
      DrawPointMark(s.x, s.y);
    }
    MeasureText1 = Measure("L=", kernel::Distance(s, w));
    return;
  }

  const PointT z1{g1[0], g1[1]};
  const double r1 = std::fabs(g1[2]);
  double rho = r1;
  if (second.ElementType == kArcType) {
    // Away from circle 1 the circles touch, inside or outside as the cursor
    // lies; near it the centre goes onto circle 1.
    const double t = kernel::Distance(z1, CursorPoint);
    const double r2 = std::fabs(second.Geometry[2]);
    if (std::fabs(t - r1) > r1 / 10) rho = t < r1 ? r1 - r2 : r1 + r2;
  }
  const auto work = PointOnGuideArc(z1, rho, x, y, Box.Angle, CursorPoint);
  if (!work) return;
  const PointT w = Box.WorkPoint = *work;
  const double phi = Box.Angle = kernel::DirectionAngle(z1, w);
  if (second.ElementType == kLineType) {
    const auto& g2 = second.Geometry;
    double length = kernel::Distance({g2[0], g2[1]}, {g2[2], g2[3]});
    if (Given(Box.Length) && Box.Length != 0) length = Box.Length;
    // Along the tangent of circle 1 at the work point.
    PointT p{g2[0], g2[1]}, q{g2[2], g2[3]};
    switch (second.Grip) {
      case -1: p = w, q = kernel::Towards(w, length, phi - kPi / 2); break;
      case -2: p = w, q = kernel::Towards(w, length, phi + kPi / 2); break;
      case -3:
        p = kernel::Towards(w, length / 2, phi - kPi / 2);
        q = kernel::Towards(w, length / 2, phi + kPi / 2);
        break;
      default: break;
    }
    result = {p.x, p.y, q.x, q.y, g2[4]};
    DrawSegment(p.x, p.y, q.x, q.y);
    DrawSegment(z1.x, z1.y, w.x, w.y);
    DrawCentreMark(w.x, w.y, 0);
    DrawPointMark(w.x, w.y);
    DrawPointMark(z1.x, z1.y);
  } else {
    result[0] = w.x;
    result[1] = w.y;
    DrawSketchArc(result[0], result[1], result[2], result[3], result[4]);
    DrawSegment(z1.x, z1.y, w.x, w.y);
    DrawCentreMark(w.x, w.y, result[2]);
    DrawPointMark(w.x, w.y);
    DrawPointMark(z1.x, z1.y);
  }
  if (!Given(x) && !Given(y) && !Given(a)) {
    DrawSegment(w.x, w.y, CursorPoint.x, CursorPoint.y);
    DrawPointMark(CursorPoint.x, CursorPoint.y);
  }
  MeasureText1 = MeasureAngle("A=", phi);
}

void SketchConstructionForm::PreviewLinkingElement() {
  if (Picks[1].ElementType == 0 || Picks[2].ElementType == 0) return;
  // A typed radius stands in for element 3 as an arc of its own; the pick
  // slot stays as it is, so clearing R brings the picked element back.
  GeometryT third{Picks[3].ElementType, Picks[3].Geometry};
  if (LinkArcTyped()) {
    third.ElementType = kArcType;
    third.Geometry[2] = GetParameterValue("R");
  }
  if (third.ElementType == 0) return;
  const LinkSide one = DescribeLinkSide({Picks[1].ElementType, Picks[1].Geometry});
  const LinkSide two = DescribeLinkSide({Picks[2].ElementType, Picks[2].Geometry});
  BestCandidateDistance = NoValue;
  auto& result = Box.ResultGeometry;

  if (third.ElementType == kLineType) {
    result = {GetParameterValue("X1"), GetParameterValue("Y1"), GetParameterValue("X2"), GetParameterValue("Y2"), 0};
    if (Given(result[0]) && Given(result[1]) && Given(result[2]) && Given(result[3])) {
      Box.ResultType = kLineType;
    } else if (!one.line && !two.line) {
      for (const auto& [s1, s2] : {std::pair{1, 1}, {-1, -1}, {1, -1}, {-1, 1}})
        TryCircleTangentLine(one.reference.x, one.reference.y, s1 * one.radius, two.reference.x, two.reference.y,
                             s2 * two.radius);
    } else if (one.line && two.line) {
      TryCornerBetweenLines(one.element, two.element, third);
      TryCornerBetweenLines(Reversed(one.element), two.element, third);
      TryCornerBetweenLines(one.element, Reversed(two.element), third);
      TryCornerBetweenLines(Reversed(one.element), Reversed(two.element), third);
    }
    if (Box.ResultType == 0) return;
    DrawSegment(result[0], result[1], result[2], result[3]);
    DrawPointMark(result[0], result[1]);
    DrawPointMark(result[2], result[3]);
    return;
  }

  const double rho3 = std::fabs(third.Geometry[2]);
  result = {GetParameterValue("X"), GetParameterValue("Y"), GetParameterValue("R"), GetParameterValue("A1"),
            GetParameterValue("A2")};
  if (Given(result[0]) && Given(result[1]) && Given(result[2]) && Given(result[3]) && Given(result[4])) {
    Box.ResultType = kArcType;
  } else if (!one.line && !two.line) {
    for (const int s3 : {1, -1})
      for (const auto& [s1, s2] : {std::pair{1, 1}, {-1, -1}, {1, -1}, {-1, 1}})
        TryCircleCircleFillet(one.reference.x, one.reference.y, s1 * one.radius, two.reference.x, two.reference.y,
                              s2 * two.radius, s3 * rho3);
  } else if (one.line != two.line) {
    const LinkSide& line = one.line ? one : two;
    const LinkSide& circle = one.line ? two : one;
    for (const auto& [sign, turn] : {std::pair{1, 0.0}, {-1, 0.0}, {1, kPi}, {-1, kPi}})
      TryLineCircleFillet(line.reference.x, line.reference.y, 0, line.angle + turn, circle.reference.x,
                          circle.reference.y, sign * circle.radius, rho3);
  } else {
    TryCornerBetweenLines(one.element, two.element, third);
    TryCornerBetweenLines(Reversed(one.element), two.element, third);
    TryCornerBetweenLines(one.element, Reversed(two.element), third);
    TryCornerBetweenLines(Reversed(one.element), Reversed(two.element), third);
  }
  if (Box.ResultType != kArcType) return;

  const PointT centre{result[0], result[1]};
  const auto start = TouchingAngle(one, centre, result[2]);
  if (!start) return;
  result[3] = *start;
  const auto end = TouchingAngle(two, centre, result[2]);
  if (!end) return;
  result[4] = *end;
  // The link takes the shorter way round.
  if (std::fabs(kernel::ArcSweepAngle(result[2], result[3], result[4])) > kPi) result[2] = -result[2];
  DrawSketchArc(centre.x, centre.y, result[2], result[3], result[4]);
  const PointT a = kernel::Towards(centre, std::fabs(result[2]), result[3]);
  const PointT b = kernel::Towards(centre, std::fabs(result[2]), result[4]);
  DrawSegment(centre.x, centre.y, a.x, a.y);
  DrawSegment(centre.x, centre.y, b.x, b.y);
  DrawPointMark(centre.x, centre.y);
}

void SketchConstructionForm::PreviewRounding() {
  const PickElemT &first = Picks[1], &second = Picks[2];
  if (first.ElementType == 0 || second.ElementType == 0) return;
  const bool chamfer = CommandCode == 207;
  if (chamfer && (first.ElementType != kLineType || second.ElementType != kLineType)) return;
  // Typed, or the cursor's distance from the corner, where element 1 ends
  // once the picks are oriented.
  const double typed = GetParameterValue(chamfer ? "L" : "R");
  const double size =
      Given(typed) ? std::fabs(typed) : kernel::Distance(CursorPoint, EndOf({first.ElementType, first.Geometry}));
  if (size == 0) return;
  const auto fillet = kernel::FilletElements(AsKernel({first.ElementType, first.Geometry}),
                                             AsKernel({second.ElementType, second.Geometry}), chamfer ? -size : size);
  if (!fillet || !fillet->made) return;
  // A rounding or chamfer reaching past an element's far end would touch
  // nothing that was picked.
  if (!Touches({first.ElementType, first.Geometry}, *kernel::EndPoint(fillet->first)) ||
      !Touches({second.ElementType, second.Geometry}, *kernel::StartPoint(fillet->second)))
    return;
  const ElementGeometry& arc = fillet->arc;
  SetBoxResult(arc.Type, {arc.V1, arc.V2, arc.V3, arc.V4, arc.V5});
  if (chamfer) {
    MeasureText1 = Measure("L=", size);
    DrawSegment(arc.V1, arc.V2, arc.V3, arc.V4);
    return;
  }
  MeasureText1 = Measure("R=", size);
  DrawSketchArc(arc.V1, arc.V2, std::fabs(arc.V3), 0, 2 * kPi);
  const PointT a = StartOf({arc.Type, {arc.V1, arc.V2, arc.V3, arc.V4, arc.V5}});
  const PointT b = EndOf({arc.Type, {arc.V1, arc.V2, arc.V3, arc.V4, arc.V5}});
  DrawPointMark(arc.V1, arc.V2);
  DrawPointMark(a.x, a.y);
  DrawPointMark(b.x, b.y);
}
