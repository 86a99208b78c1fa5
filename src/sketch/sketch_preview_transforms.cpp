// The previews of the transformations: moving the picked element (with its
// whole contour when it is a member) to a point or from the base point, its
// parallel and its rotation about the base point. The commit applies the move
// vector, the target angle or the parallel the preview leaves.
#include <cmath>
#include <numbers>

#include "core/geometry_kernel.h"
#include "sketch/sketch_form.h"

namespace {

constexpr double kPi = std::numbers::pi;
// Offsets and radii below this give no parallel.
constexpr double kSmallest = 1e-7;

bool Given(double v) { return v != NoValue; }

}  // namespace

bool SketchConstructionForm::DrawTransformationSet(double DX, double DY, bool Rotation) {
  bool any = false;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    ElementT* element = Elements.at(i);
    if (!element) continue;
    CurrentElement = element;
    if (!IsInTransformSelection()) continue;
    any = true;
    if (!Canvas) continue;
    double type = element->ElementType;
    std::array<double, 5> g = element->Geometry;
    if (Rotation) {
      if (!RotateElementGeometry(type, g)) continue;
    } else {
      g[0] += DX;
      g[1] += DY;
      if (type == kLineType) {
        g[2] += DX;
        g[3] += DY;
      }
    }
    if (type == kLineType)
      DrawSegment(g[0], g[1], g[2], g[3]);
    else if (type == kArcType)
      DrawSketchArc(g[0], g[1], g[2], g[3], g[4]);
  }
  return any;
}

void SketchConstructionForm::PreviewMove() {
  const PickElemT& pick = Picks[1];
  if (!pick.Element) return;
  const PointT p = pick.PickPoint;
  const bool fromBase = CommandCode == 302;
  double dx = GetParameterValue("X"), dy = GetParameterValue("Y");
  // A star holds the axis: the pick point keeps its coordinate, or, from the
  // base point, takes the base point's.
  if (!Given(dx) && IsParameterStarred("X")) dx = fromBase ? 0 : p.x;
  if (!Given(dy) && IsParameterStarred("Y")) dy = fromBase ? 0 : p.y;
  if (fromBase) {
    dx = Given(dx) ? dx + BasePoint.x - p.x : CursorPoint.x - p.x;
    dy = Given(dy) ? dy + BasePoint.y - p.y : CursorPoint.y - p.y;
  } else {
    dx = (Given(dx) ? dx : CursorPoint.x) - p.x;
    dy = (Given(dy) ? dy : CursorPoint.y) - p.y;
  }
  if (PParall_X.Checked) dy = 0;
  if (PParall_Y.Checked) dx = 0;
  MoveVector = {dx, dy};

  const PointT t{p.x + dx, p.y + dy};
  if (fromBase) {
    // The two legs of the displacement.
    DrawSegment(BasePoint.x, BasePoint.y, BasePoint.x, t.y);
    DrawSegment(BasePoint.x, t.y, t.x, t.y);
  }
  DrawCentreMark(t.x, t.y, 0);
  DrawPointMark(t.x, t.y);
  if (DrawTransformationSet(dx, dy, false) && fromBase) {
    MeasureText1 = Measure("LX=", t.x - BasePoint.x);
    MeasureText2 = Measure("LY=", t.y - BasePoint.y);
  }
}

void SketchConstructionForm::PreviewParallel() {
  const PickElemT& pick = Picks[1];
  if (pick.ElementType == 0) return;
  SetBoxResult(pick.ElementType, pick.Geometry);
  const double l = GetParameterValue("L");
  Box.Offset = Given(l) ? std::fabs(l) : NoValue;
  auto& g = Box.ResultGeometry;
  Box.ResultType = 0;
  // A typed distance takes the cursor's side.
  auto offset = [&](double t) { return Given(l) ? (t > 0 ? std::fabs(l) : -std::fabs(l)) : t; };

  if (pick.ElementType == kLineType) {
    const PointT s{g[0], g[1]};
    const double theta = kernel::SegmentLengthAndAngle(s, {g[2], g[3]}).angle;
    const auto f = kernel::IntersectOffsetLines(s, theta + kPi / 2, CursorPoint, theta, 0);
    if (!f) return;
    double t = kernel::Distance(s, f->centre);
    // The cursor left of the line gives a negative offset.
    if (kernel::PlainDistance(kernel::Towards(s, t, theta + kPi / 2), f->centre) <= kSmallest) t = -t;
    const double i = offset(t);
    if (std::fabs(i) < kSmallest) return;
    // A positive offset lies right of the line's direction.
    const PointT a = kernel::Towards(s, i, theta - kPi / 2), b = kernel::Towards({g[2], g[3]}, i, theta - kPi / 2);
    Box.ResultType = kLineType;
    g = {a.x, a.y, b.x, b.y, g[4]};
    MeasureText1 = Measure("I=", i);
    DrawSegment(a.x, a.y, b.x, b.y);
    return;
  }

  const double t = kernel::Distance({g[0], g[1]}, CursorPoint) - std::fabs(g[2]);
  if (t == 0) return;
  double i = offset(t);
  // Outwards is a larger magnitude of either sign.
  if (g[2] < 0) i = -i;
  if (std::fabs(i) < kSmallest) return;
  const double radius = g[2] + i;
  if (std::fabs(radius) < kSmallest) return;
  Box.ResultType = kArcType;
  g[2] = radius;
  MeasureText1 = Measure("I=", i);
  DrawSketchArc(g[0], g[1], g[2], g[3], g[4]);
}

void SketchConstructionForm::PreviewRotation() {
  const PickElemT& pick = Picks[1];
  if (!pick.Element) return;
  TargetAngle = GetParameterValue("A");
  const double turn = GetParameterValue("IA");
  if (Given(turn)) {
    if (!Given(TargetAngle)) TargetAngle = ReferenceAngle;
    TargetAngle += turn;
  }
  // Untyped, the pick point's direction follows the cursor.
  if (!Given(TargetAngle)) TargetAngle = kernel::DirectionAngle(BasePoint, CursorPoint);

  double type = kLineType;
  std::array<double, 5> handle{BasePoint.x, BasePoint.y, pick.PickPoint.x, pick.PickPoint.y, 0};
  if (RotateElementGeometry(type, handle)) {
    DrawSegment(handle[0], handle[1], handle[2], handle[3]);
    DrawPointMark(handle[0], handle[1]);
    DrawPointMark(handle[2], handle[3]);
  }
  DrawTransformationSet(0, 0, true);
}
