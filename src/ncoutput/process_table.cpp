/*
 * Keeps the process grid (StringGrid), a recycle bin grid (StringGridAbort) and a row clipboard,
 * and turns the grid into "Header=value" text. SetupColumns must run first: it empties everything,
 * writes the header row for the project type and lets LocateColumns cache the column indexes that
 * most other methods check against -1. The editing commands shift rows by inserting or erasing in
 * every column vector of Cells and keep RowCount in step by hand; non-empty deleted rows go to the
 * bin. Sequence marks "| n" in the N column set the order in which ProcessListText emits rows, and
 * Renumber touches only unmarked N cells.
 */
#include "ncoutput/process_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/data_text.h"
#include "core/text.h"

using text::Trim;
using text::UpperAscii;

namespace {

// Header rows written by SetupColumns for project types 2 and 3; their first words are what
// LocateColumns matches.
const std::array<const char*, 11> kTurningHeaders = {"N", "Object", "Name", "Tool", "Label", "T",
                                                     "G", "S",      "Q",    "F",    "M"};
const std::array<const char*, 18> kMillingHeaders = {"N",  "Object", "Name", "Tool", "Label", "T",
                                                     "S",  "Q",      "FV",   "FH",   "CN",    "CZ0",
                                                     "CZ1", "CZ2",   "CZ3",  "CI",   "CM",    "CD"};
const std::array<const char*, 4> kTurningSettings = {"smax=3000", "v1=-100", "v2=2", "w=60"};
const std::array<const char*, 6> kMillingSettings = {"x1=-100", "x2=100", "y1=-75", "y2=75", "z1=-30", "z2=2"};

// Cell returns this by reference for cells outside the grid, so it needs static storage.
const std::string kNoText;

// Normalises keys for header matching: " label " and "Label" both become "LABEL".
std::string Prepared(std::string_view s) { return UpperAscii(Trim(s)); }

// The text after the first "|" trimmed; false when the cell holds no mark.
bool MarkText(const std::string& cell, std::string& mark) {
  // Example: "3 | 12" gives mark "12"; a bare "|" gives an empty mark and still returns true.
  const auto bar = cell.find('|');
  if (bar == std::string::npos) return false;
  mark = std::string(Trim(std::string_view(cell).substr(bar + 1)));
  return true;
}

}  // namespace

// Cells is indexed column first, then row.
const std::string& ProcessTable::Cell(int Col, int Row) const {
  if (!StringGrid.ValidCell(Col, Row)) return kNoText;
  return StringGrid.Cells[static_cast<std::size_t>(Col)][static_cast<std::size_t>(Row)];
}

// Writes outside the grid are dropped, matching Cell's empty text.
void ProcessTable::SetCell(int Col, int Row, std::string Text) {
  if (!StringGrid.ValidCell(Col, Row)) return;
  StringGrid.Cells[static_cast<std::size_t>(Col)][static_cast<std::size_t>(Row)] = std::move(Text);
}

// The grids are emptied before LeaveRowSelection, which copies StringGrid.Row (just set to 1) into
// both selection bounds. For any other type write never runs: the grid stays 2x2 with empty
// headers, every column index becomes -1 and Settings is left as it is.
void ProcessTable::SetupColumns(int ProjectType, std::vector<std::string>& Settings) {
  StringGrid.Cells.clear();
  StringGrid.ColWidths.clear();
  StringGrid.SetSize(2, 2);
  StringGrid.FixedCols = 1;
  StringGrid.FixedRows = 1;
  StringGrid.Col = 1;
  StringGrid.Row = 1;
  StringGridAbort.Cells.clear();
  StringGridAbort.ColWidths.clear();
  StringGridAbort.SetSize(0, 0);
  StringGridAbort.FixedCols = 0;
  StringGridAbort.FixedRows = 0;
  StringGridAbort.Row = 0;
  RowClipboard.clear();
  LeaveRowSelection();
  // One empty data row below the headers.
  auto write = [&](const auto& headers) {
    StringGrid.SetSize(static_cast<int>(headers.size()), 2);
    for (std::size_t c = 0; c < headers.size(); ++c) SetCell(static_cast<int>(c), 0, headers[c]);
    if (Settings.empty()) Settings = StartingSettings(ProjectType);
  };
  if (ProjectType == 2) write(kTurningHeaders);
  if (ProjectType == 3) write(kMillingHeaders);
  LocateColumns();
  // The bin gets the table's column count and no rows, so bin columns line up with table columns.
  StringGridAbort.SetSize(StringGrid.ColCount, 0);
}

std::vector<std::string> ProcessTable::StartingSettings(int ProjectType) {
  if (ProjectType == 2) return {kTurningSettings.begin(), kTurningSettings.end()};
  if (ProjectType == 3) return {kMillingSettings.begin(), kMillingSettings.end()};
  return {};
}

void ProcessTable::LocateColumns() {
  const struct {
    const char* Key;
    int ProcessTable::*Field;
  } keys[] = {
      {"CN", &ProcessTable::ColumnCN},       {"CD", &ProcessTable::ColumnCD},     {"CI", &ProcessTable::ColumnCI},
      {"CM", &ProcessTable::ColumnCM},       {"CZ0", &ProcessTable::ColumnCZ0},   {"CZ1", &ProcessTable::ColumnCZ1},
      {"CZ2", &ProcessTable::ColumnCZ2},     {"CZ3", &ProcessTable::ColumnCZ3},   {"N", &ProcessTable::ColumnN},
      {"LABEL", &ProcessTable::ColumnLabel}, {"NAME", &ProcessTable::ColumnName}, {"OBJECT", &ProcessTable::ColumnObject},
      {"S", &ProcessTable::ColumnS},         {"TOOL", &ProcessTable::ColumnTool}, {"G", &ProcessTable::ColumnG},
      {"D", &ProcessTable::ColumnD},         {"T", &ProcessTable::ColumnT},       {"Q", &ProcessTable::ColumnQ},
      {"F", &ProcessTable::ColumnF},         {"M", &ProcessTable::ColumnM},
  };
  // Every index is reset first, so a column that is no longer present does not keep an old index.
  for (const auto& k : keys) this->*k.Field = -1;
  // When two headers match one key, the later column wins.
  for (int c = 0; c < StringGrid.ColCount; ++c) {
    const std::string header = Prepared(Cell(c, 0)) + " ";
    for (const auto& k : keys) {
      // Only the header's first word counts: "CZ1 (mm) " starts with "CZ1 ", but "CZ10 " does not,
      // and "NAME " does not start with "N ".
      if (header.starts_with(std::string(k.Key) + " ")) this->*k.Field = c;
    }
  }
}

// Unlike LocateColumns, the whole prepared header must equal Name; the first match wins.
bool ProcessTable::FindColumn(std::string_view Name, int& Column) const {
  const std::string wanted = Prepared(Name);
  for (int c = 0; c < StringGrid.ColCount; ++c) {
    if (Prepared(Cell(c, 0)) == wanted) {
      Column = c;
      return true;
    }
  }
  return false;
}

// Column 0 is skipped, so a row holding only its number or mark counts as empty in RowEmpty.
void ProcessTable::GetRowText(int Row, std::string& Text) const {
  Text.clear();
  for (int c = 1; c < StringGrid.ColCount; ++c) Text += Trim(Cell(c, Row));
}

bool ProcessTable::RowEmpty(int Row) const {
  std::string text;
  GetRowText(Row, text);
  return text.empty();
}

// Number is compared as decimal text with the trimmed mark: 7 matches "| 7" and "|7", not "| 07".
// The header row is searched too; Row is untouched on failure.
bool ProcessTable::FindSequenceRow(int Number, int& Row) const {
  if (ColumnN < 0) return false;
  const std::string wanted = std::to_string(Number);
  std::string mark;
  for (int r = 0; r < StringGrid.RowCount; ++r) {
    if (MarkText(Cell(ColumnN, r), mark) && mark == wanted) {
      Row = r;
      return true;
    }
  }
  return false;
}

bool ProcessTable::SequenceMarksInForce() const {
  if (ColumnN < 0) return false;
  for (int r = 0; r < StringGrid.RowCount; ++r)
    if (Cell(ColumnN, r).find('|') != std::string::npos) return true;
  return false;
}

// Tries 1 up to MaxSequenceMark and returns the first n whose text "| n", blank included, occurs
// in no N cell.
int ProcessTable::NextSequenceMark() const {
  if (ColumnN < 0) return 0;
  for (int n = 1; n <= MaxSequenceMark; ++n) {
    const std::string text = "| " + std::to_string(n);
    bool used = false;
    for (int r = 0; r < StringGrid.RowCount && !used; ++r) used = Cell(ColumnN, r).find(text) != std::string::npos;
    if (!used) return n;
  }
  return 0;
}

// Starts at row 1 so the header stays; only unmarked cells that differ are written, e.g. row 3
// holding "5" becomes "3".
void ProcessTable::Renumber() {
  if (ColumnN < 0) return;
  for (int r = 1; r < StringGrid.RowCount; ++r) {
    const std::string& cell = Cell(ColumnN, r);
    if (cell.find('|') != std::string::npos) continue;
    const std::string number = std::to_string(r);
    if (cell != number) SetCell(ColumnN, r, number);
  }
}

// Row order: in row selection mode the selected rows in grid order; else, when marks are in force,
// the row with mark k for k = 1 up to RowCount - 1, so unmarked rows are left out; else every data
// row. Rows with an empty label are skipped. Each block is "Header=value" per non-empty cell from
// column 1 on, then the label line, then an empty line, e.g. "Tool=T1", "Label=Drill", "".
std::vector<std::string> ProcessTable::ProcessListText() const {
  std::vector<std::string> lines;
  const bool marks = SequenceMarksInForce();
  for (int k = 1; k < StringGrid.RowCount; ++k) {
    int row = k;
    if (RowSelectMode) {
      if (k < SelectionTop || k > SelectionBottom) continue;
    } else if (marks) {
      if (!FindSequenceRow(k, row)) continue;
    }
    if (ColumnLabel < 0 || Trim(Cell(ColumnLabel, row)).empty()) continue;
    for (int c = 1; c < StringGrid.ColCount; ++c) {
      if (c == ColumnLabel) continue;
      const std::string_view value = Trim(Cell(c, row));
      if (!value.empty()) lines.push_back(Cell(c, 0) + "=" + std::string(value));
    }
    // The label line comes last in each block and keeps its untrimmed cell.
    lines.push_back(Cell(ColumnLabel, 0) + "=" + Cell(ColumnLabel, row));
    lines.emplace_back();
  }
  return lines;
}

void ProcessTable::EnterRowSelection(int Top, int Bottom) {
  RowSelectMode = true;
  // Bounds are stored in ascending order whichever way the selection was dragged.
  SelectionTop = std::min(Top, Bottom);
  SelectionBottom = std::max(Top, Bottom);
}

void ProcessTable::LeaveRowSelection() {
  RowSelectMode = false;
  // Outside selection mode the bounds follow the current row.
  SelectionTop = SelectionBottom = StringGrid.Row;
}

int ProcessTable::SelectedTop() const { return RowSelectMode ? SelectionTop : StringGrid.Row; }
int ProcessTable::SelectedBottom() const { return RowSelectMode ? SelectionBottom : StringGrid.Row; }

std::vector<std::string> ProcessTable::RowCells(int Row) const {
  std::vector<std::string> cells;
  for (int c = 0; c < StringGrid.ColCount; ++c) cells.push_back(Cell(c, Row));
  return cells;
}

// Row is clamped to 0..RowCount, so RowCount appends; RowCount is raised by hand to match the
// longer column vectors.
void ProcessTable::InsertRowAt(int Row) {
  Row = std::clamp(Row, 0, StringGrid.RowCount);
  for (auto& column : StringGrid.Cells) column.insert(column.begin() + Row, std::string());
  ++StringGrid.RowCount;
}

void ProcessTable::RemoveRowAt(int Row) {
  // Header rows, out-of-range rows and the last remaining data row are refused, so RowCount never
  // drops below FixedRows + 1.
  if (Row < StringGrid.FixedRows || Row >= StringGrid.RowCount || StringGrid.RowCount <= StringGrid.FixedRows + 1) return;
  for (auto& column : StringGrid.Cells) column.erase(column.begin() + Row);
  --StringGrid.RowCount;
}

// The bin is widened to the table's column count when needed; the oldest rows (row 0) are dropped
// until there is room, so at 100 rows one row is erased and the new row makes 100 again. The new
// row is last and current; cells beyond the bin's columns are dropped.
void ProcessTable::AppendToBin(std::vector<std::string> Cells) {
  auto& bin = StringGridAbort;
  if (bin.ColCount < StringGrid.ColCount) bin.SetSize(StringGrid.ColCount, bin.RowCount);
  while (bin.RowCount >= RecycleBinLimit) {
    for (auto& column : bin.Cells) column.erase(column.begin());
    --bin.RowCount;
  }
  bin.SetSize(bin.ColCount, bin.RowCount + 1);
  for (std::size_t c = 0; c < Cells.size() && c < bin.Cells.size(); ++c)
    bin.Cells[c][static_cast<std::size_t>(bin.RowCount - 1)] = std::move(Cells[c]);
  bin.Row = bin.RowCount - 1;
}

void ProcessTable::InsertRow() {
  // The current row is clamped first, so from the header row (0) the new row becomes row 1; with
  // RowCount 4 and Row 2 it goes in at 3.
  const int row = std::clamp(StringGrid.Row, 0, StringGrid.RowCount - 1) + 1;
  InsertRowAt(row);
  StringGrid.Row = row;
}

bool ProcessTable::ClearRow(const Question& Confirm) {
  const int row = StringGrid.Row;
  // The header row and an already empty row return false without asking; column 0 is cleared too.
  if (row < 1 || RowEmpty(row) || !Confirm()) return false;
  for (int c = 0; c < StringGrid.ColCount; ++c) SetCell(c, row, "");
  return true;
}

bool ProcessTable::ClearColumn(const Question& Confirm) {
  const int col = StringGrid.Col;
  bool asked = false, changed = false;
  // The question is asked once, at the first non-empty cell; a column with no text returns false
  // without asking. Row 0 is never cleared.
  for (int r = 1; r < StringGrid.RowCount; ++r) {
    if (Cell(col, r).empty()) continue;
    if (!asked) {
      asked = true;
      if (!Confirm()) return false;
    }
    SetCell(col, r, "");
    changed = true;
  }
  return changed;
}

bool ProcessTable::DeleteSelectedRows(const Question* Confirm) {
  // The range is clamped to data rows. The question is asked only when some row in it has text; a
  // null Confirm, as from a cut, deletes without asking.
  const int top = std::max(SelectedTop(), 1);
  const int bottom = std::min(SelectedBottom(), StringGrid.RowCount - 1);
  if (top > bottom) return false;
  if (Confirm) {
    for (int r = top; r <= bottom; ++r) {
      if (RowEmpty(r)) continue;
      if (!(*Confirm)()) return false;
      break;
    }
  }
  // Rows are binned before their cells are cleared and removed, so the bin holds the text.
  for (int r = top; r <= bottom; ++r)
    if (!RowEmpty(r)) AppendToBin(RowCells(r));
  for (int r = top; r <= bottom; ++r)
    for (int c = 0; c < StringGrid.ColCount; ++c) SetCell(c, r, "");
  // Removal is always at top, since each erase moves the next row up. RemoveRowAt refuses the last
  // data row: with rows 1..2 both selected, one row is erased and the other stays, now empty.
  for (int i = top; i <= bottom; ++i) {
    RemoveRowAt(top);
    StringGrid.Row = std::min(top, StringGrid.RowCount - 1);
  }
  // With one data row left, selection mode ends; otherwise the selection collapses onto the
  // current row.
  if (StringGrid.RowCount <= 2) LeaveRowSelection();
  if (RowSelectMode) SelectionTop = SelectionBottom = StringGrid.Row;
  return true;
}

bool ProcessTable::DeleteAllRows(const Question& Confirm) {
  bool any = false;
  for (int r = 1; r < StringGrid.RowCount && !any; ++r) any = !RowEmpty(r);
  // The question is asked only when some row has text; true is returned even for an already empty
  // table.
  if (any && !Confirm()) return false;
  for (int r = 1; r < StringGrid.RowCount; ++r)
    if (!RowEmpty(r)) AppendToBin(RowCells(r));
  StringGrid.SetSize(StringGrid.ColCount, 2);
  // Row 1 is cleared explicitly so that the remaining data row is blank.
  for (auto& column : StringGrid.Cells) column[1].clear();
  StringGrid.Row = 1;
  LeaveRowSelection();
  return true;
}

void ProcessTable::RestoreFromRecycleBin(int Top, int Bottom) {
  auto& bin = StringGridAbort;
  // Top and Bottom are clamped to the bin's rows; after clamping, Top > Bottom means nothing to
  // restore.
  Top = std::max(Top, 0);
  Bottom = std::min(Bottom, bin.RowCount - 1);
  if (Top > Bottom) return;
  for (int b = Top; b <= Bottom; ++b) {
    const int last = StringGrid.RowCount - 1;
    // The last row is reused when it is an empty data row, else a row is appended; last < 1 means
    // only the header exists.
    if (last < 1 || !RowEmpty(last)) InsertRowAt(StringGrid.RowCount);
    const int target = StringGrid.RowCount - 1;
    for (int c = 0; c < StringGrid.ColCount && c < bin.ColCount; ++c)
      SetCell(c, target, bin.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(b)]);
  }
  StringGrid.Row = StringGrid.RowCount - 1;
  // Bin rows leave the bin only after all of them are copied, so b indexes the bin as it was.
  DeleteFromRecycleBin(Top, Bottom);
}

void ProcessTable::DeleteFromRecycleBin(int Top, int Bottom) {
  auto& bin = StringGridAbort;
  Top = std::max(Top, 0);
  Bottom = std::min(Bottom, bin.RowCount - 1);
  if (Top > Bottom) return;
  // The range is inclusive. Example: 5 rows, deleting 3..4 leaves 3 rows and the current row
  // clamp(3, 0, 2) = 2.
  for (auto& column : bin.Cells) column.erase(column.begin() + Top, column.begin() + Bottom + 1);
  bin.RowCount -= Bottom - Top + 1;
  bin.Row = std::clamp(Top, 0, std::max(bin.RowCount - 1, 0));
}

void ProcessTable::CopyRows(bool Cut) {
  // The clipboard is replaced, and each entry holds every cell of its row, N included.
  RowClipboard.clear();
  for (int r = std::max(SelectedTop(), 1); r <= SelectedBottom() && r < StringGrid.RowCount; ++r)
    RowClipboard.push_back(RowCells(r));
  // A cut deletes without asking, so the cut rows also land in the bin.
  if (Cut) DeleteSelectedRows(nullptr);
}

void ProcessTable::PasteRows() {
  for (const auto& cells : RowClipboard) {
    // Each row goes below the current row, which then becomes current, so pasted rows keep their
    // order.
    InsertRow();
    for (int c = 0; c < StringGrid.ColCount && c < static_cast<int>(cells.size()); ++c)
      SetCell(c, StringGrid.Row, cells[static_cast<std::size_t>(c)]);
  }
  // An empty row 1 (as in a freshly set up table) is removed, and the current row moves up with
  // the shifted rows.
  if (StringGrid.RowCount > 2 && RowEmpty(1)) {
    RemoveRowAt(1);
    StringGrid.Row = std::max(StringGrid.Row - 1, 1);
  }
}

void ProcessTable::MoveRow(int From, int To) {
  const int last = StringGrid.RowCount - 1;
  // Header rows and equal or out-of-range positions are ignored.
  if (From < 1 || To < 1 || From > last || To > last || From == To) return;
  for (auto& column : StringGrid.Cells) {
    auto from = column.begin() + From, to = column.begin() + To;
    // From 2 to 4 rotates rows 2..4 left, so rows 3 and 4 move up and the old row 2 lands at 4;
    // from 4 to 2 rotates so row 4 lands at 2 and rows 2 and 3 move down.
    if (From < To) std::rotate(from, from + 1, to + 1);
    else std::rotate(to, from, from + 1);
  }
  StringGrid.Row = To;
}

bool ProcessTable::DepthFormula(DataTextServices& Reader, std::string_view Input, double& Depth) {
  Reader.GetKeywordValue(Input, "");
  // After GetKeywordValue, Values[1] to Values[4] are read as z, d, a and l.
  const double z = Reader.Values[1], d = Reader.Values[2], a = Reader.Values[3], l = Reader.Values[4];
  if (z == NoValue || a == NoValue || d == NoValue || d == 0) return false;
  if (std::abs(a) < 90 || std::abs(a) > 150) return false;
  // The half angle is 90 - |a|/2 degrees in radians: a = 90 gives 45°, tan 1, so z = 0 and d = 10
  // give depth -5; a = 118 gives 31°, tan ≈ 0.6009, depth ≈ -3.004, and l = 2 makes it ≈ -5.004.
  const double half = (90 - std::abs(a) / 2) * std::numbers::pi / 180;
  Depth = z - std::tan(half) * std::abs(d) / 2;
  if (l != NoValue) Depth -= std::abs(l);
  return true;
}
