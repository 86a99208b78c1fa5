#pragma once
// The process table as data: the grid of process rows with its column set,
// the recycle bin, the row clipboard, row selection mode and sequence marks,
// and the process list text that the interpreter and the NC generators read.
// The window only shows it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls.h"

class DataTextServices;

class ProcessTable {
public:
  static constexpr int RecycleBinLimit = 100;
  static constexpr int MaxSequenceMark = 254;

  // Row 0 the headers, column 0 the N column (row number or sequence mark).
  ui::StringGrid StringGrid;
  // The recycle bin: deleted rows, same columns as the table.
  ui::StringGrid StringGridAbort;
  // The copied rows, each with all cells of its row.
  std::vector<std::vector<std::string>> RowClipboard;

  // Row selection mode: whole rows from SelectionTop to SelectionBottom.
  bool RowSelectMode = false;
  int SelectionTop = 1;
  int SelectionBottom = 1;

  // Indexes of the known columns, -1 when the grid has none (LocateColumns).
  int ColumnN = -1, ColumnLabel = -1, ColumnName = -1, ColumnObject = -1, ColumnTool = -1;
  int ColumnT = -1, ColumnS = -1, ColumnG = -1, ColumnD = -1, ColumnQ = -1, ColumnF = -1, ColumnM = -1;
  int ColumnCN = -1, ColumnCZ0 = -1, ColumnCZ1 = -1, ColumnCZ2 = -1, ColumnCZ3 = -1;
  int ColumnCI = -1, ColumnCM = -1, ColumnCD = -1;

  // Empties the table, the bin and the clipboard, leaves row selection mode
  // and builds the columns of ProjectType (2 turning, 3 milling; anything
  // else two empty columns). Settings gets the type's default lines only
  // when it is empty.
  void SetupColumns(int ProjectType, std::vector<std::string>& Settings);
  // The settings lines a new project of ProjectType starts with: the
  // spindle limit and the blank ("smax=3000", "v1=-100", "v2=2", "w=60" for
  // turning); none for another type.
  static std::vector<std::string> StartingSettings(int ProjectType);
  void LocateColumns();
  // The first column whose trimmed, upper-cased header equals Name so
  // prepared; Column is untouched when there is none.
  bool FindColumn(std::string_view Name, int& Column) const;
  // The trimmed cells of columns 1.. of Row joined; empty for an empty row.
  void GetRowText(int Row, std::string& Text) const;
  bool RowEmpty(int Row) const;
  // The first row whose N cell carries the sequence mark Number.
  bool FindSequenceRow(int Number, int& Row) const;
  // True when some N cell (header included) holds "|".
  bool SequenceMarksInForce() const;
  // The smallest mark 1..254 that no N cell contains as "| n"; 0 when all
  // are taken.
  int NextSequenceMark() const;
  // Writes the row number into every N cell that holds no mark.
  void Renumber();
  // The process list text of the table: one block per written row.
  std::vector<std::string> ProcessListText() const;

  // Row editing. Confirm asks the delete question once and returns false
  // for No; the commands that return bool return whether the table changed.
  using Question = std::function<bool()>;
  // An empty row below the current one, made current.
  void InsertRow();
  bool ClearRow(const Question& Confirm);
  bool ClearColumn(const Question& Confirm);
  // Moves the selected non-empty rows into the bin and removes the selected
  // rows, never the last data row. Without a question for a cut.
  bool DeleteSelectedRows(const Question* Confirm);
  // Every non-empty row into the bin, one empty data row left.
  bool DeleteAllRows(const Question& Confirm);
  // Bin rows Top..Bottom back to the end of the table, then out of the bin.
  void RestoreFromRecycleBin(int Top, int Bottom);
  void DeleteFromRecycleBin(int Top, int Bottom);
  // The selected rows into the clipboard; a cut then deletes them.
  void CopyRows(bool Cut);
  void PasteRows();
  // Row From taken out and put in at row To (data rows only).
  void MoveRow(int From, int To);

  // The depth of a pointed tool from the input "z d a l" (surface, tool
  // diameter, point angle, optional length to subtract): false when z or a is
  // missing, d is 0 or |a| lies outside 90..150.
  static bool DepthFormula(DataTextServices& Reader, std::string_view Input, double& Depth);

  // The cells of a grid cell, empty text for cells outside the grid.
  const std::string& Cell(int Col, int Row) const;
  void SetCell(int Col, int Row, std::string Text);

  void EnterRowSelection(int Top, int Bottom);
  void LeaveRowSelection();
  // The selected rows: the selection in row selection mode, else the
  // current row.
  int SelectedTop() const;
  int SelectedBottom() const;

private:
  std::vector<std::string> RowCells(int Row) const;
  void InsertRowAt(int Row);
  void RemoveRowAt(int Row);
  void AppendToBin(std::vector<std::string> Cells);
};
