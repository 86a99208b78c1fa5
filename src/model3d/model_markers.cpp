// What the markers of picking and measuring show: spheres at picked, fixed
// and placement points and at the pole, the coordinate axes, the picked
// edge, loop or circle, the fixed edge or axis and the chosen holes.
#include "core/forms.h"
#include "core/settings_form.h"
#include "model3d/model_form.h"

namespace {

using PointT = ModelArrays::PointT;
using MarkerT = TFormaModel::MarkerT;

// Lines that stand for an edge or axis without ends reach this far.
constexpr double kEndless = 65535;
// The dashed axis lines are this long in model units, whatever the zoom.
constexpr double kAxisLine = 100;

bool Given(const PointT& p) { return p.X != NoValue && p.Y != NoValue && p.Z != NoValue; }

}  // namespace

std::vector<MarkerT> ModelSectionForm::MarkerPlan() const {
  std::vector<MarkerT> plan;
  if (PickRequest != 0) return plan;
  // A point not given gets no sphere.
  auto sphere = [&plan](int code, double size, const PointT& p) {
    if (Given(p)) plan.push_back({.Kind = MarkerT::Sphere, .Code = code, .Size = size, .Point = p});
  };
  const bool anyMode = SelectPlan.Checked || SelectRot.Checked || SelectBlock.Checked || SelectLine.Checked;
  const bool circlePicked = PickedCircleEdge >= 1 && PickedCircleEdge <= CircleEdgeCount;
  const bool linePicked = PickedLineEdge >= 1 && PickedLineEdge <= LineEdgeCount;
  const bool facePicked = PickedFace >= 1 && PickedFace <= FaceCount;

  // 1., 2.
  if (anyMode) sphere(3, 8, FixedPoint);
  if (SelectPlan.Checked || SelectRot.Checked || SelectLine.Checked) sphere(4, 8, PickedPoint);

  // 3. The three-point placement, its points joined.
  for (const PolyPointT& p : PolyPoints) sphere(2, 10, p.Point);
  for (std::size_t k = 0; k + 1 < PolyPoints.size(); ++k)
    if (Given(PolyPoints[k].Point) && Given(PolyPoints[k + 1].Point))
      plan.push_back({.Kind = MarkerT::Segment,
                      .Size = 2,
                      .Point = PolyPoints[k].Point,
                      .End = PolyPoints[k + 1].Point,
                      .Dashed = true,
                      .Colour = FormaSettings->ColorModelBrush});

  // 4.
  sphere(3, 12, Pole);

  // 5. The axes: a cylinder of screen size, a dashed line of model size.
  if (CheckBoxAxes.Checked) {
    const ui::Color colours[] = {FormaSettings->ColorAxesX, FormaSettings->ColorAxesY, FormaSettings->ColorAxesZ};
    const PointT axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (std::size_t k = 0; k < 3; ++k)
      plan.push_back({.Kind = MarkerT::AxisCylinder,
                      .Point = {0, 0, 0},
                      .Direction = axes[k],
                      .Forward = kAxisLine,
                      .Dashed = true,
                      .Colour = colours[k]});
    sphere(1, 8, {0, 0, 0});
  }

  // 6. The picked loop of a plane face.
  if (SelectBlock.Checked && PickedLoop != 0 && facePicked && Faces[static_cast<std::size_t>(PickedFace)].Planar == 1) {
    sphere(0, 8, PickedPoint);
    plan.push_back({.Kind = MarkerT::LoopPolyline, .Id = PickedLoop});
  }

  // 7. The picked edge with its ends and middle.
  if (SelectBlock.Checked || SelectLine.Checked) {
    if (circlePicked && CircleFound == 0) {
      const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(PickedCircleEdge)];
      for (const PointT& p : {e.Start, e.End, e.Middle}) sphere(1, 4, p);
    }
    if (linePicked) {
      const LineEdgeT& e = LineEdges[static_cast<std::size_t>(PickedLineEdge)];
      sphere(2, 6, e.Start);
      sphere(1, 4, e.End);
      sphere(1, 4, e.Middle);
    }
    sphere(0, 8, PickedPoint);
    if (PickedOrientedEdge != 0) plan.push_back({.Kind = MarkerT::EdgePolyline, .Id = PickedOrientedEdge});
  }

  // 8. The circle found on a cylinder, cone or torus, with the face's axis.
  if (circlePicked && CircleFound == 1) {
    const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(PickedCircleEdge)];
    plan.push_back({.Kind = MarkerT::Circle, .Point = e.Center, .Direction = e.Axis, .Radius = e.Radius});
    sphere(0, 4, e.Center);
    if (facePicked) {
      const FaceT& f = Faces[static_cast<std::size_t>(PickedFace)];
      plan.push_back({.Kind = MarkerT::Line,
                      .Point = f.Origin,
                      .Direction = f.Normal,
                      .Forward = kEndless,
                      .Backward = kEndless,
                      .Dashed = true});
    }
  }

  // 9. The fixed edge or axis.
  if (FixedLinePoint.X != NoValue && FixedLineDirection.X != NoValue)
    plan.push_back({.Kind = MarkerT::Line,
                    .Point = FixedLinePoint,
                    .Direction = FixedLineDirection,
                    .Forward = kEndless,
                    .Backward = kEndless});

  // 10.
  if (GroupBoxSelectDrill.Visible) plan.push_back({.Kind = MarkerT::HoleMarkers});
  return plan;
}
