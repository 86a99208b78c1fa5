/*
 * Handlers of TFormaMemo: showing and hiding reset the Save button and the strip, a click or a
 * loss of focus reports the text, and Save stores it through a broadcast and then closes unless
 * the receiver refused.
 */
#include "core/memo_form.h"

#include <algorithm>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "ui/keys.h"

namespace {

void Broadcast(int code) {
  // Nothing is sent when the data form has not been created.
  if (TFormaDaten* daten = FormaDaten.ifCreated()) daten->BroadcastToForms(FormCommand, code);
}

}  // namespace

void TFormaMemo::FormShow() {
  Memo.Modified = false;
  ButtonSave.Enabled = false;
  MemoFocusRequest = true;
}

void TFormaMemo::FormHide() { Panel.Visible = true; }

void TFormaMemo::ReportChange() {
  if (GeometryEditMode == 1) Broadcast(CmdMemoChanged);
  ButtonSave.Enabled = Memo.Modified;
}

void TFormaMemo::MemoClick() { ReportChange(); }

void TFormaMemo::FormDeactivate() { ReportChange(); }

void TFormaMemo::ButtonSaveClick() {
  // Cleared first so that only a receiver of this save can keep the window open; it is cleared
  // again afterwards so the next save starts from false.
  KeepOpen = false;
  if (GeometryEditMode == 1) Broadcast(CmdMemoSaved);
  if (KeepOpen) {
    KeepOpen = false;
    return;
  }
  Close();
}

void TFormaMemo::ButtonCloseClick() { Close(); }

void TFormaMemo::Close() {
  Hide();
  FormHide();
}

void TFormaMemo::FormKeyDown(int& Key) {
  if (Key != ui::VK_ESCAPE) return;
  Close();
  Key = 0;
}

void TFormaMemo::PanelResize() {
  ButtonSaveWidth = Panel.Width / 2;
  ButtonCloseWidth = Panel.Width / 2;
}

void TFormaMemo::MemoMouseWheel(int Delta) {
  if (Delta == 0) return;
  // Example: size 10 with a forward turn gives 8, which the clamp raises to 10; a back turn from
  // 30 stays at 30.
  MemoFontSize = std::clamp(MemoFontSize + (Delta > 0 ? -2 : 2), MinFontSize, MaxFontSize);
  Repaint();
}

const ui::HandlerTable<TFormaMemo>& TFormaMemo::Handlers() {
  static const ui::HandlerTable<TFormaMemo> handlers = {
      {"ButtonSave", &TFormaMemo::ButtonSaveClick},
      {"ButtonClose", &TFormaMemo::ButtonCloseClick},
  };
  return handlers;
}
