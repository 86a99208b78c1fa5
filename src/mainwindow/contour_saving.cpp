// The one way from the construction buffer into the contour store: the
// buffer written as contour text, the text stored in the first free slot,
// the header dialog, the memo window's save and its contour check, and the
// showing of the operation dialogs.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/memo_form.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "machining/turn_form.h"
#include "mainwindow/main_form.h"
#include "ui/platform.h"

using kernel::Point;

namespace {

// A coordinate that changes by no more is not written again.
constexpr double kUnchanged = 1e-7;
// An arc of a smaller radius is no element.
constexpr double kNoRadius = 1e-7;
// An element that starts this far or farther from the end of the element
// written before it follows a break in the chain.
constexpr double kChainBreak = 0.001;
// The hole list gives up to ten diameters, a header up to 254 values.
constexpr int kListDiameters = 10;
constexpr int kHeaderValues = 254;

std::string Number(int decimals, double value) { return TFormaDaten::FormatNumber(decimals, value); }

std::string CompensationLine(std::uint8_t compensation) {
  switch (compensation) {
    case 1: return "g41";
    case 2: return "g42";
    case 3: return "g81";
    default: return "g40";
  }
}

// Every run of blanks becomes one blank; the line is trimmed.
std::string Tidy(const std::string& line) {
  std::string out;
  for (char c : line)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return std::string(text::Trim(out));
}

bool HasName(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find('(') != std::string::npos && line.find(')') != std::string::npos;
  });
}

// The value texts that the last keyword read gave, each followed by a blank,
// at most Count of them.
std::string ValueList(const TFormaDaten& daten, int count) {
  std::string list;
  for (int i = 1; i <= count && daten.Values[static_cast<std::size_t>(i)] != NoValue; ++i)
    list += daten.ValueTexts[static_cast<std::size_t>(i)] + " ";
  return list;
}

}  // namespace

// ---- The buffer as contour text ----

bool TForma::BufferToContourText() {
  bool any = false;
  for (std::int32_t i = 1; i <= Buffer.Count && !any; ++i) any = Buffer.at(i) != nullptr;
  if (!any) return false;

  ScratchText.clear();
  bool first = true;
  Point lastEnd;
  for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
    const BufferElementT* e = Buffer.at(i);
    if (!e) continue;
    const ElementGeometry g = ElementGeometryOf(*e);
    const auto start = kernel::StartPoint(g), end = kernel::EndPoint(g);
    // Only lines and arcs have points to write.
    if (!start || !end) continue;
    const int d = e->Compensation == 3 ? 3 : 6;
    const bool arc = g.Type == kArcType;
    if (arc && std::fabs(g.V3) < kNoRadius) continue;

    std::string arcText;
    if (arc) {
      arcText = "b" + Number(d, g.V3);
      if (std::fabs(kernel::ArcSweepAngle(g.V3, g.V4, g.V5)) > std::numbers::pi) arcText += " 2";
    }
    Point s = *start;
    const Point E = *end;
    if (kernel::Distance(s, E) == 0 && !first) continue;

    if (first) {
      first = false;
      ScratchText.push_back(CompensationLine(e->Compensation));
      ScratchText.push_back("x" + Number(d, s.x) + " y" + Number(d, s.y));
    } else if (e->Enabled != 0 && kernel::Distance(lastEnd, s) >= kChainBreak) {
      // The reader takes an omitted coordinate from the point before: an
      // element away from that point starts after a break at its own start.
      ScratchText.push_back("|");
      ScratchText.push_back("x" + Number(d, s.x) + " y" + Number(d, s.y));
      s = {NoValue, NoValue};
    }
    if (e->Enabled == 0) {
      ScratchText.push_back("|");
      s = {NoValue, NoValue};
    }

    std::string line;
    if (std::fabs(E.x - s.x) > kUnchanged) line += " x" + Number(d, E.x) + " ";
    if (std::fabs(E.y - s.y) > kUnchanged) line += " y" + Number(d, E.y) + " ";
    line = Tidy(line + arcText);
    if (!line.empty()) ScratchText.push_back(line);
    lastEnd = E;
  }
  return !ScratchText.empty();
}

bool TForma::StoreContourText(const std::string& Text, int& Slot) {
  Slot = 0;
  ScratchText = textfile::SplitLines(Text);
  if (!HasName(ScratchText)) ScratchText.insert(ScratchText.begin(), "( )");

  TFormaGeom& geom = *FormaGeom;
  int free = 0;
  const bool stored = geom.FirstFreeContour(free);
  if (stored) {
    // The texts change: a compilation running now is cancelled.
    geom.Busy = 0;
    std::vector<std::string>& slot = geom.ContourTexts[static_cast<std::size_t>(free)];
    for (const std::string& line : ScratchText) {
      const std::string_view trimmed = text::Trim(line);
      if (!trimmed.empty()) slot.emplace_back(trimmed);
    }
    geom.ContourVisible[static_cast<std::size_t>(free)] = 1;
    Slot = free;
  }
  geom.RebuildAndCompile();
  geom.RefreshContourGrid();
  RefreshView(stored ? 1 : 0);
  return stored;
}

// ---- Saving the buffer ----

void TForma::ActionKonturSaveExecute() {
  if (!BufferToContourText()) {
    PanelParam.Hint.clear();
    return;
  }
  bool diameterLine = false;
  const std::string comment = LabeledEditComment.Text, diameters = LabeledEditDiametr.Text;
  if (GroupBoxListBox.Visible) {
    LabeledEditDiametr.Text = std::string(text::Trim(LabeledEditDiametr.Text));
    LabeledEditComment.Text = std::string(text::Trim(LabeledEditComment.Text));
    if (LabeledEditComment.Text.empty()) LabeledEditComment.Text = " ";
    TFormaDaten& daten = *FormaDaten;
    if (daten.GetKeywordValue(LabeledEditDiametr.Text, "") != NoValue) {
      ScratchText.insert(ScratchText.begin(), "d" + ValueList(daten, kListDiameters));
      diameterLine = true;
    }
    ScratchText.insert(ScratchText.begin(), "(" + LabeledEditComment.Text + ")");
    LabeledEditDiametr.Text.clear();
    LabeledEditComment.Text.clear();
  }

  int slot = 0;
  if (StoreContourText(textfile::JoinLines(ScratchText), slot)) {
    ApplyContourHeader(slot, diameterLine);
    SpeedButtonBufferClearClick();
    TimerRepaint.armOnce();
  } else {
    // Nothing was stored: the operator keeps what was typed and learns
    // that a contour has to be freed first.
    LabeledEditComment.Text = comment;
    LabeledEditDiametr.Text = diameters;
    ui::showMessage(FormaSettings->Messages.NoFreeContour, Application.Title);
  }
  PanelParam.Hint.clear();
  Repaint();
}

void TForma::ApplyContourHeader(int Slot, bool DiameterLine) {
  if (PanelParam.Hint.empty()) return;
  std::vector<std::string>& lines = FormaGeom->ContourTexts[static_cast<std::size_t>(Slot)];
  if (lines.empty()) return;
  const std::string header = PanelParam.Hint;
  PanelParam.Hint.clear();

  std::string outside, inside;
  TFormaDaten::SplitAtBrackets(header, outside, inside);
  lines[0] = "(" + inside + ")";

  // The name may hold any word: only what follows it is read.
  std::string upper = text::UpperAscii(header);
  const std::size_t close = upper.find(')'), open = upper.find('(');
  if (open != std::string::npos && close != std::string::npos && open < close) upper.erase(open, close - open + 1);

  TFormaDaten& daten = *FormaDaten;
  if (daten.GetKeywordValue(upper, "D") != NoValue) {
    const std::string line = Tidy("d" + ValueList(daten, kHeaderValues));
    if (DiameterLine && lines.size() >= 2)
      lines[1] = line;
    else
      lines.insert(lines.begin() + 1, line);
  }
  if (daten.GetKeywordValue(upper, "FRL") != NoValue) lines.push_back(Tidy("frl" + ValueList(daten, kHeaderValues)));
}

void TForma::PanelParamClick() {
  const std::uint8_t compensation = CurrentBufferElement ? CurrentBufferElement->Compensation : 0;
  std::string answer;
  if (compensation == 3) {
    PanelParam.Hint = "(Demo) d 8.5 10";
    answer = "() d";
  } else if (compensation == 1 || compensation == 2) {
    PanelParam.Hint = "(Demo) frl l10 45";
    answer = "() frl";
  } else {
    PanelParam.Hint = "(Demo)";
    answer = "()";
  }
  const auto saveText = Texts.find("ActionKonturSave");
  const std::string caption =
      saveText != Texts.end() && !saveText->second.Hint.empty() ? saveText->second.Hint : "Сохранить контур";
  if (!FormaInput->InputText(caption, PanelParam.Hint, answer)) {
    PanelParam.Hint.clear();
    return;
  }
  PanelParam.Hint = answer;
  PanelParam.Visible = false;
  ActionKonturSaveExecute();
  PanelParam.Hint.clear();
}

void TForma::SpeedButtonKonturSaveMouseEnter(int ButtonTop, int ButtonHeight) {
  if (!ActionKonturSave.Enabled || PanelParam.Visible) return;
  PanelParam.Width = ButtonHeight;
  PanelParam.Height = ButtonHeight;
  PanelParam.Left = PanelRight.Left - ButtonHeight;
  PanelParam.Top = PanelRight.Top + ButtonTop;
  PanelParam.Visible = true;
}

// ---- The memo window ----

void TForma::StoreMemoText() {
  TFormaMemo* memo = FormaMemo.ifCreated();
  if (!memo) return;
  // The text is checked now, not only when the preview's timer comes: one
  // that does not compile stays in the open memo with its error shown.
  Timer254.stop();
  if (!CompileMemoPreview()) {
    memo->KeepOpen = true;
    return;
  }
  int slot = 0;
  if (StoreContourText(textfile::JoinLines(memo->Memo.Lines), slot)) {
    SpeedButtonBufferClearClick();
    return;
  }
  // The typed template stays in the open memo, and the buffer stays too.
  memo->KeepOpen = true;
  ui::showMessage(FormaSettings->Messages.NoFreeContour, Application.Title);
}

void TForma::Timer254Timer() {
  Timer254.stop();
  TFormaGeom* geom = FormaGeom.ifCreated();
  if (!geom) return;
  if (geom->Busy) {
    geom->Busy = 0;
    return;
  }
  CompileMemoPreview();
}

bool TForma::CompileMemoPreview() {
  TFormaGeom* geom = FormaGeom.ifCreated();
  if (!geom) return false;
  TFormaMemo* memo = FormaMemo.ifCreated();
  if (memo)
    geom->PreviewText = memo->Memo.Lines;
  else
    geom->PreviewText.clear();
  std::vector<std::string> lines{"%" + std::to_string(TFormaGeom::PreviewSlot)};
  lines.insert(lines.end(), geom->PreviewText.begin(), geom->PreviewText.end());
  std::string error;
  if (geom->CompileContours(lines, error) != CompileStatus::Done) return false;
  PanelSelect.Caption = error;
  const bool compiled = error.empty();
  if (memo) {
    memo->ButtonSave.Enabled = compiled;
    memo->Repaint();
  }
  ScrollBar254.Tag = compiled ? 1 : 0;
  ClearPickedElement();
  TimerRepaint.armOnce();
  return compiled;
}

void TForma::ShowOperationDialog(int Kind, const std::string& Caption) {
  TFormaMemo* memo = FormaMemo.ifCreated();
  if (memo) memo->Hide();
  GroupBoxTurn.Visible = false;
  GroupBoxThread.Visible = false;
  GroupBoxSlot.Visible = false;
  switch (Kind) {
    case 0:
      if (memo) {
        memo->SetCaption(Caption);
        memo->Show();
      }
      break;
    case 1:
      GroupBoxTurn.Caption = Caption;
      GroupBoxTurn.Visible = true;
      break;
    case 2:
      GroupBoxThread.Caption = Caption;
      GroupBoxThread.Visible = true;
      TakeOperationLine();
      OfferThreadDesignation();
      break;
    case 3:
      GroupBoxSlot.Caption = Caption;
      GroupBoxSlot.Visible = true;
      TakeOperationLine();
      break;
    default: break;
  }
  ScratchText.clear();
  if (TFormaTurn* turn = FormaTurn.ifCreated()) turn->ClearTurnLists();
  PanelSelect.Caption.clear();
  if (memo) {
    memo->Memo.Lines.clear();
    memo->Repaint();
  }
  if (TFormaGeom* geom = FormaGeom.ifCreated()) geom->PreviewText.clear();
  for (auto [timer, box] : {std::pair{&TimerSlot, &GroupBoxSlot}, std::pair{&TimerTurn, &GroupBoxTurn},
                            std::pair{&TimerThread, &GroupBoxThread}}) {
    if (box->Visible)
      timer->armOnce();
    else
      timer->stop();
  }
  Repaint();
}
