// The edges of a face into boundary points and edge records: lines by their
// two vertices, circles and ellipses sampled in their placement, B-spline
// curves evaluated from their definition.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"
#include "step/step_curves.h"
#include "step/step_form.h"

namespace {

using Point = ModelArrays::PointT;
constexpr double pi = std::numbers::pi;
constexpr double kSamePoint = tolerance::kModelLength;

kernel::Point3 P3(Point p) { return {p.X, p.Y, p.Z}; }
double Distance(Point a, Point b) { return kernel::Length(P3(a) - P3(b)); }
Point Between(Point a, Point b) { return {a.X + (b.X - a.X) / 2, a.Y + (b.Y - a.Y) / 2, a.Z + (b.Z - a.Z) / 2}; }
bool Finite(double v) { return std::isfinite(v) && std::fabs(v) < tolerance::kLargestCoordinate; }
bool Finite(Point p) { return Finite(p.X) && Finite(p.Y) && Finite(p.Z); }
// Arcsine and arccosine of a ratio that rounding may carry past ±1.
double Asin(double x) { return std::asin(std::clamp(x, -1.0, 1.0)); }
double Acos(double x) { return std::acos(std::clamp(x, -1.0, 1.0)); }

Point PointOf(const TFormaStep::Cartesian_PointT& p) { return {p.X, p.Y, p.Z}; }
Point PointOf(const TFormaStep::DirectionT* d) { return d ? Point{d->X, d->Y, d->Z} : Point{}; }

// Local points of a placement: Place(u, v) in the plane of an axis through
// an origin.
struct Placed {
  double A = 0, B = 0, C = 0;
  Point Origin;
  Placed(Point Axis, Point origin) : Origin(origin) { TFormaStep::DirectionToAngles(Axis.X, Axis.Y, Axis.Z, A, B, C); }
  Point At(double U, double V) const {
    Point p;
    TFormaStep::PlacePoint(U, V, A, B, C, Origin.X, Origin.Y, Origin.Z, p.X, p.Y, p.Z);
    return p;
  }
  Point OnCircle(double R, double Angle) const { return At(R * std::cos(Angle), R * std::sin(Angle)); }
};

// A placement with what the sampling needs of it: its location and axis.
bool Usable(const TFormaStep::Axis2_Placement_3DT* p) { return p && p->Location && p->Axis; }

step_curves::P3 C3(Point p) { return {p.X, p.Y, p.Z}; }

// The points of an edge on Curve from S to E, the way the edge runs: the
// ends, even steps of the curve's parameter between them and the points
// where a coordinate turns, so that the boundary reaches the curve's box. A
// curve that is not defined leaves the chord.
void SampleCurveEdge(StepEdgesForm& step, const step_curves::Curve& Curve, Point S, Point E) {
  if (step.IsNewPoint(S.X, S.Y, S.Z)) step.AddEdgePoint(S.X, S.Y, S.Z, 3);
  if (Curve.Defined()) {
    // A closed curve may pass its seam, and an edge from a point back to it
    // runs the whole curve.
    const bool reversed = step.IsEdgeReversed();
    const double t0 = Curve.T0, t1 = Curve.T1;
    const double ts = Curve.Nearest({S.X, S.Y, S.Z}), te = Curve.Nearest({E.X, E.Y, E.Z});
    // Runs of the parameter; one that ends at the seam takes its point.
    struct Run {
      double from, to;
      bool seam;
    };
    std::vector<Run> runs;
    const bool closedEdge = Distance(S, E) < kSamePoint;
    if (closedEdge && !Curve.Closed)
      runs = reversed ? std::vector<Run>{{t1, t0, false}} : std::vector<Run>{{t0, t1, false}};
    else if (Curve.Closed && !reversed && (te < ts || closedEdge))
      runs = {{ts, t1, true}, {t0, te, false}};
    else if (Curve.Closed && reversed && (te > ts || closedEdge))
      runs = {{ts, t0, true}, {t1, te, false}};
    else
      runs = {{ts, te, false}};
    const std::vector<double> extremes = Curve.Extremes();
    for (const auto& [from, to, seam] : runs) {
      // Rounding must not add a step to a span of whole steps.
      const double steps = Curve.Segments() * std::fabs(to - from) / (t1 - t0);
      const int n = std::max(2, static_cast<int>(std::ceil(steps - 1e-6)));
      std::vector<double> params;
      for (int k = 1; k < n; ++k) params.push_back(from + (to - from) * k / n);
      if (seam) params.push_back(to);
      for (const double t : extremes)
        if ((t - from) * (to - t) > 0) params.push_back(t);
      if (to >= from)
        std::sort(params.begin(), params.end());
      else
        std::sort(params.begin(), params.end(), std::greater<>());
      for (const double t : params) {
        const step_curves::P3 p = Curve.At(t);
        if (step.IsNewPoint(p.x, p.y, p.z)) step.AddEdgePoint(p.x, p.y, p.z, 3);
      }
    }
  }
  if (step.IsNewPoint(E.X, E.Y, E.Z)) step.AddEdgePoint(E.X, E.Y, E.Z, 3);
}

}  // namespace

void StepFacetsForm::NoteStoreFull(std::string_view Array) {
  auto& full = FormaModel->LoadReport.StoreFull;
  if (std::find(full.begin(), full.end(), Array) == full.end()) full.emplace_back(Array);
}

bool StepEdgesForm::GetEdgeVertices() {
  const Oriented_EdgeT* edge = OrientedEdges.Current;
  if (!edge || !edge->EdgeCurve) return false;
  const Edge_CurveT& curve = *edge->EdgeCurve;
  if (!curve.StartVertex || !curve.EndVertex || !curve.StartVertex->Point || !curve.EndVertex->Point) return false;
  WorkingState.EdgeStart = PointOf(*curve.StartVertex->Point);
  WorkingState.EdgeEnd = PointOf(*curve.EndVertex->Point);
  return true;
}

void StepEdgesForm::OrientEdgeVertices() {
  const Oriented_EdgeT* edge = OrientedEdges.Current;
  if (edge && edge->Orientation == "F") std::swap(WorkingState.EdgeStart, WorkingState.EdgeEnd);
}

bool StepEdgesForm::IsEdgeReversed() const {
  const Oriented_EdgeT* edge = OrientedEdges.Current;
  if (!edge) return false;
  const bool against = edge->Orientation == "F";
  return edge->EdgeCurve ? against != (edge->EdgeCurve->SameSense == "F") : against;
}

bool StepEdgesForm::IsNewPoint(double X, double Y, double Z) const {
  const TFormaModel& model = *FormaModel;
  if (model.LoopVertexCount <= 1) return true;
  const auto& last = model.LoopVertices[model.LoopVertexCount];
  if (last.Face != WorkingState.CurrentFaceId) return true;
  // Tiny components are zero for this comparison only.
  const auto tiny = [](double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; };
  return Distance({last.X, last.Y, last.Z}, {tiny(X), tiny(Y), tiny(Z)}) >= kSamePoint;
}

void StepEdgesForm::AddEdgePoint(double X, double Y, double Z, double Kind) {
  TFormaModel& model = *FormaModel;
  const WorkingStateT& w = WorkingState;
  const Point p{X, Y, Z};
  if (!Finite(p)) {
    ++model.LoadReport.ValuesSkipped;
    return;
  }
  const std::int32_t count = model.LoopVertexCount;
  const auto at = [&model](std::int32_t i) {
    const auto& v = model.LoopVertices[i];
    return Point{v.X, v.Y, v.Z};
  };
  if (count > 1 && model.LoopVertices[count].OrientedEdge == w.CurrentEdgeId && Distance(at(count), p) < kSamePoint)
    return;
  const Advanced_FaceT* face = AdvancedFaces.Current;
  const bool planar = face && face->PlaneSurface;
  // On a plane face a run of nearly collinear points of one edge keeps its
  // first two points and drops the new one while the path turns at the
  // last by 2·asin(0.05), about 5.73 degrees, or less.
  if (planar && count >= 2 && model.LoopVertices[count].OrientedEdge == w.CurrentEdgeId &&
      model.LoopVertices[count - 1].OrientedEdge == w.CurrentEdgeId) {
    const Point last = at(count), before = at(count - 1);
    const double l1 = Distance(before, last), l2 = Distance(last, p);
    if (l1 >= kSamePoint && l2 >= kSamePoint) {
      const kernel::Point3 u1{(before.X - last.X) / l1, (before.Y - last.Y) / l1, (before.Z - last.Z) / l1};
      const kernel::Point3 u2{(last.X - X) / l2, (last.Y - Y) / l2, (last.Z - Z) / l2};
      if (kernel::Length(u1 - u2) <= 0.1) return;
    }
  }
  if (!model.AppendLoopVertex()) {
    NoteStoreFull("LoopVertices");
    return;
  }
  auto& v = model.LoopVertices[model.LoopVertexCount];
  v.X = X, v.Y = Y, v.Z = Z;
  v.PointKind = Kind;
  v.InnerBound = w.InnerBoundFlag;
  v.OuterBound = w.OuterBoundFlag;
  v.OrientedEdge = w.CurrentEdgeId;
  v.Face = w.CurrentFaceId;
  v.Loop = w.CurrentLoopId;
  // A line edge's record comes before its points; a circle edge's after them.
  if (Kind == 1) v.LineEdgeIndex = model.LineEdgeCount;
  if (Kind == 2) v.CircleEdgeIndex = model.CircleEdgeCount + 1;
  if (face) {
    v.Conical = face->ConeSurface ? 1 : 0;
    v.Cylindrical = face->CylinderSurface ? 1 : 0;
    v.Planar = planar ? 1 : 0;
    v.Toroidal = face->TorusSurface ? 1 : 0;
    v.Spherical = face->SphereSurface ? 1 : 0;
  }
}

void StepEdgesForm::AddLineRecord(double X1, double Y1, double Z1, double X2, double Y2, double Z2) {
  TFormaModel& model = *FormaModel;
  const Point start{X1, Y1, Z1}, end{X2, Y2, Z2};
  const Point middle = Between(start, end);
  if (!Finite(start) || !Finite(end) || !Finite(middle)) {
    ++model.LoadReport.ValuesSkipped;
    return;
  }
  if (!model.AppendLineEdge()) {
    NoteStoreFull("LineEdges");
    return;
  }
  auto& e = model.LineEdges[model.LineEdgeCount];
  e.OrientedEdge = WorkingState.CurrentEdgeId;
  e.Face = WorkingState.CurrentFaceId;
  e.Loop = WorkingState.CurrentLoopId;
  e.Start = start, e.End = end, e.Middle = middle;
}

bool StepEdgesForm::HandleLineEdge() {
  const Oriented_EdgeT* edge = OrientedEdges.Current;
  if (!edge || !edge->EdgeCurve || !edge->EdgeCurve->LineGeometry) return false;
  TFormaModel& model = *FormaModel;
  const Point s = WorkingState.EdgeStart, e = WorkingState.EdgeEnd;
  AddLineRecord(s.X, s.Y, s.Z, e.X, e.Y, e.Z);
  // The marks go on this edge's points only: a full array keeps them out,
  // and then the last stored points are another edge's.
  const std::int32_t before = model.LoopVertexCount;
  AddEdgePoint(s.X, s.Y, s.Z, 1);
  AddEdgePoint(e.X, e.Y, e.Z, 1);

  // A line along the axis of a cylinder, or at the semi-angle of a cone,
  // is a generatrix; a line of no length has no direction and is none.
  const double length = Distance(s, e);
  const Advanced_FaceT* face = AdvancedFaces.Current;
  if (!face || !(length > 0) || !std::isfinite(length)) return true;
  const Point d{(s.X - e.X) / length, (s.Y - e.Y) / length, (s.Z - e.Z) / length};
  const Point a = WorkingState.SurfaceAxis;
  bool generatrix = false;
  if (face->CylinderSurface) {
    const auto same = [](double u, double v) { return std::fabs(std::fabs(u) - std::fabs(v)) <= kSamePoint; };
    generatrix = same(d.X, a.X) && same(d.Y, a.Y) && same(d.Z, a.Z);
  } else if (face->ConeSurface) {
    const double alpha =
        Acos(std::fabs(d.X * a.X + d.Y * a.Y + d.Z * a.Z) / (kernel::Length(P3(d)) * kernel::Length(P3(a))));
    generatrix = std::fabs(face->ConeSurface->SemiAngle - alpha) <= kSamePoint;
  }
  if (generatrix)
    for (std::int32_t i = std::max(model.LoopVertexCount - 1, before + 1); i <= model.LoopVertexCount; ++i)
      model.LoopVertices[i].Generatrix = 1;
  return true;
}

bool StepEdgesForm::HandleCircleEdge() {
  const Oriented_EdgeT* edge = OrientedEdges.Current;
  if (!edge || !edge->EdgeCurve || !edge->EdgeCurve->CircleGeometry) return false;
  const CircleT& circle = *edge->EdgeCurve->CircleGeometry;
  if (!Usable(circle.Placement) || circle.Radius == 0) return false;
  const Point a = PointOf(circle.Placement->Axis), c = PointOf(*circle.Placement->Location);
  const double r = std::fabs(circle.Radius);
  const Placed place(a, c);
  const Point S = WorkingState.EdgeStart, E = WorkingState.EdgeEnd;

  // The start angle from the chord to the local point (r, 0), on the side
  // where the start point lies.
  const double h = Distance(S, place.At(r, 0)) / 2;
  double startAngle = h < r ? 2 * Asin(h / r) : pi;
  if (Distance(S, place.OnCircle(r, startAngle)) > Distance(S, place.OnCircle(r, -startAngle)))
    startAngle = -startAngle;

  const double h2 = Distance(S, E) / 2;
  double sweep = h2 < r ? 2 * Asin(h2 / r) : pi;
  if (h2 < kSamePoint) {
    sweep = 2 * pi;
    if (WorkingState.InnerBoundFlag == 1) {
      sweep = -2 * pi;
      if (edge->Orientation != "F") sweep = 2 * pi;
    }
  }
  if (IsEdgeReversed()) sweep = -sweep;
  if (a.Z < 0) sweep = -sweep;
  // The chord gives the sweep's size only: the end point tells which way.
  if (std::fabs(std::fabs(sweep) - 2 * pi) > kSamePoint) {
    const Point plus = place.OnCircle(r, startAngle + sweep), minus = place.OnCircle(r, startAngle - sweep);
    if (Distance(E, plus) > Distance(E, minus)) sweep = sweep >= 0 ? 2 * pi - sweep : -2 * pi - sweep;
  }
  return AddCirclePoints(S, E, c, circle.Radius, startAngle, sweep, a);
}

bool StepEdgesForm::AddCirclePoints(Point Start, Point End, Point Center, double Radius, double StartAngle,
                                 double Sweep, Point Axis) {
  const Placed place(Axis, Center);
  ArcSegmentCount(Sweep);
  const Advanced_FaceT* face = AdvancedFaces.Current;
  if (face && face->TorusSurface) WorkingState.SegmentCount = 360;
  const double step = Sweep / WorkingState.SegmentCount;
  if (IsNewPoint(Start.X, Start.Y, Start.Z)) AddEdgePoint(Start.X, Start.Y, Start.Z, 2);
  for (std::int32_t i = 1; i <= WorkingState.SegmentCount - 1; ++i) {
    const Point p = place.OnCircle(Radius, StartAngle + i * step);
    if (IsNewPoint(p.X, p.Y, p.Z)) AddEdgePoint(p.X, p.Y, p.Z, 2);
  }
  if (IsNewPoint(End.X, End.Y, End.Z)) AddEdgePoint(End.X, End.Y, End.Z, 2);
  if (Axis.Z < 0) {
    StartAngle = -StartAngle;
    Sweep = -Sweep;
  }
  RecordArc(0, Start, End, Center, Radius, StartAngle, Sweep, Axis);
  return true;
}

void StepEdgesForm::RecordArc(std::uint8_t FromSpline, Point Start, Point End, Point Center, double Radius,
                           double StartAngle, double Sweep, Point Axis) {
  TFormaModel& model = *FormaModel;
  const Placed place(Axis, Center);
  if (Start.X == NoValue || End.X == NoValue) Start = End = place.OnCircle(Radius, StartAngle);

  auto record = [&](double sweep, Point start, Point end, Point middle) {
    const bool finite = Finite(sweep) && Finite(StartAngle) && Finite(Radius) && Finite(Axis) && Finite(Center) &&
                        Finite(start) && Finite(end) && Finite(middle);
    if (!finite) {
      ++model.LoadReport.ValuesSkipped;
      return;
    }
    if (!model.AppendCircleEdge()) {
      NoteStoreFull("CircleEdges");
      return;
    }
    auto& e = model.CircleEdges[model.CircleEdgeCount];
    e.Sweep = sweep;
    e.StartAngle = StartAngle;
    e.FromSpline = FromSpline;
    e.Axis = Axis;
    e.Center = Center;
    e.Radius = Radius;
    e.OrientedEdge = WorkingState.CurrentEdgeId;
    e.Face = WorkingState.CurrentFaceId;
    e.Loop = WorkingState.CurrentLoopId;
    e.Start = start, e.End = end, e.Middle = middle;
  };

  const double a0 = StartAngle, s = Sweep;
  if (std::fabs(s) > 0.995 * 2 * pi) {
    record(s / 2, place.OnCircle(Radius, a0), place.OnCircle(Radius, a0 + s / 2), place.OnCircle(Radius, a0 + s / 4));
    record(s / 2, place.OnCircle(Radius, a0 + s / 2), place.OnCircle(Radius, a0 + s),
           place.OnCircle(Radius, a0 - s / 4));
    return;
  }
  Point middle;
  if (std::fabs(s) < 0.999 * pi || std::fabs(s) > 1.001 * pi) {
    // Off the chord's midpoint, outward for the smaller arc, through the
    // centre for the larger.
    const Point m = Between(Start, End);
    Point w{m.X - Center.X, m.Y - Center.Y, m.Z - Center.Z};
    if (std::fabs(s) > pi) w = {-w.X, -w.Y, -w.Z};
    const double length = kernel::Length(P3(w));
    middle = {Center.X + Radius * w.X / length, Center.Y + Radius * w.Y / length, Center.Z + Radius * w.Z / length};
  } else {
    // About a half circle, whose chord midpoint is the centre: halfway
    // along the arc as its points were placed, before the angles were
    // negated for an axis pointing down.
    const double placedStart = Axis.Z < 0 ? -a0 : a0, placedSweep = Axis.Z < 0 ? -s : s;
    middle = place.OnCircle(Radius, placedStart + placedSweep / 2);
  }
  record(s, Start, End, middle);
}

bool StepEdgesForm::HandleEllipseEdge() {
  const Oriented_EdgeT* edge = OrientedEdges.Current;
  if (!edge || !edge->EdgeCurve || !edge->EdgeCurve->EllipseGeometry) return false;
  EllipseT& ellipse = *edge->EdgeCurve->EllipseGeometry;
  if (!Usable(ellipse.Placement) || ellipse.SemiAxis1 == 0 || ellipse.SemiAxis2 == 0) return false;
  const Point axis = PointOf(ellipse.Placement->Axis);
  Point reference = PointOf(ellipse.Placement->RefDirection);
  // Without a reference direction the major axis lies along the model's X
  // axis made square to the ellipse's axis (along Y for an axis along X).
  if (!ellipse.Placement->RefDirection)
    reference = std::fabs(axis.Y) == 0 && std::fabs(axis.Z) == 0 ? Point{0, 1, 0} : Point{1, 0, 0};
  if (!(step_curves::Length(step_curves::Cross(C3(reference), C3(axis))) > 1e-9)) {
    // A reference direction along the axis turns the ellipse by no angle
    // the file gives: the edge is its chord, and the load says so once.
    if (!ellipse.FaultTold)
      FormaModel->AddLoadError(ellipse.Id, std::string(ellipse.Kind) + ": reference direction along its axis");
    ellipse.FaultTold = 1;
    reference = {};
  }
  return AddEllipsePoints(WorkingState.EdgeStart, WorkingState.EdgeEnd, PointOf(*ellipse.Placement->Location),
                          ellipse.SemiAxis1, std::fabs(ellipse.SemiAxis2 / ellipse.SemiAxis1), axis, reference);
}

bool StepEdgesForm::AddEllipsePoints(Point Start, Point End, Point Location, double SemiAxis1, double Ratio,
                                  Point Axis, Point RefDirection) {
  // The ellipse in its own placement: its first semi-axis along the
  // reference direction made square to the axis, the second along the axis
  // crossed with that.
  using step_curves::Length;
  const step_curves::P3 z = C3(Axis), r = C3(RefDirection);
  const step_curves::P3 x = r - step_curves::Dot(r, z) * z;
  step_curves::Curve curve;
  // A flat ellipse, or one of no known turn, is its chord.
  if (Ratio >= 0.1 && Length(x) > 1e-9 && Length(z) > 0.5) {
    const step_curves::P3 xu = (1 / Length(x)) * x;
    const step_curves::P3 yu = (1 / Length(z)) * step_curves::Cross(z, xu);
    const double a = std::fabs(SemiAxis1);
    curve.SetEllipse(C3(Location), xu, yu, a, a * Ratio);
  }
  SampleCurveEdge(*this, curve, Start, End);
  return true;
}

bool StepEdgesForm::HandleBSplineCurveEdge() {
  const Oriented_EdgeT* edge = OrientedEdges.Current;
  if (!edge || !edge->EdgeCurve || !edge->EdgeCurve->BSplineGeometry) return false;
  B_Spline_Curve_With_KnotsT& spline = *edge->EdgeCurve->BSplineGeometry;
  const Point S = WorkingState.EdgeStart, E = WorkingState.EdgeEnd;
  step_curves::Curve curve;
  const bool defined = curve.SetBSpline(spline);
  // A curve that cannot be evaluated is its chord, and the load says so
  // once.
  if (!defined && !spline.FaultTold)
    FormaModel->AddLoadError(spline.Id, std::string(spline.Kind) + ": " + std::string(spline.Fault));
  if (!defined) spline.FaultTold = 1;
  SampleCurveEdge(*this, curve, S, E);
  if (!defined) return true;

  // On a cylinder or cone the surface's reference circle stands for the
  // curve in the edge records.
  const Advanced_FaceT* face = AdvancedFaces.Current;
  const auto referenceCircle = [this](const Axis2_Placement_3DT* placement, double radius) {
    if (!Usable(placement)) return;
    RecordArc(1, ModelArrays::NoPoint, ModelArrays::NoPoint, PointOf(*placement->Location), radius, 0, 2 * pi,
              PointOf(placement->Axis));
  };
  if (face && face->CylinderSurface)
    referenceCircle(face->CylinderSurface->Placement, face->CylinderSurface->Radius);
  else if (face && face->ConeSurface)
    referenceCircle(face->ConeSurface->Placement, face->ConeSurface->Radius);
  return true;
}
