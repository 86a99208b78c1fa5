// The thread and slot boxes: a line of the buffer (the one the user last
// pointed at in the view, or else the last) becomes a THREAD or a SLOT
// statement, compiled on trial and shown as the preview contour 254; and
// the stepping bar that walks the preview's elements.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "machining/turn_form.h"
#include "mainwindow/main_form.h"

namespace {

std::string Number(double v) { return DataTextServices::FormatNumber(3, v); }

// Start and end of a buffer line.
void LineEnds(const MainBufferForm::BufferElementT& b, double& V1, double& W1, double& V2, double& W2) {
  const auto& g = b.Geometry;
  GeometryKernel::ElementStartEndPoints(b.ElementType, g[0], g[1], g[2], g[3], g[4], V1, W1, V2, W2);
}

// Two points closer than this are one for telling which buffer line the
// mouse is on.
constexpr double kSameEnd = 0.001;

// The first value after Keyword in the upper-cased text.
double Value(const std::string& text, const char* keyword) {
  return FormaDaten->GetKeywordValue(text::UpperAscii(text), keyword);
}

// The nominal diameter and the depth of a designation "M20 x 2.5 x 1.53";
// false when it names no diameter.
bool DesignationSizes(const std::string& designation, double& diameter, double& depth) {
  const std::string upper = text::UpperAscii(designation);
  const std::size_t m = upper.find('M');
  if (m == std::string::npos) return false;
  diameter = std::strtod(upper.c_str() + m + 1, nullptr);
  const std::size_t x1 = upper.find('X');
  const std::size_t x2 = x1 == std::string::npos ? x1 : upper.find('X', x1 + 1);
  depth = x2 == std::string::npos ? 0 : std::strtod(upper.c_str() + x2 + 1, nullptr);
  return diameter > 0;
}

}  // namespace

void MainSimulationForm::TakeOperationLine() {
  OperationLine.reset();
  // The line the user last pointed at in the view that the buffer holds:
  // the mouse has left it on its way to the box's button. A line pointed at
  // is drawn from its own store (a contour, the model's profile) or from the
  // buffer: either way it is the buffer's line with the same ends, taken in
  // the buffer's direction.
  for (const std::array<double, 4>& pointed : PointedLines) {
    const double x1 = pointed[0], y1 = pointed[1], x2 = pointed[2], y2 = pointed[3];
    for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
      const BufferElementT* b = Buffer.at(i);
      if (!b || b->ElementType != kLineType) continue;
      double v1 = 0, w1 = 0, v2 = 0, w2 = 0;
      LineEnds(*b, v1, w1, v2, w2);
      const bool same = std::hypot(v1 - x1, w1 - y1) <= kSameEnd && std::hypot(v2 - x2, w2 - y2) <= kSameEnd;
      const bool reversed = std::hypot(v1 - x2, w1 - y2) <= kSameEnd && std::hypot(v2 - x1, w2 - y1) <= kSameEnd;
      if (same || reversed) {
        OperationLine = std::array<double, 4>{v1, w1, v2, w2};
        return;
      }
    }
  }
}

bool MainSimulationForm::OperationLineEnds(double& V1, double& W1, double& V2, double& W2) const {
  if (Buffer.Count < 1) return false;
  if (OperationLine) {
    // The line the box was opened on, while the buffer still holds it.
    const auto& l = *OperationLine;
    for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
      const BufferElementT* b = Buffer.at(i);
      if (!b || b->ElementType != kLineType) continue;
      LineEnds(*b, V1, W1, V2, W2);
      if (V1 == l[0] && W1 == l[1] && V2 == l[2] && W2 == l[3]) return true;
    }
  }
  const BufferElementT* b = Buffer.at(Buffer.Count);
  if (!b || b->ElementType != kLineType) return false;
  LineEnds(*b, V1, W1, V2, W2);
  return true;
}

void MainSimulationForm::OfferThreadDesignation() {
  double v1 = 0, w1 = 0, v2 = 0, w2 = 0;
  if (!OperationLineEnds(v1, w1, v2, w2)) return;
  // The diameter the thread is cut on: an outer thread's crest, an inner
  // thread's bore, about the nominal diameter less twice the depth.
  const double diameter = std::fabs(w1) + std::fabs(w2);
  const bool inner = ComboBoxThreadTyp1.ItemIndex == 1;
  int best = -1;
  double bestOff = 0;
  for (std::size_t i = 0; i < ComboBoxThreadTyp2.Items.size(); ++i) {
    double nominal = 0, depth = 0;
    if (!DesignationSizes(ComboBoxThreadTyp2.Items[i], nominal, depth)) continue;
    const double off = std::fabs((inner ? nominal - 2 * depth : nominal) - diameter);
    if (best < 0 || off < bestOff) {
      best = static_cast<int>(i);
      bestOff = off;
    }
  }
  if (best < 0) return;
  SelectItem(ComboBoxThreadTyp2, best);
  ThreadOffered = ComboBoxThreadTyp2.Text;
  ComboBoxThreadTyp2Change();
}

void MainSimulationForm::RunLinePreview(ui::Timer& Timer, ui::Action& Save, bool ClearWorkText,
                                        const std::function<bool()>& WriteLines) {
  if (YieldToCompilation(Timer)) return;
  std::vector<std::string>& work = Main().ScratchText;
  work.clear();
  PanelSelect.Caption.clear();
  Save.Enabled = false;
  // The work text is the compilations' own list too: the lines are kept apart.
  std::vector<std::string> lines;
  if (WriteLines()) lines = work;
  work.clear();
  // A refusal that says more than an invalid input stays in the caption;
  // with no line to cut on, the operator reads how to give one.
  double v1 = 0, w1 = 0, v2 = 0, w2 = 0;
  const std::string why = !PanelSelect.Caption.empty()           ? PanelSelect.Caption
                          : OperationLineEnds(v1, w1, v2, w2) ? std::string()
                                                                : FormaSettings->Messages.OperationNeedsLine;
  const PreviewOutcome outcome = ShowPreview(lines, false);
  if (outcome == PreviewOutcome::Cancelled) {
    Timer.armOnce();
    return;
  }
  const bool done = outcome == PreviewOutcome::Shown && !lines.empty();
  if (done) Main().ScrollBar254.Tag = 1;
  ClearPickedElement();
  Save.Enabled = done;
  if (!ClearWorkText) work = lines;
  PanelSelect.Caption = done ? std::string() : why.empty() ? FormaSettings->Messages.InvalidInput : why;
}

void MainSimulationForm::SpeedButtonBufThreadClick() {
  Main().ShowOperationDialog(2, Texts["SpeedButtonBufThread"].Hint);
}

void MainSimulationForm::SpeedButtonBufSlotClick() { Main().ShowOperationDialog(3, Texts["SpeedButtonBufSlot"].Hint); }

void MainSimulationForm::ComboBoxThreadTyp2Change() {
  const std::string designation = text::UpperAscii(ComboBoxThreadTyp2.Text);
  // Deletes up to and including the first "X"; none found deletes nothing.
  const auto afterX = [](std::string s) {
    if (const std::size_t x = s.find('X'); x != std::string::npos) s.erase(0, x + 1);
    return s;
  };
  std::string pitch = afterX(designation);
  if (const std::size_t x = pitch.find('X'); x != std::string::npos) pitch.erase(x);
  const std::string depth = afterX(afterX(designation));
  const std::string f = "m" + std::string(text::Trim(pitch));
  const std::string h = "h" + std::string(text::Trim(depth));
  const bool changed = EditThreadF.Text != f || EditThreadH.Text != h;
  EditThreadF.Text = f;
  EditThreadH.Text = h;
  // The two fields changed as if typed: the preview follows them.
  if (changed) EditThreadFClick();
}

void MainSimulationForm::ComboBoxThreadTyp1Click() {
  // The designation offered for the line fits one kind of thread: it follows
  // the kind, one the operator chose stays.
  if (GroupBoxThread.Visible && !ThreadOffered.empty() && ComboBoxThreadTyp2.Text == ThreadOffered)
    OfferThreadDesignation();
  EditThreadFClick();
}

void MainSimulationForm::SpeedButtonThreadNormClick() {
  // The thread is cut the other way over the same stretch of the part: the
  // run-in and the run-out change ends with the points, so that the room
  // given before the line's one end and after its other stays where it was.
  const auto orZero = [](double v) { return v == NoValue ? 0.0 : v; };
  const double l1 = orZero(Value(ComboBoxThreadL1.Text, "L1=")), l2 = orZero(Value(ComboBoxThreadL2.Text, "L2="));
  const auto put = [](ui::ComboBox& box, const std::string& text) {
    box.Text = text;
    box.ItemIndex = -1;
    for (std::size_t i = 0; i < box.Items.size(); ++i)
      if (box.Items[i] == text) box.ItemIndex = static_cast<int>(i);
  };
  put(ComboBoxThreadL1, "l1=" + DataTextServices::FormatNumber(3, l2));
  put(ComboBoxThreadL2, "l2=" + DataTextServices::FormatNumber(3, l1));
  EditThreadFClick();
}

void MainSimulationForm::EditThreadFClick() {
  if (GroupBoxThread.Visible) TimerThread.armOnce();
}

void MainSimulationForm::TimerThreadTimer() {
  RunLinePreview(TimerThread, ButtonThreadSave, true, [this] {
    double v1 = 0, w1 = 0, v2 = 0, w2 = 0;
    if (!OperationLineEnds(v1, w1, v2, w2)) return false;
    // The w values of the value line are diameters.
    const std::string values = EditThreadValue.Text;
    if (const double v = Value(values, "V1="); v != NoValue) v1 = v;
    if (const double v = Value(values, "W1="); v != NoValue) w1 = v / 2;
    if (const double v = Value(values, "V2="); v != NoValue) v2 = v;
    if (const double v = Value(values, "W2="); v != NoValue) w2 = v / 2;
    if (std::hypot(v2 - v1, w2 - w1) < 0.1) return false;
    if (SpeedButtonThreadNorm.Checked) {
      std::swap(v1, v2);
      std::swap(w1, w2);
    }
    const double m = std::fabs(Value(EditThreadF.Text, "M"));
    double h = std::fabs(Value(EditThreadH.Text, "H"));
    const double p = std::fabs(Value(ComboBoxThreadP.Text, "P"));
    const auto orZero = [](double v) { return v == NoValue ? 0.0 : v; };
    const double e1 = orZero(Value(ComboBoxThreadE1.Text, "E1="));
    const double e2 = orZero(Value(ComboBoxThreadE2.Text, "E2="));
    const double l1 = orZero(Value(ComboBoxThreadL1.Text, "L1="));
    const double l2 = orZero(Value(ComboBoxThreadL2.Text, "L2="));
    if (ComboBoxThreadTyp1.ItemIndex == 0) h = -h;  // an external thread cuts inwards
    h = orZero(h);
    // The thread runs on a line of the profile, and its passes reach no
    // other part of it.
    TFormaTurn& turn = *FormaTurn;
    turn.ClearTurnLists();
    const TurnFault fault = FillTurnInput(turn) ? turn.CheckTurnThread(v1, w1, v2, w2, h, l1, l2, e1, e2)
                                                : TurnFault::ThreadBeyondElement;
    turn.ClearTurnLists();
    if (fault != TurnFault::None) {
      PanelSelect.Caption = TurnFaultText(fault);
      return false;
    }
    v1 += e1;
    v2 += e1;
    w1 += e2;
    w2 += e2;
    if (m < 0.1 || m > 10 || std::fabs(h) < 0.1 || std::fabs(h) > 50 || p < 1 || p > 100) return false;
    Main().ScratchText = {"v" + Number(v1) + " w" + Number(2 * w1) + " max",
                   "v" + Number(v2) + " w" + Number(2 * w2) + " thread m" + Number(m) + " h" + Number(h) + " p" +
                       Number(p) + " l1=" + Number(l1) + " l2=" + Number(l2)};
    return true;
  });
}

void MainSimulationForm::ButtonThreadSaveClick() {
  // Storing clears the buffer, which hides every operation box.
  StoreDialogResult();
}

void MainSimulationForm::ResetThreadDialog() {
  SpeedButtonThreadNorm.Checked = false;
  SelectItem(ComboBoxThreadTyp2, 4);
  for (ui::ComboBox* box : {&ComboBoxThreadE1, &ComboBoxThreadE2, &ComboBoxThreadL1, &ComboBoxThreadL2})
    SelectItem(*box, 0);
  SelectItem(ComboBoxThreadP, 3);
  EditThreadValue.Text = "v1= w1= v2= w2=";
  EditThreadF.Text = "m2";
  EditThreadH.Text = "h1.23";
}

void MainSimulationForm::GroupBoxThreadDblClick() {
  ResetThreadDialog();
  Application.BusyFlag = 0;
  Repaint();
}

void MainSimulationForm::ComboBoxSlotFClick() {
  if (Application.BusyFlag) {
    Application.BusyFlag = 0;
    return;
  }
  TimerSlot.armOnce();
}

void MainSimulationForm::ComboBoxSlotFKeyDown(int Key) {
  if (Key == ui::VK_RETURN) ComboBoxSlotFClick();
}

void MainSimulationForm::TimerSlotTimer() {
  // The slot box leaves its lines in the work text.
  RunLinePreview(TimerSlot, ButtonSlotSave, false, [this] {
    double v1 = 0, w1 = 0, v2 = 0, w2 = 0;
    if (!OperationLineEnds(v1, w1, v2, w2)) return false;
    if (std::hypot(v2 - v1, w2 - w1) < 0.1) return false;
    // The lift-off direction is only the operator's to choose along an
    // axis; its value is written whatever the line.
    ComboBoxSlotH.Enabled = std::fabs(v1 - v2) <= 0.01 || std::fabs(w1 - w2) <= 0.01;
    const auto part = [](const char* word, double v) { return v == NoValue ? std::string() : word + Number(v); };
    const std::string f = part(" f", std::fabs(Value(ComboBoxSlotF.Text, "F")));
    const std::string m = part(" m", std::fabs(Value(ComboBoxSlotM.Text, "M")));
    const std::string e = part(" e", std::fabs(Value(ComboBoxSlotE.Text, "E")));
    const std::string h = part(" h", Value(ComboBoxSlotH.Text, "H"));
    Main().ScratchText = {"v" + Number(v1) + " w" + Number(2 * w1) + " max",
                   "v" + Number(v2) + " w" + Number(2 * w2) + " slot " + m + " " + h + " " + e + " " + f};
    return true;
  });
}

const TFormaGeom::GeomT* MainSimulationForm::Contour254StepElement() {
  TFormaGeom* geom = FormaGeom.ifCreated();
  if (!geom || !Panel254.Visible) return nullptr;
  ui::ScrollBar& bar = Main().ScrollBar254;
  if (bar.Tag == 1) {
    // A new preview: the bar walks the store from the preview's first element.
    std::int32_t first = 0;
    for (std::int32_t i = 1; i <= geom->ElementCount && first == 0; ++i)
      if (const TFormaGeom::GeomT* e = geom->Element(i); e && e->Contour == TFormaGeom::PreviewSlot) first = i;
    bar.Min = 0;
    bar.Position = 0;
    bar.Max = geom->ElementCount;
    bar.Min = first;
    bar.Position = first;
    bar.Tag = 0;
  }
  const std::int32_t p = bar.Position;
  if (p < 1 || p > geom->ElementCount) return nullptr;
  return geom->Element(p);
}
