// The preview of the grip edit: the free element under edit as its grip,
// dragged or given by typed values, changes it. What a grip changes is fixed
// by its kind; the element's other values stay. The click writes the box back
// into the element.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A typed end point farther than this from the circle is not on the arc.
constexpr double kTypedOnCircle = 1e-7;

using kernel::Point;

bool Given(double v) { return v != NoValue; }

// The frame grips of a line: each sets one coordinate of one end, typed
// absolute or relative to the other end's, or from the cursor.
struct FrameGrip {
  int grip;
  const char* name;
  // The geometry index the grip sets, and the index it is relative to (-1
  // absolute).
  int changes;
  int relativeTo;
  const char* label;
  // The mark goes to the start (false) or the end.
  bool markEnd;
};

constexpr FrameGrip kFrameGrips[] = {
    {4, "IY", 3, 1, "IY=", true},  {5, "X", 2, -1, "X=", true},   {6, "IX", 0, 2, "IX=", false},
    {7, "IY", 1, 3, "IY=", false}, {8, "Y", 3, -1, "Y=", true},   {9, "IX", 2, 0, "IX=", true},
};

}  // namespace

void SketchConstructionForm::SelectGripPen() {
  if (Canvas) Canvas->SetPen({FormaSettings->ColorSelect, 3, sketch::PenStyle::Solid});
}

void SketchConstructionForm::PreviewGripEdit() {
  if (EditElementIndex == 0 || EditGrip == 0) return;
  ElementT* element = EditElementIndex <= ElementCount ? Elements.at(EditElementIndex) : nullptr;
  if (!element) return;
  CurrentElement = element;
  SetBoxResult(element->ElementType, element->Geometry);
  if (element->ElementType == kLineType) {
    if (EditGrip == -1)
      EditPointGrip();
    else if (EditGrip == 1 || EditGrip == 2)
      EditLineEndGrip();
    else if (EditGrip == 3)
      EditLineMiddleGrip();
    else
      EditLineFrameGrip();
  } else if (element->ElementType == kArcType) {
    if (EditGrip == 1 || EditGrip == 2)
      EditArcEndGrip();
    else if (EditGrip == 3)
      EditArcRadiusGrip();
    else if (EditGrip == 4 || EditGrip == 5)
      EditArcAngleGrip();
    else if (EditGrip == 6 || EditGrip == 7)
      EditArcChordGrip();
    else if (EditGrip >= 8 && EditGrip <= 11)
      EditArcAxisGrip();
    else if (EditGrip >= 12 && EditGrip <= 15)
      EditArcQuadrantGrip();
  }
}

void SketchConstructionForm::EditPointGrip() {
  auto& g = Box.ResultGeometry;
  const PointT p{g[0], g[1]};
  PointT n;
  if (!AxisAlignAid(p, CursorPoint, n)) {
    if (IsParameterStarred("X")) n.x = p.x;
    if (IsParameterStarred("Y")) n.y = p.y;
  }
  const double x = GetParameterValue("X"), y = GetParameterValue("Y");
  if (Given(x)) n.x = x;
  if (Given(y)) n.y = y;
  if (n.x == p.x || n.y == p.y) SelectPreviewPen();
  DrawSegment(p.x, p.y, n.x, n.y);
  DrawCentreMark(n.x, n.y, 0);
  DrawPointMark(n.x, n.y);
  g = {n.x, n.y, n.x, n.y, g[4]};
}

void SketchConstructionForm::EditLineEndGrip() {
  auto& g = Box.ResultGeometry;
  const PointT s{g[0], g[1]}, e{g[2], g[3]};
  const double theta = kernel::SegmentLengthAndAngle(s, e).angle;
  const bool movesStart = EditGrip == 1;
  const PointT p = movesStart ? s : e, fixed = movesStart ? e : s;
  PointT n = CursorPoint;
  double x = GetParameterValue("X"), y = GetParameterValue("Y"), l = GetParameterValue("L");
  if (IsParameterStarred("X")) x = p.x;
  if (IsParameterStarred("Y")) y = p.y;
  if (l == 0) l = NoValue;
  bool thick = false;
  if (!Given(x) && !Given(y) && !Given(l)) {
    PointT q;
    if (AxisAlignAid(p, CursorPoint, q)) {
      n = q;
      SelectPreviewPen();
    } else if (CollinearAid(s, e, CursorPoint, q)) {
      n = q;
      thick = true;
    }
  } else if (!Given(x) && !Given(y)) {
    // The length along the current direction.
    n = movesStart ? kernel::Towards(e, l, theta + kPi) : kernel::Towards(s, l, theta);
    thick = true;
  } else if (Given(x) && Given(y) && !Given(l)) {
    n = {x, y};
  } else if (!Given(l)) {
    n = {Given(x) ? x : CursorPoint.x, Given(y) ? y : CursorPoint.y};
    // With the cursor on the element's line, the end slides along that line
    // to the typed coordinate.
    PointT q;
    const auto cross = kernel::IntersectOffsetLines(n, Given(x) ? kPi / 2 : 0, p, theta, 0);
    if (cross && CollinearAid(s, e, CursorPoint, q)) {
      n = cross->centre;
      thick = true;
    }
  }
  if (movesStart)
    g[0] = n.x, g[1] = n.y;
  else
    g[2] = n.x, g[3] = n.y;
  DrawSegment(p.x, p.y, n.x, n.y);
  if (thick) {
    SelectGripPen();
    DrawSegment(fixed.x, fixed.y, n.x, n.y);
  }
  DrawCentreMark(n.x, n.y, 0);
  DrawPointMark(p.x, p.y);
  DrawPointMark(n.x, n.y);
}

void SketchConstructionForm::EditLineMiddleGrip() {
  auto& g = Box.ResultGeometry;
  const PointT s{g[0], g[1]}, m = EditGripPoint;
  const kernel::Polar line = kernel::SegmentLengthAndAngle(s, {g[2], g[3]});
  double h = NoValue, phi = NoValue;
  if (IsParameterStarred("L")) h = line.length / 2;
  if (IsParameterStarred("A")) phi = line.angle;
  const double l = GetParameterValue("L"), a = GetParameterValue("A"), ia = GetParameterValue("IA");
  if (Given(l) && l != 0) h = l / 2;
  if (Given(a) && a != 0) phi = a;
  if (Given(ia) && ia != 0) phi = ia + (Given(phi) ? phi : line.angle);
  if (!Given(h)) h = kernel::Distance(m, CursorPoint);
  if (h == 0) return;
  if (!Given(phi)) {
    phi = kernel::DirectionAngle(m, CursorPoint);
    PointT q;
    if (AxisAlignAid(m, CursorPoint, q)) {
      SelectPreviewPen();
      phi = kernel::DirectionAngle(m, q);
    } else if (CollinearAid(s, m, CursorPoint, q)) {
      SelectGripPen();
      phi = kernel::DirectionAngle(m, q);
    } else if (PerpendicularAid(s, m, CursorPoint, q)) {
      SelectPreviewPen();
      phi = kernel::DirectionAngle(m, q);
    }
  }
  const PointT a1 = kernel::Towards(m, h, phi + kPi), a2 = kernel::Towards(m, h, phi);
  g = {a1.x, a1.y, a2.x, a2.y, g[4]};
  DrawSegment(a1.x, a1.y, a2.x, a2.y);
  DrawPointMark(a1.x, a1.y);
  DrawPointMark(a2.x, a2.y);
  MeasureText1 = Measure("L=", 2 * h) + " " + MeasureAngle("A ", phi);
}

void SketchConstructionForm::EditLineFrameGrip() {
  const auto frame = std::find_if(std::begin(kFrameGrips), std::end(kFrameGrips),
                                  [this](const FrameGrip& f) { return f.grip == EditGrip; });
  if (frame == std::end(kFrameGrips)) return;
  auto& g = Box.ResultGeometry;
  const double typed = GetParameterValue(frame->name);
  const bool onX = frame->changes % 2 == 0;
  if (!Given(typed))
    g[frame->changes] = onX ? CursorPoint.x : CursorPoint.y;
  else
    g[frame->changes] = frame->relativeTo < 0 ? typed : g[frame->relativeTo] + typed;
  const double shown = frame->relativeTo < 0 ? g[frame->changes] : g[frame->changes] - g[frame->relativeTo];
  MeasureText1 = Measure(frame->label, shown);
  DrawSegment(g[0], g[1], g[2], g[3]);
  const PointT mark = frame->markEnd ? PointT{g[2], g[3]} : PointT{g[0], g[1]};
  DrawCentreMark(mark.x, mark.y, 0);
  DrawPointMark(mark.x, mark.y);
}

void SketchConstructionForm::DrawRadiusTo(PointT Z, PointT Q) {
  DrawSegment(Z.x, Z.y, Q.x, Q.y);
  DrawCentreMark(Q.x, Q.y, 0);
  DrawPointMark(Q.x, Q.y);
}

void SketchConstructionForm::DrawEditedArc() {
  SelectGripPen();
  const auto& g = Box.ResultGeometry;
  DrawSketchArc(g[0], g[1], g[2], g[3], g[4]);
}

void SketchConstructionForm::EditArcEndGrip() {
  auto& g = Box.ResultGeometry;
  const PointT z{g[0], g[1]};
  const double rho = std::fabs(g[2]);
  const bool start = EditGrip == 1;
  const double x = GetParameterValue(start ? "X1" : "X2"), y = GetParameterValue(start ? "Y1" : "Y2");
  double psi;
  if (!Given(x) && !Given(y)) {
    psi = kernel::DirectionAngle(z, CursorPoint);
    DrawSegment(z.x, z.y, CursorPoint.x, CursorPoint.y);
    DrawPointMark(CursorPoint.x, CursorPoint.y);
  } else if (Given(x) && Given(y)) {
    if (std::fabs(kernel::Distance(z, {x, y}) - rho) > kTypedOnCircle) return;
    psi = kernel::DirectionAngle(z, {x, y});
  } else {
    // The crossing on the cursor's side, judged by the other coordinate only.
    const auto crossings = Given(x) ? kernel::IntersectLineCircle({x, CursorPoint.y}, 0, kPi / 2, z, rho, 0)
                                    : kernel::IntersectLineCircle({CursorPoint.x, y}, 0, 0, z, rho, 0);
    if (!crossings) return;
    auto off = [&](Point c) { return Given(x) ? std::fabs(c.y - CursorPoint.y) : std::fabs(c.x - CursorPoint.x); };
    psi = kernel::DirectionAngle(z, off(crossings->second) < off(crossings->first) ? crossings->second
                                                                                  : crossings->first);
  }
  g[start ? 3 : 4] = psi;
  DrawRadiusTo(z, kernel::Towards(z, rho, psi));
  DrawEditedArc();
}

void SketchConstructionForm::EditArcRadiusGrip() {
  auto& g = Box.ResultGeometry;
  // The arc keeps its direction.
  const double s = g[2] >= 0 ? 1 : -1;
  const double r = GetParameterValue("R"), d = GetParameterValue("D");
  double radius = NoValue;
  if (Given(r)) radius = r * s;
  if (Given(d)) radius = d / 2 * s;
  if (!Given(radius) || radius == 0) radius = kernel::Distance({g[0], g[1]}, CursorPoint) * s;
  g[2] = radius;
  MeasureText1 = Measure("R=", radius);
  DrawSketchArc(g[0], g[1], g[2], g[3], g[4]);
}

void SketchConstructionForm::EditArcAngleGrip() {
  auto& g = Box.ResultGeometry;
  const PointT z{g[0], g[1]};
  const bool start = EditGrip == 4;
  double psi = GetParameterValue(start ? "A1" : "A2");
  if (!Given(psi)) {
    psi = kernel::DirectionAngle(z, CursorPoint);
    DrawSegment(z.x, z.y, CursorPoint.x, CursorPoint.y);
    DrawPointMark(CursorPoint.x, CursorPoint.y);
  }
  g[start ? 3 : 4] = psi;
  MeasureText1 = MeasureAngle(start ? "A1=" : "A2=", psi);
  DrawRadiusTo(z, kernel::Towards(z, std::fabs(g[2]), psi));
  DrawEditedArc();
}

void SketchConstructionForm::EditArcChordGrip() {
  auto& g = Box.ResultGeometry;
  const PointT z{g[0], g[1]};
  const double r = g[2], rho = std::fabs(r);
  // Snapping stands still during this edit, so the grip points are the
  // edited arc's.
  const double beta = kernel::DirectionAngle(z, GripPoints[static_cast<std::size_t>(EditGrip)]);
  PointT p1, p2;
  double t = NoValue;
  if (EditGrip == 6) {
    // The included angle, symmetric about the bisector.
    double a = GetParameterValue("A");
    Box.Angle = std::fabs(a);
    if (Given(a) && a != 0) {
      if (r < 0) a = -a;
      p1 = kernel::Towards(z, rho, beta + a / 2);
      p2 = kernel::Towards(z, rho, beta - a / 2);
    } else {
      const auto crossings = kernel::IntersectLineCircle(CursorPoint, 0, beta + kPi / 2, z, rho, 0);
      if (!crossings) return;
      p1 = crossings->first;
      p2 = crossings->second;
    }
  } else {
    // The chord at a distance from the centre.
    t = GetParameterValue("L");
    PointT through;
    if (Given(t)) {
      through = kernel::Towards(z, t, beta);
    } else {
      const auto foot = kernel::IntersectOffsetLines(CursorPoint, beta + kPi / 2, z, beta, 0);
      if (!foot) return;
      through = foot->centre;
      t = kernel::Distance(z, through);
    }
    const auto crossings = kernel::IntersectLineCircle(through, 0, beta + kPi / 2, z, rho, 0);
    if (!crossings) return;
    p1 = crossings->first;
    p2 = crossings->second;
  }
  // The crossing nearer the cursor becomes the start: on equal distances the
  // included angle takes the second, the chord the first.
  const double d1 = kernel::Distance(p1, CursorPoint), d2 = kernel::Distance(p2, CursorPoint);
  if (EditGrip == 6 ? d1 >= d2 : d2 < d1) std::swap(p1, p2);
  g[3] = kernel::DirectionAngle(z, p1);
  g[4] = kernel::DirectionAngle(z, p2);
  if (EditGrip == 6) {
    // Never above half a turn, whichever way the arc now runs.
    const double chord = kernel::Distance(p1, p2);
    double shown = std::fabs(2 * std::asin(std::clamp(chord / (2 * r), -1.0, 1.0)));
    if (r < 0) shown = -shown;
    Box.Angle = shown;
    MeasureText1 = MeasureAngle("A=", shown);
  } else {
    MeasureText1 = Measure("L=", t);
    DrawSegment(z.x, z.y, (p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
  }
  DrawSegment(z.x, z.y, p1.x, p1.y);
  DrawSegment(z.x, z.y, p2.x, p2.y);
  DrawSegment(p1.x, p1.y, p2.x, p2.y);
  DrawCentreMark(p1.x, p1.y, 0);
  DrawPointMark(p1.x, p1.y);
  DrawPointMark(p2.x, p2.y);
  DrawEditedArc();
}

void SketchConstructionForm::EditArcAxisGrip() {
  auto& g = Box.ResultGeometry;
  const PointT z{g[0], g[1]};
  const double r = g[2], rho = std::fabs(r);
  // Grips 8 and 10 take a height J, grips 9 and 11 an abscissa I.
  const bool height = EditGrip == 8 || EditGrip == 10;
  PointT n = CursorPoint;
  const double typed = GetParameterValue(height ? "J" : "I");
  if (Given(typed)) (height ? n.y : n.x) = (height ? z.y : z.x) + typed;
  const auto crossings = kernel::IntersectLineCircle(n, 0, height ? 0 : kPi / 2, z, rho, 0);
  if (!crossings) return;
  const double psi = kernel::DirectionAngle(z, [&] {
    const kernel::LineCircle& c = *crossings;
    return kernel::Distance(c.second, CursorPoint) < kernel::Distance(c.first, CursorPoint) ? c.second : c.first;
  }());
  n = kernel::Towards(z, rho, psi);
  g[EditGrip <= 9 ? 3 : 4] = psi;
  if (height) {
    MeasureText1 = Measure("J=", n.y - z.y);
    DrawSegment(z.x, n.y, n.x, n.y);
    DrawSegment(z.x, z.y - r, z.x, z.y + r);
    DrawPointMark(z.x, n.y);
  } else {
    MeasureText1 = Measure("I=", n.x - z.x);
    DrawSegment(n.x, z.y, n.x, n.y);
    DrawSegment(z.x - r, z.y, z.x + r, z.y);
    DrawPointMark(n.x, z.y);
  }
  DrawRadiusTo(z, n);
  DrawPointMark(z.x, z.y);
  DrawEditedArc();
}

void SketchConstructionForm::EditArcQuadrantGrip() {
  auto& g = Box.ResultGeometry;
  const double rho = std::fabs(g[2]);
  // The quadrant point goes where typed or to the cursor; the centre follows
  // at the radius.
  const bool onX = EditGrip == 12 || EditGrip == 14;
  const double typed = GetParameterValue(onX ? "X" : "Y");
  const double at = Given(typed) ? typed : (onX ? CursorPoint.x : CursorPoint.y);
  g[onX ? 0 : 1] = EditGrip <= 13 ? at - rho : at + rho;
  const PointT z{g[0], g[1]};
  DrawSketchArc(z.x, z.y, g[2], g[3], g[4]);
  DrawCentreMark(z.x, z.y, 0);
  DrawPointMark(z.x, z.y);
  DrawPointMark(z.x + rho, z.y);
  DrawPointMark(z.x - rho, z.y);
  DrawPointMark(z.x, z.y + rho);
  DrawPointMark(z.x, z.y - rho);
}
