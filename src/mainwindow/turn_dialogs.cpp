// The turning box: a cycle of the turning window run over the buffer and the
// selected contour, its path shown as the preview contour 254 a tenth of a
// second after the last edit; and what the turning, thread and slot boxes
// share: opening, storing the preview as a contour, closing.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/novalue.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "machining/turn_form.h"
#include "machining/turn_leftover.h"
#include "mainwindow/main_form.h"
#include "ui/platform.h"

namespace {

void SetItems(ui::ComboBox& box, std::vector<std::string> items, int selected, bool enabled) {
  box.Items = std::move(items);
  box.Enabled = enabled;
  MainSimulationForm::SelectItem(box, selected);
}

// Prefix followed by First, First + Step, ... up to Last, each written with
// Decimals decimals (trailing zeros kept when Fixed).
std::vector<std::string> Series(const std::string& prefix, double first, double step, double last, int decimals,
                                bool fixed) {
  std::vector<std::string> items;
  const int count = static_cast<int>(std::nearbyint((last - first) / step));
  for (int i = 0; i <= count; ++i) {
    const double v = first + step * i;
    if (!fixed || (i == 0 && v == 0)) {
      items.push_back(prefix + DataTextServices::FormatNumber(decimals, v));
    } else {
      char text[32];
      std::snprintf(text, sizeof text, "%.*f", decimals, v);
      items.push_back(prefix + text);
    }
  }
  return items;
}

std::vector<std::string> Plus(std::vector<std::string> items, std::initializer_list<const char*> more) {
  for (const char* m : more) items.emplace_back(m);
  return items;
}

// The value of a box as the cycles read it: its text without the prefix,
// or Disabled when the box is disabled.
double BoxValue(TFormaDaten& daten, const std::string& text, bool enabled, double disabled) {
  if (!enabled) return disabled;
  return daten.GetKeywordValue(MainSimulationForm::StripValuePrefix(text), "");
}

// A point as the contour text gives it: v along the axis, w the diameter.
std::string PointText(turn::Point p) {
  return "v" + DataTextServices::FormatNumber(3, p.x) + " w" + DataTextServices::FormatNumber(3, 2 * p.y);
}

// A path move by its ends.
std::string MoveText(const TFormaTurn::ElementT& e) {
  return PointText(turn::StartOf(e)) + " → " + PointText(turn::EndOf(e)) + (e.Feed == NoValue ? " max" : "");
}

// The values a stop of the contour transformation is told with, in the
// order its message names them.
std::string StopValues(TurnFault fault, const TurnStop& stop) {
  const std::string allowance = DataTextServices::FormatNumber(3, stop.Allowance);
  if (fault == TurnFault::RecessTooNarrow)
    return " " + allowance + "; " + PointText(stop.At) + "; " + DataTextServices::FormatNumber(3, stop.Width);
  if (fault == TurnFault::OffsetsNotJoined || fault == TurnFault::LeadTooNear)
    return " " + allowance + "; " + PointText(stop.At);
  return "";
}

// A refused run that an approach or departure line (L1, A1 or L2, A2) given
// with it is to blame for: the values of that line with which the cycle
// passes, each word as its box writes it ("a2=135"); nothing when neither
// line is to blame. The nearest angle in steps of 15 degrees first, then
// the longest shorter line in tenths, and at last none at all.
std::string LeadThatPasses(TFormaTurn& turn, const TurnCycleValues& v, const TurnBlank& blank) {
  const auto passes = [&](const TurnCycleValues& tried) {
    return turn.RunTurnCycle(tried, blank).Fault == TurnFault::None;
  };
  const auto degrees = [](double radians) {
    double d = std::remainder(radians * 180 / std::numbers::pi, 360);
    if (d < 0) d += 360;
    return DataTextServices::FormatNumber(3, d);
  };
  // The departure first: it is the line the operator turns most.
  for (const bool departure : {true, false}) {
    double TurnCycleValues::*length = departure ? &TurnCycleValues::L2 : &TurnCycleValues::L1;
    double TurnCycleValues::*angle = departure ? &TurnCycleValues::A2 : &TurnCycleValues::A1;
    const char* lengthWord = departure ? "l2=" : "l1=";
    const char* angleWord = departure ? "a2=" : "a1=";
    const double l = v.*length, a = v.*angle;
    if (!(l > 0) || a == NoValue) continue;
    TurnCycleValues tried = v;
    tried.*length = 0;
    if (!passes(tried)) continue;
    tried.*length = l;
    const double step = std::numbers::pi / 12;
    for (int k = 1; k <= 12; ++k) {
      for (const int sign : {1, -1}) {
        tried.*angle = a + sign * k * step;
        if (passes(tried)) return angleWord + degrees(tried.*angle);
      }
    }
    tried.*angle = a;
    for (int k = 9; k >= 1; --k) {
      tried.*length = l * k / 10;
      if (passes(tried)) return lengthWord + DataTextServices::FormatNumber(3, tried.*length);
    }
    return std::string(lengthWord) + "0";
  }
  return {};
}

// The project's blank as the interpreter's last run left it.
TurnBlank BlankOf(const TFormaProgram& Program) {
  TurnBlank blank;
  blank.Valid = Program.BlankValid;
  blank.MinX = Program.BlankMin.X;
  blank.MaxX = Program.BlankMax.X;
  blank.MinY = Program.BlankMin.Y;
  blank.MaxY = Program.BlankMax.Y;
  return blank;
}

// Why a run made no path: the fault with its values and, for a path
// refused, its first move at fault. Where the cycle found nothing to cut,
// the reason the cycle or its contour knows says more; where the approach
// or departure is to blame, the way forward.
std::string RefusalText(TFormaTurn& Turn, const TurnCycleValues& V, const TurnBlank& Blank,
                        const TurnVerdict& Verdict) {
  const TFormaSettings::MessageInfoT& m = FormaSettings->Messages;
  const TurnFault fault =
      Verdict.Fault == TurnFault::NoCut && Turn.CycleFault != TurnFault::None ? Turn.CycleFault : Verdict.Fault;
  std::string text = MainSimulationForm::TurnFaultText(fault) + StopValues(fault, Turn.TransformStop);
  if (const TFormaTurn::ElementT* e = Turn.PathElements.Element(Verdict.Move))
    text += " " + m.TurnMove + " " + std::to_string(Verdict.Move) + ": " + MoveText(*e);
  if (const std::string lead = LeadThatPasses(Turn, V, Blank); !lead.empty())
    text += " " + m.TurnLeadThatPasses + " " + lead;
  return text;
}

// The cycle's values as the turning box holds them: angles in radians, a
// disabled box's value none (0 for a length).
TurnCycleValues DialogValues(const MainSimulationForm& f, TFormaDaten& daten) {
  const auto value = [&](const ui::ComboBox& box) {
    const double v = BoxValue(daten, box.Text, box.Enabled, 0);
    return v == NoValue ? 0.0 : v;
  };
  const auto angle = [&](const ui::ComboBox& box) {
    const double v = BoxValue(daten, box.Text, box.Enabled, NoValue);
    return v == NoValue ? v : v * std::numbers::pi / 180;
  };
  TurnCycleValues v;
  v.Cycle = f.ComboBoxTurn.ItemIndex;
  v.A1 = angle(f.ComboBoxTurnA1);
  v.A2 = angle(f.ComboBoxTurnA2);
  v.E1 = value(f.ComboBoxTurnE1);
  v.E2 = value(f.ComboBoxTurnE2);
  v.E3 = value(f.ComboBoxTurnE3);
  v.F = std::fabs(value(f.ComboBoxTurnF));
  v.M = std::fabs(value(f.ComboBoxTurnM));
  v.K = value(f.ComboBoxTurnK);
  v.L = value(f.ComboBoxTurnL);
  v.L1 = value(f.ComboBoxTurnL1);
  v.L2 = value(f.ComboBoxTurnL2);
  v.Typ = std::max(0, f.ComboBoxTurnTyp.ItemIndex);
  v.Allowances = f.EditTurn.Text;
  return v;
}

// What the box says beside a path it shows: an allowance g40 does not
// apply, else a blank it took from the profile; then what the roughing
// leaves deeper than its allowance and one step.
std::string PathCaption(const std::string& cycle, const TFormaSettings::MessageInfoT& m, bool allowanceDropped,
                        const std::string& blankTaken, const std::vector<TurnLeftover>& leaves) {
  std::string caption;
  if (allowanceDropped)
    caption = cycle + ": " + m.TurnAllowanceNotApplied;
  else if (!blankTaken.empty())
    caption = m.TurnBlankFromProfile + " " + blankTaken;
  if (!leaves.empty())
    caption += (caption.empty() ? cycle + ": " : " | ") + m.TurnRoughingLeaves + " " + leftover::PlacesText(leaves);
  return caption;
}

}  // namespace

void MainSimulationForm::SetUpOperationDialogs() {
  // A tick changes what the box offers ("Сохранить", "Save", the caption): the
  // window shows it at once, not at the repaint tick after it.
  TimerTurn.OnTick = [this] {
    TimerTurnTimer();
    Main().Repaint();
  };
  TimerThread.OnTick = [this] {
    TimerThreadTimer();
    Main().Repaint();
  };
  TimerSlot.OnTick = [this] {
    TimerSlotTimer();
    Main().Repaint();
  };

  ComboBoxTurn.Items = {"Точить контур начисто", "Снять материал с конутра (1)", "Снять материал с конутра (2)",
                        "Снять материал в канавке (1)", "Снять материал в канавке (2)"};
  ComboBoxTurn.ItemIndex = -1;
  SetItems(ComboBoxTurnF, Series("f", 0, 0.05, 0.5, 2, true), 0, false);
  SetItems(ComboBoxTurnM, Series("m", 0.5, 0.5, 5, 1, true), 1, false);
  SetItems(ComboBoxTurnL, {"l0", "l0.5", "l1.0", "l1.5", "l2.0", "l2.5", "l3.5", "l4.0", "l4.5", "l5.0"}, 0, false);
  SetItems(ComboBoxTurnK, Series("k", 0, 1, 10, 0, false), 0, false);
  SetItems(ComboBoxTurnA1, Series("a1=", 0, 30, 360, 0, false), 0, false);
  SetItems(ComboBoxTurnA2, Series("a2=", 0, 30, 360, 0, false), 0, false);
  SetItems(ComboBoxTurnL1, Plus(Series("l1=", 0, 1, 20, 0, false), {""}), 0, false);
  SetItems(ComboBoxTurnL2, Plus(Series("l2=", 0, 1, 20, 0, false), {""}), 0, true);
  SetItems(ComboBoxTurnE1, Series("e1=", 0, 0.2, 10, 1, false), 0, true);
  SetItems(ComboBoxTurnE2, Series("e2=", 0, 0.2, 10, 1, false), 0, false);
  std::vector<std::string> allowances = Series("e3=", 0, 0.2, 0.8, 1, false);
  for (const std::string& e : Series("e3=", 1, 1, 10, 0, false)) allowances.push_back(e);
  SetItems(ComboBoxTurnE3, allowances, 0, false);
  SetItems(ComboBoxTurnTyp, {"g40", "g41", "g42"}, 0, false);
  EditTurn.Text = "1 2 3";
  EditTurn.Enabled = false;
  ButtonTurnSave.Enabled = false;

  ComboBoxThreadTyp1.Items = {"Внешняя резьба", "Внутренняя резьба"};
  ComboBoxThreadTyp1.ItemIndex = 0;
  SetItems(ComboBoxThreadTyp2,
           {"M6 x 1 x 0.61", "M8 x 1.25 x 0.77", "M10 x 1.5 x 0.92", "M12 x 1.75 x 1.07", "M16 x 2 x 1.23",
            "M20 x 2.5 x 1.53", "M24 x 3 x 1.84", "M30 x 3.5 x 2.15 ", "M36 x 4 x 2.45", "M42 x 4.5 x 2.76",
            "M48 x 5 x 3.07", "M56 x 5.5 x 3.37", "M64 x 6 x 3.68"},
           4, true);
  EditThreadValue.Text = "v1= w1= v2= w2= ";
  EditThreadH.Text = "h1.23";
  EditThreadF.Text = "m2";
  SetItems(ComboBoxThreadP, Series("p", 1, 1, 10, 0, false), 3, true);
  SetItems(ComboBoxThreadL1, Series("l1=", 0, 1, 30, 0, false), 0, true);
  SetItems(ComboBoxThreadL2, Series("l2=", 0, 1, 30, 0, false), 0, true);
  SetItems(ComboBoxThreadE1, Series("e1=", 0, 0.2, 5, 1, false), 0, true);
  SetItems(ComboBoxThreadE2, Plus(Series("e2=", 0, 0.2, 5, 1, false), {""}), 0, true);
  SpeedButtonThreadNorm.Checked = false;
  ButtonThreadSave.Enabled = false;

  SetItems(ComboBoxSlotF, Series("f", 0, 0.05, 0.5, 2, true), 0, true);
  SetItems(ComboBoxSlotM, Series("m", 1, 1, 10, 0, false), 1, true);
  std::vector<std::string> lift = Series("h", 1, 1, 10, 0, false);
  for (const std::string& h : Series("h", -1, -1, -10, 0, false)) lift.push_back(h);
  lift.emplace_back();
  SetItems(ComboBoxSlotH, lift, 9, true);
  SetItems(ComboBoxSlotE, Series("e", 0, 0.1, 1, 1, true), 0, true);
  ButtonSlotSave.Enabled = false;
}

void MainSimulationForm::SelectItem(ui::ComboBox& Box, int Index) {
  Box.ItemIndex = Index;
  Box.Text = Index >= 0 && Index < static_cast<int>(Box.Items.size()) ? Box.Items[static_cast<std::size_t>(Index)]
                                                                       : std::string();
}

std::string MainSimulationForm::StripValuePrefix(std::string Text) {
  Text = std::string(text::Trim(Text));
  for (char& c : Text)
    if (c == 'x' || c == 'X') c = ' ';
  if (const std::size_t eq = Text.find('='); eq != std::string::npos) Text.erase(0, eq + 1);
  // Only a letter is a prefix: ".5" is a number.
  if (!Text.empty() && std::isalpha(static_cast<unsigned char>(Text[0]))) Text.erase(0, 1);
  return Text;
}

void MainSimulationForm::SpeedButtonBufTurnClick() {
  Main().ShowOperationDialog(1, Texts["SpeedButtonBufTurn"].Hint);
  // The box opens on the side the profile carries, not on g40.
  SelectItem(ComboBoxTurnTyp, ProfileCompensation());
}

void MainSimulationForm::ComboBoxTurnSelect() {
  EditTurn.Text.clear();
  for (ui::ComboBox* box : {&ComboBoxTurnF, &ComboBoxTurnL, &ComboBoxTurnK, &ComboBoxTurnA1, &ComboBoxTurnA2,
                            &ComboBoxTurnL1, &ComboBoxTurnL2, &ComboBoxTurnE1, &ComboBoxTurnE2, &ComboBoxTurnE3,
                            &ComboBoxTurnTyp})
    SelectItem(*box, 0);
  SelectItem(ComboBoxTurnM, 1);
  SelectItem(ComboBoxTurnTyp, ProfileCompensation());
  EditTurn.Enabled = false;
  for (ui::ComboBox* box : {&ComboBoxTurnF, &ComboBoxTurnM, &ComboBoxTurnL, &ComboBoxTurnK, &ComboBoxTurnA1,
                            &ComboBoxTurnA2, &ComboBoxTurnL1, &ComboBoxTurnL2, &ComboBoxTurnE1, &ComboBoxTurnE2,
                            &ComboBoxTurnE3, &ComboBoxTurnTyp})
    box->Enabled = true;
  switch (ComboBoxTurn.ItemIndex) {
    case 0:
      ComboBoxTurnM.Enabled = ComboBoxTurnL.Enabled = ComboBoxTurnK.Enabled = false;
      break;
    case 1:
    case 2: ComboBoxTurnK.Enabled = false; break;
    case 3: ComboBoxTurnL.Enabled = false; break;
    case 4:
      ComboBoxTurnL.Enabled = ComboBoxTurnM.Enabled = false;
      EditTurn.Enabled = true;
      break;
    default: break;
  }
  ComboBoxTurnA1Click();
}

void MainSimulationForm::ComboBoxTurnA1Click() {
  if (Application.BusyFlag) {
    Application.BusyFlag = 0;
    return;
  }
  TimerTurn.armOnce();
}

void MainSimulationForm::ComboBoxTurnA1KeyDown(int Key) {
  if (Key == ui::VK_RETURN) ComboBoxTurnA1Click();
}

bool MainSimulationForm::YieldToCompilation(ui::Timer& Timer) {
  Timer.stop();
  TFormaGeom& geom = *FormaGeom;
  if (!geom.Busy) return false;
  // The compilation running is of the texts before this edit: it is
  // cancelled, and the edit runs once it has returned.
  geom.Busy = 0;
  Timer.armOnce();
  return true;
}

bool MainSimulationForm::CompileContoursIfStale() {
  if (Main().ContoursCompiled()) return true;
  std::string error;
  return Main().RebuildGeometryFromContourTexts(error) != CompileStatus::Cancelled;
}

MainSimulationForm::PreviewOutcome MainSimulationForm::ShowPreview(const std::vector<std::string>& Lines,
                                                                  bool KeepOnRefusal) {
  TFormaGeom& geom = *FormaGeom;
  Main().TimerRepaint.armOnce();
  bool compiles = true;
  if (!Lines.empty()) {
    std::vector<std::string> trial{"%" + std::to_string(TFormaGeom::PreviewSlot)};
    trial.insert(trial.end(), Lines.begin(), Lines.end());
    std::string error;
    const CompileStatus status = geom.CompileContours(trial, error);
    if (status == CompileStatus::Cancelled) return PreviewOutcome::Cancelled;
    compiles = status == CompileStatus::Done && error.empty();
  }
  if (compiles)
    geom.PreviewText = Lines;
  else if (!KeepOnRefusal)
    geom.PreviewText.clear();
  // The trial left the preview alone in the store: every contour again.
  std::string error;
  if (Main().RebuildGeometryFromContourTexts(error) == CompileStatus::Cancelled) return PreviewOutcome::Cancelled;
  return compiles ? PreviewOutcome::Shown : PreviewOutcome::Refused;
}

void MainSimulationForm::TimerTurnTimer() {
  if (YieldToCompilation(TimerTurn)) return;
  // The selected contour is read from the compiled store, which an earlier
  // run or a cancelled compilation may have left incomplete.
  if (!CompileContoursIfStale()) return;
  TFormaTurn& turn = *FormaTurn;
  TFormaDaten& daten = *FormaDaten;
  ClearPickedElement();
  turn.ClearTurnLists();

  PanelSelect.Caption.clear();
  TurnVerdict verdict;
  // A path made with g40 while an allowance is typed: the allowance has no
  // side and is not applied, which the box says beside the path.
  bool allowanceDropped = false;
  std::string blankTaken;
  // What the roughing leaves deeper than its allowance and one step.
  std::vector<TurnLeftover> leaves;
  const auto run = [&]() -> bool {
    if (!FillTurnInput(turn) || turn.InputElements.Count == 0) return false;
    blankTaken = TakeBlankFromProfile(turn);

    if (ComboBoxTurn.ItemIndex < 0 || ComboBoxTurn.ItemIndex > 4) return true;  // no cycle chosen: an empty path
    const TurnCycleValues v = DialogValues(*this, daten);
    allowanceDropped = v.Typ == 0 && v.E3 != 0;
    const TurnBlank blank = BlankOf(Main());
    verdict = turn.RunTurnCycle(v, blank);
    leaves = turn.RoughingLeaves;
    if (verdict.Fault == TurnFault::None) return true;
    PanelSelect.Caption = TurnCycleName(v.Cycle) + ": " + RefusalText(turn, v, blank, verdict);
    return false;
  };
  const bool done = run();
  std::vector<std::string> path;
  if (done) turn.WriteTurnPathText(path);
  // Named in the path's text too, where a program reads them.
  leftover::AddNotes(path, leaves);
  turn.ClearTurnLists();

  if (!done) {
    // No path: no preview and nothing to save.
    ButtonTurnSave.Enabled = false;
    Main().ScrollBar254.Tag = 0;
    if (ShowPreview({}, false) == PreviewOutcome::Cancelled) TimerTurn.armOnce();
    return;
  }
  // Until the new path compiles the view keeps the last one that did, and
  // Save stays off: it would store a contour that does not compile.
  switch (ShowPreview(path, true)) {
    case PreviewOutcome::Shown:
      ButtonTurnSave.Enabled = true;
      Main().ScrollBar254.Tag = 1;
      PanelSelect.Caption = PathCaption(TurnCycleName(ComboBoxTurn.ItemIndex), FormaSettings->Messages,
                                        allowanceDropped, blankTaken, leaves);
      break;
    case PreviewOutcome::Refused:
      // A path beyond what the contour text holds (a lift-off of a million).
      ButtonTurnSave.Enabled = false;
      PanelSelect.Caption = TurnCycleName(ComboBoxTurn.ItemIndex) + ": " + FormaSettings->Messages.InvalidInput;
      break;
    case PreviewOutcome::Cancelled: TimerTurn.armOnce(); break;
  }
}

std::string MainSimulationForm::TurnFaultText(TurnFault Fault) {
  const TFormaSettings::MessageInfoT& m = FormaSettings->Messages;
  switch (Fault) {
    case TurnFault::None: break;
    case TurnFault::EndsOnAxis: return m.TurnEndsOnAxis;
    case TurnFault::BlankSmaller: return m.TurnBlankSmaller;
    case TurnFault::NoMaterial: return m.TurnNoMaterial;
    case TurnFault::StartInBlank: return m.TurnStartInBlank;
    case TurnFault::NotReached: return m.TurnNotReached;
    case TurnFault::NoCut: return m.TurnNoCut;
    case TurnFault::NoGroove: return m.TurnNoGroove;
    case TurnFault::CutIntoPart: return m.TurnCutIntoPart;
    case TurnFault::RapidThroughPart: return m.TurnRapidThroughPart;
    case TurnFault::RapidThroughStock: return m.TurnRapidThroughStock;
    case TurnFault::ThreadBeyondElement: return m.ThreadBeyondElement;
    case TurnFault::ThreadIntoPart: return m.ThreadIntoPart;
    case TurnFault::GrooveTooLarge: return m.TurnGrooveTooLarge;
    case TurnFault::RecessTooNarrow: return m.TurnRecessTooNarrow;
    case TurnFault::OffsetsNotJoined: return m.TurnOffsetsNotJoined;
    case TurnFault::ContourFull: return m.TurnContourFull;
    case TurnFault::FromChuck: return m.TurnFromChuck;
    case TurnFault::LeadTooNear: return m.TurnLeadTooNear;
  }
  return {};
}

std::string MainSimulationForm::TurnCycleName(int Cycle) const {
  if (Cycle < 0) return {};
  const auto index = static_cast<std::size_t>(Cycle);
  if (const auto shown = Texts.find("ComboBoxTurn"); shown != Texts.end() && index < shown->second.Items.size())
    return shown->second.Items[index];
  return index < ComboBoxTurn.Items.size() ? ComboBoxTurn.Items[index] : std::string();
}

bool MainSimulationForm::FillTurnInput(TFormaTurn& Turn) {
  for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
    const BufferElementT* b = Buffer.at(i);
    if (!b) continue;
    if (!Turn.AddInputElement()) return false;
    Turn.InputElements.Current->ElementType = b->ElementType;
    Turn.InputElements.Current->Geometry = b->Geometry;
  }
  const std::int32_t contour = Selection[1];
  if (contour == 0) return true;
  bool full = false;
  FormaGeom->WalkElements([&](TFormaGeom::GeomT& e, std::int32_t) {
    if (e.Contour != contour) return true;
    if (!Turn.AddInputElement()) {
      full = true;
      return false;
    }
    Turn.InputElements.Current->ElementType = e.ElementType;
    Turn.InputElements.Current->Geometry = e.Geometry;
    return true;
  });
  return !full;
}

bool MainSimulationForm::StoreDialogResult() {
  TFormaGeom& geom = *FormaGeom;
  int slot = 0;
  if (!Main().StoreContourText(textfile::JoinLines(geom.PreviewText), slot)) {
    // The preview, the box and the buffer stay: the operator frees a
    // contour and saves again.
    ui::showMessage(FormaSettings->Messages.NoFreeContour, Application.Title);
    return false;
  }
  SpeedButtonBufferClearClick();
  return true;
}

void MainSimulationForm::CloseOperationDialog(ui::Panel& Box) {
  Box.Visible = false;
  if (TFormaGeom* geom = FormaGeom.ifCreated()) geom->PreviewText.clear();
  Main().TimerRepaint.armOnce();
}

void MainSimulationForm::ResetTurnDialog() {
  for (ui::ComboBox* box : {&ComboBoxTurnA1, &ComboBoxTurnA2, &ComboBoxTurnE1, &ComboBoxTurnE2, &ComboBoxTurnE3,
                            &ComboBoxTurnL, &ComboBoxTurnL1, &ComboBoxTurnL2, &ComboBoxTurnTyp, &ComboBoxTurnK})
    SelectItem(*box, 0);
  SelectItem(ComboBoxTurnF, 4);
  SelectItem(ComboBoxTurnM, 1);
}

void MainSimulationForm::GroupBoxTurnDblClick() {
  ResetTurnDialog();
  Application.BusyFlag = 0;
  Repaint();
}

const ui::HandlerTable<MainSimulationForm>& MainSimulationForm::TurnDialogHandlers() {
  using F = MainSimulationForm;
  static const ui::HandlerTable<F> handlers = {
      {"SpeedButtonBufTurn", &F::SpeedButtonBufTurnClick},
      {"SpeedButtonBufThread", &F::SpeedButtonBufThreadClick},
      {"SpeedButtonBufSlot", &F::SpeedButtonBufSlotClick},
      {"ComboBoxTurn", &F::ComboBoxTurnSelect},
      {"ComboBoxTurnF", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnM", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnL", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnK", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnA1", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnA2", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnL1", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnL2", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnE1", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnE2", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnE3", &F::ComboBoxTurnA1Click},
      {"ComboBoxTurnTyp", &F::ComboBoxTurnA1Click},
      {"EditTurn", &F::ComboBoxTurnA1Click},
      {"ButtonTurnSave", &F::ButtonTurnSaveClick},
      {"ButtonTurnClose", &F::ButtonTurnCloseClick},
      {"ComboBoxThreadTyp1", &F::ComboBoxThreadTyp1Click},
      {"ComboBoxThreadTyp2", &F::ComboBoxThreadTyp2Change},
      {"EditThreadValue", &F::EditThreadFClick},
      {"EditThreadH", &F::EditThreadFClick},
      {"EditThreadF", &F::EditThreadFClick},
      {"ComboBoxThreadP", &F::EditThreadFClick},
      {"ComboBoxThreadL1", &F::EditThreadFClick},
      {"ComboBoxThreadL2", &F::EditThreadFClick},
      {"ComboBoxThreadE1", &F::EditThreadFClick},
      {"ComboBoxThreadE2", &F::EditThreadFClick},
      {"SpeedButtonThreadNorm", &F::SpeedButtonThreadNormClick},
      {"ButtonThreadSave", &F::ButtonThreadSaveClick},
      {"ButtonThreadClose", &F::ButtonThreadCloseClick},
      {"ComboBoxSlotF", &F::ComboBoxSlotFClick},
      {"ComboBoxSlotM", &F::ComboBoxSlotFClick},
      {"ComboBoxSlotH", &F::ComboBoxSlotFClick},
      {"ComboBoxSlotE", &F::ComboBoxSlotFClick},
      {"ButtonSlotSave", &F::ButtonTurnSaveClick},
      {"ButtonSlotClose", &F::ButtonSlotCloseClick},
      {"ScrollBar254", &F::ScrollBar254Scroll},
  };
  return handlers;
}
