#pragma once
// The data window's 2D and 3D geometry kernel with its result fields.
//
// Every 2D element of the program is carried as a type and five values
// (ElementGeometry): a line (type 1) from (V1, V2) to (V3, V4), an arc
// (type 2) about (V1, V2) with the signed radius V3 (positive counter-clockwise)
// from the angle V4 to the angle V5, in radians. A point is a line of length
// zero. Types are compared exactly with 1.0 and 2.0; an element of any other
// type is left alone and leaves the outputs of an operation unwritten.
//
// The computations are the free functions of namespace kernel: they take
// element geometry and points and return their results by value (an empty
// optional where the computation can fail). The data window's GeometryKernel
// keeps the named operations with their result fields and fillet slots as thin
// adapters over them: an adapter leaves its results in the public Result...
// fields and in the fillet slots, and a failing one leaves the fields as they
// were. New code calls the free functions.
#include <cmath>
#include <concepts>
#include <numbers>
#include <optional>

#include "core/novalue.h"
#include "core/point.h"
#include "core/tolerances.h"

// One 2D element: its type and its five geometry values.
struct ElementGeometry {
  double Type = 0, V1 = 0, V2 = 0, V3 = 0, V4 = 0, V5 = 0;
};

// A record that carries an element either as ElementType plus Geometry[0..4]
// (the compiled contour elements) or as Type plus V1..V5.
template <class Element>
concept ElementRecord = requires(Element e) {
  { e.ElementType } -> std::convertible_to<double>;
  { e.Geometry[4] } -> std::convertible_to<double>;
} || requires(Element e) {
  { e.Type } -> std::convertible_to<double>;
  { e.V5 } -> std::convertible_to<double>;
};

// The type and geometry of a record, for a fillet slot or any kernel call.
template <ElementRecord Element>
ElementGeometry ElementGeometryOf(const Element& e) {
  if constexpr (requires { e.Geometry[4]; })
    return {double(e.ElementType), double(e.Geometry[0]), double(e.Geometry[1]), double(e.Geometry[2]),
            double(e.Geometry[3]), double(e.Geometry[4])};
  else
    return {double(e.Type), double(e.V1), double(e.V2), double(e.V3), double(e.V4), double(e.V5)};
}

// Writes a type and geometry (a trimmed fillet slot, the fillet arc) back into
// a record; the record's other fields stay.
template <ElementRecord Element>
void AssignElementGeometry(Element& e, const ElementGeometry& g) {
  if constexpr (requires { e.Geometry[4]; }) {
    e.ElementType = g.Type;
    e.Geometry[0] = g.V1;
    e.Geometry[1] = g.V2;
    e.Geometry[2] = g.V3;
    e.Geometry[3] = g.V4;
    e.Geometry[4] = g.V5;
  } else {
    e.Type = g.Type;
    e.V1 = g.V1;
    e.V2 = g.V2;
    e.V3 = g.V3;
    e.V4 = g.V4;
    e.V5 = g.V5;
  }
}


// Element types, held as doubles and compared exactly.
inline constexpr double kLineType = 1.0;
inline constexpr double kArcType = 2.0;

namespace kernel {

// Plane distance; below kCoincident exactly 0, so callers test coincidence with == 0.
inline double Distance(Point a, Point b) {
  double d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
  return std::fabs(d) < tolerance::kCoincident ? 0.0 : d;
}

// Direction of from→to in [0, 2π), 0 for equal points. Built quadrant by
// quadrant from the arctangent of magnitudes so that the axes give exactly
// 0, π/2, π and 3π/2 and callers get the same last bits everywhere.
inline double DirectionAngle(Point from, Point to) {
  constexpr double pi = std::numbers::pi;
  double dx = to.x - from.x, dy = to.y - from.y;
  if (dx > 0 && dy >= 0) return std::atan(std::fabs(dy) / std::fabs(dx));
  if (dx <= 0 && dy > 0) return pi / 2 + std::atan(std::fabs(dx) / std::fabs(dy));
  if (dx < 0 && dy <= 0) return pi + std::atan(std::fabs(dy) / std::fabs(dx));
  if (dx >= 0 && dy < 0) {
    // A tiny negative dy beside a large dx rounds the sum up to 2π; the
    // direction stays just below +X, in 0..2π with 2π left out.
    const double a = 3 * pi / 2 + std::atan(std::fabs(dx) / std::fabs(dy));
    return a < 2 * pi ? a : std::nextafter(2 * pi, 0.0);
  }
  return 0;
}

// A segment's length (0 below kPolarLengthZero) and direction.
struct Polar {
  double length = 0, angle = 0;
};
inline Polar SegmentLengthAndAngle(Point from, Point to) {
  double length = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y));
  return {length < tolerance::kPolarLengthZero ? 0.0 : length, DirectionAngle(from, to)};
}

// Start, end and middle point of a line or arc; none for another type.
inline std::optional<Point> StartPoint(const ElementGeometry& e) {
  if (e.Type == kLineType) return Point{e.V1, e.V2};
  if (e.Type == kArcType) return Point{e.V1 + std::fabs(e.V3) * std::cos(e.V4), e.V2 + std::fabs(e.V3) * std::sin(e.V4)};
  return std::nullopt;
}
inline std::optional<Point> EndPoint(const ElementGeometry& e) {
  if (e.Type == kLineType) return Point{e.V3, e.V4};
  if (e.Type == kArcType) return Point{e.V1 + std::fabs(e.V3) * std::cos(e.V5), e.V2 + std::fabs(e.V3) * std::sin(e.V5)};
  return std::nullopt;
}
std::optional<Point> MidPoint(const ElementGeometry& e);

// Same points, opposite direction; another type unchanged.
ElementGeometry Reversed(ElementGeometry e);
// Shifted by (dx, dy); NoValue counts as 0. V1, V2 move for every type.
ElementGeometry Moved(ElementGeometry e, double dx, double dy);
// p turned about centre through its polar form, so that it keeps its exact
// distance from the centre and only its direction turns.
Point RotatedPoint(Point p, double angle, Point centre);
// Turned about centre; NoValue counts as 0. An arc keeps its signed radius
// and gets both angles anew in 0..2π.
ElementGeometry Rotated(ElementGeometry e, double angle, Point centre);

// The signed sweep from start to end: counter-clockwise (positive) for
// r >= 0, clockwise (negative) for r < 0, 0 <= |sweep| < 2π. Equal angles
// and angles a whole turn apart give 0.
double ArcSweepAngle(double r, double startAngle, double endAngle);
// Whether stored arc angles lie a whole number of turns (not none) apart,
// within kFullTurn: a full circle, whatever its angles give in double
// precision.
bool WholeTurnsApart(double startAngle, double endAngle);
// The direction of an angle: its cosine and sine.
struct Turn {
  double angle, cos, sin;
};
inline Turn TurnAt(double angle) { return {angle, std::cos(angle), std::sin(angle)}; }
// The same from the directions of both angles, for a caller that needs them
// too; landing is where the sweep it tried first ends (start + that sweep),
// which is where the arc ends unless the sweep came out the other way round.
double ArcSweepAngle(double r, const Turn& start, const Turn& end, Turn& landing);
// Whether an arc from one direction to the other is a whole turn: their
// points on the unit circle lie closer than within.
bool WholeTurn(const Turn& start, const Turn& end, double within);
// The sweep of an arc as the views show it: a whole turn, signed as r, when
// its start and end directions meet within kSweepLanding (a circle, which
// ArcSweepAngle gives no sweep at all), else ArcSweepAngle.
double ShownArcSweep(double r, double startAngle, double endAngle);
// The same from the directions of both angles; landing as ArcSweepAngle
// gives it, its angle NaN where the arc is a whole turn.
double ShownArcSweep(double r, const Turn& start, const Turn& end, Turn& landing);
// The sweep of an arc as fitting a view to the drawing takes it: the same,
// but a whole turn already when the directions meet within kFitWholeTurn.
double FittedArcSweep(double r, double startAngle, double endAngle);
// The angle between two directions, 0..π, whichever way round 2π: the
// directions either side of +X lie close together too.
inline double AngleBetween(double a, double b) {
  constexpr double pi = std::numbers::pi;
  const double d = std::fmod(std::fabs(a - b), 2 * pi);
  return d > pi ? 2 * pi - d : d;
}
// Whether two directions lie less than `within` apart, whichever way round 2π.
inline bool SameDirection(double a, double b, double within) { return AngleBetween(a, b) < within; }
// Whether the short turn (under π) from one angle to the other runs counter-
// clockwise for dir >= 0 (clockwise for dir < 0); false for equal or opposite
// angles. The loose form allows kAngleReachedLoose instead of kAngleReached.
bool AngleReachedInDirection(double dir, double fromAngle, double toAngle);
bool AngleReachedInDirectionLoose(double dir, double fromAngle, double toAngle);
// Whether two neighbouring elements continue each other: lines of the same
// direction, arcs both above or both below half a turn.
bool SameDirectionElements(const ElementGeometry& a, const ElementGeometry& b);

// The centre of the circle of radius r left of both lines (right for r < 0)
// and its feet on line 1 and 2; r = 0 gives the plain crossing. None for
// parallel (or opposite) lines.
struct OffsetLines {
  Point centre, foot1, foot2;
};
std::optional<OffsetLines> IntersectOffsetLines(Point p1, double angle1, Point p2, double angle2, double r);
// The crossings of the line through p, moved shift - offset to the right,
// with the circle about c of radius |r - offset|, in the order along the line.
// A tangent line counts as crossing.
struct LineCircle {
  Point first, second;
};
std::optional<LineCircle> IntersectLineCircle(Point p, double shift, double angle, Point c, double r, double offset);
// One crossing of the circles of radius |r1 - offset| and |r2 - offset|,
// with the directions from it to both centres (centreAngle), the same turned
// by π where the radius and offset differ in sign (crossAngle), and its
// distance from centre 2. Solution 1 lies right of centre 1 → centre 2 for
// offset <= 0, left for offset > 0; solution 2 on the other side.
struct CirclesCrossing {
  Point cross;
  double crossAngle1 = 0, crossAngle2 = 0, centreAngle1 = 0, centreAngle2 = 0;
  double distance2 = 0;
};
std::optional<CirclesCrossing> IntersectCircles(Point c1, double r1, Point c2, double r2, double offset,
                                                double solution);
// The line touching both circles, the signed radii choosing the sides: the
// touching points, the direction from 1 to 2 and the length between them, the
// directions from each centre to its touching point.
struct Tangent {
  Point touch1, touch2;
  double angle = 0, length = 0, touchAngle1 = 0, touchAngle2 = 0;
};
std::optional<Tangent> TangentOfTwoCircles(Point c1, double r1, Point c2, double r2);
// Whether p lies on the arc (within kOnCircle of its circle). Stored angles
// a whole number of turns apart make a full circle; any other arc runs over
// its sweep, whatever extra turns its stored angles carry.
bool PointOnArc(Point centre, double r, double startAngle, double endAngle, Point p);
// Whether p lies on the segment (within kCoincident).
bool PointOnSegment(Point a, Point b, Point p);
// The crossings of the carriers (whole line, whole circle) of two elements.
// A line and an arc give their crossings in the line's direction; two lines
// their one crossing. Points not found stay NoValue; two arcs of which only
// one crossing was found are not found, with the first point set.
struct ElementCrossings {
  bool found = false;
  Point first{NoValue, NoValue}, second{NoValue, NoValue};
};
ElementCrossings IntersectElements(const ElementGeometry& a, const ElementGeometry& b);
// Rounds (r > 0), chamfers (r < 0, two lines only) or trims (r = 0) the
// corner where first ends and second starts: both trimmed and the rounding
// arc or chamfer line. None when no corner was found (nothing to change);
// made is false for a trim without arc.
struct Fillet {
  ElementGeometry first, second, arc;
  bool made = false;
};
std::optional<Fillet> FilletElements(const ElementGeometry& first, const ElementGeometry& second, double r);

// Space distance; below kCoincident exactly 0.
inline double Distance3D(Point3 a, Point3 b) {
  double d = Length(a - b);
  return std::fabs(d) < tolerance::kCoincident ? 0.0 : d;
}
// Heron's area; 0 when a side or the area is below kModelLength.
double TriangleArea3D(Point3 p1, Point3 p2, Point3 p3);
// Whether p lies in the triangle, its edges and corners.
bool PointInTriangle3D(Point3 p1, Point3 p2, Point3 p3, Point3 p);
// Distance of p from the line through p1, p2; from p1 when they coincide.
double PointLineDistance3D(Point3 p1, Point3 p2, Point3 p);
// A·x + B·y + C·z + D = 0 through the three points, not normalised.
struct Plane {
  double A = 0, B = 0, C = 0, D = 0;
};
Plane PlaneFromPoints(Point3 p1, Point3 p2, Point3 p3);
// Signed distance of p from the plane of the three points; NoValue when there
// is no plane or a plane point is not given. Three coinciding points are a
// point, and the distance the plain distance from it.
double PointPlaneDistance(Point3 p1, Point3 p2, Point3 p3, Point3 p);
// The crossing of the line q1→q2 with the plane of p1, p2, p3; none for
// q1 = q2 or a line parallel to the plane.
std::optional<Point3> IntersectLinePlane(Point3 p1, Point3 p2, Point3 p3, Point3 q1, Point3 q2);
// The angle 0..π between the directions p1→p2 and p3→p4; 0 when one is undefined.
double AngleBetweenLines3D(Point3 p1, Point3 p2, Point3 p3, Point3 p4);
// Unit normal of (p1 − p2) × (p2 − p3); none when degenerate.
std::optional<Point3> NormalOfThreePoints(Point3 p1, Point3 p2, Point3 p3);

}  // namespace kernel

// A record's element reversed, moved or turned in place (kernel::Reversed,
// kernel::Moved, kernel::Rotated).
template <ElementRecord Element>
void ReverseRecord(Element& e) {
  AssignElementGeometry(e, kernel::Reversed(ElementGeometryOf(e)));
}
template <ElementRecord Element>
void MoveRecord(Element& e, double dx, double dy) {
  AssignElementGeometry(e, kernel::Moved(ElementGeometryOf(e), dx, dy));
}
template <ElementRecord Element>
void RotateRecord(Element& e, double angle, kernel::Point centre) {
  AssignElementGeometry(e, kernel::Rotated(ElementGeometryOf(e), angle, centre));
}

// The data window's kernel: the named operations with their result fields.
class GeometryKernel {
public:
  using ElementGeometry = ::ElementGeometry;

  // Results of SegmentLengthAndAngle and TangentOfTwoCircles.
  double ResultLength = 0;
  double ResultAngle = 0;
  // IntersectOffsetLines: the centre and its feet on line 1 and 2;
  // TangentOfTwoCircles: its touching points (not the centre).
  double ResultCentreX = 0, ResultCentreY = 0;
  double ResultTangent1X = 0, ResultTangent1Y = 0;
  double ResultTangent2X = 0, ResultTangent2Y = 0;
  // TangentOfTwoCircles: directions from each centre to its touching point.
  double ResultTangentAngle1 = 0, ResultTangentAngle2 = 0;
  // IntersectCircles.
  double ResultCrossX = 0, ResultCrossY = 0;
  double ResultCrossAngle1 = 0, ResultCrossAngle2 = 0;
  double ResultCentreAngle1 = 0, ResultCentreAngle2 = 0;
  // IntersectLineCircle: the first and the second crossing along the line.
  double ResultLinePoint1X = 0, ResultLinePoint1Y = 0;
  double ResultLinePoint2X = 0, ResultLinePoint2Y = 0;

  // FilletElements rounds the corner where FilletFirst ends and FilletSecond
  // starts; the caller fills both, the operation trims them and writes the
  // rounding arc or chamfer line into FilletArc.
  ElementGeometry FilletFirst, FilletSecond, FilletArc;

  // Start and end point; other types leave the outputs unwritten.
  static void ElementEndPoints(double Type, double V1, double V2, double V3, double V4, double V5, double& StartX,
                               double& StartY, double& EndX, double& EndY);
  static void ElementStartEndPoints(double Type, double V1, double V2, double V3, double V4, double V5,
                                    double& StartX, double& StartY, double& EndX, double& EndY);
  static void ElementStartPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                                double& Y);
  static void ElementFirstPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                                double& Y);
  static void ElementEndPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                              double& Y);
  static void ElementLastPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                               double& Y);
  // A line's middle, an arc's point at half its sweep.
  static void ElementMidPoint(double Type, double V1, double V2, double V3, double V4, double V5, double& X,
                              double& Y);

  // Same points, opposite direction.
  static void ReverseElement(double& Type, double& V1, double& V2, double& V3, double& V4, double& V5);
  // NoValue as a shift counts as 0. V1, V2 move for every type.
  static void MoveElement(double DX, double DY, double& Type, double& V1, double& V2, double& V3, double& V4,
                          double& V5);
  // Turns about (Xc, Yc); NoValue counts as 0. An arc keeps its signed radius
  // and gets both angles anew in 0..2π. Leaves ResultLength and ResultAngle of
  // its last polar step.
  void RotateElement(double Angle, double Xc, double Yc, double& Type, double& V1, double& V2, double& V3,
                     double& V4, double& V5);

  // The adapters of the named operations over namespace kernel.
  static double Distance(double X1, double Y1, double X2, double Y2) { return kernel::Distance({X1, Y1}, {X2, Y2}); }
  static double DirectionAngle(double X1, double Y1, double X2, double Y2) {
    return kernel::DirectionAngle({X1, Y1}, {X2, Y2});
  }
  // ResultLength := the length (0 below 1e-9), ResultAngle := the direction.
  void SegmentLengthAndAngle(double X1, double Y1, double X2, double Y2) {
    const kernel::Polar polar = kernel::SegmentLengthAndAngle({X1, Y1}, {X2, Y2});
    ResultLength = polar.length;
    ResultAngle = polar.angle;
  }

  // The signed sweep from StartAngle to EndAngle: counter-clockwise (positive)
  // for R >= 0, clockwise (negative) for R < 0, 0 <= |Sweep| < 2π. Equal
  // angles and angles a whole turn apart give 0.
  static void ArcSweepAngle(double R, double StartAngle, double EndAngle, double& Sweep);
  // 0 when the short turn (under π) from FromAngle to ToAngle runs counter-
  // clockwise for Dir >= 0 (clockwise for Dir < 0); -1 otherwise, and for equal
  // or opposite angles.
  static int AngleReachedInDirection(double Dir, double FromAngle, double ToAngle);
  // The same with a tolerance of 1e-4 instead of 1e-7.
  static int AngleReachedInDirectionLoose(double Dir, double FromAngle, double ToAngle);
  // Whether two neighbouring elements continue each other: lines of the same
  // direction, arcs both above or both below half a turn.
  static bool SameDirectionElements(double Type1, double V1, double V2, double V3, double V4, double V5,
                                    double Type2, double W1, double W2, double W3, double W4, double W5);

  // The centre of the circle of radius R left of both lines (right for R < 0)
  // into ResultCentre, its feet on line 1 and 2 into ResultTangent1 and 2;
  // R = 0 gives the plain crossing. False for parallel (or opposite) lines.
  bool IntersectOffsetLines(double X1, double Y1, double Angle1, double X2, double Y2, double Angle2, double R);
  // The crossings of the line through (Px, Py), moved Shift - Offset to the
  // right, with the circle about (Cx, Cy) of radius |R - Offset|, in the order
  // along the line, into ResultLinePoint1 and 2. A tangent line counts as
  // crossing.
  bool IntersectLineCircle(double Px, double Py, double Shift, double Angle, double Cx, double Cy, double R,
                           double Offset);
  // One crossing of the circles of radius |R1 - Offset| and |R2 - Offset| into
  // ResultCross, with the angles ResultCentreAngle1/2 and ResultCrossAngle1/2.
  // Solution 1 lies right of centre 1 → centre 2 for Offset <= 0, left for
  // Offset > 0; Solution 2 on the other side. Also leaves ResultLength and
  // ResultAngle of the direction to centre 2.
  bool IntersectCircles(double X1, double Y1, double R1, double X2, double Y2, double R2, double Offset,
                        double Solution);
  // The line touching both circles, the signed radii choosing the sides.
  bool TangentOfTwoCircles(double X1, double Y1, double R1, double X2, double Y2, double R2);
  // Whether P lies on the arc (within 0.001 of its circle).
  static bool PointOnArc(double Xc, double Yc, double R, double StartAngle, double EndAngle, double Px, double Py);
  // Whether P lies on the segment (within 1e-7).
  static bool PointOnSegment(double X1, double Y1, double X2, double Y2, double Px, double Py);
  // The crossings of the carriers (whole line, whole circle) of two elements:
  // 1 found, 0 not. Outputs not found stay NoValue. A line and an arc give
  // their crossings in the line's direction.
  int IntersectElements(double Type1, double V1, double V2, double V3, double V4, double V5, double Type2,
                        double W1, double W2, double W3, double W4, double W5, double& X1, double& Y1, double& X2,
                        double& Y2);
  // Rounds (R > 0), chamfers (R < 0, two lines only) or trims (R = 0) the
  // corner between the fillet slots. True when FilletArc holds a rounding arc
  // of non-zero radius or a chamfer was made; on false the slots are unchanged
  // except that R = 0 trims them.
  bool FilletElements(double R);

  // Space distance; below 1e-7 exactly 0.
  static double Distance3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
  // Heron's area; 0 when a side or the area is below 0.001.
  static double TriangleArea3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                               double Y3, double Z3);
  // True when P lies in the triangle, its edges and corners (area sums within 0.001).
  static bool PointInTriangle3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                double Y3, double Z3, double Px, double Py, double Pz);
  // Distance of P from the infinite line through P1, P2; 0 when degenerate.
  static double PointLineDistance3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double Px,
                                    double Py, double Pz);
  // A·x + B·y + C·z + D = 0 through the three points, not normalised.
  static void PlaneFromPoints(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                              double Y3, double Z3, double& A, double& B, double& C, double& D);
  // Signed distance of P from the plane of the three points; NoValue when there
  // is no plane or a plane point is not given.
  static double PointPlaneDistance(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                   double Y3, double Z3, double Px, double Py, double Pz);
  // The crossing of the line Q1→Q2 with the plane of P1, P2, P3; false (X, Y,
  // Z unwritten) for Q1 = Q2 or a line parallel to the plane.
  static bool IntersectLinePlane(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                 double Y3, double Z3, double QX1, double QY1, double QZ1, double QX2, double QY2,
                                 double QZ2, double& X, double& Y, double& Z);
  // The angle 0..π between the directions P1→P2 and P3→P4; 0 when one is undefined.
  static double AngleBetweenLines3D(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                    double Y3, double Z3, double X4, double Y4, double Z4);
  // Unit normal of (P1 − P2) × (P2 − P3): 1, or 0 with (0, 0, 0) when degenerate.
  static int NormalOfThreePoints(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3,
                                 double Y3, double Z3, double& Nx, double& Ny, double& Nz);
};
