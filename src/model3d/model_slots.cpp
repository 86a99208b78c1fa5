// The transformation slots' data and their buttons.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "contours/editor_form.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "model3d/model_form.h"
#include "model3d/slot_file.h"
#include "ui/platform.h"

namespace slotfile {

namespace {
constexpr const char* kLetters[] = {"A", "B", "C", "X", "Y", "Z"};
}

SlotsT::SlotsT() {
  for (ValuesT& v : Values) v.fill(NoValue);
}

std::vector<std::string> Lines(const std::array<ValuesT, SlotCount>& Values,
                               const std::array<std::vector<std::string>, SlotCount>& Texts) {
  std::vector<std::string> lines;
  for (int n = 0; n < SlotCount; ++n) {
    const ValuesT& v = Values[static_cast<std::size_t>(n)];
    std::string header = "{N" + std::to_string(n) + " ";
    bool given = false;
    for (std::size_t k = 0; k < v.size(); ++k) {
      if (v[k] == NoValue) continue;
      given = true;
      header += kLetters[k] + TFormaDaten::FormatNumber(6, v[k]) + " ";
    }
    if (!given) continue;
    lines.emplace_back(text::Trim(header + "}"));
    const std::vector<std::string>& t = Texts[static_cast<std::size_t>(n)];
    for (const std::string& line : t) lines.emplace_back(text::Trim(line));
    if (!t.empty()) lines.emplace_back();
  }
  return lines;
}

bool Read(TFormaDaten& Reader, const std::vector<std::string>& FileLines, SlotsT& Slots) {
  Slots = SlotsT();
  bool any = false;
  // The slot that takes the lines, -1 before the first header and after a
  // skipped one.
  int slot = -1;
  for (const std::string& raw : FileLines) {
    std::string line = text::UpperAscii(text::Trim(raw));
    if (!line.starts_with('{')) {
      if (slot >= 0) Slots.Texts[static_cast<std::size_t>(slot)].push_back(std::move(line));
      continue;
    }
    line.erase(0, 1);
    if (const auto close = line.find('}'); close != std::string::npos) line.erase(close, 1);
    const double n = Reader.GetKeywordValue(line, "N");
    const double rounded = n == NoValue ? -1 : std::nearbyint(n);
    slot = rounded >= 0 && rounded < SlotCount ? static_cast<int>(rounded) : -1;
    if (slot < 0) continue;
    any = true;
    ValuesT& v = Slots.Values[static_cast<std::size_t>(slot)];
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = Reader.GetKeywordValue(line, kLetters[k]);
  }
  if (!any) Slots = SlotsT();
  return any;
}

}  // namespace slotfile

void ModelPlacementForm::ResetCurrentAngles() {
  CurrentAngles = NoAngles;
  PlacementRotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

void ModelPlacementForm::ResetAllSlots() {
  for (auto& slot : TransformSlots) slot.fill(NoValue);
}

void ModelPlacementForm::UpdateSlotButtons() {
  for (std::size_t n = 0; n < SpeedButton.size(); ++n) {
    SlotButton& button = SpeedButton[n];
    // A slot holds a transformation when its A is given.
    const bool holds = TransformSlots[n][0] != NoValue;
    button.Caption = std::to_string(n) + (holds ? ".." : "");
    button.Bold = holds;
    button.FontColor = static_cast<int>(n) == SelectedSlot ? ui::clRed : ui::clBlack;
  }
  TransEdit.Enabled = SelectedSlot >= 0;
}

namespace {

bool AnyGiven(std::span<const double> values) {
  return std::any_of(values.begin(), values.end(), [](double v) { return v != NoValue; });
}

}  // namespace

void ModelPlacementForm::ReturnToReference() {
  RestoreReferenceCopy();
  RefreshAfterTransform();
  SelectedSlot = -1;
  ActiveSlot = -1;
  if (TFormaGeom* geom = FormaGeom.ifCreated()) geom->FreeElements();
  ResetCurrentAngles();
  UpdateSlotButtons();
  ActionReferensExecute();
}

void ModelPlacementForm::SelectSlot(int Slot) {
  if (PanelProgress.Visible) return;
  PopupMenuTransform.Tag = 1;
  SelectedSlot = Slot;
  UpdateSlotButtons();
  PopupMenuTransformChange();
  if (ShowSlotMenu) ShowSlotMenu(Slot);
}

void ModelPlacementForm::PopupMenuTransformChange() {
  if (FaceCount == 0) return;
  TransInsert.Enabled = AnyGiven(std::array{CurrentAngles.A, CurrentAngles.B, CurrentAngles.C});
  const bool selectedHolds =
      SelectedSlot >= 0 && SelectedSlot < SlotCount && AnyGiven(TransformSlots[static_cast<std::size_t>(SelectedSlot)]);
  TransActiv.Enabled = TransClear.Enabled = selectedHolds;
  TransClearAll.Enabled =
      std::any_of(TransformSlots.begin(), TransformSlots.end(), [](const auto& slot) { return AnyGiven(slot); });
}

void ModelPlacementForm::TransInsertClick() {
  PopupMenuTransform.Tag = 0;
  if (PanelProgress.Visible || SelectedSlot < 0 || SelectedSlot >= SlotCount) return;
  const auto n = static_cast<std::size_t>(SelectedSlot);
  // Without loop vertices there is no reference point: the position stays
  // not given and activation only turns.
  PointT reference = NoPoint;
  if (LoopVertexCount > 0) reference = {LoopVertices[1].X, LoopVertices[1].Y, LoopVertices[1].Z};
  TransformSlots[n] = {CurrentAngles.A, CurrentAngles.B, CurrentAngles.C, reference.X, reference.Y, reference.Z};
  SlotGeometry[n].clear();
  ReturnToReference();
}

void ModelPlacementForm::TransActivClick() {
  PopupMenuTransform.Tag = 0;
  if (PanelProgress.Visible || SelectedSlot < 0 || SelectedSlot >= SlotCount) return;
  const auto& slot = TransformSlots[static_cast<std::size_t>(SelectedSlot)];
  if (slot[0] == NoValue || slot[1] == NoValue || slot[2] == NoValue) return;
  RestoreReferenceCopy();
  RotateModel(slot[0], slot[1], slot[2], 0, 0, 0);
  ActiveSlot = SelectedSlot;
  if (LoopVertexCount > 0) {
    const LoopVertexT& v = LoopVertices[1];
    auto shift = [](double to, double from) { return to == NoValue ? 0 : to - from; };
    const double DX = shift(slot[3], v.X), DY = shift(slot[4], v.Y), DZ = shift(slot[5], v.Z);
    if (std::fabs(DX) > 0.001 || std::fabs(DY) > 0.001 || std::fabs(DZ) > 0.001) RotateModel(0, 0, 0, DX, DY, DZ);
  }
  RefreshAfterTransform();
  CompileActiveSlot();
  UpdateSlotButtons();
  ActionReferensExecute();
  SpeedButtonTransRefer.Enabled = true;
}

void ModelPlacementForm::TransClearClick() {
  PopupMenuTransform.Tag = 0;
  if (PanelProgress.Visible || SelectedSlot < 0 || SelectedSlot >= SlotCount) return;
  const auto n = static_cast<std::size_t>(SelectedSlot);
  TransformSlots[n].fill(NoValue);
  SlotGeometry[n].clear();
  ResetCurrentAngles();
  UpdateSlotButtons();
  ReturnToReference();
}

void ModelPlacementForm::TransClearAllClick() {
  PopupMenuTransform.Tag = 0;
  if (PanelProgress.Visible) return;
  const std::string question = FormaSettings ? FormaSettings->Messages.ChangeQuestion : std::string();
  if (ui::messageBox(question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) != ui::idYes)
    return;
  ClearSlotGeometry();
  ResetCurrentAngles();
  ResetAllSlots();
  UpdateSlotButtons();
  ReturnToReference();
}

void ModelPlacementForm::SpeedButtonTransReferClick() {
  PopupMenuTransform.Tag = 0;
  if (PanelProgress.Visible) return;
  ReturnToReference();
}

void ModelPlacementForm::CompileActiveSlot() {
  if (ActiveSlot < 0 || ActiveSlot >= SlotCount) return;
  std::string error;
  // The compiler reports its own errors; a busy or cancelled run leaves the
  // contours to its retry.
  (void)FormaGeom->CompileContours(SlotGeometry[static_cast<std::size_t>(ActiveSlot)], error);
}

void ModelPlacementForm::TransEditClick() {
  PopupMenuTransform.Tag = 0;
  if (PanelProgress.Visible || SelectedSlot < 0 || SelectedSlot >= SlotCount) return;
  auto& text = SlotGeometry[static_cast<std::size_t>(SelectedSlot)];
  TFormaEditor& editor = *FormaEditor;
  editor.Memo.Lines = text;
  editor.Memo.Modified = false;
  editor.SpeedButtonSave.Tag = 0;
  editor.NewText = 1;
  ui::runModal(editor);
  if (editor.SpeedButtonSave.Tag == 1 && editor.Memo.Lines != text) text = editor.Memo.Lines;
  FormaGeom->FreeElements();
  CompileActiveSlot();
  Repaint();
}

std::string ModelPlacementForm::ProposedSlotFile() const {
  std::string name = OpenDialog.FileName;
  const auto dot = name.rfind('.');
  const auto slash = name.find_last_of("/\\");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    // The first occurrence of the extension goes, as the name was given.
    const std::string extension = name.substr(dot);
    name.erase(name.find(extension), extension.size());
  }
  return name + ".trs";
}

void ModelPlacementForm::TransSaveClick() {
  PickX = -1;
  if (PanelProgress.Visible) return;
  SaveDialogTrans.FileName = ProposedSlotFile();
  if (!ui::platform().saveFileDialog(SaveDialogTrans)) return;
  const std::string path = SaveDialogTrans.FileName;
  const TFormaSettings::MessageInfoT& messages = FormaSettings->Messages;
  if (textfile::FileExists(path) &&
      ui::messageBox(path + "\r\n" + messages.ReplaceFileQuestion, Application.Title, ui::Buttons::YesNo,
                     ui::MessageKind::Question) != ui::idYes)
    return;
  // The old file is replaced only by a complete new one.
  if (!textfile::WriteLines(path, slotfile::Lines(TransformSlots, SlotGeometry)))
    ui::showMessage(messages.WriteFailed + "\r\n" + path, Application.Title);
}

void ModelPlacementForm::TransOpenClick() {
  PickX = -1;
  if (PanelProgress.Visible || FaceCount == 0) return;
  OpenDialogTrans.FileName = ProposedSlotFile();
  if (!ui::platform().openFileDialog(OpenDialogTrans)) return;
  const std::string path = OpenDialogTrans.FileName;
  if (!textfile::FileExists(path)) return;
  std::vector<std::string> lines;
  slotfile::SlotsT slots;
  // A file that holds no slot changes nothing.
  if (!textfile::ReadLines(path, lines) || !slotfile::Read(*FormaDaten, lines, slots)) {
    ui::showMessage(FormaSettings->Messages.InvalidFormat + "\r\n" + path, Application.Title);
    return;
  }
  ClearSlotGeometry();
  ResetCurrentAngles();
  ResetAllSlots();
  if (TFormaGeom* geom = FormaGeom.ifCreated()) geom->FreeElements();
  RestoreReferenceCopy();
  RefreshAfterTransform();
  SelectedSlot = -1;
  ActiveSlot = -1;
  TransformSlots = slots.Values;
  SlotGeometry = std::move(slots.Texts);
  UpdateSlotButtons();
  Repaint();
}
