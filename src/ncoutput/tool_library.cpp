/*
 * Reads the tool library text and turns it into process-table edits. ToolSection cuts the project
 * type's section out of the file, ListText gives each line's list text, and ParseToolLine turns a
 * chosen line into a ToolLineT that ApplyToolLine writes into one row. AssignToolNumbers then
 * refills the T column. BuildToolSummary collapses the process rows into one row per tool, and
 * WriteBackToolSummary copies edits in that summary back to every matching row by header name.
 */
#include "ncoutput/tool_library.h"

#include <algorithm>

#include "core/data_text.h"
#include "core/text.h"
#include "core/textfile.h"
#include "ncoutput/process_table.h"

namespace tools {

std::vector<std::string> ToolSection(std::string_view FileText, int ProjectType) {
  // Upper-casing ASCII keeps every byte where it was.
  const std::string upper = text::UpperAscii(FileText);
  // Any project type other than 2, including 0, uses the milling markers.
  const std::string open = ProjectType == 2 ? "{T}" : "{M}";
  const std::string close = ProjectType == 2 ? "{TT}" : "{MM}";
  std::string_view section = FileText;
  const std::size_t from = upper.find(open);
  const std::size_t to = upper.find(close);
  // The positions found in the upper-cased copy are valid in FileText because both have the same
  // length. For "x{M}a\nb{MM}" the section is "a\nb".
  if (from != std::string::npos && to != std::string::npos && from + open.size() <= to)
    section = FileText.substr(from + open.size(), to - from - open.size());
  section = text::Trim(section);
  if (section.empty()) return {};
  return textfile::SplitLines(section);
}

std::string ListText(std::string_view Line) {
  // With no "|" the find gives npos and min clamps it to the line's length, so the whole line is
  // kept. "Drill 5 | old" becomes "Drill 5".
  return std::string(text::Trim(Line.substr(0, std::min(Line.find('|'), Line.size()))));
}

ToolLineT ParseToolLine(std::string_view Line) {
  ToolLineT tool;
  const std::size_t open = Line.find('"');
  if (open == std::string_view::npos) return tool;
  const std::size_t close = Line.find('"', open + 1);
  if (close == std::string_view::npos) return tool;
  // Only the first two quotes delimit the name. A line without a closing quote, or with a blank
  // name, returns a tool with Valid false.
  tool.Name = std::string(text::Trim(Line.substr(open + 1, close - open - 1)));
  if (tool.Name.empty()) return tool;
  tool.Valid = true;

  const std::size_t lp = Line.find('('), rp = Line.find(')');
  if (lp != std::string_view::npos && rp != std::string_view::npos && lp < rp) {
    tool.HasProcess = true;
    tool.Process = std::string(text::Trim(Line.substr(lp + 1, rp - lp - 1)));
  }

  // Keywords are read only after the last quote, so letters inside the name cannot be taken as
  // keys.
  std::string rest = text::UpperAscii(Line.substr(Line.rfind('"') + 1));
  std::replace(rest.begin(), rest.end(), '\t', ' ');
  DataTextServices reader;
  const auto value = [&](const char* key) {
    // A key the reader reports as NoValue gives an empty text, which ApplyToolLine then skips for
    // T, S, M and F.
    return reader.GetKeywordValue(rest, key) == NoValue ? std::string() : reader.ValueTexts[1];
  };
  std::string first = value("D"), second = value("A");
  // The A1= and A2= values take precedence over D and A when they are present.
  if (std::string a1 = value("A1="); !a1.empty()) first = a1;
  if (std::string a2 = value("A2="); !a2.empty()) second = a2;
  tool.Q = std::string(text::Trim(first + " " + second + " " + value("L")));
  // When both are present, G97 is checked first.
  if (rest.find("G97") != std::string::npos)
    tool.G = "97";
  else if (rest.find("G96") != std::string::npos)
    tool.G = "96";
  tool.T = value("T");
  tool.S = value("S");
  tool.M = value("M");
  tool.F = value("F");
  return tool;
}

void ApplyToolLine(ProcessTable& Table, int Row, const ToolLineT& Tool) {
  // A line without a valid name, or a table without a TOOL column, changes nothing.
  if (!Tool.Valid || Table.ColumnTool < 0) return;
  Table.SetCell(Table.ColumnTool, Row, Tool.Name);
  if (Table.ColumnName >= 0 && Tool.HasProcess) Table.SetCell(Table.ColumnName, Row, Tool.Process);
  if (Table.ColumnQ >= 0) Table.SetCell(Table.ColumnQ, Row, Tool.Q);
  if (Table.ColumnG >= 0) Table.SetCell(Table.ColumnG, Row, Tool.G);
  const struct {
    int column;
    const std::string& value;
  } optional[] = {{Table.ColumnT, Tool.T}, {Table.ColumnS, Tool.S}, {Table.ColumnM, Tool.M}, {Table.ColumnF, Tool.F}};
  for (const auto& o : optional)
    if (o.column >= 0 && !o.value.empty()) Table.SetCell(o.column, Row, o.value);
}

bool AssignToolNumbers(ProcessTable& Table, bool PerTool) {
  if (Table.ColumnT < 0) return false;
  const int rows = Table.StringGrid.RowCount;
  int counter = 0;
  bool repeated = false;
  if (PerTool) {
    // Every number is cleared first, so a row that already has a number further down was filled by
    // the propagation below. Row 0 is the header and is never touched.
    for (int r = 1; r < rows; ++r) Table.SetCell(Table.ColumnT, r, "");
    for (int r = 1; r < rows; ++r) {
      // Skipping numbered rows keeps a repeated tool from taking a fresh number. For the tools A,
      // B, A the column reads 1, 2, 1 and the result is true.
      if (Table.RowEmpty(r) || Table.ColumnTool < 0 || !Table.Cell(Table.ColumnT, r).empty()) continue;
      const std::string tool = Table.Cell(Table.ColumnTool, r);
      if (text::Trim(tool).empty()) continue;
      const std::string number = std::to_string(++counter);
      Table.SetCell(Table.ColumnT, r, number);
      for (int later = r + 1; later < rows; ++later) {
        // Later rows must match the tool text exactly, with no trimming, so "A" and "A " get
        // different numbers.
        if (Table.Cell(Table.ColumnTool, later) != tool) continue;
        Table.SetCell(Table.ColumnT, later, number);
        repeated = true;
      }
    }
    return repeated;
  }
  for (int r = 1; r < rows; ++r) {
    Table.SetCell(Table.ColumnT, r, "");
    // Empty rows stay blank and are not counted, so the rows 1, empty, 3 are numbered 1, blank, 2.
    if (!Table.RowEmpty(r)) Table.SetCell(Table.ColumnT, r, std::to_string(++counter));
  }
  return false;
}

void BuildToolSummary(const ProcessTable& Table, int ProjectType, const std::string& ToolNameCaption,
                      ui::StringGrid& Summary) {
  const std::vector<std::string> headers =
      ProjectType == 2 ? std::vector<std::string>{ToolNameCaption, "T", "G", "S", "F", "Q", "M"}
                       : std::vector<std::string>{ToolNameCaption, "T", "S", "FV", "FH", "Q"};
  const int cols = static_cast<int>(headers.size());
  // Resizing to zero first drops any earlier contents before the new header row is written.
  Summary.SetSize(0, 0);
  Summary.FixedCols = 1;
  Summary.FixedRows = 1;
  Summary.SetSize(cols, 2);
  for (int c = 0; c < cols; ++c) Summary.Cells[static_cast<std::size_t>(c)][0] = headers[static_cast<std::size_t>(c)];
  if (Table.ColumnTool < 0) return;
  std::vector<int> source(headers.size(), -1);
  // Column 0 is the name column and is never looked up. Headers that the process table does not
  // have keep -1, so their cells stay empty.
  for (int c = 1; c < cols; ++c) Table.FindColumn(headers[static_cast<std::size_t>(c)], source[static_cast<std::size_t>(c)]);

  std::vector<std::string> known;
  const int rows = Table.StringGrid.RowCount;
  for (int r = 1; r < rows; ++r) {
    const std::string name(text::Trim(Table.Cell(Table.ColumnTool, r)));
    // Names are compared after trimming but with their letter case kept, so only the first row of
    // each tool supplies the summary's cells.
    if (name.empty() || std::find(known.begin(), known.end(), name) != known.end()) continue;
    known.push_back(name);
    const auto last = static_cast<std::size_t>(Summary.RowCount - 1);
    Summary.Cells[0][last] = name;
    for (int c = 1; c < cols; ++c)
      if (source[static_cast<std::size_t>(c)] >= 0)
        Summary.Cells[static_cast<std::size_t>(c)][last] = Table.Cell(source[static_cast<std::size_t>(c)], r);
    // A row is added after each new tool unless the last process row was reached. For the rows A,
    // B, A the summary ends with an empty row.
    if (r != rows - 1) Summary.SetSize(cols, Summary.RowCount + 1);
  }
}

bool WriteBackToolSummary(ProcessTable& Table, const ui::StringGrid& Summary) {
  if (Table.ColumnTool < 0) return false;
  const auto same = [](std::string_view a, std::string_view b) {
    return text::UpperText(text::Trim(a)) == text::UpperText(text::Trim(b));
  };
  bool changed = false;
  const ui::StringGrid& grid = Table.StringGrid;
  for (int s = 1; s < Summary.RowCount; ++s) {
    const std::string& name = Summary.Cells[0][static_cast<std::size_t>(s)];
    if (text::Trim(name).empty()) continue;
    for (int r = 1; r < grid.RowCount; ++r) {
      if (!same(Table.Cell(Table.ColumnTool, r), name)) continue;
      for (int c = 1; c < Summary.ColCount; ++c) {
        const std::string& header = Summary.Cells[static_cast<std::size_t>(c)][0];
        const std::string& value = Summary.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
        for (int pc = 0; pc < grid.ColCount; ++pc) {
          // Every process column whose header matches is written, and a cell that differs only in
          // case or blanks is left as it is.
          if (!same(Table.Cell(pc, 0), header) || same(Table.Cell(pc, r), value)) continue;
          Table.SetCell(pc, r, value);
          changed = true;
        }
      }
    }
  }
  return changed;
}

}  // namespace tools

ToolPanel::ToolPanel() {
  // The summary panel starts hidden and empty, with numbering per row.
  PanelTool.Visible = false;
  StringGridTool.SetSize(0, 0);
  SpeedButtonIndex.Checked = false;
}

void ToolPanel::FillToolList(const std::vector<std::string>& Lines) {
  std::vector<std::string> items;
  items.reserve(Lines.size());
  for (const std::string& line : Lines) items.push_back(tools::ListText(line));
  // An identical list is left untouched, so the current selection is kept.
  if (items == ListBoxToolLoad.Items) return;
  const std::string selected =
      ListBoxToolLoad.ItemIndex >= 0 && ListBoxToolLoad.ItemIndex < static_cast<int>(ListBoxToolLoad.Items.size())
          ? ListBoxToolLoad.Items[static_cast<std::size_t>(ListBoxToolLoad.ItemIndex)]
          : std::string();
  ListBoxToolLoad.Items = std::move(items);
  // The first item with the old text is selected again. If none matches, or nothing was selected,
  // the selection becomes -1.
  const auto it = std::find(ListBoxToolLoad.Items.begin(), ListBoxToolLoad.Items.end(), selected);
  ListBoxToolLoad.ItemIndex =
      selected.empty() || it == ListBoxToolLoad.Items.end() ? -1 : static_cast<int>(it - ListBoxToolLoad.Items.begin());
}
