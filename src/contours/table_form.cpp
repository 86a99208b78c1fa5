// The contour table window's form: the grid of contours, the pop-up menu's
// commands, the recycle bin, the two timers that tell the main window, and
// the window's life cycle.
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contours/geom_form.h"
#include "contours/table_edit.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/novalue.h"
#include "core/text.h"
#include "core/textfile.h"
#include "ui/keys.h"
#include "ui/platform.h"

namespace {

// Column 0 holds the row number, 1 the name, 2 the kind summary and 3 the hide marker.
constexpr int kGridColumns = 4;
// The hide column's header text doubles as the marker shown in a hidden contour's row.
constexpr int kHideColumn = 3;
// At most this many blocks, each started by a "%n" header line, are kept in the recycle bin.
constexpr int kBinBlocks = 10;
// The D word of a drilling contour is looked for in its first lines only.
constexpr std::size_t kDrillLinesSearched = 6;

// Any line whose trimmed text begins with "%" counts as a block header.
bool IsBinHeader(std::string_view line) {
  const std::string_view t = text::Trim(line);
  return !t.empty() && t.front() == '%';
}

// Removes blank lines at both ends of a list of lines.
void TrimBlankLines(std::vector<std::string>& lines) {
  // The end is erased first so that begin's index still holds. Example: "", "a", "", "" leaves
  // just "a"; lines that are all blank leave an empty list.
  std::size_t begin = 0, end = lines.size();
  while (begin < end && text::Trim(lines[begin]).empty()) ++begin;
  while (end > begin && text::Trim(lines[end - 1]).empty()) --end;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(end), lines.end());
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(begin));
}

// A contour's lines as one text, and back. Line positions found in the text
// stay valid in its upper-cased copy: upper-casing is ASCII only.

std::vector<std::string> SplitLines(std::string_view s) {
  // There is always at least one line: "a\nb\n" gives "a", "b", "" and an empty text gives one
  // empty line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = s.find('\n', start);
    lines.emplace_back(s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Without a line break the whole text is trimmed.
std::string FirstLine(std::string_view s) { return std::string(text::Trim(s.substr(0, s.find('\n')))); }

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

}  // namespace

void TFormaGeom::FormCreate() {
  Width = MinWidth;
  Height = MinHeight;
  ClearEngravingFont();
  FreeElements();
  FreeElements2();
  Busy = 0;
  ContoursModified = 0;
  ApproachEnabled = 1;
  StartInContourOne = 0;
  FontLines.clear();
  WholeText.clear();
  TransformLines.clear();
  // Slot 0 starts hidden and every other slot visible, with empty text, name and hole diameters.
  for (int n = 0; n <= SlotCount; ++n) {
    const auto i = static_cast<std::size_t>(n);
    ContourTexts[i].clear();
    ContourNames[i].clear();
    HoleDiameters[i].fill(0);
    ContourVisible[i] = n > 0;
  }

  StringGrid.DefaultColWidth = 75;
  StringGrid.DefaultRowHeight = 18;
  StringGrid.FixedCols = 1;
  StringGrid.FixedRows = 1;
  StringGrid.SetSize(kGridColumns, GridRows);
  StringGrid.Col = 1;
  StringGrid.Row = 1;
  ActionDelete.Enabled = false;
  ActionDeleteUndo.Enabled = false;
  ActionDeleteUndoList.Enabled = false;
  ActionEdit.Enabled = true;
  PList.Enabled = false;
  // The tags index the command table in PCreate_G40Click.
  PCreate_G40.Tag = 0;
  PCreate_G41.Tag = 1;
  PCreate_G42.Tag = 2;
  PCreate_G81.Tag = 3;
  OpenDialog.DefaultExt = "txt";
  OpenDialog.Filter = "*.*|*.*|*.txt|*.txt";
  OpenDialog.InitialDir = FormaDaten->GetProgramFolder() + "Project";

  // The design texts; the language switch replaces them.
  Texts["ActionDelete"].Caption = "Удалить";
  Texts["ActionDeleteUndo"].Caption = "Восстановить";
  Texts["ActionDeleteUndoList"].Caption = "Восстановить";
  Texts["ActionEdit"].Caption = "Редактировать";
  Texts["PCreate"].Caption = "Создать";
  Texts["PDeleteAll"].Caption = "Удалить все";
  Texts["PList"].Caption = "Корзина";
  Texts["PLoad"].Caption = "Загрузить из файла";
  Texts["PLoad"].Hint = "Вы хотите изменить геометрию ?";
  Texts["ReplaceName"].Caption = "Имя контура";
  Texts["ReplaceTyp"].Caption = "Тип контура";

  textfile::ReadLines(FormaDaten->GetProgramFolder() + "Default/Engraving.txt", FontLines);
}

void TFormaGeom::FormDestroy() {
  TimerDraw.stop();
  TimerModif.stop();
  ClearEngravingFont();
  FreeElements();
  FreeElements2();
  FontLines.clear();
  WholeText.clear();
  TransformLines.clear();
  for (auto& t : ContourTexts) t.clear();
  ListBox.Items.clear();
}

// Later matches win: G81 over G42 over G41 over the default g40. Example: a text with G41, G81,
// MAX and {2} gives "g81...max...{2}". An empty text gives "g40", so empty rows show that kind as
// well.
std::string TFormaGeom::ContourKindSummary(const std::vector<std::string>& Text) {
  const std::string upper = text::UpperAscii(textfile::JoinLines(Text));
  std::string kind = "g40";
  if (Contains(upper, "G41")) kind = "g41";
  if (Contains(upper, "G42")) kind = "g42";
  const bool drilling = Contains(upper, "G81");
  if (drilling) kind = "g81";
  if (Contains(upper, "MAX")) kind += "...max";
  for (const char* mark : {"{1}", "{2}", "{3}"})
    if (Contains(upper, mark)) kind += std::string("...") + mark;
  if (drilling) {
    TFormaDaten& d = *FormaDaten;
    // Only the first line among the first six that carries a D value counts. The data form's value
    // texts from index 1 up to the first empty one are appended, each followed by a blank.
    for (std::size_t i = 0; i < Text.size() && i < kDrillLinesSearched; ++i) {
      if (d.GetKeywordValue(text::UpperAscii(Text[i]), "D") == NoValue) continue;
      kind += "...";
      const auto& valueTexts = std::as_const(d.ValueTexts);
      for (std::size_t k = 1; k <= DataTextServices::ValueCount && !valueTexts[k].empty(); ++k)
        kind += valueTexts[k] + " ";
      break;
    }
  }
  return kind;
}

// Rows 1 to GridRows-1 are rebuilt from the slot texts. A filled row gets "..." after its number,
// its name and, when hidden, the marker; the kind is computed for every row.
void TFormaGeom::RefreshContourGrid() {
  if (StringGrid.ColCount != kGridColumns || StringGrid.RowCount != GridRows)
    StringGrid.SetSize(kGridColumns, GridRows);
  auto& cells = StringGrid.Cells;
  // The column titles are the language's.
  if (auto it = Texts.find("StringGrid"); it != Texts.end())
    for (std::size_t c = 0; c < it->second.Items.size() && c < kGridColumns; ++c) cells[c][0] = it->second.Items[c];
  for (int n = 1; n < GridRows; ++n) {
    const auto r = static_cast<std::size_t>(n);
    const auto& lines = ContourTexts[r];
    cells[0][r] = std::to_string(n);
    for (std::size_t c = 1; c < kGridColumns; ++c) cells[c][r].clear();
    if (!lines.empty()) {
      cells[0][r] += "...";
      if (!ContourVisible[r]) cells[kHideColumn][r] = cells[kHideColumn][0];
      cells[1][r] = ContourNames[r];
    }
    cells[2][r] = ContourKindSummary(lines);
  }
  Repaint();
}

void TFormaGeom::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step == ui::LanguageStep::Texts) RefreshContourGrid();
}

// The new block, made of "%row", the contour's lines and an empty line, goes on top of the bin.
// Collection stops at the tenth header, so with ten blocks in the bin the oldest is dropped. A
// blank line at either end is trimmed, and then the slot is emptied and everything recompiled.
void TFormaGeom::ActionDeleteExecute() {
  if (!ActionDelete.Enabled) return;
  const int row = StringGrid.Row;
  if (row < 1 || row >= GridRows) return;
  auto& bin = ListBox.Items;
  // The bin keeps the nine newest blocks; the new one makes ten.
  std::vector<std::string> older;
  int headers = 0;
  for (const std::string& line : bin) {
    if (IsBinHeader(line) && ++headers == kBinBlocks) break;
    older.push_back(line);
  }
  auto& contour = ContourTexts[static_cast<std::size_t>(row)];
  std::vector<std::string> items;
  items.reserve(contour.size() + older.size() + 2);
  items.push_back("%" + std::to_string(row));
  items.insert(items.end(), contour.begin(), contour.end());
  items.emplace_back();
  items.insert(items.end(), std::make_move_iterator(older.begin()), std::make_move_iterator(older.end()));
  TrimBlankLines(items);
  bin = std::move(items);
  ListBox.ItemIndex = -1;

  Busy = 0;
  contour.clear();
  ActionDeleteUndo.Enabled = true;
  PList.Enabled = true;
  ActionDeleteUndoList.Enabled = true;
  RebuildAndCompile();
  RefreshContourGrid();
  TimerModif.armOnce();
}

// The block runs from the header at or above the selected line to the next header. Example: a
// block headed "%7" while slot 7 is filled and slot 2 is the first free one goes to slot 2; with
// no free slot the method returns and nothing changes.
void TFormaGeom::ActionDeleteUndoListExecute() {
  if (!ActionDeleteUndoList.Enabled) return;
  auto& bin = ListBox.Items;
  const int selected = ListBox.ItemIndex;
  if (selected < 0 || selected >= static_cast<int>(bin.size())) return;
  // The block whose header stands last at or above the selected line.
  int header = selected;
  while (header >= 0 && !IsBinHeader(bin[static_cast<std::size_t>(header)])) --header;
  if (header < 0) return;
  const auto first = static_cast<std::size_t>(header);
  std::size_t end = first + 1;
  while (end < bin.size() && !IsBinHeader(bin[end])) ++end;

  // Back into its own slot, else into the first free one; with none free the
  // block stays in the bin.
  int target = 0;
  // NoValue comes back when the header has no number.
  const double number = FormaDaten->GetKeywordValue(text::Trim(bin[first]), "%");
  if (number != NoValue && number >= 1 && number < PreviewSlot) target = static_cast<int>(std::nearbyint(number));
  if (target < 1 || target >= PreviewSlot || !ContourTexts[static_cast<std::size_t>(target)].empty())
    if (!FirstFreeContour(target)) return;

  // The block's lines without the header; the empty line that separated it
  // from the next block is no part of the contour.
  std::vector<std::string> lines;
  for (std::size_t i = first + 1; i < end; ++i) lines.emplace_back(text::Trim(bin[i]));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  Busy = 0;
  ContourTexts[static_cast<std::size_t>(target)] = std::move(lines);
  StringGrid.Row = target;
  bin.erase(bin.begin() + static_cast<std::ptrdiff_t>(first), bin.begin() + static_cast<std::ptrdiff_t>(end));
  TrimBlankLines(bin);
  ListBox.ItemIndex = -1;
  // The bin is hidden and focus returned only while the window is shown.
  if (Visible()) {
    ListBox.Visible = false;
    SetFocus();
  }
  // Once the bin is empty, its commands are disabled.
  if (bin.empty()) DisableBinCommands();
  RebuildAndCompile();
  RefreshContourGrid();
  TimerModif.armOnce();
}

// In the name and kind columns, editing is left to the forms that receive the broadcast. In the
// hide column, a filled row's marker and visibility are toggled and a redraw follows when the draw
// timer fires.
void TFormaGeom::ActionEditExecute() {
  if (!ActionEdit.Enabled) return;
  const int row = StringGrid.Row;
  if (row < 1 || row >= GridRows) return;
  const int col = StringGrid.Col;
  if (col == 1 || col == 2) {
    FormaDaten->BroadcastToForms(FormCommand, CmdEditContour);
  } else if (col == kHideColumn) {
    const auto r = static_cast<std::size_t>(row);
    if (ContourTexts[r].empty()) return;
    std::string& marker = StringGrid.Cells[kHideColumn][r];
    marker = marker.empty() ? StringGrid.Cells[kHideColumn][0] : std::string();
    ContourVisible[r] = marker.empty() ? 1 : 0;
    Repaint();
    TimerDraw.armOnce();
  }
}

// Any valid row enables deletion; a click in the hide column toggles visibility, and the redraw
// follows by timer.
void TFormaGeom::StringGridClick() {
  ActionDelete.Enabled = false;
  const int row = StringGrid.Row;
  if (row >= 1 && row < GridRows) {
    ActionDelete.Enabled = true;
    // The marker follows at the next refresh of the grid.
    if (StringGrid.Col == kHideColumn) {
      auto& visible = ContourVisible[static_cast<std::size_t>(row)];
      visible = visible ? 0 : 1;
    }
  }
  Repaint();
  TimerDraw.armOnce();
}

void TFormaGeom::StringGridKeyDown(int& Key) {
  if (Key == ui::VK_RETURN) ActionEditExecute();
}

// Only the texts are swapped, and everything is recompiled with the contours under their new
// numbers.
void TFormaGeom::StringGridRowMoved(int FromIndex, int ToIndex) {
  if (FromIndex < 1 || FromIndex >= GridRows || ToIndex < 1 || ToIndex >= GridRows || FromIndex == ToIndex) return;
  Busy = 0;
  std::swap(ContourTexts[static_cast<std::size_t>(FromIndex)], ContourTexts[static_cast<std::size_t>(ToIndex)]);
  RebuildAndCompile();
  RefreshContourGrid();
  // The contours' numbers changed: the project is modified, so that the new
  // order is not lost by closing without a question.
  TimerModif.armOnce();
}

void TFormaGeom::ReplaceNameClick() {
  // The grid is covered while the bin is shown.
  if (ListBox.Visible) return;
  const int row = StringGrid.Row;
  if (row < 1 || row >= GridRows) return;
  const std::string whole = textfile::JoinLines(ContourTexts[static_cast<std::size_t>(row)]);
  std::string outside, inside;
  DataTextServices::SplitAtBrackets(whole, outside, inside);
  const std::string& caption = Texts["ReplaceName"].Caption;
  const std::size_t open = whole.find('(');
  const std::size_t close = whole.find(')');
  std::string answer;
  // The first "(" must come before the first ")", otherwise the text counts as having no name.
  if (open != std::string::npos && close != std::string::npos && open < close) {
    answer = whole.substr(open + 1, close - open - 1);
    // The one-line question shows the first line of what the split found.
    if (!FormaInput->InputText(caption, FirstLine(inside), answer)) return;
  } else {
    // Without a name the comment after ";" is offered; only its own line,
    // as a name cannot span lines.
    answer = FirstLine(inside);
    if (!FormaInput->InputText(caption, "", answer)) return;
  }
  contour_table::RenameContour(*this, row, answer);
}

namespace contour_table {

// Only the first "(" and the first ")" count. Example: lines "(old)" and "G41" join to
// "(old)\nG41", become "(new)\nG41" and split back into two lines. An empty name between brackets
// leaves "()"; without brackets an empty name changes nothing.
void RenameContour(TFormaGeom& Form, int Row, const std::string& Name) {
  if (Row < 1 || Row >= TFormaGeom::GridRows) return;
  auto& contour = Form.ContourTexts[static_cast<std::size_t>(Row)];
  std::string whole = textfile::JoinLines(contour);
  const std::size_t open = whole.find('(');
  const std::size_t close = whole.find(')');
  const std::string_view name = text::Trim(Name);
  std::vector<std::string> changed;
  if (open != std::string::npos && close != std::string::npos && open < close) {
    whole.replace(open + 1, close - open - 1, name);
    changed = SplitLines(whole);
  } else {
    if (name.empty()) return;
    changed = contour;
    changed.insert(changed.begin(), "(" + std::string(name) + ")");
  }
  // An unchanged text neither refreshes the grid nor marks the project modified.
  if (changed == contour) return;
  Form.Busy = 0;
  contour = std::move(changed);
  Form.RefreshContourGrid();
  Form.TimerModif.armOnce();
}

void SetCellText(TFormaGeom& Form, int Col, int Row, const std::string& Value) {
  // The grid is covered while the bin is shown; a name holds no line break.
  if (Col != 1 || Form.ListBox.Visible) return;
  RenameContour(Form, Row, FirstLine(Value));
}

}  // namespace contour_table

// The kind words are searched for in the order G81, G42, G41, G40, each at its first place in the
// upper-cased text, which has the same positions as the original. Only the two digits are
// replaced, so a lower-case "g41" keeps its "g".
void TFormaGeom::ReplaceTypClick() {
  if (ListBox.Visible) return;
  const int row = StringGrid.Row;
  if (row < 1 || row >= GridRows) return;
  auto& contour = ContourTexts[static_cast<std::size_t>(row)];
  std::string whole = textfile::JoinLines(contour);
  const std::string upper = text::UpperAscii(whole);
  std::size_t word = std::string::npos;
  for (const char* kind : {"G81", "G42", "G41", "G40"})
    if ((word = upper.find(kind)) != std::string::npos) break;
  // A text without a kind word has nothing to retype.
  if (word == std::string::npos) return;
  // The digits now in the text are the default answer: "G41" offers "41".
  std::string answer = whole.substr(word + 1, 2);
  if (!FormaInput->InputText(Texts["ReplaceTyp"].Caption, "40..41..42..81", answer)) return;
  const std::string_view digits = text::Trim(answer);
  // Any answer other than the four kinds is dropped.
  if (digits != "40" && digits != "41" && digits != "42" && digits != "81") return;
  if (whole.compare(word + 1, 2, digits) == 0) return;
  whole.replace(word + 1, 2, digits);
  Busy = 0;
  contour = SplitLines(whole);
  RefreshContourGrid();
  TimerModif.armOnce();
}

// All four create items share this handler, and their tags 0 to 3 pick the command; any other tag
// is ignored.
void TFormaGeom::PCreate_G40Click(const ui::Action& Sender) {
  static constexpr int codes[] = {CmdNewContourG40, CmdNewContourG41, CmdNewContourG42, CmdNewContourG81};
  if (Sender.Tag < 0 || Sender.Tag >= static_cast<int>(std::size(codes))) return;
  FormaDaten->BroadcastToForms(FormCommand, codes[Sender.Tag]);
}

namespace {

// The preview slot and those above it do not count.
bool AnyContourText(const TFormaGeom& g) {
  for (int n = 1; n < TFormaGeom::PreviewSlot; ++n)
    if (!g.ContourTexts[static_cast<std::size_t>(n)].empty()) return true;
  return false;
}

bool Confirmed(const std::string& question) {
  return ui::messageBox(question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
}

}  // namespace

// The question is asked only when some contour already has text. A cancelled dialog or a missing
// file leaves the project unmarked.
void TFormaGeom::PLoadClick() {
  if (AnyContourText(*this) && !Confirmed(Texts["PLoad"].Hint)) return;
  if (!ui::platform().openFileDialog(OpenDialog)) return;
  if (LoadGeometryFile(OpenDialog.FileName) == GeometryLoad::FileMissing) return;
  TimerModif.armOnce();
}

// The grid is refreshed and the bin's commands disabled, since ClearAllContours also emptied the
// bin.
void TFormaGeom::PDeleteAllClick() {
  if (AnyContourText(*this) && !Confirmed(Texts["PDeleteAll"].Hint)) return;
  ClearAllContours();
  RefreshContourGrid();
  ActionDelete.Enabled = false;
  DisableBinCommands();
  TimerModif.armOnce();
}

void TFormaGeom::DisableBinCommands() {
  ActionDeleteUndo.Enabled = false;
  ActionDeleteUndoList.Enabled = false;
  PList.Enabled = false;
}

// While shown, the bin covers the grid.
void TFormaGeom::PListClick() {
  ListBox.Visible = !ListBox.Visible;
  Repaint();
}

void TFormaGeom::ListBoxDblClick() { ActionDeleteUndoListExecute(); }

void TFormaGeom::ListBoxKeyDown(int& Key) {
  if (Key == ui::VK_RETURN) ActionDeleteUndoListExecute();
}

// The bin is closed, and the contours are recompiled and the grid refreshed from the slot texts.
void TFormaGeom::FormShow() {
  ListBox.Visible = false;
  RebuildAndCompile();
  RefreshContourGrid();
}

void TFormaGeom::FormHide() {
  ListBox.Visible = false;
  RebuildAndCompile();
}

void TFormaGeom::FormDeactivate() { FormaDaten->BroadcastToForms(FormCommand, CmdGeometryDeactivated); }

// With the bin shown, the first close only hides the bin and the window stays open.
void TFormaGeom::FormCloseQuery(bool& CanClose) {
  CanClose = true;
  if (!ListBox.Visible) return;
  ListBox.Visible = false;
  CanClose = false;
  Repaint();
}

// Key is set to 0 so Escape is not handled again; it closes the bin first and the window on the
// next press.
void TFormaGeom::FormKeyDown(int& Key) {
  if (Key != ui::VK_ESCAPE) return;
  Key = 0;
  if (ListBox.Visible) {
    ListBox.Visible = false;
    Repaint();
  } else {
    Hide();
  }
}

const ui::HandlerTable<TFormaGeom>& TFormaGeom::Handlers() {
  // Component names map to the handlers their commands run.
  static const ui::HandlerTable<TFormaGeom> handlers = {
      {"ActionDelete", &TFormaGeom::ActionDeleteExecute},
      {"ActionDeleteUndoList", &TFormaGeom::ActionDeleteUndoListExecute},
      {"ActionEdit", &TFormaGeom::ActionEditExecute},
      {"PLoad", &TFormaGeom::PLoadClick},
      {"ReplaceName", &TFormaGeom::ReplaceNameClick},
      {"ReplaceTyp", &TFormaGeom::ReplaceTypClick},
      {"PDeleteAll", &TFormaGeom::PDeleteAllClick},
      {"PList", &TFormaGeom::PListClick},
  };
  return handlers;
}

// Example: at Width equal to MinWidth, w is 75, so column 0 gets 56 and columns 2 and 3 get 75
// each, while the name column gets the grid's width minus 56, 150 and 37.
void TFormaGeom::FormResize() {
  if (StringGrid.ColWidths.size() < kGridColumns) StringGrid.SetSize(kGridColumns, GridRows);
  auto& widths = StringGrid.ColWidths;
  const int w = static_cast<int>(std::nearbyint(StringGrid.DefaultColWidth * static_cast<double>(Width) / MinWidth));
  widths[0] = static_cast<int>(std::nearbyint(w * 0.75));
  widths[2] = w;
  widths[3] = w;
  widths[1] = StringGrid.Width - widths[0] - widths[2] - widths[3] - widths[3] / 2;
}

void TFormaGeom::TimerDrawTimer() {
  // The timer is stopped first, so each arming gives one broadcast.
  TimerDraw.stop();
  FormaDaten->BroadcastToForms(FormCommand, CmdRedraw);
}

void TFormaGeom::TimerModifTimer() {
  TimerModif.stop();
  FormaDaten->BroadcastToForms(FormCommand, CmdRedraw);
  FormaDaten->BroadcastToForms(FormCommand, CmdProjectModified);
  // The flag is set only once the modification has been broadcast.
  ContoursModified = 1;
}
