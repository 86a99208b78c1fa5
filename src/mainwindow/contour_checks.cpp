// Checks of the selected contours: their tool-centre path for a test tool
// radius, and their smallest arc radius.
#include <cmath>
#include <cstdint>
#include <string>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/novalue.h"
#include "mainwindow/main_form.h"
#include "ui/platform.h"

namespace {

// The height the test tool is lifted to between contours.
constexpr double kLiftedZ = 0.001;

}  // namespace

// The test radius is asked for again until it can be read. Cancelling ends the test, and so does
// zero. The sign is dropped, and the answer is kept as the hint for the next time. The selected
// contours then become a program with lifted rapid links, whose tool-centre path is built.
void MainBufferForm::ActionKonturEquidistTestExecute() {
  TFormaInput* input = FormaInput.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  if (!input || !daten) return;
  ui::ControlText& texts = Texts["ActionKonturEquidistTest"];
  std::string answer = texts.Hint;
  double r = 0;
  for (;;) {
    if (!input->InputText(texts.Caption, "r", answer)) return;
    const double value = daten->GetKeywordValue(answer, "");
    if (value == NoValue) continue;
    r = std::fabs(value);
    break;
  }
  // A zero radius leaves before the hint is stored, so the old hint stays.
  if (r == 0) return;
  texts.Hint = answer;
  // A compilation under way is cancelled: the test program reads the store.
  FormaGeom->Busy = 0;
  std::string error;
  Main().RebuildGeometryFromContourTexts(error);
  ClearProgram();

  // Every move of the test program runs the test tool; the links are rapid.
  const auto add = [this, r](double type, double x1, double y1, double x2, double y2, double z1, double z2,
                             double feed, std::uint8_t compensation) {
    if (!AddProgramElement()) return false;
    GeomT& p = *CurrentProgramElement;
    p.ElementType = type;
    p.X1 = x1;
    p.Y1 = y1;
    p.X2 = x2;
    p.Y2 = y2;
    p.Z1 = z1;
    p.Z2 = z2;
    p.Feed = feed;
    p.Compensation = compensation;
    p.ToolNumber = 1;
    p.ToolShape = 1;
    p.ToolRadius = r;
    return true;
  };
  const auto rapid = [&add](kernel::Point from, kernel::Point to, double z1, double z2) {
    return add(kLineType, from.x, from.y, to.x, to.y, z1, z2, NoValue, 0);
  };
  // Only called when the program holds at least one element.
  const auto lastEnd = [this] {
    const GeomT& p = *ProgramElement(ProgramElementCount);
    return kernel::EndPoint({p.ElementType, p.X1, p.Y1, p.X2, p.Y2, p.Z1}).value_or(kernel::Point{});
  };

  const TFormaGeom& geom = *FormaGeom;
  // The selection starts at index 1, and a 0 entry ends it.
  for (std::size_t s = 1; s < Selection.size() && Selection[s] != 0; ++s) {
    bool first = true;
    for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
      const TFormaGeom::GeomT* e = geom.Element(i);
      if (!e || e->Contour != Selection[s]) continue;
      // Before a contour's first element: the first contour plunges at its start from kLiftedZ to
      // 0. Each later one lifts at the previous end, moves at kLiftedZ to its start, then plunges.
      if (first) {
        first = false;
        const kernel::Point start = kernel::StartPoint(ElementGeometryOf(*e)).value_or(kernel::Point{});
        bool linked = true;
        if (ProgramElementCount == 0) {
          linked = rapid(start, start, kLiftedZ, 0);
        } else {
          const kernel::Point end = lastEnd();
          linked = rapid(end, end, 0, kLiftedZ) && rapid(end, start, kLiftedZ, kLiftedZ) &&
                   rapid(start, start, kLiftedZ, 0);
        }
        if (!linked) return;
      }
      const auto& g = e->Geometry;
      // The five geometry values go into X1, Y1, X2, Y2 and Z1 in order, and the element's Kind
      // becomes the compensation.
      if (!add(e->ElementType, g[0], g[1], g[2], g[3], g[4], 0, 0, e->Kind)) return;
    }
  }
  // A path ending at Z 0 is lifted once more at its end.
  if (ProgramElementCount > 0 && ProgramElement(ProgramElementCount)->Z2 == 0) {
    const kernel::Point end = lastEnd();
    if (!rapid(end, end, 0, kLiftedZ)) return;
  }
  FinalizeProgram();
  BuildToolCentrePath();
  ActionKonturEquidistTest.Tag = 1;
  Repaint();
}

// 65535 marks "no arc found", and zero is then returned. Arcs of radius 0 are skipped and the sign
// is ignored, so arcs of -3 and 5 give 3.
double MainBufferForm::SmallestSelectedRadius() const {
  const TFormaGeom& geom = *FormaGeom;
  double smallest = 65535;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
    const TFormaGeom::GeomT* e = geom.Element(i);
    if (!e || e->ElementType != kArcType || e->Geometry[2] == 0) continue;
    for (std::size_t s = 1; s < Selection.size() && Selection[s] != 0; ++s)
      if (e->Contour == Selection[s]) smallest = std::min(smallest, std::fabs(e->Geometry[2]));
  }
  return smallest == 65535 ? 0 : smallest;
}

void MainBufferForm::ActionKonturRadiusTestExecute() {
  // The result is 0 when the selection holds no arc with a nonzero radius.
  ui::showMessage(DataTextServices::FormatNumber(3, SmallestSelectedRadius()), Application.Title);
}
