// What the process table window shows: the overlays, the command states and
// the column help, the column widths and the look of the cells, and the
// window's life cycle and keys.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "contours/geom_form.h"
#include "core/data_text.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "ui/keys.h"

using text::Trim;
using text::UpperAscii;

namespace {

constexpr int kResizeDelayMs = 100;

void Refresh(int modified) {
  if (TFormaProgram* program = FormaProgram.ifCreated()) program->RefreshView(modified);
}

std::string Header(const ui::StringGrid& grid, int col) {
  if (!grid.ValidCell(col, 0)) return {};
  return UpperAscii(Trim(grid.Cells[static_cast<std::size_t>(col)][0]));
}

bool OneOf(const std::string& header, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), header) != names.end();
}

}  // namespace

TFormaStringGrid::TFormaStringGrid() : ui::Form("TFormaStringGrid"), TimerResize(kResizeDelayMs, [this] { FormResize(); }) {
  PAuto.Checked = true;
  for (ui::Action* a : {&SpeedButtonEnabledObject, &SpeedButtonEnabledName, &SpeedButtonEnabledGeom,
                        &SpeedButtonEnabledTool, &SpeedButtonEnabledCycle, &SpeedButtonIndex, &SpeedButtonG33,
                        &SpeedButtonOption, &SpeedButtonInfo})
    a->Checked = false;
  for (ui::Action* a : {&PAbort, &ActionDeleteRow, &DeleteObjRowsAbort, &ProcessPaste, &SpeedButtonProcess, &SpeedButtonRadius,
                        &ActionParameterGeom, &ActionParameterTool, &ProcessesSave, &PProgram, &Fanuc,
                        &Siemens_840_C, &Siemens_840_D, &Tnc410, &Tnc426, &Tnc530, &ButtonProgramCreate,
                        &ButtonProgramSave, &ButtonModivActiv, &ButtonLangAll, &SpeedButtonG33, &SpeedButtonEnabledCycle})
    a->Enabled = false;
  Postprocessor.Visible = false;
  // Its format is not settled by any of the program's functions yet.
  Quell.Enabled = false;
  Quell.Visible = false;
  for (ui::Panel* p : {&PanelInfo, &PanelCnc, &GroupBoxOption, &PanelLang, &PanelTool}) p->Visible = false;
  // The program panel's start states.
  CheckBoxDepart.Checked = true;
  CheckBoxM0.Checked = true;
  CheckBoxTool.Checked = true;
  CheckBoxProcess.Checked = true;
  for (ui::CheckBox* c : {&CheckBoxDepart, &CheckBoxPlan}) c->Enabled = false;
  ComboBoxLen = {{"0", "0.5", "1.0", "2.0", "3.0", "4.0", "5.0"}, 0, "0", false};
  ComboBoxDepart = {{"50", "100", "200", "300", "400", "500"}, 2, "200", false};
  ComboBoxRapid = {{"max", "2000", "4000", "6000", "8000", "10000", ""}, 1, "2000", false};
  ComboBoxExt = {{"h", "nc", "txt"}, 0, "h", true};
  StringGridModif.FixedCols = 0;
  StringGridModif.FixedRows = 0;
  StringGridModif.SetSize(2, 1);
  StringGridLang.FixedCols = 0;
  StringGridLang.FixedRows = 0;
  StringGridLang.SetSize(2, 1);
  StringGridTool.SetSize(8, 2);
}

// ---- The overlays and the command states ----

bool TFormaStringGrid::TableInFront() const {
  return !RecycleBinShown && !PanelCnc.Visible && !ListBoxToolLoad.Visible && !PanelTool.Visible &&
         !PanelLang.Visible;
}

void TFormaStringGrid::ShowProcessGrid() {
  SetCaption("");
  GroupBoxOption.Visible = false;
  ListBoxToolLoad.Visible = false;
  PanelLang.Visible = false;
  PAbort.Enabled = false;
  ToolBarShown = true;
  PanelCnc.Visible = false;
  PanelTool.Visible = false;
  Postprocessor.Visible = false;
  RecycleBinShown = false;
  if (Visible()) {
    SetFocus();
    StringGridClick();
  }
  Repaint();
}

void TFormaStringGrid::StringGridClick() {
  if (!TableInFront()) return;
  const int row = StringGrid.Row;
  const bool toolEmpty = ColumnTool >= 0 && Trim(Cell(ColumnTool, row)).empty();
  ActionParameterTool.Enabled = toolEmpty;
  const TFormaGeom* geom = FormaGeom.ifCreated();
  ActionParameterGeom.Enabled = geom && geom->ElementCount > 0 && ColumnTool >= 0 && !toolEmpty;
  PProgram.Enabled = Caption.empty();
  const TFormaProgram* program = FormaProgram.ifCreated();
  SpeedButtonRadius.Enabled = program && program->ProjectType == 3 && program->ProgramElementCount > 0;
  if (PanelInfo.Visible) {
    PanelInfo.Caption.clear();
    PanelInfo.Caption = ColumnHelpText();
  }
  SpeedButtonProcess.Enabled = true;
  Refresh(0);
  Repaint();
}

std::string TFormaStringGrid::ColumnHelpText() const {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  if (!settings) return {};
  const auto& messages = settings->Messages;
  const std::string header = Header(StringGrid, StringGrid.Col);
  if (header == "CN") {
    double number = 0;
    if (!keyword::ReadNumber(Trim(Cell(StringGrid.Col, StringGrid.Row)), number) || number != std::floor(number))
      return {};
    const auto& numbers = TFormaSettings::MessageInfoT::CycleNumbers;
    for (std::size_t i = 0; i < numbers.size(); ++i)
      if (numbers[i] == number) return messages.CycleNames[i];
    return {};
  }
  const auto& names = TFormaSettings::MessageInfoT::ColumnNames;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == header) return messages.ColumnHelp[i];
  return {};
}

void TFormaStringGrid::SpeedButtonInfoClick() {
  PanelInfo.Caption.clear();
  PanelInfo.Visible = !PanelInfo.Visible;
  SpeedButtonInfo.Checked = PanelInfo.Visible;
  Repaint();
}

void TFormaStringGrid::PanelInfoClick() {
  PanelInfo.Visible = false;
  SpeedButtonInfo.Checked = false;
  Repaint();
}

// ---- Column widths ----

int TFormaStringGrid::Width(const std::string& Text) const {
  if (TextWidth) return TextWidth(Text);
  return 8 * static_cast<int>(Text.size());
}

void TFormaStringGrid::FormResize() {
  auto& widths = StringGrid.ColWidths;
  if (StringGrid.ColCount <= 1) {
    Repaint();
    return;
  }
  widths.resize(static_cast<std::size_t>(StringGrid.ColCount), StringGrid.DefaultColWidth);
  const int cols = StringGrid.ColCount;
  if (PAuto.Checked) {
    const int w3 = Width("WWW");
    const int w11 = Width("WWW_WWW_WWW");
    for (int c = 0; c < cols; ++c) {
      int& w = widths[static_cast<std::size_t>(c)];
      w = OneOf(Header(StringGrid, c), {"OBJECT", "NAME", "TOOL", "LABEL"}) ? 2 * w3 : w3;
      for (int r = 1; r < StringGrid.RowCount; ++r) {
        const std::string& cell = Cell(c, r);
        if (cell.empty()) continue;
        w = std::max(w, std::min(Width(UpperAscii(cell)), w11));
      }
    }
    for (int c = 0; c < cols; ++c)
      if (Header(StringGrid, c) == "LABEL") widths[static_cast<std::size_t>(c)] = std::min(widths[static_cast<std::size_t>(c)], 2 * w3);
  }
  for (int c = 0; c < cols; ++c) {
    const std::string header = Header(StringGrid, c);
    const bool hidden =
        (SpeedButtonEnabledObject.Checked && header == "OBJECT") || (SpeedButtonEnabledName.Checked && header == "NAME") ||
        (SpeedButtonEnabledGeom.Checked && OneOf(header, {"POSITION", "LABEL"})) ||
        (SpeedButtonEnabledTool.Checked && OneOf(header, {"T", "S", "D", "F", "FH", "FV", "Q", "Q2"})) ||
        (SpeedButtonEnabledCycle.Checked && OneOf(header, {"CN", "CZ0", "CZ1", "CZ2", "CZ3", "CI", "CM", "CD"}));
    if (hidden) widths[static_cast<std::size_t>(c)] = 0;
  }
  if (PAuto.Checked) {
    long long sum = 0;
    for (int w : widths) sum += w;
    if (sum <= 0 || StringGrid.Width <= sum) {
      Repaint();
      return;
    }
    const double factor = static_cast<double>(StringGrid.Width - StringGrid.DefaultColWidth) / static_cast<double>(sum);
    for (int c = 1; c < cols; ++c) {
      int& w = widths[static_cast<std::size_t>(c)];
      w = static_cast<int>(std::trunc(w * factor));
    }
    StringGridAbort.ColWidths = widths;
  }
  const int tool = StringGridTool.Width / 8;
  StringGridTool.DefaultColWidth = tool;
  StringGridTool.ColWidths.assign(static_cast<std::size_t>(StringGridTool.ColCount), tool);
  if (!StringGridTool.ColWidths.empty()) StringGridTool.ColWidths[0] = 2 * tool;
  Repaint();
}

void TFormaStringGrid::PAutoClick() { FormResize(); }

void TFormaStringGrid::ToggleColumns() {
  // The button has changed its own down state already.
  PAuto.Checked = true;
  FormResize();
}

void TFormaStringGrid::SpeedButtonEnabledObjectClick() { ToggleColumns(); }
void TFormaStringGrid::SpeedButtonEnabledNameClick() { ToggleColumns(); }
void TFormaStringGrid::SpeedButtonEnabledGeomClick() { ToggleColumns(); }
void TFormaStringGrid::SpeedButtonEnabledToolClick() { ToggleColumns(); }
void TFormaStringGrid::SpeedButtonEnabledCycleClick() { ToggleColumns(); }

// ---- Drawing ----

std::string TFormaStringGrid::ShownCellText(const ui::StringGrid& Grid, int Col, int Row) const {
  if (!Grid.ValidCell(Col, Row)) return {};
  const std::string shown(Trim(Grid.Cells[static_cast<std::size_t>(Col)][static_cast<std::size_t>(Row)]));
  const std::string upper = UpperAscii(shown);
  const std::pair<const char*, const std::string*> titles[] = {
      {"LABEL", &CaptionLabel}, {"NAME", &CaptionName},         {"OBJECT", &CaptionObject},
      {"POSITION", &CaptionPosition}, {"TOOL", &CaptionTool},
  };
  for (const auto& [title, caption] : titles)
    if (upper == title && !caption->empty()) return *caption;
  return shown;
}

TFormaStringGrid::CellColour TFormaStringGrid::CellBackground(int Col, int Row) const {
  if (Row < 1) return CellColour::ButtonFace;
  const std::string header = Header(StringGrid, Col);
  if (OneOf(header, {"OBJECT", "NAME", "LABEL", "CN", "CZ0", "CZ1", "CZ3", "CI", "CM", "CD"})) return CellColour::Window;
  return CellColour::ButtonFace;
}

// ---- Life cycle and keys ----

void TFormaStringGrid::FormShow() {
  ActionAuto.Enabled = true;
  StringGridClick();
}

void TFormaStringGrid::FormActivate() { Refresh(0); }

void TFormaStringGrid::FormDeactivate() { Refresh(0); }

void TFormaStringGrid::FormCloseQuery(bool& CanClose) {
  CanClose = true;
  if (PAbort.Enabled && PAbort.Visible) {
    ShowProcessGrid();
    CanClose = false;
  }
}

void TFormaStringGrid::FormKeyDown(int& Key) {
  if (Key == ui::VK_ESCAPE && PAbort.Enabled) {
    ShowProcessGrid();
    Key = 0;
  }
}

void TFormaStringGrid::StringGridKeyDown(int& Key, int Shift) {
  const int row = StringGrid.Row;
  const bool shift = (Shift & ui::ssShift) != 0;
  const bool plain = (Shift & (ui::ssShift | ui::ssAlt | ui::ssCtrl)) == 0;
  if (Key == ui::VK_ESCAPE) {
    if (RowSelectMode) {
      LeaveRowSelection();
      Repaint();
    } else {
      ShowProcessGrid();
    }
    Key = 0;
  } else if (Key == ui::VK_DOWN && plain && row == StringGrid.RowCount - 1) {
    AppendRowBelowLast();
    Repaint();
    Key = 0;
  } else if ((Key == ui::VK_UP || Key == ui::VK_DOWN) && shift) {
    if (!RowSelectMode) SelectionAnchor = row;
    const int next = std::clamp(row + (Key == ui::VK_UP ? -1 : 1), 1, std::max(StringGrid.RowCount - 1, 1));
    StringGrid.Row = next;
    EnterRowSelection(SelectionAnchor, next);
    Key = 0;
  }
  if (RowSelectMode) Refresh(0);
}

void TFormaStringGrid::StringGridEnter() { ActionDeleteRow.Enabled = true; }

void TFormaStringGrid::StringGridExit() { ActionDeleteRow.Enabled = false; }

void TFormaStringGrid::StringGridGetEditText() { Refresh(1); }

void TFormaStringGrid::StringGridSetEditText(int Col, int Row, const std::string& Value) {
  if (!StringGrid.ValidCell(Col, Row) || Cell(Col, Row) == Value) return;
  SetCell(Col, Row, Value);
  auto& widths = StringGrid.ColWidths;
  if (Col < static_cast<int>(widths.size())) {
    const int wanted = Width(Value + "W");
    if (widths[static_cast<std::size_t>(Col)] < wanted) widths[static_cast<std::size_t>(Col)] = wanted;
  }
  // The typed value reaches the tool path with the next repaint tick.
  Refresh(1);
}

void TFormaStringGrid::StringGridRowMoved(int From, int To) {
  MoveRow(From, To);
  Refresh(1);
}

void TFormaStringGrid::StringGridAbortKeyDown(int& Key, int Top, int Bottom) {
  switch (Key) {
    case ui::VK_RETURN: RestoreFromRecycleBin(Top, Bottom); break;
    case ui::VK_DELETE: DeleteFromRecycleBinRows(Top, Bottom); break;
    case ui::VK_ESCAPE: ShowProcessGrid(); break;
    default: return;
  }
  Key = 0;
  Repaint();
}

void TFormaStringGrid::MemoCncMouseWheel(int Delta, bool Ctrl) {
  if (!Ctrl || Delta == 0) return;
  MemoCncFontSize = std::clamp(MemoCncFontSize + (Delta > 0 ? -2 : 2), MemoFontMin, MemoFontMax);
  Repaint();
}
