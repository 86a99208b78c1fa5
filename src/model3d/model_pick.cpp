// Picking and measuring: what the pixel under the cursor names, the point it
// snaps to, the info line with coordinates, lengths and angles, and the
// point, edge or plane fixed to measure against.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"

namespace {

using PointT = ModelArrays::PointT;

constexpr double kPi = std::numbers::pi;
constexpr double kModelLength = tolerance::kModelLength;
constexpr double kAxisNormal = tolerance::kAxisCosine;
// Indices the pick pass can give back: three bytes of colour, of which only
// the values up to this one name a face.
constexpr std::uint32_t kLargestPickIndex = 65535;
// An edge end is offered a little inside the edge, so that of two edges
// meeting there the one under the cursor wins.
constexpr double kEndInset = 0.001;
const char* const kSeparator = "   /   ";

kernel::Point3 P3(const PointT& p) { return {p.X, p.Y, p.Z}; }
double Degrees(double radians) { return radians * 180 / kPi; }
bool Given(const PointT& p) { return p.X != NoValue && p.Y != NoValue && p.Z != NoValue; }
bool IsZero(const PointT& p) { return p.X == 0 && p.Y == 0 && p.Z == 0; }
PointT Minus(const PointT& a, const PointT& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
double Norm(const PointT& p) { return std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z); }

// The unit vector from a to b, (0, 0, 0) when they coincide.
PointT UnitFrom(const PointT& a, const PointT& b) {
  const PointT d = Minus(b, a);
  const double length = Norm(d);
  if (!(length > 0)) return {};
  return {d.X / length, d.Y / length, d.Z / length};
}

// An edge's ends moved kEndInset into it.
std::array<PointT, 2> InsetEnds(const PointT& start, const PointT& end) {
  const PointT u = UnitFrom(start, end);
  return {PointT{start.X + kEndInset * u.X, start.Y + kEndInset * u.Y, start.Z + kEndInset * u.Z},
          PointT{end.X - kEndInset * u.X, end.Y - kEndInset * u.Y, end.Z - kEndInset * u.Z}};
}

}  // namespace

std::int32_t ModelPickForm::PickedIndexOf(std::uint32_t Value) const {
  if (Value == 0 || Value > kLargestPickIndex) return 0;
  const auto index = static_cast<std::int32_t>(Value);
  if (FaceCount > 0) {
    if (index > FaceCount || Faces[static_cast<std::size_t>(index)].Visible == 0) return 0;
  } else if (index > MeshFacetCount) {
    return 0;
  }
  return index;
}

double ModelPickForm::ZeroSmallOrMissing(double Value) {
  return Value < kModelLength || std::fabs(Value) >= NoValue ? 0 : Value;
}

bool ModelPickForm::TakeNearerPoint(double& Best, const PointT& Candidate, PointT& Out) const {
  if (!Given(Candidate)) return false;
  const double d = Norm(Minus(Candidate, CursorPoint));
  if (!(d < Best)) return false;
  Best = d;
  Out = Candidate;
  return true;
}

void ModelPickForm::ClearPickedEdges() {
  CircleFound = 0;
  PickedCircleEdge = 0;
  PickedOrientedEdge = 0;
  PickedLineEdge = 0;
  PickedLoop = 0;
}

void ModelPickForm::AppendInfoValue(const std::string& Label, double Value) {
  if (Label.empty()) {
    EditInfo.Text.clear();
    return;
  }
  if (!std::isfinite(Value)) return;
  EditInfo.Text += Label + TFormaDaten::FormatNumber(FormaDaten->DisplayDecimals, Value) + "   ";
}

void ModelPickForm::FinishInfoLine() {
  std::string& text = EditInfo.Text;
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  std::string line = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  text = "   " + line;
}

double ModelPickForm::NormalAngle(int Mode, const PointT& n) {
  switch (Mode) {
    case 1:
      if (std::fabs(n.Y) >= kModelLength && std::fabs(n.Y) <= kAxisNormal) return -std::atan(n.Y / n.Z);
      break;
    case 2:
      if (std::fabs(n.X) >= kModelLength && std::fabs(n.X) <= kAxisNormal) return std::atan(n.X / n.Z);
      break;
    case 3: {
      if (std::fabs(n.X) > kAxisNormal || std::fabs(n.Y) > kAxisNormal || std::fabs(n.Z) > kModelLength) break;
      const double t = std::atan(std::fabs(n.Y) / std::fabs(n.X));
      if (n.X > 0 && n.Y > 0) return t + kPi / 2;
      if (n.X > 0 && n.Y < 0) return kPi / 2 - t;
      if (n.X < 0 && n.Y > 0) return t + kPi;
      if (n.X < 0 && n.Y < 0) return t + 3 * kPi / 2;
      break;
    }
    default:
      break;
  }
  return NoValue;
}

double ModelPickForm::VectorAngle(int Mode, const PointT& v) {
  switch (Mode) {
    case 1:
      if (std::fabs(v.Y) >= kModelLength && std::fabs(v.Z) >= kModelLength) return std::atan(v.Z / v.Y);
      break;
    case 2:
      if (std::fabs(v.X) >= kModelLength && std::fabs(v.Z) >= kModelLength) return -std::atan(v.Z / v.X);
      break;
    case 3:
      if (std::fabs(v.X) >= kModelLength && std::fabs(v.Y) >= kModelLength)
        return kernel::DirectionAngle({0, 0}, {v.X, v.Y});
      break;
    default:
      break;
  }
  return NoValue;
}

void ModelPickForm::PickAndMeasure(std::int32_t Index, const PointT& Cursor) {
  // 1. The background, or nothing that can be picked.
  if (Index == 0) return;

  // 2.
  PVisible.Tag = 0;
  double faceConeAngle = NoValue, faceAxisLength = NoValue;
  PickedPoint = NoPoint;
  ClearPickedEdges();
  CursorPoint = NoPoint;
  PickedConeAngle = 0;
  PickedRadius = 0;
  PointT nearestVertex = NoPoint;
  // A sphere picked in the cylinder, cone and torus mode (SelectRot,
  // "Цилиндр, конус, тор"): measured by its centre.
  bool sphere = false;

  // 3.
  PickedFace = Index;
  CursorPoint = Cursor;

  const bool hasFaces = FaceCount > 0;
  auto isFace = [this](std::int32_t i) { return i >= 1 && i <= FaceCount; };
  auto isFacet = [this](std::int32_t i) { return FaceCount == 0 && i >= 1 && i <= MeshFacetCount; };
  auto face = [this](std::int32_t i) -> const FaceT& { return Faces[static_cast<std::size_t>(i)]; };
  auto facet = [this](std::int32_t i) -> const MeshFacetT& { return MeshFacets[static_cast<std::size_t>(i)]; };
  const bool anyMode = SelectPlan.Checked || SelectLine.Checked || SelectRot.Checked || SelectBlock.Checked;

  // Steps 4 to 14; false when the pick ends before the info line.
  auto measure = [&]() -> bool {
    // 4. The face filter of the selection mode.
    if (hasFaces && isFace(PickedFace) && (SelectPlan.Checked || SelectRot.Checked)) {
      const FaceT& f = face(PickedFace);
      const bool revolved = f.Cylindrical == 1 || f.Conical == 1 || f.Toroidal == 1 || f.Spherical == 1;
      if ((!SelectPlan.Checked && f.Planar == 1) || (!SelectRot.Checked && revolved) || f.Visible == 0) {
        PickedFace = 0;
        return false;
      }
      if (f.ConeAngle != 0) faceConeAngle = f.ConeAngle;
      if (f.SurfaceValues[1] != 0) faceAxisLength = f.SurfaceValues[1];
      if (SelectIdent.Checked) {
        if (f.ConeAngle != 0) PickedConeAngle = f.ConeAngle;
        if (f.Radius != 0) PickedRadius = f.Radius;
      }
    }

    // 5.
    if (hasFaces) {
      for (ui::Action* item : {&PVisible, &PPVisible, &PEnabled, &PVisibleAll}) item->Enabled = true;
      PVisible.Tag = PickedFace;
    }

    // 6. Normals and plane points, of a face or of a facet's vertices.
    auto planeOf = [&](std::int32_t i, PointT& normal, std::array<PointT, 3>& points) {
      if (isFace(i)) {
        normal = face(i).Normal;
        points = face(i).PlanePoints;
      } else if (isFacet(i)) {
        normal = facet(i).Normal;
        const auto& v = facet(i).Vertices;
        points = {v[0], v[1], v[2]};
      }
    };
    FixedPlaneNormal = {};
    PickedNormal = {};
    if (SelectPlan.Checked && PickedFace != 0) planeOf(PickedFace, PickedNormal, PickedPlanePoints);
    planeOf(FixedPlaneFace, FixedPlaneNormal, FixedPlanePoints);

    // 7. On an axis-parallel plane the point lies exactly on it.
    const bool curvedInPlaneMode = isFace(PickedFace) && face(PickedFace).Planar != 1 && SelectPlan.Checked;
    if (!curvedInPlaneMode) {
      const PointT& onPlane = PickedPlanePoints[0];
      if (std::fabs(PickedNormal.X) > kAxisNormal && onPlane.X != NoValue) CursorPoint.X = onPlane.X;
      if (std::fabs(PickedNormal.Y) > kAxisNormal && onPlane.Y != NoValue) CursorPoint.Y = onPlane.Y;
      if (std::fabs(PickedNormal.Z) > kAxisNormal && onPlane.Z != NoValue) CursorPoint.Z = onPlane.Z;
    }

    // 8. A mesh measures from its nearest vertex.
    double best = NoValue;
    if (!hasFaces && SelectPlan.Checked)
      for (std::int32_t i = 1; i <= MeshFacetCount; ++i)
        for (int k = 0; k < 3; ++k) TakeNearerPoint(best, facet(i).Vertices[static_cast<std::size_t>(k)], nearestVertex);

    // 9. The characteristic points of the picked face's edges.
    const bool facePicked = hasFaces && isFace(PickedFace);
    if (anyMode && facePicked) {
      const std::int32_t faceId = face(PickedFace).FaceId;
      // An edge's candidates; true when one of them won.
      auto offer = [&](const std::array<PointT, 2>& ends, const std::array<PointT, 2>& more) {
        bool won = false;
        for (const auto& points : {ends, more})
          for (const PointT& c : points) won = TakeNearerPoint(best, c, PickedPoint) || won;
        return won;
      };
      for (std::int32_t i = 1; i <= LineEdgeCount; ++i) {
        const LineEdgeT& e = LineEdges[static_cast<std::size_t>(i)];
        if (e.Visible == 0 || e.Face != faceId) continue;
        if (offer(InsetEnds(e.Start, e.End), {e.Middle, NoPoint})) {
          ClearPickedEdges();
          PickedOrientedEdge = e.OrientedEdge;
          PickedLineEdge = i;
          PickedLoop = e.Loop;
        }
      }
      for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) {
        const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(i)];
        if (e.Visible == 0 || e.Face != faceId || e.FromSpline == 1) continue;
        if (offer(InsetEnds(e.Start, e.End), {e.Middle, e.Center})) {
          ClearPickedEdges();
          PickedOrientedEdge = e.OrientedEdge;
          PickedCircleEdge = i;
          PickedLoop = e.Loop;
        }
      }
      if (SelectSpline.Checked)
        for (std::int32_t i = 1; i <= LoopVertexCount; ++i) {
          const LoopVertexT& v = LoopVertices[static_cast<std::size_t>(i)];
          if (v.Visible == 0 || v.PointKind != 3) continue;
          if (TakeNearerPoint(best, {v.X, v.Y, v.Z}, PickedPoint)) {
            ClearPickedEdges();
            PickedCircleEdge = v.CircleEdgeIndex;
            PickedOrientedEdge = v.OrientedEdge;
            PickedLineEdge = v.LineEdgeIndex;
            PickedLoop = v.Loop;
          }
        }
    }

    // 10. A winning edge gives its exact end, middle or centre.
    const bool circlePicked = PickedCircleEdge >= 1 && PickedCircleEdge <= CircleEdgeCount;
    const bool linePicked = PickedLineEdge >= 1 && PickedLineEdge <= LineEdgeCount;
    if (circlePicked) {
      best = NoValue;
      const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(PickedCircleEdge)];
      for (const PointT& c : {e.Center, e.Start, e.End, e.Middle}) TakeNearerPoint(best, c, PickedPoint);
    }
    if (linePicked) {
      best = NoValue;
      const LineEdgeT& e = LineEdges[static_cast<std::size_t>(PickedLineEdge)];
      for (const PointT& c : {e.Start, e.End, e.Middle}) TakeNearerPoint(best, c, PickedPoint);
    }

    // 11.
    if (SelectPlan.Checked && facePicked && face(PickedFace).Planar == 1)
      TakeNearerPoint(best, face(PickedFace).Origin, PickedPoint);

    // 12. The centres of the circles of a cylinder, cone or torus; a
    // sphere's own centre.
    if (SelectRot.Checked && facePicked && face(PickedFace).Spherical == 1) {
      best = NoValue;
      ClearPickedEdges();
      sphere = TakeNearerPoint(best, face(PickedFace).Origin, PickedPoint);
    } else if (SelectRot.Checked && facePicked && CircleEdgeCount > 0) {
      best = NoValue;
      const std::int32_t faceId = face(PickedFace).FaceId;
      for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) {
        const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(i)];
        if (e.Face != faceId || std::fabs(e.Radius) < kModelLength) continue;
        if (TakeNearerPoint(best, e.Center, PickedPoint)) {
          CircleFound = 1;
          PickedCircleEdge = i;
          PickedOrientedEdge = e.OrientedEdge;
          PickedLoop = e.Loop;
          PickedLineEdge = 0;
        }
      }
    }

    // 13.
    if (best == NoValue) return false;

    // 14. The first measurement that applies.
    AppendInfoValue("", 0);
    const bool fixedPoint = Given(FixedPoint);
    const bool fixedEdge = FixedLineDirection.X != NoValue || FixedLineDirection.Y != NoValue ||
                           FixedLineDirection.Z != NoValue || FixedLinePoint.X != NoValue ||
                           FixedLinePoint.Y != NoValue || FixedLinePoint.Z != NoValue;
    const bool fixedPlane = FixedPlaneFace != 0;
    const bool pickedPoint = Given(PickedPoint);
    const bool lineEdge = PickedLineEdge >= 1 && PickedLineEdge <= LineEdgeCount;
    const bool circleEdge = PickedCircleEdge >= 1 && PickedCircleEdge <= CircleEdgeCount;
    const bool planePicked = SelectPlan.Checked && (isFace(PickedFace) ? face(PickedFace).Planar == 1
                                                                       : isFacet(PickedFace));
    auto writePoint = [this](const PointT& p) {
      AppendInfoValue("X=", p.X);
      AppendInfoValue("Y=", p.Y);
      AppendInfoValue("Z=", p.Z);
    };
    auto writeAngle = [this](const char* label, double radians) {
      if (radians != NoValue) AppendInfoValue(label, Degrees(radians));
    };
    auto writeVectorAngles = [&](const PointT& v) {
      writeAngle("A=", VectorAngle(1, v));
      writeAngle("B=", VectorAngle(2, v));
      writeAngle("C=", VectorAngle(3, v));
    };
    auto writeCircle = [this](const CircleEdgeT& e) {
      AppendInfoValue("Xc=", e.Center.X);
      AppendInfoValue("Yc=", e.Center.Y);
      AppendInfoValue("Zc=", e.Center.Z);
      AppendInfoValue("Rc=", e.Radius);
      AppendInfoValue("Dc=", 2 * e.Radius);
    };

    if (fixedPoint && !fixedEdge && !fixedPlane && pickedPoint) {
      AppendInfoValue("Lp=", ZeroSmallOrMissing(kernel::Distance3D(P3(FixedPoint), P3(PickedPoint))));
    } else if (!fixedPoint && fixedEdge && !fixedPlane && pickedPoint) {
      const PointT& p = FixedLinePoint;
      const PointT& d = FixedLineDirection;
      const kernel::Point3 far{p.X + 1000 * d.X, p.Y + 1000 * d.Y, p.Z + 1000 * d.Z};
      AppendInfoValue("Lp=", ZeroSmallOrMissing(std::fabs(kernel::PointLineDistance3D(P3(p), far, P3(PickedPoint)))));
      if (lineEdge) {
        const LineEdgeT& e = LineEdges[static_cast<std::size_t>(PickedLineEdge)];
        const double a =
            ZeroSmallOrMissing(std::fabs(kernel::AngleBetweenLines3D(P3(p), far, P3(e.Start), P3(e.End))));
        if (a >= kModelLength && std::fabs(a - kPi) >= kModelLength) AppendInfoValue("A=", Degrees(a));
      }
    } else if (!fixedPoint && !fixedEdge && fixedPlane) {
      const PointT& measured = hasFaces ? PickedPoint : nearestVertex;
      const auto& f = FixedPlanePoints;
      AppendInfoValue("Lp=", ZeroSmallOrMissing(std::fabs(
                                 kernel::PointPlaneDistance(P3(f[0]), P3(f[1]), P3(f[2]), P3(measured)))));
      const double n = Norm(PickedNormal), m = Norm(FixedPlaneNormal);
      if (!IsZero(PickedNormal) && n > 0 && m > 0) {
        const PointT& a1 = PickedNormal;
        const PointT& a2 = FixedPlaneNormal;
        const double cosine = std::clamp((a1.X * a2.X + a1.Y * a2.Y + a1.Z * a2.Z) / (n * m), -1.0, 1.0);
        double a = ZeroSmallOrMissing(std::fabs(std::acos(cosine)));
        if (a > 2 * kPi) a = 0;
        if (a >= kModelLength && std::fabs(a - kPi) >= kModelLength) {
          if (a > kPi / 2 && a < 2 * kPi) a = kPi - a;
          AppendInfoValue("A=", Degrees(a));
        }
      }
    } else if (planePicked) {
      if (hasFaces) {
        writePoint(PickedPoint);
      } else {
        AppendInfoValue("", 0);
        writePoint(nearestVertex);
      }
      const PointT& n = PickedNormal;
      if (std::fabs(n.Z) <= kModelLength) {
        writeAngle("C=", NormalAngle(3, n));
      } else {
        writeAngle("A=", NormalAngle(1, n));
        writeAngle("B=", NormalAngle(2, n));
      }
    } else if (fixedPoint && pickedPoint) {
      const PointT d = Minus(PickedPoint, FixedPoint);
      AppendInfoValue("Lx=", d.X);
      AppendInfoValue("Ly=", d.Y);
      AppendInfoValue("Lz=", d.Z);
      AppendInfoValue("L=", Norm(d));
      writeVectorAngles(d);
    } else if (SelectRot.Checked && sphere) {
      const FaceT& f = face(PickedFace);
      AppendInfoValue("Xc=", f.Origin.X);
      AppendInfoValue("Yc=", f.Origin.Y);
      AppendInfoValue("Zc=", f.Origin.Z);
      AppendInfoValue("Rc=", f.Radius);
      AppendInfoValue("Dc=", 2 * f.Radius);
    } else if (SelectRot.Checked && CircleFound == 1 && circleEdge) {
      const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(PickedCircleEdge)];
      writeCircle(e);
      if (std::fabs(e.Axis.X) > kModelLength && std::fabs(e.Axis.X) < 1) writeVectorAngles(e.Axis);
      if (faceConeAngle != NoValue) AppendInfoValue("Ac=", Degrees(faceConeAngle));
      if (faceAxisLength != NoValue) AppendInfoValue("Lc=", faceAxisLength);
    } else if (pickedPoint && anyMode) {
      writePoint(PickedPoint);
      if (SelectLine.Checked) {
        if (lineEdge) {
          const LineEdgeT& e = LineEdges[static_cast<std::size_t>(PickedLineEdge)];
          const PointT d = Minus(e.End, e.Start);
          EditInfo.Text += kSeparator;
          AppendInfoValue("Lx=", d.X);
          AppendInfoValue("Ly=", d.Y);
          AppendInfoValue("Lz=", d.Z);
          AppendInfoValue("L=", Norm(d));
          writeVectorAngles(d);
        } else if (circleEdge) {
          const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(PickedCircleEdge)];
          EditInfo.Text += kSeparator;
          writeCircle(e);
          AppendInfoValue("A1=", Degrees(e.StartAngle));
          AppendInfoValue("A2=", Degrees(e.Sweep));
        }
      }
    }
    return true;
  };
  measure();

  // 15. With a pole, the vector from it (the nearest vertex of a mesh).
  if (Given(Pole)) {
    const PointT& point = Given(PickedPoint) ? PickedPoint : nearestVertex;
    if (Given(point)) {
      AppendInfoValue("", 0);
      const PointT d = Minus(point, Pole);
      AppendInfoValue("X=", d.X);
      AppendInfoValue("Y=", d.Y);
      AppendInfoValue("Z=", d.Z);
      AppendInfoValue("L=", Norm(d));
      auto direction = [](double x1, double y1, double x2, double y2) {
        return Degrees(kernel::DirectionAngle({x1, y1}, {x2, y2}));
      };
      if (std::fabs(d.Y) > kModelLength && std::fabs(d.Z) > kModelLength)
        AppendInfoValue("A=", direction(Pole.Y, Pole.Z, point.Y, point.Z));
      if (std::fabs(d.X) > kModelLength && std::fabs(d.Z) > kModelLength)
        AppendInfoValue("B=", direction(Pole.X, Pole.Z, point.X, point.Z));
      if (std::fabs(d.X) > kModelLength && std::fabs(d.Y) > kModelLength)
        AppendInfoValue("C=", direction(Pole.X, Pole.Y, point.X, point.Y));
    }
  }
  FinishInfoLine();
}

namespace {

// Checking one selection mode unchecks the other three, as radio items do.
void CheckMode(ModelPickForm& f, ui::Action& mode) {
  for (ui::Action* item : {&f.SelectPlan, &f.SelectRot, &f.SelectBlock, &f.SelectLine}) item->Checked = false;
  mode.Checked = true;
}

}  // namespace

void ModelPickForm::FixPointClick() {
  if (!Given(FixedPoint)) {
    if (!Given(PickedPoint)) {
      CheckMode(*this, SelectLine);
      PickRequest = 1;
      if (DrawFrameNow) DrawFrameNow();
    }
    if (PickedPoint != FixedPoint) FixedPoint = PickedPoint;
  } else {
    FixedPoint = NoPoint;
  }
  FixPoint.Checked = Given(FixedPoint);
  Repaint();
}

void ModelPickForm::FixLineClick() {
  const bool fixed = FixedLineDirection.X != NoValue || FixedLineDirection.Y != NoValue ||
                     FixedLineDirection.Z != NoValue || FixedLinePoint.X != NoValue || FixedLinePoint.Y != NoValue ||
                     FixedLinePoint.Z != NoValue;
  if (fixed) {
    FixedLineDirection = NoPoint;
    FixedLinePoint = NoPoint;
  } else {
    auto circle = [this] { return PickedCircleEdge >= 1 && PickedCircleEdge <= CircleEdgeCount; };
    auto line = [this] { return PickedLineEdge >= 1 && PickedLineEdge <= LineEdgeCount; };
    if (!circle() && !line()) {
      CheckMode(*this, SelectLine);
      PickRequest = 1;
      if (DrawFrameNow) DrawFrameNow();
    }
    PointT direction = NoPoint, point = NoPoint;
    if (circle()) {
      const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(PickedCircleEdge)];
      direction = e.Axis;
      point = e.Center;
    }
    if (line()) {
      const LineEdgeT& e = LineEdges[static_cast<std::size_t>(PickedLineEdge)];
      // An edge of no length has no direction to fix.
      if (const PointT u = UnitFrom(e.Start, e.End); !IsZero(u)) {
        direction = u;
        point = {(e.Start.X + e.End.X) / 2, (e.Start.Y + e.End.Y) / 2, (e.Start.Z + e.End.Z) / 2};
      }
    }
    FixedLineDirection = direction;
    FixedLinePoint = point;
  }
  FixLine.Checked = Given(FixedLinePoint) && Given(FixedLineDirection);
  Repaint();
}

void ModelPickForm::FixPlanClick() {
  auto planeFace = [this] {
    return PickedFace >= 1 && PickedFace <= FaceCount && Faces[static_cast<std::size_t>(PickedFace)].Planar == 1;
  };
  if (IsZero(PickedNormal) && PickedFace == 0) {
    CheckMode(*this, SelectPlan);
    PickRequest = 1;
    if (DrawFrameNow) DrawFrameNow();
  }
  if (!IsZero(PickedNormal) || planeFace()) FixedPlaneFace = FixedPlaneFace != PickedFace ? PickedFace : 0;
  FixPlan.Checked = FixedPlaneFace != 0;
  Repaint();
}

void ModelPickForm::FixDelClick() {
  ResetPickState();
  Repaint();
}
