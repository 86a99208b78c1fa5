// The hole list: the diameters of the drawing's shown full circles, largest
// first, which the main window also offers as drill diameters.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"

#include "core/data_text.h"
#include "dxf/dxf_form.h"
#include "dxf/viewer_form.h"
#include "ui/platform.h"

namespace {

// Start and end of an arc of radius |r| about the origin lie within 0.001.
bool Closes(const TFormaDxf::GeomT& e) {
  const double r = std::fabs(e.Geometry[2]), a1 = e.Geometry[3], a2 = e.Geometry[4];
  return std::hypot(r * std::cos(a1) - r * std::cos(a2), r * std::sin(a1) - r * std::sin(a2)) <= 0.001;
}

}  // namespace

void DxfSearchForm::FillDxfHoleList() {
  if (ElementCount == 0) return;
  ListBox.Items.clear();
  std::unordered_set<std::string> listed;
  GeomT* const current = CurrentElement;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    CurrentElement = Elements.at(i);
    if (!CurrentElement || !IsDxfElementVisible()) continue;
    const GeomT& e = *CurrentElement;
    // An ellipse is no hole, whatever its ends.
    if (e.ElementType != 2 || e.Geometry[2] == 0 || (e.EllipseRatio != 0 && e.EllipseRatio != 1) || !Closes(e))
      continue;
    std::string diameter = DataTextServices::FormatNumber(3, 2 * std::fabs(e.Geometry[2]));
    // A circle whose diameter writes as 0 is no hole: the main window would
    // offer it as a drill of diameter 0.
    if (diameter == "0") continue;
    if (listed.insert(diameter).second) ListBox.Items.push_back(std::move(diameter));
  }
  CurrentElement = current;
  SortDxfHoleList();
  ActionSearchDiam.Enabled = !ListBox.Items.empty();
}

void DxfSearchForm::SortDxfHoleList() { DataTextServices::SortLargestFirst(ListBox.Items, SortedHoles); }

void DxfSearchForm::ActionSearchDiamExecute() {
  if (Loading) return;
  GroupBoxParam.Visible = !GroupBoxParam.Visible;
  ActionSearchDiam.Checked = GroupBoxParam.Visible;
  if (GroupBoxParam.Visible) FillDxfHoleList();
}

void DxfSearchForm::SpeedButtonParamCloseClick() {
  GroupBoxParam.Visible = false;
  ActionSearchDiam.Checked = false;
}

void DxfSearchForm::ListBoxClick() {
  if (Loading) return;
  std::int32_t count = 0;
  const int item = ListBox.ItemIndex;
  if (item >= 0 && item < static_cast<int>(ListBox.Items.size())) {
    DataTextServices reader;
    const double value = reader.GetKeywordValue(ListBox.Items[static_cast<std::size_t>(item)], "");
    const double radius = std::fabs(value / 2);
    ClearDxfElementMarks();
    if (value != NoValue)
      ForEachVisibleElement([&](GeomT& e, std::int32_t) {
        // An ellipse is no hole, whatever its ends.
        if (e.ElementType != 2 || e.Geometry[2] == 0 || (e.EllipseRatio != 0 && e.EllipseRatio != 1) || !Closes(e) ||
            std::fabs(std::fabs(e.Geometry[2]) - radius) > 0.001)
          return;
        e.Mark = 200;
        ++count;
      });
  }
  ShowDxfSearchResult(count);
  Repaint();
}

// ---- Hand-over to the contour capture window ----

void DxfSearchForm::AddElementToCapture(double Type, double V1, double V2, double V3, double V4, double V5) {
  FormaViewer->AddSourceElementOnce(Type, {V1, V2, V3, V4, V5});
}

void DxfSearchForm::PGeomCreateClick() {
  if (Loading || ElementCount == 0) return;
  TFormaViewer& viewer = *FormaViewer;
  viewer.ResetCaptureWindow();
  ForEachVisibleElement([this](GeomT& e, std::int32_t) {
    // An ellipse arc is no circular arc: the capture window gets none.
    if (e.ElementType == 2 && e.EllipseRatio != 0 && e.EllipseRatio != 1) return;
    const TFormaViewer::HandOverPiecesT pieces = TFormaViewer::HandOverPieces(e.ElementType, e.Geometry);
    for (int k = 0; k < pieces.Count; ++k) {
      const auto& g = pieces.Geometry[static_cast<std::size_t>(k)];
      AddElementToCapture(e.ElementType, g[0], g[1], g[2], g[3], g[4]);
    }
  });
  if (viewer.SourceCount == 0) return;
  viewer.TellLeftOutElements();
  viewer.RemoveDuplicateElements();
  viewer.ActionReferensExecute();
  viewer.ShowSaveButtons();
  viewer.SpeedButtonSaveClose.Visible = false;
  ui::runModal(viewer);
  // Saving there compiled into the contour store; the project's contours
  // are compiled anew by the main window on the redraw.
  FormaGeom->FreeElements();
  viewer.ResetCaptureWindow();
  viewer.ShowSaveButtons();
  FormaDaten->BroadcastToForms(FormCommand, CmdRedraw);
  Repaint();
}

const ui::HandlerTable<DxfSearchForm>& DxfSearchForm::HoleListHandlers() {
  static const ui::HandlerTable<DxfSearchForm> table = {
      {"ActionSearchDiam", &DxfSearchForm::ActionSearchDiamExecute},
      {"SpeedButtonParamClose", &DxfSearchForm::SpeedButtonParamCloseClick},
      {"ListBox", &DxfSearchForm::ListBoxClick},
      {"PGeomCreate", &DxfSearchForm::PGeomCreateClick},
  };
  return table;
}
