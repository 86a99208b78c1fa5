// The construction preview: the frame every command's preview runs in, the
// measurement texts and the pickers that choose among several solutions the
// one nearest the cursor.
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

// The preview is computed here and not in the paint itself. This happens only outside a paint run,
// while no canvas is attached, and once the cursor has a world point. The measurement texts are
// cleared first so that the preview writes fresh ones.
void SketchStoreForm::Repaint() {
  TFormaSketch& form = Main();
  // The window's paint may come later than the next click; the click commits
  // what the box holds, so the box follows every change at once.
  if (!form.Painting && !form.Canvas && form.CursorPoint.x != NoValue && form.CursorPoint.y != NoValue) {
    form.MeasureText1.clear();
    form.MeasureText2.clear();
    form.PreviewConstruction();
  }
  // The buttons and menu items follow the command and the store at once: a
  // pop-up or a click may come before the window paints.
  form.EnableControls();
  ui::Form::Repaint();
}

void SketchConstructionForm::PreviewConstruction() {
  // Code 0 means no command is active. Otherwise the pen is set only when a canvas is attached,
  // and the box is emptied, so an unknown code leaves an empty box.
  if (CommandCode == 0) return;
  // The picks and the grip edit may point into a store changed since.
  DropStaleReferences();
  if (Canvas) Canvas->SetPen({FormaSettings->ColorEnabled, 1, sketch::PenStyle::Dot});
  ClearConstructionBox();
  switch (CommandCode) {
    case 101: PreviewPoint(); break;
    case 102: PreviewLine(); break;
    case 103: PreviewCircle(); break;
    case 104: PreviewThreePointCircle(); break;
    case 105: PreviewCentredArc(); break;
    case 106: PreviewArcWithoutCentre(); break;
    case 201: PreviewPointOnElement(); break;
    case 202:
    case 203: PreviewCrossing(); break;
    case 204: PreviewMating(); break;
    case 205: PreviewLinkingElement(); break;
    case 206:
    case 207: PreviewRounding(); break;
    case 301:
    case 302: PreviewMove(); break;
    case 303: PreviewParallel(); break;
    case 304: PreviewRotation(); break;
    case GripEditCode: PreviewGripEdit(); break;
    default: break;
  }
}

std::string SketchConstructionForm::Measure(const char* Label, double Value) const {
  const TFormaDaten* daten = FormaDaten.ifCreated();
  // Shows the value with the data form's decimals, or four when that form does not exist.
  return Label + DataTextServices::FormatNumber(daten ? daten->TextDecimals : 4, Value);
}

std::string SketchConstructionForm::MeasureAngle(const char* Label, double Radians) const {
  // Converts radians to degrees, so π/2 is shown as 90.
  return Measure(Label, Radians * 180 / kPi);
}

void SketchConstructionForm::SelectPreviewPen() {
  if (!Canvas) return;
  // Keeps the current width and style and changes only the colour.
  sketch::Pen pen = Canvas->CurrentPen();
  pen.Color = FormaSettings->ColorSelect;
  Canvas->SetPen(pen);
}

void SketchConstructionForm::SetBoxResult(double Type, const std::array<double, 5>& Geometry) {
  Box.ResultType = Type;
  Box.ResultGeometry = Geometry;
}

// The best distance lives in BestCandidateDistance across calls, so several Try calls together
// keep the solution nearest the cursor. A tie keeps the earlier solution, and a NaN distance never
// wins.
bool SketchConstructionForm::ImprovesCandidate(PointT P) {
  const double d = kernel::Distance(P, CursorPoint);
  if (!(d < BestCandidateDistance)) return false;
  BestCandidateDistance = d;
  return true;
}

bool SketchConstructionForm::TryCircleTangentLine(double X1, double Y1, double R1, double X2, double Y2, double R2) {
  const auto tangent = kernel::TangentOfTwoCircles({X1, Y1}, R1, {X2, Y2}, R2);
  if (!tangent) return false;
  bool improved = ImprovesCandidate(tangent->touch1);
  // The call is placed before the || so that the second touch point is always scored.
  improved = ImprovesCandidate(tangent->touch2) || improved;
  if (improved)
    SetBoxResult(kLineType, {tangent->touch1.x, tangent->touch1.y, tangent->touch2.x, tangent->touch2.y, 0});
  return improved;
}

bool SketchConstructionForm::TryLineCircleFillet(double PX, double PY, double Shift, double Angle, double CX, double CY,
                                       double R, double Offset) {
  // A zero offset gives no rounding.
  if (Offset == 0) return false;
  const auto crossings = kernel::IntersectLineCircle({PX, PY}, Shift, Angle, {CX, CY}, R, Offset);
  if (!crossings) return false;
  // From a rounding centre to where it touches the line.
  const double m = Offset >= 0 ? Angle - kPi / 2 : Angle + kPi / 2;
  const bool opposite = (Offset > 0 && R < 0) || (Offset < 0 && R > 0);
  bool any = false;
  // Each crossing is scored by both touch points and by its centre. The box takes the last
  // crossing that beats the best so far.
  for (const PointT c : {crossings->first, crossings->second}) {
    const double n = kernel::DirectionAngle({CX, CY}, c) + (opposite ? kPi : 0);
    bool improved = ImprovesCandidate(kernel::Towards(c, std::fabs(Offset), m));
    improved = ImprovesCandidate(kernel::Towards(c, std::fabs(Offset), n)) || improved;
    improved = ImprovesCandidate(c) || improved;
    if (!improved) continue;
    any = true;
    // The rounding takes the shorter way round.
    const double radius = std::fabs(kernel::ArcSweepAngle(Offset, m, n)) > kPi ? -Offset : Offset;
    SetBoxResult(kArcType, {c.x, c.y, radius, m, n});
  }
  return any;
}

bool SketchConstructionForm::TryCircleCircleFillet(double X1, double Y1, double R1, double X2, double Y2, double R2,
                                         double Offset) {
  const PointT centre1{X1, Y1}, centre2{X2, Y2};
  const auto crossing = kernel::IntersectCircles(centre1, R1, centre2, R2, Offset, 1);
  if (!crossing) return false;
  const PointT c = crossing->cross;
  double p = kernel::DirectionAngle(c, centre1), q = kernel::DirectionAngle(c, centre2);
  const double reach = std::fabs(R1) + std::fabs(R2);
  // When the circles reach each other and the offset's sign agrees with a radius's sign, each
  // angle whose radius has the offset's sign turns by π. The offset is then negated when the sweep
  // would exceed π.
  if (reach > kernel::Distance(centre1, centre2) && reach > std::fabs(Offset) &&
      ((Offset > 0 && (R1 > 0 || R2 > 0)) || (Offset < 0 && (R1 < 0 || R2 < 0)))) {
    if (Offset * R1 > 0) p += kPi;
    if (Offset * R2 > 0) q += kPi;
    if (std::fabs(kernel::ArcSweepAngle(Offset, p, q)) > kPi) Offset = -Offset;
  }
  bool improved = ImprovesCandidate(kernel::Towards(c, std::fabs(Offset), p));
  improved = ImprovesCandidate(kernel::Towards(c, std::fabs(Offset), q)) || improved;
  improved = ImprovesCandidate(c) || improved;
  if (improved) SetBoxResult(kArcType, {c.x, c.y, Offset, p, q});
  return improved;
}

bool SketchConstructionForm::TryCornerBetweenLines(const GeometryT& Element1, const GeometryT& Element2,
                                         const GeometryT& Element3) {
  const auto& g3 = Element3.Geometry;
  // A line as the third element gives a negative value (minus its length), and an arc gives its
  // radius. Only the type and the first four values of the first two elements are passed on.
  const double v = Element3.ElementType == kLineType ? -kernel::Distance({g3[0], g3[1]}, {g3[2], g3[3]})
                                                     : std::fabs(g3[2]);
  auto line = [](const GeometryT& e) {
    return ElementGeometry{e.ElementType, e.Geometry[0], e.Geometry[1], e.Geometry[2], e.Geometry[3], 0};
  };
  const auto fillet = kernel::FilletElements(line(Element1), line(Element2), v);
  if (!fillet || !fillet->made) return false;
  const ElementGeometry& arc = fillet->arc;
  PointT scored{arc.V1, arc.V2};
  // A rounding is scored by the point FilletElements returns first. A chamfer is scored by its
  // midpoint.
  if (v < 0) {
    // The chamfer's middle.
    const auto polar = kernel::SegmentLengthAndAngle({arc.V1, arc.V2}, {arc.V3, arc.V4});
    scored = kernel::Towards(scored, polar.length / 2, polar.angle);
  }
  if (!ImprovesCandidate(scored)) return false;
  SetBoxResult(arc.Type, {arc.V1, arc.V2, arc.V3, arc.V4, arc.V5});
  return true;
}
