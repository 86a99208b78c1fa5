// Commands on whole contours from the main view: choosing them for a
// process, opening them in the editor, showing picked geometry as contour
// text, deleting and restoring, hiding, taking a contour back into the
// buffer, the approach and offset words, and the buffer as short lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/input_form.h"
#include "core/novalue.h"
#include "core/text.h"
#include "mainwindow/external_geometry.h"
#include "mainwindow/main_form.h"

namespace {

using Slots = TFormaGeom;

// The slot a picked contour number stands for: a derived contour (n + 1000)
// is its base contour n. 0 outside 1..254.
int BaseSlot(std::int32_t contour) {
  if (contour > Slots::DerivedOffset) contour -= Slots::DerivedOffset;
  return contour >= 1 && contour <= Slots::SlotCount ? contour : 0;
}

// The selection entries before the first 0.
std::vector<std::int32_t> SelectedEntries(const std::array<std::int32_t, 255>& selection) {
  std::vector<std::int32_t> entries;
  for (std::size_t i = 1; i < selection.size() && selection[i] != 0; ++i) entries.push_back(selection[i]);
  return entries;
}

bool StartsWith(const std::string& upper, const char* word) { return upper.rfind(word, 0) == 0; }

}  // namespace

// ---- Choosing contours ----

void MainBufferForm::ActionKonturGroupSelectExecute() {
  if (ActionKonturGroupSelect.Tag != 1) {
    ActionKonturGroupSelect.Checked = true;
    ScanSearch();
    ActionKonturGroupSelect.Checked = false;
  }
  // The buffer clear empties the pick too: what was picked is taken first.
  const bool contour = Picked.Kind == kContourPick;
  const std::int32_t a = Picked.Contour;
  if (Selection[1] == 0) SpeedButtonBufferClearClick();
  if (contour && BaseSlot(a) != 0) {
    std::size_t free = 0;
    bool chosen = false;
    for (std::size_t i = 1; i < Selection.size() && !chosen; ++i) {
      if (Selection[i] != 0 && std::abs(Selection[i]) == a) {
        Selection[i] = -Selection[i];
        chosen = true;
      } else if (Selection[i] == 0 && free == 0) {
        free = i;
      }
    }
    if (!chosen && free != 0) Selection[free] = a;
  }
  Repaint();
}

// ---- The contour editor ----

void MainBufferForm::ActionKonturCreateExecute() {
  TFormaEditor* editor = FormaEditor.ifCreated();
  if (!editor) return;
  if (editor->Visible()) editor->Close();
  editor->EditText = {"()", "g40"};
  const bool saved = editor->EditGeometryText(0);
  RefreshView(saved ? 1 : 0);
  FormaGeom->RefreshContourGrid();
}

bool MainBufferForm::PickedContour(int& n) {
  if (!EditFocusFocused) return false;
  ActionKonturEdit.Checked = true;
  SnapToNearestElement();
  ActionKonturEdit.Checked = false;
  if (Picked.Kind != kContourPick) return false;
  n = BaseSlot(Picked.Contour);
  return n != 0;
}

void MainBufferForm::ActionKonturEditExecute() {
  ScanSearch();
  int n = 0;
  if (!PickedContour(n)) return;
  TFormaEditor* editor = FormaEditor.ifCreated();
  if (!editor) return;
  if (editor->Visible()) editor->Close();
  editor->EditText = FormaGeom->ContourTexts[static_cast<std::size_t>(n)];
  const bool saved = editor->EditGeometryText(n);
  RefreshView(saved ? 1 : 0);
  FormaGeom->RefreshContourGrid();
}

void MainBufferForm::ActionGeomViewExecute() {
  TFormaEditor* editor = FormaEditor.ifCreated();
  if (!editor) return;
  TFormaGeom& geom = *FormaGeom;
  std::vector<std::string>& text = Main().ScratchText;
  // The island tag is for this run only, whatever becomes of it.
  const bool island = ActionGeomView.Tag == 1;
  ActionGeomView.Tag = 0;
  text.clear();

  if (Buffer.Count > 0) {
    // A hole point makes no contour text.
    if ((CurrentBufferElement && CurrentBufferElement->Compensation > 2) || !Main().BufferToContourText()) return;
    editor->CheckListBoxInsel.Add("", false);
  }
  if (text.empty() && Selection[1] != 0) {
    // A derived contour counts as its base; both chosen is no geometry.
    for (std::size_t i = 1; i < Selection.size() && Selection[i] != 0; ++i) {
      const std::int32_t a = std::abs(Selection[i]);
      if (a <= Slots::DerivedOffset) continue;
      const std::int32_t base = a - Slots::DerivedOffset;
      if (std::any_of(Selection.begin() + 1, Selection.end(), [base](std::int32_t e) { return std::abs(e) == base; }))
        return;
      Selection[i] = Selection[i] < 0 ? -base : base;
    }
    for (const std::int32_t entry : SelectedEntries(Selection)) {
      const std::int32_t n = std::abs(entry);
      if (n < 1 || n > Slots::SlotCount) continue;
      const int kind = geom.ContourKind(n);
      if (kind < 0 || kind > 2) continue;
      text.emplace_back("%");
      const auto& lines = geom.ContourTexts[static_cast<std::size_t>(n)];
      text.insert(text.end(), lines.begin(), lines.end());
    }
  }
  if (text.empty()) return;

  if (island) geom.ApproachEnabled = 0;
  geom.Busy = 0;
  std::string error;
  if (geom.CompileContours(text, error) != CompileStatus::Done || !error.empty()) {
    geom.ApproachEnabled = 1;
    return;
  }
  if (editor->Visible()) editor->Close();
  // The reduced editor: the text only looks, nothing is filed.
  editor->ActionEditor.Enabled = false;
  editor->PanelMemo.Visible = false;
  editor->PanelSave.Visible = false;
  editor->PFile.Visible = false;
  editor->PTools.Visible = false;
  editor->SpeedButtonAlign.Enabled = false;
  editor->SpeedButtonText.Enabled = false;
  editor->EditText = text;
  if (island) {
    editor->GroupBoxInsel.Tag = 1;
    SplitIntoIslandPieces();
    editor->TimerInsel.Tag = 1;
    if (editor->CheckListBoxInsel.Items.empty()) {
      // No piece to show: the editor is not left reduced or in island mode
      // for whoever opens it next.
      editor->GroupBoxInsel.Tag = 0;
      editor->TimerInsel.Tag = 0;
      editor->FormClose();
      return;
    }
    editor->CheckListBoxInsel.ItemIndex = 0;
  }
  const bool saved = editor->EditGeometryText(0);
  RefreshView(saved ? 1 : 0);
}

void MainBufferForm::SpeedButtonKonturInselClick() {
  ActionGeomView.Tag = 1;
  ActionGeomViewExecute();
}

void MainBufferForm::SplitIntoIslandPieces() {
  TFormaEditor& editor = *FormaEditor;
  TFormaGeom& geom = *FormaGeom;
  std::vector<std::string>& text = Main().ScratchText;
  text.clear();
  editor.EditText.clear();
  editor.CheckListBoxInsel.Clear();
  std::vector<TFormaGeom::GeomT*> elements;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i)
    if (TFormaGeom::GeomT* e = geom.Element(i)) {
      e->Contour = 0;
      elements.push_back(e);
    }
  // Piece k is written once its elements carry the number k.
  const auto append = [&](int k, const TFormaGeom::GeomT& last) {
    if (!geom.ContourToText(k, 3, text, "", "")) return;
    editor.EditText.emplace_back("%");
    editor.EditText.insert(editor.EditText.end(), text.begin(), text.end());
    editor.EditText.emplace_back();
    editor.CheckListBoxInsel.Add(
        DataTextServices::FormatNumber(0, k) + " : " + DataTextServices::FormatNumber(0, last.Kind), true);
  };
  constexpr double kPieceGap = 0.001;
  int k = 1;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    TFormaGeom::GeomT& e = *elements[i];
    e.Contour = k;
    if (i + 1 == elements.size()) {
      append(k, e);
      break;
    }
    const TFormaGeom::GeomT& next = *elements[i + 1];
    double ex = 0, ey = 0, nx = 0, ny = 0;
    const ElementGeometry g = ElementGeometryOf(e), h = ElementGeometryOf(next);
    GeometryKernel::ElementLastPoint(g.Type, g.V1, g.V2, g.V3, g.V4, g.V5, ex, ey);
    GeometryKernel::ElementFirstPoint(h.Type, h.V1, h.V2, h.V3, h.V4, h.V5, nx, ny);
    if (kernel::Distance({ex, ey}, {nx, ny}) >= kPieceGap) {
      append(k, e);
      ++k;
    }
  }
}

// ---- Deleting, restoring, hiding ----

void MainBufferForm::ActionClearBlockExecute() {
  if (Picked.Kind != kContourPick) return;
  const int n = BaseSlot(Picked.Contour);
  if (n == 0) return;
  TFormaGeom& geom = *FormaGeom;
  if (geom.StringGrid.RowCount < n + 1) {
    // The preview slot has no row in the table.
    geom.ContourTexts[static_cast<std::size_t>(n)].clear();
  } else {
    geom.StringGrid.Row = n;
    geom.ActionDelete.Enabled = true;
    geom.ActionDeleteExecute();
  }
  RefreshView(1);
}

void MainBufferForm::ActionClearBlockUndoExecute() {
  TFormaGeom& geom = *FormaGeom;
  geom.ListBox.ItemIndex = static_cast<int>(geom.ListBox.Items.size()) - 1;
  geom.ActionDeleteUndoListExecute();
}

void MainBufferForm::ActionKonturVisibleExecute() {
  TFormaGeom& geom = *FormaGeom;
  bool shown = false;
  for (int n = 1; n <= Slots::SlotCount && !shown; ++n)
    shown = !geom.ContourTexts[static_cast<std::size_t>(n)].empty() && geom.ContourVisible[static_cast<std::size_t>(n)] == 1;
  if (shown) {
    // Hidden contours take part in this search, so that they can be shown.
    ActionKonturVisible.Tag = 1;
    ScanSearch();
    ActionKonturVisible.Tag = 0;
    const int n = Picked.Kind == kContourPick ? BaseSlot(Picked.Contour) : 0;
    if (n != 0) {
      auto& visible = geom.ContourVisible[static_cast<std::size_t>(n)];
      visible = visible == 1 ? 0 : 1;
    }
  } else {
    for (int n = 1; n <= Slots::SlotCount; ++n) geom.ContourVisible[static_cast<std::size_t>(n)] = 1;
  }
  geom.RefreshContourGrid();
  RefreshView(0);
}

void MainBufferForm::PKonturVisibleAllClick() {
  TFormaGeom& geom = *FormaGeom;
  for (int n = 1; n <= Slots::SlotCount; ++n) geom.ContourVisible[static_cast<std::size_t>(n)] = 1;
  geom.RefreshContourGrid();
  RefreshView(0);
}

void MainBufferForm::PEnabledBlockRadClick() { RefreshView(0); }

// ---- Taking a contour back into the buffer ----

void MainBufferForm::ActionKonturSelectExecute() {
  ClearContourBuffer();
  ClearContourSelection();
  ActionKonturSelect.Checked = true;
  ScanSearch();
  ActionKonturSelect.Checked = false;
  const std::int32_t c = Picked.Contour;
  if (c != 0) {
    BufferCompensation = Picked.Compensation;
    const auto append = [this, c](double type, const std::array<double, 5>& geometry, std::uint8_t compensation) {
      if (!AddBufferElement()) return false;
      BufferElementT& b = *CurrentBufferElement;
      b.Group = c;
      b.ElementType = type;
      b.Geometry = geometry;
      b.Compensation = compensation;
      return true;
    };
    if (Picked.Kind == kContourPick) {
      const TFormaGeom& geom = *FormaGeom;
      for (std::int32_t i = 1; i <= geom.ElementCount; ++i) {
        const TFormaGeom::GeomT* e = geom.Element(i);
        if (e && e->Contour == c && !append(e->ElementType, e->Geometry, e->Kind)) break;
      }
    } else if (Picked.Kind == kModelPick) {
      if (const ExternalGeometry* model = ExternalSource(kModelPick)) {
        ExternalGeometry::ElementT e;
        for (std::int32_t i = 1; i <= model->Count(); ++i)
          if (model->Element(i, e) && e.Contour == c && !append(e.ElementType, e.Geometry, e.Compensation)) break;
      }
    }
  }
  UpdateBufferCaption();
  SnapToNearestElement();
  Repaint();
}

// ---- Approach and offset words ----

void MainBufferForm::PKonturAppartClick() {
  TFormaGeom& geom = *FormaGeom;
  TFormaInput* input = FormaInput.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  if (!input || !daten) return;
  const auto g41OrG42 = [&geom](double n) {
    const std::uint8_t kind = geom.ContourKindByte(n);
    return kind == 1 || kind == 2;
  };
  std::vector<std::int32_t> targets = SelectedEntries(Selection);
  if (targets.empty()) {
    // A picked derived contour means its base contour.
    if (Picked.Kind != kContourPick || Picked.Contour == 0) return;
    std::int32_t c = Picked.Contour;
    if (c > Slots::DerivedOffset) c -= Slots::DerivedOffset;
    if (!g41OrG42(c)) return;
    targets.push_back(c);
  } else if (!std::all_of(targets.begin(), targets.end(), g41OrG42)) {
    return;
  }

  std::string answer;
  if (!input->InputText(Texts["PKonturAppart"].Caption, "r..a..e", answer)) return;
  daten->GetKeywordValue(answer, "");
  const auto given = [daten](int i) { return daten->Values[i] != NoValue && daten->Values[i] != 0; };
  std::string approach, offset;
  if (given(1)) {
    approach = "frl" + daten->ValueTexts[1];
    if (daten->Values[2] != NoValue) approach += " " + daten->ValueTexts[2];
  }
  if (given(3)) offset = "fe" + daten->ValueTexts[3];

  bool changed = false;
  for (const std::int32_t n : targets) {
    if (n < 1 || n > Slots::SlotCount) continue;
    std::vector<std::string> t = geom.ContourTexts[static_cast<std::size_t>(n)];
    int kind = 0;
    std::size_t frlLine = 0, feLine = 0;  // 1-based; 0 none
    for (std::size_t j = 1; j <= t.size(); ++j) {
      const std::string u = text::UpperAscii(t[j - 1]);
      if ((StartsWith(u, "FRL") && approach.empty()) || (StartsWith(u, "FE") && offset.empty())) {
        t[j - 1].clear();
        continue;
      }
      if (u.find("G42") != std::string::npos)
        kind = 2;
      else if (u.find("G41") != std::string::npos)
        kind = 1;
      if (kind == 0) continue;
      if (StartsWith(u, "FRL")) frlLine = j;
      if (StartsWith(u, "FE")) feLine = j;
    }
    for (const auto& [words, line] : {std::pair{&approach, frlLine}, {&offset, feLine}}) {
      if (words->empty()) continue;
      if (line != 0)
        t[line - 1] = *words;
      else
        t.push_back(*words);
      changed = true;
    }
    // Only a text that still compiles replaces the contour's.
    geom.Busy = 0;
    std::string error;
    if (geom.CompileContours(t, error) != CompileStatus::Done || !error.empty()) continue;
    std::vector<std::string> kept;
    for (const std::string& line : t)
      if (const std::string_view trimmed = text::Trim(line); !trimmed.empty()) kept.emplace_back(trimmed);
    geom.ContourTexts[static_cast<std::size_t>(n)] = std::move(kept);
  }
  RefreshView(changed ? 1 : 0);
}

// ---- The buffer as short lines ----

void MainBufferForm::ApproximateBuffer(double Tolerance, std::vector<std::string>& Lines) const {
  constexpr double h = 0.0001;
  double lastX = NoValue, lastY = NoValue;
  const double t2 = Tolerance * Tolerance;
  // The distance is compared squared: the same decision without a root.
  const auto offer = [&](double x, double y) {
    const double dx = x - lastX, dy = y - lastY;
    if (dx * dx + dy * dy < t2) return;
    lastX = x;
    lastY = y;
    Lines.push_back("x" + DataTextServices::FormatNumber(3, x) + " y" + DataTextServices::FormatNumber(3, y));
  };
  for (std::int32_t i = 1; i <= Buffer.Count; ++i) {
    const BufferElementT* e = Buffer.at(i);
    if (!e) continue;
    const auto& g = e->Geometry;
    if (e->ElementType == kLineType) {
      const kernel::Polar p = kernel::SegmentLengthAndAngle({g[0], g[1]}, {g[2], g[3]});
      if (5 * h > p.length) continue;
      const double c = std::cos(p.angle), s = std::sin(p.angle);
      for (std::int64_t k = 0;; ++k) {
        const double d = std::min(static_cast<double>(k) * h, p.length);
        offer(g[0] + d * c, g[1] + d * s);
        if (d >= p.length) break;
      }
    } else if (e->ElementType == kArcType) {
      const double r = std::fabs(g[2]);
      const double sweep = kernel::ArcSweepAngle(g[2], g[3], g[4]);
      if (5 * h > r || sweep == 0) continue;
      const double step = std::copysign(2 * std::asin(h / (2 * r)), g[2]);
      for (std::int64_t k = 0;; ++k) {
        double turned = static_cast<double>(k) * step;
        const bool last = std::fabs(turned) >= std::fabs(sweep);
        if (last) turned = sweep;
        offer(g[0] + r * std::cos(g[3] + turned), g[1] + r * std::sin(g[3] + turned));
        if (last) break;
      }
    }
  }
}

void MainBufferForm::PKonturApproxClick() {
  TFormaInput* input = FormaInput.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  TFormaEditor* editor = FormaEditor.ifCreated();
  if (!input || !daten || !editor) return;
  std::string answer;
  while (Buffer.Count > 0) {
    if (!input->InputText(Texts["PKonturApprox"].Caption, "0.001..1", answer)) return;
    const double value = daten->GetKeywordValue(answer, "");
    const double t = std::fabs(value);
    if (value == NoValue || t < 0.001 || t > 1) continue;
    std::vector<std::string>& lines = Main().ScratchText;
    lines.clear();
    ApproximateBuffer(t, lines);
    if (lines.size() == 1) return;
    if (editor->Visible()) editor->Close();
    editor->EditText = {"()", "g40"};
    editor->EditText.insert(editor->EditText.end(), lines.begin(), lines.end());
    const bool saved = editor->EditGeometryText(0);
    RefreshView(saved ? 1 : 0);
    return;
  }
}
