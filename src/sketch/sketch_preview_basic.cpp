// The previews of the commands that create free elements from coordinates:
// point, line, circle with centre, circle through three points, arc with
// centre and arc without centre. What the grid does not give yet the cursor
// stands in for.
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"
#include "sketch/sketch_form.h"

namespace {

constexpr double kPi = std::numbers::pi;

bool Given(double v) { return v != NoValue; }

// A missing coordinate takes the cursor's.
void FillFrom(double& v, double cursor) {
  if (!Given(v)) v = cursor;
}

kernel::Point Middle(kernel::Point a, kernel::Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

void SketchConstructionForm::PreviewPoint() {
  double x = GetParameterValue("X"), y = GetParameterValue("Y");
  FillFrom(x, CursorPoint.x);
  FillFrom(y, CursorPoint.y);
  SetBoxResult(kLineType, {x, y, x, y, 0});
  DrawCentreMark(x, y, 0);
  DrawPointMark(x, y);
}

void SketchConstructionForm::PreviewLine() {
  Box.ResultType = kLineType;
  double x1 = GetParameterValue("X1"), y1 = GetParameterValue("Y1");
  double x2 = GetParameterValue("X2"), y2 = GetParameterValue("Y2");
  if (Given(x1) && Given(y1)) DrawCentreMark(x1, y1, 0);
  if (Given(x2) && Given(y2)) DrawCentreMark(x2, y2, 0);
  // Parallel to the Y axis, or to the X axis.
  if (Given(x1) && !Given(x2) && (IsParameterStarred("X2") || PParall_Y.Checked)) x2 = x1;
  if (Given(y1) && !Given(y2) && (IsParameterStarred("Y2") || PParall_X.Checked)) y2 = y1;

  if (Given(x1) && Given(y1) && (!Given(x2) || !Given(y2))) {
    const PointT p1{x1, y1};
    double length = GetParameterValue("L");
    if (length == 0) length = NoValue;
    double angle = GetParameterValue("A");
    int mode = 0;
    if (!Given(length) && Given(angle)) mode = 1;
    if (Given(length) && !Given(angle)) mode = 2;
    if (Given(length) && Given(angle)) mode = 3;
    if (!Given(length) && Given(angle) && Given(x2) && !Given(y2)) mode = 4;
    if (!Given(length) && Given(angle) && !Given(x2) && Given(y2)) mode = 5;

    if (!Given(angle) && !Given(x2) && !Given(y2)) {
      PointT aligned;
      if (AxisAlignAid(p1, CursorPoint, aligned)) SelectPreviewPen();
      x2 = aligned.x;
      y2 = aligned.y;
      // Towards the cursor itself, not the aligned point.
      angle = kernel::DirectionAngle(p1, CursorPoint);
    }
    if (!Given(length)) length = kernel::Distance(p1, CursorPoint);
    if (mode >= 1 && mode <= 3 && Given(angle) && Given(length)) {
      const PointT p2 = kernel::Towards(p1, length, angle);
      x2 = p2.x;
      y2 = p2.y;
    }
    if (mode == 4) {
      if (const auto cross = kernel::IntersectOffsetLines(p1, angle, {x2, y1}, kPi / 2, 0)) y2 = cross->centre.y;
    } else if (mode == 5) {
      if (const auto cross = kernel::IntersectOffsetLines(p1, angle, {x1, y2}, 0, 0)) x2 = cross->centre.x;
    }
  }
  FillFrom(x1, CursorPoint.x);
  FillFrom(x2, CursorPoint.x);
  FillFrom(y1, CursorPoint.y);
  FillFrom(y2, CursorPoint.y);
  Box.ResultGeometry = {x1, y1, x2, y2, 0};

  const kernel::Polar polar = kernel::SegmentLengthAndAngle({x1, y1}, {x2, y2});
  if (polar.length != 0) {
    MeasureText1 = Measure("L=", polar.length);
    MeasureText2 = MeasureAngle("A=", polar.angle);
  }
  DrawPointMark(x1, y1);
  DrawSegment(x1, y1, x2, y2);
  DrawPointMark(x2, y2);
}

void SketchConstructionForm::PreviewCircle() {
  double x = GetParameterValue("X"), y = GetParameterValue("Y");
  const double r = GetParameterValue("R");
  double radius = Given(r) ? std::fabs(r) : NoValue;
  if (Given(x) && Given(y)) {
    DrawCentreMark(x, y, radius);
    if (!Given(r)) {
      radius = kernel::Distance({x, y}, CursorPoint);
      DrawSegment(x, y, CursorPoint.x, CursorPoint.y);
      DrawPointMark(CursorPoint.x, CursorPoint.y);
    }
  }
  FillFrom(x, CursorPoint.x);
  FillFrom(y, CursorPoint.y);
  SetBoxResult(kArcType, {x, y, radius, 0, 2 * kPi});
  DrawPointMark(x, y);
  if (radius != 0 && Given(radius)) {
    MeasureText1 = Measure("R=", radius);
    DrawSketchArc(x, y, radius, 0, 2 * kPi);
  }
}

bool SketchConstructionForm::PreviewTwoPoints(double& x1, double& y1, double& x2, double& y2, bool AxisRules) {
  x1 = GetParameterValue("X1");
  y1 = GetParameterValue("Y1");
  if (!Given(x1) || !Given(y1)) {
    FillFrom(x1, CursorPoint.x);
    FillFrom(y1, CursorPoint.y);
    DrawPointMark(x1, y1);
    return false;
  }
  DrawPointMark(x1, y1);
  x2 = GetParameterValue("X2");
  y2 = GetParameterValue("Y2");
  if (!Given(x2) || !Given(y2)) {
    FillFrom(x2, CursorPoint.x);
    FillFrom(y2, CursorPoint.y);
    if (AxisRules && (IsParameterStarred("X2") || PParall_Y.Checked)) x2 = x1;
    if (AxisRules && (IsParameterStarred("Y2") || PParall_X.Checked)) y2 = y1;
    DrawSegment(x1, y1, x2, y2);
    DrawPointMark(x2, y2);
    return false;
  }
  DrawPointMark(x2, y2);
  return true;
}

void SketchConstructionForm::PreviewThreePointCircle() {
  Box.ResultType = kArcType;
  double x1, y1, x2, y2;
  if (!PreviewTwoPoints(x1, y1, x2, y2, true)) return;
  double x3 = GetParameterValue("X3"), y3 = GetParameterValue("Y3");
  FillFrom(x3, CursorPoint.x);
  FillFrom(y3, CursorPoint.y);
  DrawPointMark(x3, y3);

  // The centre where the perpendicular bisectors of P1 P2 and P2 P3 cross.
  const PointT p1{x1, y1}, p2{x2, y2}, p3{x3, y3};
  const auto centre =
      kernel::IntersectOffsetLines(Middle(p1, p2), kernel::DirectionAngle(p1, p2) + kPi / 2, Middle(p2, p3),
                                   kernel::DirectionAngle(p2, p3) + kPi / 2, 0);
  if (!centre) return;
  const PointT k = centre->centre;
  const double radius = kernel::Distance(k, p1);
  Box.ResultGeometry = {k.x, k.y, radius, 0, 0};
  MeasureText1 = Measure("R=", radius);
  DrawSketchArc(k.x, k.y, radius, 0, 0);
  DrawCentreMark(k.x, k.y, radius);
  DrawPointMark(k.x, k.y);
}

void SketchConstructionForm::PreviewCentredArc() {
  double x = GetParameterValue("X"), y = GetParameterValue("Y"), r = GetParameterValue("R");
  double a1 = GetParameterValue("A1"), a2 = GetParameterValue("A2");
  if (Given(x) && Given(y)) DrawCentreMark(x, y, 0);
  FillFrom(x, CursorPoint.x);
  FillFrom(y, CursorPoint.y);
  const PointT centre{x, y};
  DrawPointMark(x, y);
  const double towardsCursor = kernel::DirectionAngle(centre, CursorPoint);
  if (Given(r)) {
    if (Given(a1) && !Given(a2)) MeasureText1 = MeasureAngle("A2=", towardsCursor);
    if (!Given(a1)) MeasureText1 = MeasureAngle("A1=", towardsCursor);
  } else {
    r = kernel::Distance(centre, CursorPoint);
    DrawSegment(x, y, CursorPoint.x, CursorPoint.y);
    DrawPointMark(CursorPoint.x, CursorPoint.y);
    if (r != 0) MeasureText1 = Measure("R=", r);
  }
  const double radius = std::fabs(r);
  if (!Given(a1)) {
    a1 = towardsCursor;
    const PointT start = kernel::Towards(centre, radius, a1);
    DrawSegment(x, y, CursorPoint.x, CursorPoint.y);
    DrawPointMark(CursorPoint.x, CursorPoint.y);
    DrawPointMark(start.x, start.y);
  }
  if (!Given(a2)) {
    a2 = towardsCursor;
    const PointT start = kernel::Towards(centre, radius, a1), end = kernel::Towards(centre, radius, a2);
    DrawSegment(x, y, CursorPoint.x, CursorPoint.y);
    DrawPointMark(CursorPoint.x, CursorPoint.y);
    DrawPointMark(start.x, start.y);
    DrawPointMark(end.x, end.y);
  }
  // The cursor inside the circle turns the arc clockwise.
  const double signedRadius = kernel::Distance(centre, CursorPoint) < radius ? -radius : radius;
  SetBoxResult(kArcType, {x, y, signedRadius, a1, a2});
  DrawSketchArc(x, y, signedRadius, a1, a2);
}

void SketchConstructionForm::PreviewArcWithoutCentre() {
  Box.ResultType = kArcType;
  double x1, y1, x2, y2;
  if (!PreviewTwoPoints(x1, y1, x2, y2, false)) return;
  const PointT p1{x1, y1}, p2{x2, y2};
  const double r = GetParameterValue("R");
  Box.ResultGeometry[2] = r;

  if (Given(r) && r != 0) {
    // The centre |R| from both ends: right of P1 -> P2 for R > 0, left for R < 0.
    const auto crossing = kernel::IntersectCircles(p1, 0, p2, 0, r, 2);
    if (!crossing) {
      Box.ResultType = 0;
      return;
    }
    const PointT k = crossing->cross;
    Box.LastArc = {kArcType, {k.x, k.y, r, kernel::DirectionAngle(k, p1), kernel::DirectionAngle(k, p2)}};
    SetBoxResult(Box.LastArc.ElementType, Box.LastArc.Geometry);
    if (std::fabs(r) > kernel::Distance(k, CursorPoint)) Box.ResultGeometry[2] = -Box.ResultGeometry[2];
    const auto& g = Box.ResultGeometry;
    DrawSketchArc(g[0], g[1], g[2], g[3], g[4]);
    return;
  }

  // The arc through P1, the cursor and P2.
  DrawPointMark(CursorPoint.x, CursorPoint.y);
  const double chord = kernel::DirectionAngle(p1, p2);
  const auto centre = kernel::IntersectOffsetLines(Middle(p1, p2), chord + kPi / 2, Middle(p2, CursorPoint),
                                                   kernel::DirectionAngle(p2, CursorPoint) + kPi / 2, 0);
  if (!centre) return;
  const PointT k = centre->centre;
  double radius = kernel::Distance(k, p1);
  // The cursor left of P1 -> P2 turns the arc clockwise.
  if (const auto foot = kernel::IntersectOffsetLines(p1, chord, CursorPoint, chord + kPi / 2, 0)) {
    const PointT f = foot->centre;
    const PointT leftOfChord = kernel::Towards(f, kernel::Distance(f, CursorPoint), chord + kPi / 2);
    if (kernel::PlainDistance(leftOfChord, CursorPoint) <= 1e-7) radius = -radius;
  }
  MeasureText1 = Measure("R=", radius);
  SetBoxResult(kArcType, {k.x, k.y, radius, kernel::DirectionAngle(k, p1), kernel::DirectionAngle(k, p2)});
  const auto& g = Box.ResultGeometry;
  DrawSketchArc(g[0], g[1], g[2], g[3], g[4]);
  Box.LastArc = {Box.ResultType, Box.ResultGeometry};
}
