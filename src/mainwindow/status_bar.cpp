// The main window's status bar: the NC words of a program element (program
// state) and the picked point measured from the pole (measuring state).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/tolerances.h"
#include "mainwindow/main_form.h"

namespace {

// Numbers are formatted by the data text services with the given count of decimals.
std::string Number(int decimals, double value) { return DataTextServices::FormatNumber(decimals, value); }

int DisplayDecimals() {
  const TFormaDaten* daten = FormaDaten.ifCreated();
  // Four decimals are used while no data form exists.
  return daten ? daten->DisplayDecimals : 4;
}

// The G words of a program element, each with its leading "/", in the order
// the control reads them: motion, compensation, hole cycle, cycle record.
std::string GCodes(const TFormaProgram::GeomT& e, const TFormaProgram::HoleCycleT* hole) {
  std::string codes;
  // Motion: a line without feed is /0, a fed line outside a cycle /1, and the sign of X2 picks /2
  // or /3 for an arc; an arc with X2 of 0 gets neither.
  const bool line = e.ElementType == kLineType, arc = e.ElementType == kArcType;
  if (line && e.Feed == NoValue) codes += "/0";
  if (line && e.Feed != NoValue && e.CycleIndex == -1) codes += "/1";
  if (arc && e.X2 < 0) codes += "/2";
  if (arc && e.X2 > 0) codes += "/3";
  // Any other element type ends after the motion word, which it never has, so it gets an empty
  // string.
  if (!line && !arc) return codes;
  if (e.Compensation == 0) codes += "/40";
  if (e.Compensation == 1) codes += "/41";
  if (e.Compensation == 2) codes += "/42";
  // The hole cycle number is written with no decimals.
  if (hole) codes += "/" + Number(0, hole->CycleNumber);
  if (e.CycleIndex != -1) {
    // The records may have been emptied by a compilation that failed after
    // this program was built: an index without a record adds nothing.
    const TFormaDaten* daten = FormaDaten.ifCreated();
    // The absolute index is used, capped at INT32_MAX before narrowing: an index of -5 looks up
    // record 5.
    const auto* record = daten ? daten->CycleRecord(static_cast<std::int32_t>(
                                 std::min<std::int64_t>(std::llabs(e.CycleIndex), INT32_MAX))) : nullptr;
    if (record) {
      switch (record->Kind) {
        // Only these record kinds add a word; any other kind adds nothing.
        case 233: case 281: case 282: case 283: case 284: codes += "/" + std::to_string(record->Kind); break;
        default: break;
      }
    }
  }
  return codes;
}

}  // namespace

void MainViewForm::ClearStatusBar() {
  for (StatusPanelT& panel : StatusBar.Panels) panel.Text.clear();
}

void MainViewForm::ShowStatusBar() {
  const GeomT* e = CurrentProgramElement;
  if (!e) return;
  std::array<std::string, 8> texts;
  // The old texts are copied in because the position slot is replaced only for a line or an arc;
  // for other elements it keeps its last text.
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = StatusBar.Panels[i].Text;

  texts[0].clear();
  // A Reversed value of 2 adds "/2" to the tool word, as in T12/2.
  if (e->ToolNumber != 0) texts[0] = "T" + Number(0, e->ToolNumber) + (e->Reversed == 2 ? "/2" : "");

  texts[1].clear();
  if (e->SpindleSpeed != 0) texts[1] = "S" + Number(3, e->SpindleSpeed);
  // The spindle limit is added even when the speed word is empty, so that slot can start with "/".
  if (SpindleLimit > 0) texts[1] += "/" + Number(0, SpindleLimit);

  texts[2].clear();
  const bool lineOrArc = e->ElementType == kLineType || e->ElementType == kArcType;
  if (lineOrArc && e->Feed != 0)
    texts[2] = e->Feed == NoValue ? "FMAX" : "F" + Number(3, e->Feed);

  HoleCycleT* hole = e->HoleCycle != 0 ? HoleCycleRecord(e->HoleCycle) : nullptr;
  // The hole cycle is made current only for a line or an arc.
  if (hole && lineOrArc) CurrentHoleCycle = hole;
  const std::string codes = GCodes(*e, hole);
  // GCodes gives words each starting with "/", so a fed line with compensation 1 shows as G/1/41.
  texts[3] = codes.empty() ? "" : "G" + codes;

  std::string m;
  // Only spindle codes 3 to 5 and coolant codes 7 to 9 are shown, each after a "/".
  if (e->SpindleCode >= 3 && e->SpindleCode <= 5) m += "/" + std::to_string(e->SpindleCode);
  if (e->CoolantCode >= 7 && e->CoolantCode <= 9) m += "/" + std::to_string(e->CoolantCode);
  texts[4] = m.empty() ? "" : "M" + m;

  if (lineOrArc) {
    double x = e->X2, y = e->Y2;
    if (e->ElementType == kArcType) {
      // For an arc the shown point is X1, Y1 moved by the absolute X2 at the angle Z1.
      x = e->X1 + std::fabs(e->X2) * std::cos(e->Z1);
      y = e->Y1 + std::fabs(e->X2) * std::sin(e->Z1);
    }
    // In diameter mode the second coordinate is doubled.
    if (ActionDiametr.Checked) y *= 2;
    texts[5] = Number(3, x) + "/" + Number(3, y) + "/";
    // The third coordinate is shown only for project type 3 or program kind 3.
    if (ProjectType == 3 || NcProgramKind == 3) texts[5] += Number(3, e->Z2) + "/";
  }
  texts[6] = e->ToolName;
  texts[7] = ElementLine(*e);

  // Only changed texts are replaced, so the window redraws only those.
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (StatusBar.Panels[i].Text != texts[i]) StatusBar.Panels[i].Text = texts[i];
  // With a width of 800, q is 80: panels 0 to 4 get 60 each and panels 5 and 6 get 160 each, and
  // panel 7 keeps its width.
  const int q = StatusBar.Width / 10;
  for (int i = 0; i <= 4; ++i) StatusBar.Panels[static_cast<std::size_t>(i)].Width = static_cast<int>(std::nearbyint(q * 0.75));
  StatusBar.Panels[5].Width = 2 * q;
  StatusBar.Panels[6].Width = 2 * q;
  StatusBar.Tag = 1;
}

void MainViewForm::ShowStatusLine(const std::string& Text) {
  ClearStatusBar();
  // Every panel is narrowed to zero width and the text goes into the last one.
  for (StatusPanelT& panel : StatusBar.Panels) panel.Width = 0;
  StatusBar.Panels.back().Text = Text;
  StatusBar.Tag = 1;
}

void MainViewForm::UpdateMeasuringStatus() {
  // A width of 1000 gives panels 0 to 3 a width of 250 each; panels 4 to 6 are hidden by zero
  // width and panel 7 keeps its width.
  const int quarter = StatusBar.Width / 4;
  for (int i = 0; i <= 3; ++i) StatusBar.Panels[static_cast<std::size_t>(i)].Width = quarter;
  for (int i = 4; i <= 6; ++i) StatusBar.Panels[static_cast<std::size_t>(i)].Width = 0;

  const kernel::Polar polar =
      kernel::SegmentLengthAndAngle({Picked.PoleX, Picked.PoleY}, {Picked.PointX, Picked.PointY});
  double l = polar.length, a = polar.angle;
  // Rounding noise must not show as a length or as a full turn.
  if (l < tolerance::kMeasuringNoise) l = a = 0;
  if (std::fabs(a - 2 * std::numbers::pi) < tolerance::kMeasuringNoise) a = 0;
  double dx = Picked.PointX - Picked.PoleX, dy = Picked.PointY - Picked.PoleY;
  // While either preview circle radius is set, the mouse's world position is shown in place of the
  // offset from the pole.
  if (CirclePreviewRadius[0] != 0 || CirclePreviewRadius[1] != 0) {
    dx = MouseWorldX;
    dy = MouseWorldY;
  }
  const int decimals = DisplayDecimals();
  StatusBar.Panels[0].Text = "x" + Number(decimals, dx);
  // In diameter mode the second value is twice the offset and is marked d.
  StatusBar.Panels[1].Text = ActionDiametr.Checked ? "d" + Number(decimals, 2 * dy) : "y" + Number(decimals, dy);
  StatusBar.Panels[2].Text = "l" + Number(decimals, l);
  // The angle is held in radians and shown in degrees.
  StatusBar.Panels[3].Text = "a" + Number(decimals, a * 180 / std::numbers::pi);
}
