// Placing the model in the machine's coordinate system: a face horizontal, an
// edge in a direction, the zero on a point. Every command records the turn it
// applied so that a slot can apply the same placement again.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/text.h"
#include "core/tolerances.h"
#include "model3d/model_form.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A normal component beyond this is an axis.
constexpr double kAxis = tolerance::kAxisCosine;
// Angles, normal components and distances below this count as none.
constexpr double kSmall = 0.001;

// Below this cosine of B the angles about X and Z cannot be told apart.
constexpr double kLockedCos = 1e-9;

using Matrix = std::array<double, 9>;

Matrix Multiply(const Matrix& l, const Matrix& r) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[3 * i + j] += l[3 * i + k] * r[3 * k + j];
  return m;
}

// The matrix of a turn about X by A, then Y by B, then Z by C.
Matrix TurnXYZ(double A, double B, double C) {
  const double ca = std::cos(A), sa = std::sin(A), cb = std::cos(B), sb = std::sin(B), cc = std::cos(C),
               sc = std::sin(C);
  const Matrix x{1, 0, 0, 0, ca, -sa, 0, sa, ca};
  const Matrix y{cb, 0, sb, 0, 1, 0, -sb, 0, cb};
  const Matrix z{cc, -sc, 0, sc, cc, 0, 0, 0, 1};
  return Multiply(z, Multiply(y, x));
}

// The angles A and B that make a plane with normal (nx, ny, nz) horizontal:
// about X first, then about Y with the normal as the first turn left it.
void HorizontalAngles(double nx, double ny, double nz, double& A, double& B) {
  A = std::atan(ny / nz);
  B = -std::atan(nx / nz);
  if (std::fabs(A) > kSmall) {
    TFormaModel::RotatePointXYZ(A, 0, 0, nx, ny, nz, nx, ny, nz);
    B = -std::atan(nx / nz);
  }
}

std::string Ask(const std::string& Caption, const std::string& Hint, std::string Initial, bool& Confirmed) {
  Confirmed = FormaInput->InputText(Caption, Hint, Initial);
  return text::UpperAscii(Initial);
}

}  // namespace

void ModelPlacementForm::ComposePlacement(double A, double B, double C) {
  PlacementRotation = Multiply(TurnXYZ(A, B, C), PlacementRotation);
  const Matrix& m = PlacementRotation;
  // B from both of its components stays exact near a quarter turn, where its
  // sine alone loses half the digits.
  const double cosB = std::hypot(m[0], m[3]);
  CurrentAngles.B = std::atan2(-m[6], cosB);
  if (cosB > kLockedCos) {
    CurrentAngles.C = std::atan2(m[3], m[0]);
    CurrentAngles.A = std::atan2(m[7], m[8]);
  } else {
    // At B = ±90° the turns about X and Z act about one axis and the
    // elements that give C are zero: C = 0 and A takes the whole turn.
    const double s = m[6] < 0 ? 1 : -1;
    CurrentAngles.C = 0;
    CurrentAngles.A = std::atan2(s * m[1], s * m[2]);
  }
}

void ModelPlacementForm::EndPlacement() {
  RefreshAfterTransform();
  UpdateSlotButtons();
  Repaint();
}

void ModelPlacementForm::NullPlanClick(PlanAxesT Axes) {
  if (PlacementRefused() || PickedFace <= 0 || PickedFace > FaceCount) return;
  const PointT n = Faces[static_cast<std::size_t>(PickedFace)].Normal;
  double A = 0, B = 0;
  if (n.Y > kAxis)
    A = kPi / 2;
  else if (n.Y < -kAxis)
    A = -kPi / 2;
  else if (n.X > kAxis)
    B = -kPi / 2;
  else if (n.X < -kAxis)
    B = kPi / 2;
  else {
    if (std::fabs(n.Z) < kSmall) return;
    HorizontalAngles(Axes == PlanAxesT::AOnly ? 0 : n.X, Axes == PlanAxesT::BOnly ? 0 : n.Y, n.Z, A, B);
  }
  RotateModel(A, B, 0, 0, 0, 0);
  ComposePlacement(A, B, 0);
  EndPlacement();
}

void ModelPlacementForm::NullPlanPolyClick() {
  if (PanelProgress.Visible || SelectedSlot != -1) return;
  if (LoopVertexCount == 0 || PickedFace <= 0 || PickedFace > FaceCount || PickedPoint.X == NoValue ||
      !Faces[static_cast<std::size_t>(PickedFace)].Planar)
    return;
  const PointT p = PickedPoint;
  for (const PolyPointT& e : PolyPoints)
    if (e.Point.X != NoValue && GeometryKernel::Distance3D(p.X, p.Y, p.Z, e.Point.X, e.Point.Y, e.Point.Z) < kSmall)
      return;
  const double face = PickedFace;
  std::size_t free = 0;
  while (free < PolyPoints.size() && PolyPoints[free].Point.X != NoValue) ++free;
  if (free == PolyPoints.size()) return;  // consumed by the last use
  if (free > 0 && face != PolyPoints[0].Face) {
    Repaint();
    return;
  }
  PolyPoints[free] = {face, p};
  Repaint();
  if (free < 2) return;

  bool confirmed = false;
  const std::string text = Ask("Угол первого отрезка", "x0 y0 z0 a0", "x0 y0 z0 a0", confirmed);
  if (!confirmed) return Repaint();
  TFormaDaten& reader = *FormaDaten;
  const double X = reader.GetKeywordValue(text, "X"), Y = reader.GetKeywordValue(text, "Y"),
               Z = reader.GetKeywordValue(text, "Z"), degrees = reader.GetKeywordValue(text, "A");
  if (X == NoValue || Y == NoValue || Z == NoValue || degrees == NoValue) return Repaint();
  const double a0 = degrees * kPi / 180;
  const PointT& p1 = PolyPoints[0].Point;
  const PointT& p2 = PolyPoints[1].Point;
  const PointT& p3 = PolyPoints[2].Point;
  double nx = 0, ny = 0, nz = 0;
  if (!GeometryKernel::NormalOfThreePoints(p1.X, p1.Y, p1.Z, p2.X, p2.Y, p2.Z, p3.X, p3.Y, p3.Z, nx, ny, nz) ||
      std::fabs(nz) < kSmall)
    return Repaint();
  double A = 0, B = 0;
  HorizontalAngles(nx, ny, nz, A, B);

  TrackPoints = {1, p1, p2};
  RotateModel(A, B, 0, 0, 0, 0);
  ComposePlacement(A, B, 0);
  const PointT& t1 = TrackPoints.TrackPoint1;
  const PointT& t2 = TrackPoints.TrackPoint2;
  const double phi = GeometryKernel::DirectionAngle(t1.X, t1.Y, t2.X, t2.Y);
  if (std::fabs(phi) > kSmall) {
    RotateModel(0, 0, -phi, 0, 0, 0);
    ComposePlacement(0, 0, -phi);
  }
  RotateModel(0, 0, a0, 0, 0, 0);
  ComposePlacement(0, 0, a0);
  RotateModel(0, 0, 0, X - t1.X, Y - t1.Y, Z - t1.Z);

  RefreshAfterTransform();
  UpdateSlotButtons();
  ResetTrackPoints();
  ResetPolyPoints();
  Repaint();
}

void ModelPlacementForm::NullPointClick() {
  if (PlacementRefused() || PickedPoint.X == NoValue) return;
  bool confirmed = false;
  const std::string text = Ask("", "x..y..z", "x0 y0 z0", confirmed);
  if (!confirmed) return;
  TFormaDaten& reader = *FormaDaten;
  const PointT p = PickedPoint;
  auto shift = [&](const char* axis, double from) {
    const double v = reader.GetKeywordValue(text, axis);
    return v == NoValue ? 0 : v - from;
  };
  const double DX = shift("X", p.X), DY = shift("Y", p.Y), DZ = shift("Z", p.Z);
  RotateModel(0, 0, 0, DX, DY, DZ);
  // Even a pure shift can be stored in a slot.
  ComposePlacement(0, 0, 0);
  EndPlacement();
}

void ModelPlacementForm::NullAngClick() {
  if (PlacementRefused() || FaceCount == 0) return;
  bool confirmed = false;
  const std::string text = Ask("", " A..B..C", "", confirmed);
  if (!confirmed) return;
  TFormaDaten& reader = *FormaDaten;
  auto radians = [&](const char* axis) {
    const double v = reader.GetKeywordValue(text, axis);
    return v == NoValue ? 0 : v * kPi / 180;
  };
  const double A = radians("A"), B = radians("B"), C = radians("C");
  ComposePlacement(A, B, C);
  RotateModel(A, B, C, 0, 0, 0);
  EndPlacement();
}

void ModelPlacementForm::NullLineClick() {
  if (PlacementRefused() || PickedLineEdge <= 0 || PickedLineEdge > LineEdgeCount) return;
  const LineEdgeT e = LineEdges[static_cast<std::size_t>(PickedLineEdge)];
  const double d = GeometryKernel::Distance(e.End.X, e.End.Y, PickedPoint.X, PickedPoint.Y);
  bool confirmed = false;
  const std::string text = Ask("", "+/- 0..360°", "", confirmed);
  if (!confirmed) return;
  const double alpha = FormaDaten->GetKeywordValue(text, "");
  if (alpha == NoValue) return;
  // Picked at its end, the edge is taken from that end.
  const double phi = d > kSmall ? GeometryKernel::DirectionAngle(e.Start.X, e.Start.Y, e.End.X, e.End.Y)
                                : GeometryKernel::DirectionAngle(e.End.X, e.End.Y, e.Start.X, e.Start.Y);
  const double C = alpha * kPi / 180 - phi;
  RotateModel(0, 0, C, 0, 0, 0);
  ComposePlacement(0, 0, C);
  EndPlacement();
}
