// The window around the drawing: enabling, caption, the show and hide
// filters, the embedded mode, showing, keys, closing and the colour roles.
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/info_form.h"
#include "core/settings_form.h"
#include "sketch/sketch_form.h"
#include "ui/keys.h"
#include "ui/platform.h"

namespace {

// True at the first filled slot; an empty list, or one whose slots are all empty, gives false.
bool AnyElement(const SlotList<TFormaSketch::ElementT>& list) {
  for (std::int32_t i = 1; i <= list.Count; ++i)
    if (list.at(i)) return true;
  return false;
}

}  // namespace

// Enabling follows the store: stored elements enable the editing and filter items, a new contour
// enables the block commands, and the restore list enables Abort; the save and ISO items are
// always enabled.
void TFormaSketch::EnableControls() {
  const bool stored = AnyElement(Elements);
  const bool newContour = AnyElement(NewContourElements);
  ActionClearAll.Enabled = stored || AnyElement(WorkElements);
  ActionClear.Enabled = SnapElementIndex > 0;
  PCreateBlockCopy.Enabled = SnapContour > 0;
  for (ui::Action* a : {&ActionEdit, &PCreateBlock, &PCreateBlockPoint, &SpeedButtonCursor})
    a->Enabled = stored;
  for (ui::Action* a : {&PCreateBlockCircle, &PCreateBlockDirect, &PCreateBlockSave}) a->Enabled = newContour;
  ActionAbort.Enabled = AnyElement(RestoreElements);
  for (ui::Action* a : {&ViewPoint, &ViewLine, &ViewCircle, &ViewBlock, &EnabledPoint, &EnabledLine, &EnabledCircle,
                        &EnabledBlock, &PEdit, &PEditCopy})
    a->Enabled = stored;
  SpeedButtonAbort.Enabled = newContour || CommandCode > 0;
  for (ui::Action* a : {&PSave, &PSaveAs, &PFormatIsoAll, &PFormatIsoG17, &PFormatIsoG18, &PFormatIsoG19})
    a->Enabled = true;
  FilesFolder.Visible = true;
}

void TFormaSketch::ShowCursorAndCaption() {
  // These command codes show the hand cursor; every other code, including 0, shows the normal one.
  switch (CommandCode) {
    case 201: case 202: case 204: case 205: case 206: case 207: case 303:
      HandCursor = true;
      break;
    default:
      HandCursor = false;
  }
  // The title, file name and refusal text, joined by " | "; the caption is set only when it
  // differs from the current one.
  std::string caption = Application.Title;
  if (!SketchFileName.empty()) caption += " | " + SketchFileName;
  if (!RefusalText.empty()) caption += " | " + RefusalText;
  if (caption != Caption) SetCaption(caption);
}

// ---- The show and hide menus ----------------------------------------------

void TFormaSketch::ViewPointClick(ui::Action& Item) {
  // Show items are exclusive: all of them and every hide item are unchecked, then the clicked item
  // takes the inverse of its old state, so clicking a checked item leaves no show filter.
  const bool checked = !Item.Checked;
  for (ui::Action* a : {&ViewPoint, &ViewLine, &ViewCircle, &ViewBlock}) a->Checked = false;
  Item.Checked = checked;
  for (ui::Action* a : {&EnabledPoint, &EnabledLine, &EnabledCircle, &EnabledBlock}) a->Checked = false;
  ResetSnapState();
  Repaint();
  ReopenMenu = MenuToReopen::Show;
}

void TFormaSketch::EnabledPointClick(ui::Action& Item) {
  // Hide items toggle independently, but any hide click clears every show item.
  Item.Checked = !Item.Checked;
  for (ui::Action* a : {&ViewPoint, &ViewLine, &ViewCircle, &ViewBlock}) a->Checked = false;
  ResetSnapState();
  Repaint();
  ReopenMenu = MenuToReopen::Hide;
}

// ---- The embedded mode --------------------------------------------------------

void TFormaSketch::SetSketchEmbeddedMode() {
  // The visible help menu marks the window as not yet embedded, and hiding it makes every later
  // call return here.
  if (!PHelp.Visible) return;
  HelpAbout.Visible = false;
  HelpPdf.Visible = false;
  PHelp.Visible = false;
  StayOnTop = true;
  GridPanelInFront = true;
  ComboBoxLanguage.Visible = false;
  // The contour commands stay: the window is embedded shortly after every
  // start, and they could never be reached otherwise.
  SpeedButtonParent.Visible = true;
}

// ---- Showing, keys, closing ------------------------------------------------

void TFormaSketch::FormShow() {
  if (TFormaSettings* settings = FormaSettings.ifCreated()) Color = settings->ColorBrush;
  if (PanelGrid.Visible) ComboBoxIndexFocusRequest = true;
  StringGrid.Col = 0;
  StringGrid.Row = 1;
  Repaint();
}

void TFormaSketch::FormKeyDown(int& Key) {
  // While tracing, each key is swallowed by setting it to 0.
  if (Tracing) {
    // Escape cancels the trace; no other key acts meanwhile.
    if (Key == ui::VK_ESCAPE) Painting = false;
    Key = 0;
    return;
  }
  // Kept until key-up; ActionClearAllExecute skips its question while this holds Control.
  LastKey = static_cast<std::uint16_t>(Key);
  if (Key == ui::VK_ESCAPE) StepBack();
}

void TFormaSketch::FormKeyUp(int) { LastKey = 0; }

bool TFormaSketch::FormCloseQuery() {
  Painting = false;
  Timer.stop();
  // The question is asked only when the help menu is visible and the sketch is modified; without
  // settings the question text is empty.
  if (!PHelp.Visible || !Modified) return true;
  const std::string question = FormaSettings ? FormaSettings->Messages.ProjectChangedQuit : std::string();
  return ui::messageBox(question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
}

void TFormaSketch::FormClose() {
  if (TFormaSettings* settings = FormaSettings.ifCreated()) settings->Hide();
}

void TFormaSketch::PCloseClick() {
  // Closes and hides only when the query agrees.
  if (FormCloseQuery()) {
    FormClose();
    Hide();
  }
}

void TFormaSketch::FormDestroy() {
  // Disabling first makes FormPaint return, and clearing Modified lets ActionClearAllExecute clear
  // without asking.
  Enabled = false;
  Modified = false;
  ActionClearAllExecute();
  FileLines.clear();
  BackBuffer = {};
  ScanBuffer = {};
}

// ---- Language and help --------------------------------------------------------

void TFormaSketch::ComboBoxLanguageChange() { FormaSettings->SetLanguage(ComboBoxLanguage.ItemIndex); }

void TFormaSketch::HelpAboutClick() {
  FormaInfo->SetCaption(Application.Title);
  ui::runModal(*FormaInfo);
}

void TFormaSketch::HelpPdfClick() {
  const std::string folder = FormaDaten->GetInfoFolder();
  // An empty folder name opens nothing.
  if (!folder.empty()) FormaDaten->OpenFolderInShell(folder);
}
