#include "contours/editor_form.h"

#include <algorithm>
#include <filesystem>

#include "contours/geom_form.h"
#include "contours/insel_form.h"
#include "contours/syntax_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "ui/platform.h"

namespace {

using Lines = std::vector<std::string>;

bool IsBlankOrBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The lines of a text with its leading and trailing blanks and line breaks
// removed.
Lines Trimmed(const Lines& lines) {
  const std::string text = textfile::JoinLines(lines, "\r\n");
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlankOrBreak(text[first])) ++first;
  while (last > first && IsBlankOrBreak(text[last - 1])) --last;
  if (first == last) return {};
  return textfile::SplitLines(std::string_view(text).substr(first, last - first));
}

std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The colour roles of the colour panel, in the order of ComboBoxColor.
constexpr ColorEditor::ColorRoleT kColorRoles[] = {
    {&TFormaSettings::ColorCursor, ui::clRed},         {&TFormaSettings::ColorBrush, ui::clBlack},
    {&TFormaSettings::ColorDefault, ui::clWhite},      {&TFormaSettings::ColorSelect, ui::clYellow},
    {&TFormaSettings::ColorEnabled, ui::clGray},       {&TFormaSettings::ColorToolType1, ui::clBlue},
    {&TFormaSettings::ColorToolType2, ui::clLime},     {&TFormaSettings::ColorToolMax, ui::clFuchsia},
    {&TFormaSettings::ColorToolDrill, ui::clAqua},     {&TFormaSettings::ColorTextMessage, ui::clYellow},
};

}  // namespace

TFormaEditor::TFormaEditor() : ui::Form("TFormaEditor"), ColorEditor(kColorRoles) {
  ActionParameter.Checked = true;
  PSave.Enabled = false;
  PSaveAs.Enabled = false;
  SpeedButtonPolus.Enabled = false;
  SpeedButtonCaption.Enabled = false;
  PanelTool.Visible = false;
  PanelMemo.Visible = false;
  MemoIso.Visible = false;
  MemoTemplate.Visible = false;
  Splitter.Visible = false;
  GroupBoxInsel.Visible = false;
  GroupBoxColor.Width = 260;
  GroupBoxColor.Height = 200;
  GroupBoxInsel.Width = 260;
  GroupBoxInsel.Height = 320;
  ComboBoxInsel_K.Items = {"50 %", "60 %", "70 %", "80 %", "90 %", "100 %"};
  ComboBoxInsel_K.Text = "90 %";
  ComboBoxInsel_K.ItemIndex = 4;
  for (int d : {1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 25, 30, 40, 50})
    ComboBoxInsel_D.Items.push_back("d " + std::to_string(d));
  ComboBoxInsel_D.Text = "d 10";
  ComboBoxInsel_D.ItemIndex = 7;
  for (int a = 0; a <= 360; a += 10) ComboBoxInsel_A.Items.push_back("a " + std::to_string(a));
  ComboBoxInsel_A.Text = "a 30";
  ComboBoxInsel_A.ItemIndex = 3;
  ComboBoxView.Items = {"Все", "Контуры", "Отрезки"};
  ComboBoxView.ItemIndex = 0;
  ComboBoxView.Text = ComboBoxView.Items[0];
  ButtonInselSave.Enabled = false;
  ComboBoxSelect.Enabled = false;
  ScrollBarInsel.Min = 0;
  ScrollBarInsel.Max = 0;
  ScrollBarInsel.Enabled = false;
  PanelSave.Height = 25;
  ScrollBarIndex.Min = 0;
  ScrollBarIndex.Max = 255;
  ScrollBarIndex.Enabled = false;
  for (ui::FileDialog* dialog : {&OpenDialog, &SaveDialog}) {
    dialog->DefaultExt = "geo";
    dialog->Filter = "*.geo|*.geo";
    dialog->InitialDir = "Project";
  }
}

// ---------------------------------------------------------------------------
// Opening the editor

bool TFormaEditor::EditGeometryText(int Slot) {
  TFormaGeom& geom = *FormaGeom;
  if (Slot == 0 && !geom.FirstFreeContour(Slot)) return false;
  if (Slot < 1 || Slot > TFormaGeom::SlotCount) return false;

  bool replaced = false;
  auto finish = [this] {
    ActionClearExecute();
    Close();
  };
  try {
    // The text comes from the table, not from a file.
    SetCaption("");
    SpeedButtonSave.Enabled = false;
    SpeedButtonSave.Tag = 0;
    Memo.Lines.clear();
    ActionAuto.Enabled = false;
    if (!EditText.empty()) Memo.Lines = EditText;
    Memo.Modified = false;
    ActionAuto.Enabled = true;
    ActionAutoExecute();

    ui::runModal(*this);

    // The text goes back whenever it was saved, differs from the slot's and
    // compiles, even when a file save has cleared the modified flag since.
    auto& slotText = geom.ContourTexts[static_cast<std::size_t>(Slot)];
    if (SpeedButtonSave.Tag == 1 &&
        textfile::JoinLines(slotText, "\r\n") != textfile::JoinLines(Memo.Lines, "\r\n")) {
      if (compiledLines_ != Memo.Lines) ActionAutoExecute();
      if (compiledLines_ == Memo.Lines && compiledClean_) {
        slotText = Memo.Lines;
        geom.RefreshContourGrid();
        replaced = true;
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return replaced;
}

void TFormaEditor::HandleFormCommand(int code) {
  if (code == CmdRefresh) {
    Repaint();
    return;
  }
  if (code < CmdEditContour || code > CmdNewContourG81) return;
  if (Visible()) Close();
  EditText = {"()"};
  int slot = 0;
  TFormaGeom& geom = *FormaGeom;
  switch (code) {
    case CmdEditContour: {
      const int row = geom.StringGrid.Row;
      if (row >= 1 && row < TFormaGeom::PreviewSlot) {
        slot = row;
        EditText = geom.ContourTexts[static_cast<std::size_t>(row)];
      } else {
        EditText.clear();
      }
      if (EditText.empty()) EditText = {"()", "g40"};
      break;
    }
    case CmdNewContourG40:
      EditText.push_back("g40");
      break;
    case CmdNewContourG41:
      EditText.push_back("g41");
      break;
    case CmdNewContourG42:
      EditText.push_back("g42");
      break;
    case CmdNewContourG81:
      EditText.push_back("g81");
      break;
    default:
      break;
  }
  if (EditGeometryText(slot))
    geom.TimerModif.armOnce();
  else
    geom.TimerDraw.armOnce();
}

void TFormaEditor::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step != ui::LanguageStep::Dialogs) return;
  OpenDialog.StartIn(change.Folders.Project);
  SaveDialog.StartIn(change.Folders.Project);
}

// ---------------------------------------------------------------------------
// Compiling and resetting

int TFormaEditor::CompiledElementCount() {
  const TFormaGeom& geom = *FormaGeom;
  int n = 0;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i) n += geom.Element(i) != nullptr;
  return n;
}

void TFormaEditor::FreeStoreElements() {
  TFormaGeom& geom = *FormaGeom;
  // A compilation that pumps events is cancelled before its elements go.
  geom.Busy = 0;
  geom.FreeElements();
}

void TFormaEditor::ActionAutoExecute() {
  if (!ActionAuto.Enabled || !Memo.Enabled) return;
  TFormaGeom& geom = *FormaGeom;
  FreeStoreElements();
  ScrollBarIndex.Enabled = false;
  geom.StartInContourOne = 1;
  std::string error;
  const Lines text = Memo.Lines;
  if (geom.CompileContours(text, error) != CompileStatus::Done) return;
  const int count = CompiledElementCount();
  SpeedButtonCaption.Caption = error.empty() ? std::string() : error + " ?";
  SpeedButtonCaption.Enabled = !SpeedButtonCaption.Caption.empty();
  ScrollBarIndex.Min = 0;
  ScrollBarIndex.Max = count;
  ScrollBarIndex.Position = std::clamp(ScrollBarIndex.Position, 0, count);
  ScrollBarIndex.Enabled = true;
  compiledLines_ = text;
  compiledClean_ = error.empty() && (NewText == 1 || count > 0);
  if (SpeedButtonSave.Visible) SpeedButtonSave.Enabled = Memo.Modified && compiledClean_;
  if (AutoShow.Checked) ActionReferensExecute();
  Repaint();
}

void TFormaEditor::ActionClearExecute() {
  FreeStoreElements();
  ResultText.clear();
  Memo.Lines = {"()", "g40"};
  Memo.Modified = false;
  SpeedButtonCaption.Caption.clear();
  SpeedButtonCaption.Enabled = false;
  ScrollBarIndex.Enabled = false;
  ScrollBarIndex.Min = 0;
  ScrollBarIndex.Max = 0;
  ScrollBarIndex.Position = 0;
  ScrollBarIndex.Enabled = true;
  compiledLines_.clear();
  compiledClean_ = false;
  ActionReferensExecute();
  ClearElementInfo();
  Repaint();
}

void TFormaEditor::ClearElementInfo() {
  SnapPoints.fill({});
  SnapPoint = {};
  SnapKind = 0;
  HoverElement = {};
  Pole = {};
  for (int i = 0; i <= 4; ++i) StatusBar[static_cast<std::size_t>(i)].clear();
}

// ---------------------------------------------------------------------------
// The text panel

void TFormaEditor::ActionEditorExecute() {
  Splitter.Visible = false;
  MemoTemplate.Visible = false;
  PanelMemo.Visible = !PanelMemo.Visible;
  if (PanelMemo.Visible) {
    FrontPanel = &PanelMemo;
    FocusRequest = FocusTarget::Memo;
    ActionAutoExecute();
  }
  Repaint();
}

void TFormaEditor::SpeedButtonAlignClick() {
  Splitter.Visible = false;
  MemoTemplate.Visible = false;
  if (!MemoDockedLeft) {
    FrontPanel = &PanelMemo;
    MemoDockedLeft = true;
    PanelMemo.Width = Width / 4;
  } else {
    MemoDockedLeft = false;
  }
  PanelMemo.Visible = true;
  Repaint();
}

void TFormaEditor::MemoMouseMove() {
  if (PanelMemo.Visible && MemoDockedLeft && !Splitter.Visible) {
    Splitter.Visible = true;
    Splitter.Left = 10000;
    Repaint();
  }
}

void TFormaEditor::ActionDiametrExecute() {
  ActionDiametr.Checked = !ActionDiametr.Checked;
  Repaint();
}

void TFormaEditor::ActionParameterExecute() {
  ActionParameter.Checked = !ActionParameter.Checked;
  Repaint();
}

void TFormaEditor::PSyntaxClick() {
  if (!FormaSyntax) return;
  FormaSyntax->Show();
  FormaSyntax->SetFocus();
}

void TFormaEditor::PScrollBarClick() {
  PanelTool.Visible = !PanelTool.Visible;
  Repaint();
}

void TFormaEditor::PIsoClick() {
  PanelIso.Visible = !PanelIso.Visible;
  Repaint();
}

// ---------------------------------------------------------------------------
// Files

std::string TFormaEditor::HintOf(const char* Control) const {
  auto it = Texts.find(Control);
  return it == Texts.end() ? std::string() : it->second.Hint;
}

std::string TFormaEditor::CaptionOf(const char* Control) const {
  auto it = Texts.find(Control);
  return it == Texts.end() ? std::string() : it->second.Caption;
}

bool TFormaEditor::Confirm(const std::string& Question) {
  return ui::messageBox(Question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
}

void TFormaEditor::PNewClick() {
  if (Memo.Modified && !Confirm(HintOf("PNew"))) return;
  ActionClearExecute();
  SetCaption("");
}

void TFormaEditor::POpenClick() {
  if (Memo.Modified && !Confirm(HintOf("POpen"))) return;
  if (!ui::platform().openFileDialog(OpenDialog)) return;
  const std::string path = OpenDialog.FileName;
  Lines lines;
  if (!textfile::ReadLines(path, lines)) {
    // The memo, its modified flag and the caption stay as they were.
    ui::showMessage(FormaSettings->Messages.ReadFailed + "\r\n" + path, Application.Title);
    return;
  }
  Memo.Lines = std::move(lines);
  SetCaption(path);
  Memo.Modified = false;
  ActionAutoExecute();
  ActionReferensExecute();
  MousePoint.x = 0;
  Repaint();
}

bool TFormaEditor::WriteContourFile(const std::string& Path) {
  if (textfile::WriteLines(Path, Memo.Lines)) {
    WrittenLines = Memo.Lines;
    ++FileWrites;
    return true;
  }
  ui::showMessage(FormaSettings->Messages.WriteFailed + "\r\n" + Path, Application.Title);
  return false;
}

void TFormaEditor::PSaveAsClick() {
  // The dialog proposes the file of the text shown, none for a text that
  // came from the contour table: never the file of an earlier text, which
  // Enter would replace.
  SaveDialog.FileName = Caption;
  if (!ui::platform().saveFileDialog(SaveDialog)) return;
  const std::string path = SaveDialog.FileName;
  if (path.empty()) return;
  if (textfile::FileExists(path) && !Confirm(path + "\r\n" + FormaSettings->Messages.ReplaceFileQuestion)) return;
  if (!WriteContourFile(path)) return;
  SetCaption(path);
  Memo.Modified = false;
  Repaint();
}

void TFormaEditor::PSaveClick() {
  if (!textfile::FileExists(Caption)) {
    PSaveAsClick();
    return;
  }
  if (!WriteContourFile(Caption)) return;
  Memo.Modified = false;
  Repaint();
}

void TFormaEditor::PCloseClick() {
  // A changed text that was neither stored nor saved is given up only on Yes.
  if (Memo.Modified && !Confirm(HintOf("PClose"))) return;
  Close();
}

void TFormaEditor::SpeedButtonSaveClick() {
  SpeedButtonSave.Tag = 1;
  FormaGeom->ContoursModified = 1;
  Close();
}

// ---------------------------------------------------------------------------
// ISO output

void TFormaEditor::SpeedButton_G17Click(int Plane) {
  MemoIso.Lines.clear();
  bool written = false;
  auto show = [this, &written] {
    PanelMemo.Visible = true;
    MemoIso.Lines = Trimmed(MemoIso.Lines);
    MemoIso.Visible = written;
    if (written) FrontPanel = &PanelMemo;
    Repaint();
  };
  try {
    TFormaGeom& geom = *FormaGeom;
    if (CompiledElementCount() > 0) {
      const double number = FormaDaten->GetKeywordValue(EditIndex.Text, "");
      for (int n = 1; n <= TFormaGeom::SlotCount; ++n) {
        if (number != NoValue && number != n) continue;
        if (!geom.ContourExists(n)) continue;
        if (!geom.ContourToGCode(ResultText, n, Plane)) continue;
        MemoIso.Lines.insert(MemoIso.Lines.end(), ResultText.begin(), ResultText.end());
        MemoIso.Lines.emplace_back();
        written = true;
      }
    }
  } catch (...) {
    show();
    throw;
  }
  show();
}

void TFormaEditor::SpeedButton_G17_AbortClick() {
  EditIndex.Text.clear();
  MemoIso.Visible = false;
  Repaint();
}

// ---------------------------------------------------------------------------
// The pole

void TFormaEditor::ActionPolusExecute() {
  if (Pole.x != 0 || Pole.y != 0)
    Pole = {};
  else
    Pole = SnapPoint;
  Repaint();
}

void TFormaEditor::ActionReferens0Execute() { ActionPolusExecute(); }

void TFormaEditor::ActionReferensXExecute() {
  Pole.x = SnapPoint.x;
  Repaint();
}

void TFormaEditor::ActionReferensYExecute() {
  Pole.y = SnapPoint.y;
  Repaint();
}

void TFormaEditor::ActionReferensInputExecute() {
  std::string answer;
  if (FormaInput->InputText(CaptionOf("ActionReferensInput"), "x...y", answer)) {
    answer = AsciiUpper(answer);
    const double x = FormaDaten->GetKeywordValue(answer, "X");
    if (x != NoValue) Pole.x = x;
    const double y = FormaDaten->GetKeywordValue(answer, "Y");
    if (y != NoValue) Pole.y = y;
  }
  Repaint();
}

void TFormaEditor::SpeedButtonPolusClick() { ActionPolusExecute(); }

void TFormaEditor::FormDblClick() {
  if (Application.BusyFlag != 0) {
    Application.BusyFlag = 0;
    return;
  }
  Pole = SnapPoint;
  Repaint();
}

// ---------------------------------------------------------------------------
// The colour panel

void TFormaEditor::ColorPanelChanged() { Repaint(); }

void TFormaEditor::ColorPanelOpened() { FrontPanel = &GroupBoxColor; }

void TFormaEditor::FocusComboBoxColor() {
  FocusRequest = FocusTarget::ComboBoxColor;
  Repaint();
}

void TFormaEditor::GroupBoxInselMouseDown(ui::Panel& Box, int X, int Y) {
  BoxDragStart = {X, Y};
  FrontPanel = &Box;
  Repaint();
}

void TFormaEditor::GroupBoxInselMouseMove(ui::Panel& Box, ui::ShiftState Shift, int X, int Y) {
  if (Shift != ui::ssLeft) return;
  Box.Left += X - BoxDragStart.x;
  Box.Top += Y - BoxDragStart.y;
  Repaint();
}

// ---------------------------------------------------------------------------
// The window's life

void TFormaEditor::FormCreate() {
  PSyntax.Visible = true;
  NewText = 0;
  Pole = {};
  Scale = 1.0;
  ScaleMax = 1000.0;
  ScaleMin = 0.01;
  CursorPoint = {NoValue, NoValue};
  ViewOrigin = {};
  ScreenOrigin = {};
  PressPoint = {};
  MousePoint = {};
  ZoomStep = 0;
  DragStart = DragEnd = {};
  FillNextArc = 0;
  ResetToolShape();
  EditText.clear();
  ResultText.clear();
  ActionReferensExecute();
  ClearElementInfo();
  Memo.Lines.clear();
  Width = 0;
  Height = 0;
}

void TFormaEditor::FormShow() {
  MemoTemplate.Visible = false;
  SpeedButtonCaption.Caption.clear();
  SpeedButtonCaption.Enabled = false;
  ScrollBarIndex.Min = 0;
  ScrollBarIndex.Position = 0;
  SpeedButtonSave.Enabled = false;
  SpeedButtonSave.Tag = 0;
  // The drawing area ends up with the focus.
  FocusRequest = FocusTarget::EditFocus;
  // Opened for island pocketing, the panel shows at once.
  if (GroupBoxInsel.Tag == 1) ShowIslandPanel();
  Repaint();
}

void TFormaEditor::FormActivate() { TimerStart.armOnce(); }

void TFormaEditor::TimerStartTimer() {
  TimerStart.stop();
  ActionAutoExecute();
  ActionReferensExecute();
}

void TFormaEditor::FormPaint() {
  const bool elements = FormaGeom && CompiledElementCount() > 0;
  for (ui::Action* a : {&ActionDiametr, &ActionParameter, &ActionReferens0, &ActionReferensX, &ActionReferensY,
                        &ActionReferensInput})
    a->Enabled = elements;
  const bool poleAway = Pole.x != 0 || Pole.y != 0;
  ActionPolus.Enabled = poleAway;
  SpeedButtonPolus.Enabled = poleAway;
  PSave.Enabled = Memo.Modified;
  PSaveAs.Enabled = !Memo.Lines.empty();
}

void TFormaEditor::FormClick() { Repaint(); }
void TFormaEditor::MainMenuChange() { Repaint(); }
void TFormaEditor::PopupMenuDefaultPopup() { Repaint(); }

const ui::HandlerTable<TFormaEditor>& TFormaEditor::Handlers() {
  static const ui::HandlerTable<TFormaEditor> handlers = {
      {"ActionAuto", &TFormaEditor::ActionAutoExecute},
      {"ActionClear", &TFormaEditor::ActionClearExecute},
      {"ActionEditor", &TFormaEditor::ActionEditorExecute},
      {"ActionDiametr", &TFormaEditor::ActionDiametrExecute},
      {"ActionParameter", &TFormaEditor::ActionParameterExecute},
      {"ActionReferens", &TFormaEditor::ActionReferensExecute},
      {"ActionReferens0", &TFormaEditor::ActionReferens0Execute},
      {"ActionReferensX", &TFormaEditor::ActionReferensXExecute},
      {"ActionReferensY", &TFormaEditor::ActionReferensYExecute},
      {"ActionReferensInput", &TFormaEditor::ActionReferensInputExecute},
      {"ActionPolus", &TFormaEditor::ActionPolusExecute},
      {"PNew", &TFormaEditor::PNewClick},
      {"POpen", &TFormaEditor::POpenClick},
      {"PSave", &TFormaEditor::PSaveClick},
      {"PSaveAs", &TFormaEditor::PSaveAsClick},
      {"PClose", &TFormaEditor::PCloseClick},
      {"PSyntax", &TFormaEditor::PSyntaxClick},
      {"PScrollBar", &TFormaEditor::PScrollBarClick},
      {"PIso", &TFormaEditor::PIsoClick},
      {"Default", &TFormaEditor::DefaultClick},
      {"SpeedButtonWindow", &TFormaEditor::SpeedButtonWindowClick},
      {"SpeedButtonReferens", &TFormaEditor::ActionReferensExecute},
      {"SpeedButtonText", &TFormaEditor::ActionEditorExecute},
      {"SpeedButtonAlign", &TFormaEditor::SpeedButtonAlignClick},
      {"SpeedButtonColor", &TFormaEditor::SpeedButtonColorClick},
      {"SpeedButtonPolus", &TFormaEditor::SpeedButtonPolusClick},
      {"SpeedButtonSave", &TFormaEditor::SpeedButtonSaveClick},
      {"SpeedButton_G17_Abort", &TFormaEditor::SpeedButton_G17_AbortClick},
      {"SpeedButtonColorClose", &TFormaEditor::SpeedButtonColorCloseClick},
      {"ComboBoxTool", &TFormaEditor::ComboBoxToolChange},
      {"ComboBoxColor", &TFormaEditor::ComboBoxColorSelect},
      {"ScrollBarIndex", &TFormaEditor::ScrollBarIndexScroll},
      {"ScrollBarColorR", &TFormaEditor::ScrollBarColorRScroll},
      {"ScrollBarColorG", &TFormaEditor::ScrollBarColorRScroll},
      {"ScrollBarColorB", &TFormaEditor::ScrollBarColorRScroll},
      {"ButtonInselClick", &TFormaEditor::ButtonInselClickClick},
      {"ButtonInselSave", &TFormaEditor::ButtonInselSaveClick},
      {"ButtonInselClose", &TFormaEditor::ButtonInselCloseClick},
      {"SpeedButtonInselTyp", &TFormaEditor::SpeedButtonInselTypClick},
      {"ComboBoxInsel_K", &TFormaEditor::ComboBoxInsel_DClick},
      {"ComboBoxInsel_D", &TFormaEditor::ComboBoxInsel_DClick},
      {"ComboBoxInsel_A", &TFormaEditor::ComboBoxInsel_DClick},
      {"ComboBoxView", &TFormaEditor::ComboBoxViewClick},
      {"ComboBoxSelect", &TFormaEditor::ComboBoxSelectChange},
      {"ScrollBarInsel", &TFormaEditor::ScrollBarInselScroll},
  };
  return handlers;
}

void TFormaEditor::FormKeyDown(int& Key) {
  if (Key == ui::VK_ESCAPE) HandleEscape();
  Repaint();
}

void TFormaEditor::HandleEscape() {
  if (Application.BusyFlag != 0) {
    Application.BusyFlag = 0;
  } else if (MemoIso.Visible) {
    MemoIso.Visible = false;
  } else if (MemoTemplate.Visible) {
    MemoTemplate.Visible = false;
  } else if (SpeedButtonWindow.Checked) {
    SpeedButtonWindow.Checked = false;
    Repaint();
  } else if (Timer.armed()) {
    Timer.stop();
    Repaint();
  } else if (PressPoint != MousePoint) {
    PressPoint = MousePoint;
    Repaint();
  } else {
    Close();
  }
}

void TFormaEditor::FormClose() {
  Application.BusyFlag = 0;
  ActionEditor.Enabled = true;
  NewText = 0;
  MemoIso.Visible = false;
  ComboBoxView.ItemIndex = 0;
  GroupBoxInsel.Visible = false;
  PanelSave.Visible = true;
  PFile.Visible = true;
  PTools.Visible = true;
  SpeedButtonAlign.Enabled = true;
  SpeedButtonText.Enabled = true;
  SpeedButtonSave.Visible = true;
  SpeedButtonSave.Enabled = false;
  TimerInsel.stop();
  ResultText.clear();
  EditText.clear();
  TFormaGeom& geom = *FormaGeom;
  if (geom.SecondElementCount > 0) geom.FreeElements2();
  if (FormaInsel && FormaInsel->ResultElements.Count() > 0) FormaInsel->ClearIslandData();
}

void TFormaEditor::Close() {
  FormClose();
  Hide();
}

void TFormaEditor::FormDestroy() {
  if (TFormaInsel* insel = FormaInsel.ifCreated()) insel->SetBusyCursor = nullptr;
  EditText.clear();
  ResultText.clear();
  Timer.stop();
  TimerStart.stop();
  TimerInsel.stop();
}
