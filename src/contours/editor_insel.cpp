// The island panel of the contour editor: the contours of a pocket and its
// islands are ticked in a list, each with its kind, and pocketed with the
// diameter, step-over and angle of the panel after every change; the result
// is shown in the preview and stored as a new contour.
#include <cmath>
#include <numbers>
#include <string>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "ui/platform.h"

namespace {

using Status = TFormaInsel::IslandStatus;

// The view items of ComboBoxView.
constexpr int kViewContours = 1;
constexpr int kViewSegments = 2;
// The contour number of hatch segments and link moves in the result.
constexpr std::int32_t kSegmentChain = 2;
// A step-over outside this range of percent is brought back into it.
constexpr double kStepOverMin = 50;
constexpr double kStepOverMax = 100;

// The numbers of a list item "n : k": its first ":" becomes a blank. False
// when the item has no first number.
bool ReadItem(const std::string& Item, double& First, double& Second) {
  std::string text = Item;
  if (const auto colon = text.find(':'); colon != std::string::npos) text[colon] = ' ';
  First = FormaDaten->GetKeywordValue(text, "");
  if (First == NoValue) return false;
  Second = FormaDaten->Values[2];
  return true;
}

// A rounded value as a byte: taken modulo 256, so -1 and an absent value
// (NoValue) both give 255.
std::uint8_t KindByte(double Value) {
  double m = std::fmod(std::nearbyint(Value), 256.0);
  if (m < 0) m += 256;
  return static_cast<std::uint8_t>(m);
}

// A rounded contour number; a value beyond any contour stays beyond them.
std::int32_t ContourNumber(double Value) {
  constexpr double limit = 1e9;
  return static_cast<std::int32_t>(std::clamp(std::nearbyint(Value), -limit, limit));
}

// The number in a parameter box's text: the first "A", "D" and "%" of the
// upper-cased text become blanks, so "a 30", "d 10" and "90 %" read as numbers.
double ReadParameter(const std::string& Text) {
  std::string text = text::UpperAscii(Text);
  for (char c : {'A', 'D', '%'})
    if (const auto at = text.find(c); at != std::string::npos) text[at] = ' ';
  return FormaDaten->GetKeywordValue(text, "");
}

// Why a run gave no path, when the operator can do something about it.
const std::string* ReasonOf(Status status) {
  const auto& m = FormaSettings->Messages;
  switch (status) {
    case Status::ListFull:
      return &m.IslandListFull;
    case Status::TooManyLines:
      return &m.IslandTooManyLines;
    case Status::OffsetsCross:
      return &m.IslandOffsetsCross;
    case Status::OutOfRange:
      return &m.IslandOutOfRange;
    default:
      return nullptr;
  }
}

bool IsReason(Status status) {
  return status == Status::ListFull || status == Status::TooManyLines || status == Status::OffsetsCross ||
         status == Status::OutOfRange;
}

}  // namespace

// ---------------------------------------------------------------------------
// The controls

void TFormaEditor::StartInselRun() {
  if (Application.BusyFlag != 0) {
    // The running hatching stops at its next check.
    Application.BusyFlag = 0;
    return;
  }
  TimerInsel.armOnce();
}

void TFormaEditor::CheckListBoxInselClickCheck() { StartInselRun(); }

void TFormaEditor::ButtonInselClickClick() {
  if (Application.BusyFlag != 0) {
    Application.BusyFlag = 0;
    return;
  }
  ComboBoxView.ItemIndex = 0;
  TimerInsel.armOnce();
}

void TFormaEditor::ComboBoxInsel_DClick() { StartInselRun(); }

void TFormaEditor::ComboBoxInsel_DKeyDown(int& Key) {
  if (Key == ui::VK_RETURN) ComboBoxInsel_DClick();
}

void TFormaEditor::ComboBoxViewClick() {
  if (ComboBoxView.Enabled) ComboBoxInsel_DClick();
}

void TFormaEditor::ComboBoxSelectChange() { Repaint(); }

void TFormaEditor::ScrollBarInselScroll() {
  if (ScrollBarInsel.Enabled) Repaint();
}

void TFormaEditor::SpeedButtonInselTypClick() {
  if (Application.BusyFlag != 0) {
    Application.BusyFlag = 0;
    return;
  }
  const int index = CheckListBoxInsel.ItemIndex;
  if (index < 0 || index >= static_cast<int>(CheckListBoxInsel.Items.size())) return;
  std::string& item = CheckListBoxInsel.Items[static_cast<std::size_t>(index)];
  double first = 0, second = 0;
  if (!ReadItem(item, first, second)) return;
  const double n = std::fabs(std::nearbyint(first));
  // An absent kind reads as NoValue and so starts again at 0.
  double k = std::fabs(std::nearbyint(second)) + 1;
  if (k > 2) k = 0;
  if (second < 0) k = -k;
  item = DataTextServices::FormatNumber(0, n) + " : " + DataTextServices::FormatNumber(0, k);
  Repaint();
  TimerInsel.armOnce();
}

void TFormaEditor::ButtonInselCloseClick() { Close(); }

void TFormaEditor::GroupBoxInselDblClick() {
  Application.BusyFlag = 0;
  Repaint();
}

// ---------------------------------------------------------------------------
// The run

bool TFormaEditor::ReadInselParameters() {
  TFormaInsel& insel = *FormaInsel;
  int next = 1;
  for (std::size_t i = 0; i < CheckListBoxInsel.Items.size() && next <= TFormaInsel::SelectionCount; ++i) {
    if (i >= CheckListBoxInsel.Checked.size() || !CheckListBoxInsel.Checked[i]) continue;
    double first = 0, second = 0;
    if (!ReadItem(CheckListBoxInsel.Items[i], first, second)) continue;
    insel.Selections[static_cast<std::size_t>(next++)] = {ContourNumber(first), KindByte(second)};
  }
  if (next == 1) return false;

  if (const double angle = ReadParameter(ComboBoxInsel_A.Text); angle != NoValue)
    insel.HatchAngle = angle * std::numbers::pi / 180;
  if (const double diameter = ReadParameter(ComboBoxInsel_D.Text); diameter != NoValue)
    insel.ToolRadius = diameter / 2;
  double percent = ReadParameter(ComboBoxInsel_K.Text);
  if (percent == NoValue) percent = kStepOverMax;
  insel.StepOver = std::clamp(percent, kStepOverMin, kStepOverMax) / 100;
  return true;
}

void TFormaEditor::TimerInselTimer() {
  TimerInsel.stop();
  if (inselRunning_) {
    TimerInsel.armOnce();
    return;
  }
  TFormaInsel& insel = *FormaInsel;
  inselRunning_ = true;
  // The first reason the engine gave for refusing or cutting the path short;
  // a later step may overwrite its status.
  Status reason = Status::Done;
  auto note = [&] {
    if (reason == Status::Done && IsReason(insel.LastStatus)) reason = insel.LastStatus;
  };
  struct Report {
    TFormaEditor& editor;
    Status& reason;
    ~Report() {
      editor.inselRunning_ = false;
      const std::string* text = ReasonOf(reason);
      editor.ReportInselRun(text ? *text : std::string());
    }
  } report{*this, reason};

  if (!Visible() || Application.BusyFlag != 0 || !GroupBoxInsel.Visible) return;
  insel.SetBusyCursor = [this] {
    GroupBoxInselWaitCursor = true;
    Repaint();
  };
  insel.ClearIslandData();
  // The result that Save would store is gone.
  ButtonInselSave.Enabled = false;

  TFormaGeom& geom = *FormaGeom;
  FreeStoreElements();
  geom.StartInContourOne = 1;
  std::string error;
  if (geom.CompileContours(Memo.Lines, error) != CompileStatus::Done || !error.empty()) return;
  if (!ReadInselParameters()) return;

  if (insel.ToolRadius == 0 || !insel.GatherIslandContours()) return note();
  if (!insel.OffsetIslandContours()) return note();
  if (ComboBoxView.ItemIndex == kViewContours) return;
  if (!insel.FindHatchStart()) return note();
  const std::int32_t lines = insel.HatchPocket();
  note();
  if (lines <= 2) return;
  insel.LinkHatchSegments();
  note();
  if (ComboBoxView.ItemIndex == kViewSegments) {
    insel.ClearIslandElements();
    insel.KeepChain(kSegmentChain);
  }
}

void TFormaEditor::ReportInselRun(const std::string& Reason) {
  TFormaInsel& insel = *FormaInsel;
  GroupBoxInselWaitCursor = false;
  ScrollBarInsel.Enabled = false;
  insel.CollectIslandResult();
  std::int32_t elements = 0, chains = 0;
  insel.NumberChains(elements, chains);
  ComboBoxSelect.Enabled = false;
  ComboBoxSelect.Items.clear();
  ComboBoxSelect.ItemIndex = -1;
  ComboBoxSelect.Text.clear();
  std::string caption = "???";
  if (elements != 0) {
    caption = std::to_string(elements) + " : " + std::to_string(chains);
    ScrollBarInsel.Enabled = true;
    ButtonInselSave.Enabled = true;
    for (std::int32_t i = 0; i <= chains; ++i) ComboBoxSelect.Items.push_back(std::to_string(i));
    ComboBoxSelect.Enabled = true;
  } else {
    if (!Reason.empty()) caption += " " + Reason;
    ButtonInselSave.Enabled = false;
  }
  if (GroupBoxInsel.Caption != caption) GroupBoxInsel.Caption = caption;
  ScrollBarInsel.Position = 0;
  if (TimerInsel.Tag == 1) {
    ActionReferensExecute();
    TimerInsel.Tag = 0;
  }
  Repaint();
}

// ---------------------------------------------------------------------------
// Storing the result

void TFormaEditor::ButtonInselSaveClick() {
  TFormaGeom& geom = *FormaGeom;
  TFormaInsel& insel = *FormaInsel;
  // Without a free slot the result would be thrown away: nothing changes.
  int slot = 0;
  if (!geom.FirstFreeContour(slot)) {
    ui::showMessage(FormaSettings->Messages.NoFreeContour, Application.Title);
    return;
  }
  FreeStoreElements();
  for (int i = 1; i <= insel.ResultElements.Count(); ++i) {
    const TFormaInsel::IslandElementT* r = insel.ResultElements[i];
    if (!r) continue;
    // A full store ends the command with the editor open.
    if (!geom.NewElement()) return;
    TFormaGeom::GeomT& e = *geom.CurrentElement;
    e.Contour = 1;
    e.ElementType = r->ElementType;
    e.Geometry = r->Geometry;
    e.Kind = r->Kind;
  }
  if (!geom.ContourToText(1, 3, ResultText, "", "")) return;
  geom.ContourTexts[static_cast<std::size_t>(slot)] = ResultText;
  insel.ClearIslandData();
  FormaDaten->BroadcastToForms(FormCommand, CmdProjectModified);
  Close();
}
