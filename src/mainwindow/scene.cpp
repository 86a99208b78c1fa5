// What the scene shows of the tool path and of the contours (the display
// filters of the option box, the simulation panel and the contour table),
// whether a picked or dragged element is still there, and the texts beside
// the cursor.
#include <cmath>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "mainwindow/main_form.h"

namespace {

std::string Number(double value) {
  const TFormaDaten* daten = FormaDaten.ifCreated();
  return DataTextServices::FormatNumber(daten ? daten->DisplayDecimals : 4, value);
}

bool ContourTableShown() {
  const TFormaGeom* geom = FormaGeom.ifCreated();
  return geom && geom->Visible();
}

}  // namespace

bool TForma::IsProgramElementVisible(const GeomT* e) const {
  if (!e || ProgramElementCount == 0) return false;
  const bool otherTool = ComboBoxTool.ItemIndex > 0 && ComboBoxTool.ItemIndex != e->ToolIndex;
  if (GroupBoxOption.Visible) {
    if (e->Compensation == 0 && !SpeedButtonG40.Checked) return false;
    if (e->Compensation == 1 && !SpeedButtonG41.Checked) return false;
    if (e->Compensation == 2 && !SpeedButtonG42.Checked) return false;
    if (e->HoleCycle != 0 && !SpeedButtong81.Checked) return false;
    if (!SpeedButtonMax.Checked && e->Feed == NoValue && e->HoleCycle == 0) return false;
    if (!SpeedButtonF.Checked && e->Feed != NoValue) return false;
    if (otherTool) return false;
  }
  if (PanelOption.Visible && otherTool) return false;
  return !ContourTableShown();
}

bool TForma::GeomElementVisible(const TFormaGeom::GeomT* e) const {
  if (!e) return false;
  const std::int32_t n = e->Contour;
  if (n <= 0 || n > 2000) return false;
  if (GroupBoxOption.Visible && e->Feed == NoValue && !SpeedButtonMax.Checked) return false;
  const TFormaGeom* geom = FormaGeom.ifCreated();
  auto shown = [geom](std::int32_t c) { return geom && geom->ContourVisible[static_cast<std::size_t>(c)] != 0; };
  if (n <= TFormaGeom::SlotCount) return shown(n) || ActionKonturVisible.Tag != 0;
  const std::int32_t m = n - TFormaGeom::DerivedOffset;
  if (m >= 1 && m <= TFormaGeom::SlotCount) return shown(m) && !PEnabledBlockRad.Checked;
  // Scratch numbers and copies of them have no flag that a control could
  // set: they are shown.
  return true;
}

bool TForma::IsSteppedProgramElement(std::int32_t Index) const {
  if (!GroupBoxOption.Visible) return false;
  const int p = ScrollBarTool.Position;
  if (p == ScrollBarTool.Min || p == ScrollBarTool.Max || p > ProgramElementCount || p != Index) return false;
  const GeomT* e = ProgramElement(Index);
  return e && (e->ElementType == kLineType || e->ElementType == kArcType);
}

bool TForma::ElementReferenceCurrent(std::int32_t Kind, const ElementHandle& Source) const {
  switch (Kind) {
    case kProgramPick: return Source.Index == 0 || Source.Generation == ProgramGeneration;
    case kContourPick: {
      const TFormaGeom* geom = FormaGeom.ifCreated();
      return geom && Source.Generation == geom->Generation;
    }
    case kBufferPick: return Source.Index != 0 && Source.Generation == Buffer.Generation;
    case kToolCentrePick: return Source.Index != 0 && Source.Generation == EquidistantGeneration;
    case kModelPick:
    case kSketchPick:
    case kDxfPick: {
      const ExternalGeometry* source = ExternalSource(Kind);
      return source && Source.Index != 0 && Source.Generation == source->Generation();
    }
    default: return true;
  }
}

std::vector<std::string> TForma::CursorInfoLines() const {
  const auto& picked = Picked;
  const bool preview = CirclePreviewRadius[0] != 0;
  const bool diameter = ActionDiametr.Checked;
  std::vector<std::string> lines;
  if (!picked.Name.empty() && !preview) lines.push_back(picked.Name);
  if (!SpeedButtonCenter.Checked) {
    const double dy = MouseWorldY - picked.PoleY;
    lines.push_back("x=" + Number(MouseWorldX - picked.PoleX));
    lines.push_back(diameter ? "d=" + Number(2 * dy) : "y=" + Number(dy));
    if (TurnedView()) lines.push_back("z=" + Number(picked.PointZ - picked.PoleZ));
    if (!preview) {
      if (picked.ElementType == kArcType)
        lines.push_back("r=" + Number(picked.Geometry[2]) + " / " + Number(2 * std::fabs(picked.Geometry[2])));
      if (picked.ToolNumber == 0 && picked.Contour > 0) {
        std::string line = "n=" + Number(picked.Contour) + " ";
        if (picked.Offset != 0) line += " / e=" + Number(picked.Offset) + " ";
        lines.push_back(line);
      }
      if (picked.ToolNumber > 0) lines.push_back("t=" + Number(picked.ToolNumber));
      if (picked.Compensation == 1) lines.push_back("g41");
      if (picked.Compensation == 2) lines.push_back("g42");
      if (picked.Compensation == 3) lines.push_back("g81..");
    }
    if (RadiusDrag.Kind != 0 && DragRadius != 0) lines.push_back("r=" + Number(DragRadius));
    if (!BufferCaption.empty()) lines.push_back("[ " + BufferCaption + " ]");
  } else {
    lines.push_back("x=" + Number(picked.PointX));
    lines.push_back(diameter ? "d=" + Number(2 * picked.PointY) : "y=" + Number(picked.PointY));
  }
  return lines;
}
