// The sketch's element lists, the show and hide filters, and deleting,
// restoring and deleting everything.
#include <bitset>

#include "sketch/sketch_dialogs.h"
#include "sketch/sketch_form.h"
#include "ui/keys.h"

// ---- The lists --------------------------------------------------------

bool SketchStoreForm::AddSketchElement() {
  // Append fails when the store is full. Adding outside a restore discards the restore list, so
  // Abort cannot bring back deletions once new elements exist.
  if (!Elements.Append()) return false;
  Modified = true;
  if (!Restoring && RestoreCount > 0) ClearRestoreElements();
  return true;
}

bool SketchStoreForm::AddRestoreElement() {
  if (!RestoreElements.Append()) return false;
  Modified = true;
  return true;
}

bool SketchStoreForm::AddNewContourElement() {
  if (!NewContourElements.Append()) return false;
  Modified = true;
  return true;
}

// Work and trace elements do not mark the sketch as modified.
bool SketchStoreForm::AddWorkElement() { return WorkElements.Append(); }

bool SketchStoreForm::AddTraceElement() { return TraceElements.Append(); }

// Stale references are dropped right after clearing, before the restore list and the snap state
// are reset and the pole returns to the origin.
void SketchStoreForm::ClearSketchElements() {
  TFormaSketch& form = Main();
  Elements.Clear();
  form.DropStaleReferences();
  ClearRestoreElements();
  form.ResetSnapState();
  form.Pole = {0, 0};
}

void SketchStoreForm::ClearRestoreElements() { RestoreElements.Clear(); }

void SketchStoreForm::ClearNewContourElements() { NewContourElements.Clear(); }

void SketchStoreForm::ClearWorkElements() { WorkElements.Clear(); }

void SketchStoreForm::ClearTraceElements() { TraceElements.Clear(); }

void SketchStoreForm::CompactSketchElements() {
  // A store without empty slots stays as it is: nothing moves, and the
  // references into it stay good.
  bool gaps = false;
  for (std::int32_t i = 1; i <= ElementCount && !gaps; ++i) gaps = Elements.at(i) == nullptr;
  if (!gaps) return;
  Elements.Compact();
  Main().DropStaleReferences();
}

bool SketchStoreForm::FindFreeContourNumber(int& Number) {
  // Marks the contour numbers in use from 1 to MaxContour and ignores any outside that range; the
  // lowest free number wins. For example, with 1, 2 and 4 in use, Number becomes 3; with none
  // free, Number becomes 0 and the result is false.
  std::bitset<MaxContour + 1> used;
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (const ElementT* e = Elements.at(i); e && e->Contour >= 1 && e->Contour <= MaxContour)
      used.set(static_cast<std::size_t>(e->Contour));
  for (int n = 1; n <= MaxContour; ++n)
    if (!used.test(static_cast<std::size_t>(n))) {
      Number = n;
      return true;
    }
  Number = 0;
  return false;
}

// ---- Filters ----------------------------------------------------------

bool SketchStoreForm::IsSketchElementVisible() {
  // A free element is a point, a line or an arc; any element with a positive contour is a member.
  // A checked show item rejects every element not of its kind, and a checked hide item rejects
  // every element of its kind; for example, with ViewLine checked, points, arcs and members are
  // all rejected.
  const ElementT* e = CurrentElement;
  if (!e) return false;
  const auto& g = e->Geometry;
  const bool free = e->Contour == 0;
  // A zero-length line of a contour is a member, not a point.
  const bool point = free && e->ElementType == 1 && g[0] == g[2] && g[1] == g[3];
  const bool line = free && e->ElementType == 1 && !point;
  const bool arc = free && e->ElementType == 2;
  const bool member = e->Contour > 0;
  const struct {
    const ui::Action& show;
    const ui::Action& hide;
    bool is;
  } rules[] = {
      {ViewPoint, EnabledPoint, point},
      {ViewLine, EnabledLine, line},
      {ViewCircle, EnabledCircle, arc},
      {ViewBlock, EnabledBlock, member},
  };
  for (const auto& r : rules)
    if ((r.show.Checked && !r.is) || (r.hide.Checked && r.is)) return false;
  return true;
}

// CurrentElement is left at the last filled slot.
void SketchStoreForm::ClearSketchElementMarks() {
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (ElementT* e = Elements.at(i)) {
      CurrentElement = e;
      e->ParentMark = 0;
    }
}

// ---- Delete, restore, delete everything --------------------------------

void TFormaSketch::ActionClearExecute() {
  // Returns when no element sits at the snapped index.
  const ElementT* hovered = Elements.at(SnapElementIndex);
  if (!hovered) return;
  // Copies what the restore list can take, then empties the slot.
  auto remove = [this](std::int32_t i) {
    const ElementT& e = *Elements.at(i);
    if (AddRestoreElement()) {
      CurrentRestoreElement->Contour = e.Contour;
      CurrentRestoreElement->ElementType = e.ElementType;
      CurrentRestoreElement->Geometry = e.Geometry;
    }
    Elements.Remove(i);
  };
  // A free element is removed on its own; an element of a contour takes every member of that
  // contour with it.
  if (SnapContour == 0) {
    remove(SnapElementIndex);
  } else {
    for (std::int32_t i = 1; i <= ElementCount; ++i)
      if (const ElementT* e = Elements.at(i); e && e->Contour == SnapContour) remove(i);
  }
  // Also when the restore list was full and took no copy.
  Modified = true;
  ResetSnapState();
  CompactSketchElements();
  Repaint();
}

void TFormaSketch::ActionAbortExecute() {
  // Set so that AddSketchElement does not empty the restore list while it is being read.
  Restoring = true;
  for (std::int32_t i = 1; i <= RestoreCount; ++i) {
    const ElementT* saved = RestoreElements.at(i);
    if (!saved) continue;
    if (!AddSketchElement()) {
      // A full store: what came back stays, and so does the whole list.
      Restoring = false;
      CompactSketchElements();
      Repaint();
      return;
    }
    CurrentElement->Contour = saved->Contour;
    CurrentElement->ElementType = saved->ElementType;
    CurrentElement->Geometry = saved->Geometry;
  }
  ClearRestoreElements();
  Restoring = false;
  CompactSketchElements();
  Repaint();
}

void TFormaSketch::ActionClearAllExecute() {
  // With nothing stored and no work elements, there is nothing to clear.
  if (ElementCount == 0 && WorkCount == 0) return;
  // Asks only when the sketch is modified, Control is not held and the action's Tag is 0;
  // answering No keeps everything.
  if (Modified && LastKey != ui::VK_CONTROL && ActionClearAll.Tag == 0) {
    if (!sketch::AskYes(sketch::Message(&sketch::MessageInfoT::DeleteQuestion))) return;
    Modified = false;
  }
  ClearConstructionBox();
  ClearRestoreElements();
  ClearSketchElements();
  ClearWorkElements();
  ClearParameterValues();
  CancelCommandStep();
  ResetSnapState();
  ClearPicks();
  ClearCommand();
  ComboBoxIndex.ItemIndex = -1;
  // All filter items and PEdit are unchecked and disabled, because there is nothing left to filter
  // or edit.
  for (ui::Action* item : {&EnabledPoint, &EnabledLine, &EnabledCircle, &EnabledBlock, &ViewPoint, &ViewLine,
                           &ViewCircle, &ViewBlock, &PEdit}) {
    item->Checked = false;
    item->Enabled = false;
  }
  SpeedButtonAbort.Enabled = false;
  PEditCopy.Enabled = false;
  ActionReferensExecute();
  Repaint();
}
