// The section of the 3D view: one clip plane along X, Y or Z chosen with a
// bar per axis, drawn first as a thin red slice and then as the cut model.
#include <array>
#include <cmath>
#include <numbers>

#include "core/daten_form.h"
#include "core/geometry_kernel.h"
#include "model3d/model_form.h"

namespace {

using PointT = ModelArrays::PointT;

constexpr double kPi = std::numbers::pi;
// The base points lie this far from the axis: far enough to span the plane
// in single precision whatever the model.
constexpr double kBaseReach = 1000;

bool Active(const ui::ScrollBar& bar) { return bar.Min < bar.Position && bar.Position < bar.Max; }

}  // namespace

void ModelSectionForm::SectionSetup(double Scale) {
  ui::ScrollBar* bars[] = {&ScrollBarPlanX, &ScrollBarPlanY, &ScrollBarPlanZ};
  // 1. Re-initialisation, asked for by the X bar's tag.
  if (ScrollBarPlanX.Tag == 1) {
    ScrollBarPlanX.Tag = 0;
    for (ui::ScrollBar* bar : bars) bar->Enabled = false;
    const double minimum[] = {ModelBox.MinX, ModelBox.MinY, ModelBox.MinZ};
    const double maximum[] = {ModelBox.MaxX, ModelBox.MaxY, ModelBox.MaxZ};
    for (std::size_t k = 0; k < 3; ++k) {
      bars[k]->Position = bars[k]->Min;
      bars[k]->Max = static_cast<int>(std::nearbyint(maximum[k] - minimum[k])) + 5;
      Section.Offset[k] = std::nearbyint(minimum[k]);
    }
    for (ui::ScrollBar* bar : bars) bar->Enabled = true;
  }
  // 2. The active section; the first active bar when several are.
  Section.Axis = 0;
  SectionState = 0;
  if (!GroupBoxPlan.Visible) return;
  Section.HalfWidth = 2 / Scale;
  for (std::size_t k = 0; k < 3; ++k)
    if (Active(*bars[k])) {
      Section.Axis = static_cast<int>(k) + 1;
      Section.Coordinate = bars[k]->Position + Section.Offset[k];
      SectionState = 1;
      break;
    }
}

void ModelSectionForm::ScrollBarPlanXScroll(ui::ScrollBar& Sender) {
  if (Sender.Enabled)
    for (ui::ScrollBar* bar : {&ScrollBarPlanX, &ScrollBarPlanY, &ScrollBarPlanZ})
      if (bar != &Sender) bar->Position = bar->Min;
  Repaint();
}

void ModelSectionForm::ScrollBarPlanAScroll() { Repaint(); }

ModelSectionForm::ClipPlanesT ModelSectionForm::SectionClipPlanes() const {
  ClipPlanesT planes;
  if (Section.Axis == 0 || (SectionState != 1 && SectionState != 2)) return planes;
  const ui::Action* sides[] = {&SpeedButtonPlan1, &SpeedButtonPlan2, &SpeedButtonPlan3};
  const int side = sides[Section.Axis - 1]->Tag;
  if (side != 1 && side != -1) return planes;

  // The tilt from 1° on, with the sign of the tilt button; a Z section
  // never tilts.
  double tilt = 0;
  if (ScrollBarPlanA.Position >= 1) {
    const int sign = SpeedButtonPlan4.Tag > 0 ? 1 : SpeedButtonPlan4.Tag < 0 ? -1 : 0;
    tilt = sign * ScrollBarPlanA.Position * kPi / 180;
  }
  // The plane z = h through three points: in the upward order it keeps
  // z >= h, in the downward order z <= h; turned onto the section's axis.
  auto plane = [&](bool upward, double h) {
    std::array<PointT, 3> p = upward ? std::array<PointT, 3>{{{kBaseReach, 0, h}, {0, kBaseReach, h}, {-kBaseReach, 0, h}}}
                                     : std::array<PointT, 3>{{{-kBaseReach, 0, h}, {0, kBaseReach, h}, {kBaseReach, 0, h}}};
    for (PointT& q : p) {
      if (Section.Axis == 1) RotatePointXYZ(0, tilt - kPi / 2, 0, q.X, q.Y, q.Z, q.X, q.Y, q.Z);
      if (Section.Axis == 2) RotatePointXYZ(kPi / 2 - tilt, 0, 0, q.X, q.Y, q.Z, q.X, q.Y, q.Z);
    }
    const kernel::Plane e = kernel::PlaneFromPoints({p[0].X, p[0].Y, p[0].Z}, {p[1].X, p[1].Y, p[1].Z},
                                                    {p[2].X, p[2].Y, p[2].Z});
    return std::array<double, 4>{e.A, e.B, e.C, e.D};
  };
  const double c = Section.Coordinate, w = Section.HalfWidth;
  if (SectionState == 1) {
    planes.SetPlane0 = planes.SetPlane1 = true;
    planes.Plane0 = side == 1 ? plane(true, -c - w) : plane(false, c + w);
    planes.Plane1 = side == 1 ? plane(false, -c + w) : plane(true, c - w);
  } else {
    planes.SetPlane0 = true;
    planes.Plane0 = side == 1 ? plane(false, -c) : plane(true, c);
  }
  return planes;
}

void ModelSectionForm::ShowSectionInfo() {
  if (Section.Axis == 0) return;
  EditInfo.Text = std::string("   ") + "xyz"[Section.Axis - 1] + TFormaDaten::FormatNumber(3, Section.Coordinate);
}
