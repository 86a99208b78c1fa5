#pragma once
// The tool library (one tool description per line of ListBox/Tool.txt), the
// tool summary with its write-back into the process rows, and the automatic
// tool numbering of the T column.
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"

class ProcessTable;

namespace tools {

// The lines of the library section of the project type: between the first
// "{T}" and the first "{TT}" for turning (2), "{M}" and "{MM}" for milling
// (3), markers in any letter case, the section trimmed; the whole text when
// the markers are missing or in the wrong order.
std::vector<std::string> ToolSection(std::string_view FileText, int ProjectType);

// A library line as the list shows it: without its "|" comment, trimmed.
std::string ListText(std::string_view Line);

// What one library line puts into a process row. Each value is the text that
// was read after its key; empty when the key is missing or has no number.
struct ToolLineT {
  bool Valid = false;  // a quoted, non-empty name
  std::string Name;
  bool HasProcess = false;
  std::string Process;
  std::string Q;  // "first second third", trimmed
  std::string G;  // "97", "96" or empty; always written
  std::string T, S, M, F;
};
ToolLineT ParseToolLine(std::string_view Line);

// Puts a parsed line into Row of the table: TOOL, NAME, Q and G where the
// table has those columns, T, S, M and F only when present.
void ApplyToolLine(ProcessTable& Table, int Row, const ToolLineT& Tool);

// Numbers the T column: PerTool ("1.." down) one number per distinct TOOL
// text (exact comparison), else one number per non-empty row. Returns true
// when a tool is used in more than one row (the button's font turns red);
// always false per row. Nothing happens without a T column.
bool AssignToolNumbers(ProcessTable& Table, bool PerTool);

// The tool summary: one fixed row of headers (the tool name caption, then
// "T", "G", "S", "F", "Q", "M" for turning or "T", "S", "FV", "FH", "Q" for
// milling) and one row per distinct trimmed TOOL text in order of first use,
// with the cells of its first row; it may end with an empty row.
void BuildToolSummary(const ProcessTable& Table, int ProjectType, const std::string& ToolNameCaption,
                      ui::StringGrid& Summary);

// Writes the summary back: every summary cell goes into the column of the
// same header of every process row of that tool (names compared trimmed and
// upper-cased) where the cells differ likewise. True when a cell changed.
bool WriteBackToolSummary(ProcessTable& Table, const ui::StringGrid& Summary);

}  // namespace tools

// The tool controls of the process table window.
class ToolPanel {
public:
  ToolPanel();
  virtual ~ToolPanel() = default;

  // The library list (font 16) and the full lines it shows, in parallel.
  struct ListBoxT {
    std::vector<std::string> Items;
    int ItemIndex = -1;
    bool Visible = false;
  } ListBoxToolLoad;
  std::vector<std::string> ToolLines;
  // The summary; StringGridTool.Tag is 1 after an edit.
  ui::Panel PanelTool;
  ui::StringGrid StringGridTool;
  // "1..": down (Checked) numbers per tool; its font is red while a tool
  // repeats.
  ui::Action SpeedButtonIndex;
  bool SpeedButtonIndexRed = false;
  ui::Action POpen;

  // Fills the list from a section's lines: refilled only when its text
  // changes, the selected line kept when it is still there.
  void FillToolList(const std::vector<std::string>& Lines);
};
