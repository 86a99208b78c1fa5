#include "ncoutput/process_table.h"

#include <algorithm>
#include <array>

#include "core/text.h"

using text::Trim;
using text::UpperAscii;

namespace {

const std::array<const char*, 11> kTurningHeaders = {"N", "Object", "Name", "Tool", "Label", "T",
                                                     "G", "S",      "Q",    "F",    "M"};
const std::array<const char*, 18> kMillingHeaders = {"N",  "Object", "Name", "Tool", "Label", "T",
                                                     "S",  "Q",      "FV",   "FH",   "CN",    "CZ0",
                                                     "CZ1", "CZ2",   "CZ3",  "CI",   "CM",    "CD"};
const std::array<const char*, 4> kTurningSettings = {"smax=3000", "v1=-100", "v2=2", "w=60"};
const std::array<const char*, 6> kMillingSettings = {"x1=-100", "x2=100", "y1=-75", "y2=75", "z1=-30", "z2=2"};

const std::string kNoText;

std::string Prepared(std::string_view s) { return UpperAscii(Trim(s)); }

// The text after the first "|" trimmed; false when the cell holds no mark.
bool MarkText(const std::string& cell, std::string& mark) {
  const auto bar = cell.find('|');
  if (bar == std::string::npos) return false;
  mark = std::string(Trim(std::string_view(cell).substr(bar + 1)));
  return true;
}

}  // namespace

const std::string& ProcessTable::Cell(int Col, int Row) const {
  if (!StringGrid.ValidCell(Col, Row)) return kNoText;
  return StringGrid.Cells[static_cast<std::size_t>(Col)][static_cast<std::size_t>(Row)];
}

void ProcessTable::SetCell(int Col, int Row, std::string Text) {
  if (!StringGrid.ValidCell(Col, Row)) return;
  StringGrid.Cells[static_cast<std::size_t>(Col)][static_cast<std::size_t>(Row)] = std::move(Text);
}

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
  auto write = [&](const auto& headers, const auto& defaults) {
    StringGrid.SetSize(static_cast<int>(headers.size()), 2);
    for (std::size_t c = 0; c < headers.size(); ++c) SetCell(static_cast<int>(c), 0, headers[c]);
    if (Settings.empty()) Settings.assign(defaults.begin(), defaults.end());
  };
  if (ProjectType == 2) write(kTurningHeaders, kTurningSettings);
  if (ProjectType == 3) write(kMillingHeaders, kMillingSettings);
  LocateColumns();
  StringGridAbort.SetSize(StringGrid.ColCount, 0);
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
  for (const auto& k : keys) this->*k.Field = -1;
  for (int c = 0; c < StringGrid.ColCount; ++c) {
    const std::string header = Prepared(Cell(c, 0)) + " ";
    for (const auto& k : keys) {
      if (header.starts_with(std::string(k.Key) + " ")) this->*k.Field = c;
    }
  }
}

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

void ProcessTable::GetRowText(int Row, std::string& Text) const {
  Text.clear();
  for (int c = 1; c < StringGrid.ColCount; ++c) Text += Trim(Cell(c, Row));
}

bool ProcessTable::RowEmpty(int Row) const {
  std::string text;
  GetRowText(Row, text);
  return text.empty();
}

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

void ProcessTable::Renumber() {
  if (ColumnN < 0) return;
  for (int r = 1; r < StringGrid.RowCount; ++r) {
    const std::string& cell = Cell(ColumnN, r);
    if (cell.find('|') != std::string::npos) continue;
    const std::string number = std::to_string(r);
    if (cell != number) SetCell(ColumnN, r, number);
  }
}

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
    lines.push_back(Cell(ColumnLabel, 0) + "=" + Cell(ColumnLabel, row));
    lines.emplace_back();
  }
  return lines;
}

void ProcessTable::EnterRowSelection(int Top, int Bottom) {
  RowSelectMode = true;
  SelectionTop = std::min(Top, Bottom);
  SelectionBottom = std::max(Top, Bottom);
}

void ProcessTable::LeaveRowSelection() {
  RowSelectMode = false;
  SelectionTop = SelectionBottom = StringGrid.Row;
}

int ProcessTable::SelectedTop() const { return RowSelectMode ? SelectionTop : StringGrid.Row; }
int ProcessTable::SelectedBottom() const { return RowSelectMode ? SelectionBottom : StringGrid.Row; }
