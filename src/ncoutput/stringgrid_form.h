#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ncoutput/process_table.h"
#include "ncoutput/process_templates.h"
#include "ncoutput/program_panel.h"
#include "ncoutput/tool_library.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

// The process table window with the NC program panel.
class TFormaStringGrid : public ui::Form,
                         public ProcessTable,
                         public ProgramPanel,
                         public TemplatePanel,
                         public ToolPanel {
public:
  TFormaStringGrid();

  // Process templates in PathProcesses, the tool library in the program
  // folder, NC programs saved in PathProgram.
  ui::FileDialog OpenDialogProcesses;
  ui::FileDialog SaveDialogProcesses;
  ui::FileDialog OpenDialogTool;
  ui::FileDialog SaveDialogProgram;
  // Translated texts shown instead of the grid titles LABEL, NAME, OBJECT,
  // POSITION and TOOL, which stay as they are in the cells because the
  // columns are found by them.
  std::string CaptionLabel;
  std::string CaptionName;
  std::string CaptionObject;
  std::string CaptionPosition;
  std::string CaptionTool;

  // Runs the process interpreter on the process table; the main window's
  // repaint chain enables and executes it after every successful compilation.
  ui::Action ActionAuto;
  // How often ActionAutoExecute ran since the form was created.
  int ActionAutoRuns = 0;
  // Writes the process list text of the table into ProcessList and runs the
  // process interpreter on it; the caption becomes the interpreter's error.
  // Nothing happens without a project type, while a run is in progress
  // (ActionAuto disabled) or without the N, LABEL and NAME columns.
  void ActionAutoExecute();
  // Scratch lines; here the text being assembled.
  std::vector<std::string> WorkLines;
  // The process list text of the last run, kept for the NC generators.
  std::vector<std::string> ProcessList;
  // Whether the last run of the interpreter succeeded; NC output is made only
  // after a successful run.
  bool LastRunSucceeded = false;

  // ---- Controls: the state the window shows ----

  // Main menu: "Шаблоны" ("Processes"), "Инструменты" ("Tools"), "Программа"
  // ("Program") and "<<<" (back to the table); the post-processor menu is the program panel's.
  ui::Action PMuster, PTool, PProgram, PAbort;
  // Pop-up menu of the table.
  ui::Action Table, InsertRows, ClearRows, ClearCols, ActionDeleteRow, DeleteObjRowsAll, DeleteObjRowsAbort;
  ui::Action ProcessSelect, ProcessCopy, ProcessCopyDelete, ProcessPaste, RowsIndex, Formel_Z;
  ui::Action ActionParameterGeom, ActionParameterTool;
  ui::Action Processes, ProcessesEdit, Quell;
  // "Автоматический режим" ("Auto"): automatic column widths (checked at start).
  ui::Action PAuto;
  // Toolbar: save, "<>", "E", ("1.." is the tool panel's), the five column-hiding toggles ('/ "G"'
  // OBJECT, '/ "P"' NAME, "/ G" POSITION and LABEL, "/ T" tool values,
  // "/ C" cycle values) and "?" (column help).
  ui::Action SpeedButtonSave, SpeedButtonProcess, SpeedButtonRadius;
  ui::Action SpeedButtonEnabledObject, SpeedButtonEnabledName, SpeedButtonEnabledGeom, SpeedButtonEnabledTool,
      SpeedButtonEnabledCycle;
  ui::Action SpeedButtonInfo;
  // The one-line column help at the bottom; its caption is the help text.
  ui::Panel PanelInfo;
  // The recycle bin grid is shown over the table.
  bool RecycleBinShown = false;
  // The toolbar of the table (hidden while an overlay needs the room).
  bool ToolBarShown = true;

  // The program panel's bar below the program text.
  ui::Panel PanelProgram;
  static constexpr int MemoFontMin = ProgramPanel::MinFontSize;
  static constexpr int MemoFontMax = ProgramPanel::MaxFontSize;

  // Lays the controls out again 100 ms after a project was opened.
  ui::Timer TimerResize;

  // The pixel width of a text in the grid's font; the window sets it. Without
  // a window every character counts 8 pixels.
  std::function<int(const std::string&)> TextWidth;

  // The controls that run a handler without arguments, by object name.
  using Handler = void (TFormaStringGrid::*)();
  static const std::vector<std::pair<const char*, Handler>>& Handlers();

  // ---- Table setup and the overlays ----

  // Empties the table and the recycle bin and builds the columns of the
  // main window's project type, seeding its default settings lines.
  void SetupProcessGrid();
  // Closes every overlay and returns to the table.
  void ShowProcessGrid();
  // True while no overlay covers the table, which then has the focus.
  bool TableInFront() const;
  // Refreshes the command states and the column help after a cell change.
  void StringGridClick();
  // The help line for the current cell: the cycle name for a CN cell, else
  // the column's text; empty for columns without help.
  std::string ColumnHelpText() const;
  // "?": empties the help line and shows or hides it; a click on the line
  // hides it.
  void SpeedButtonInfoClick();
  void PanelInfoClick();

  // ---- Column widths and drawing ----

  // Column widths: automatic widths (when "Автоматический режим" ("Auto") is on),
  // the columns hidden by the pressed toggles, the spread over the grid.
  void FormResize();
  void PAutoClick();
  // The five column-hiding toggles.
  void SpeedButtonEnabledObjectClick();
  void SpeedButtonEnabledNameClick();
  void SpeedButtonEnabledGeomClick();
  void SpeedButtonEnabledToolClick();
  void SpeedButtonEnabledCycleClick();
  // The text a cell of Grid shows: trimmed, the five known titles
  // translated.
  std::string ShownCellText(const ui::StringGrid& Grid, int Col, int Row) const;
  enum class CellColour { ButtonFace, Window };
  // The background of a data cell of the table by its column.
  CellColour CellBackground(int Col, int Row) const;

  // ---- Life cycle and keys ----

  void FormShow();
  void FormActivate();
  void FormDeactivate();
  // Closing with an overlay open only returns to the table.
  void FormCloseQuery(bool& CanClose);
  // Key preview of the whole window; Key 0 afterwards when it was used.
  void FormKeyDown(int& Key);
  // Keys of the table (Shift is a ui::ShiftFlag set); the row selection
  // follows Shift+Up and Shift+Down from SelectionAnchor.
  void StringGridKeyDown(int& Key, int Shift);
  int SelectionAnchor = 1;
  void StringGridEnter();
  void StringGridExit();
  // The cell editor opened; the edited text was set.
  void StringGridGetEditText();
  void StringGridSetEditText(int Col, int Row, const std::string& Value);
  // A row dragged by its N cell onto another row.
  void StringGridRowMoved(int From, int To);
  // Recycle bin: Enter and double click restore the selected rows, Delete
  // removes them, Esc returns to the table.
  void StringGridAbortKeyDown(int& Key, int Top, int Bottom);
  // Ctrl with the wheel over the program text: forward smaller.
  void MemoCncMouseWheel(int Delta, bool Ctrl);

  // ---- Commands ----

  // Row editing commands of the table; each ends with the main window's
  // RefreshView when it changed the table.
  void InsertRowsClick();
  void ClearRowsClick();
  void ClearColsClick();
  void ActionDeleteRowExecute();
  void DeleteObjRowsAllClick();
  // "Корзина" ("Recycle bin"): the recycle bin in front of the table.
  void DeleteObjRowsAbortClick();
  // "Копировать" ("Copy", Cut false) and "Вырезать" ("Cut", Cut true).
  void ProcessCopyClick(bool Cut);
  void ProcessCopyClick() { ProcessCopyClick(false); }
  void ProcessCopyDeleteClick() { ProcessCopyClick(true); }
  void ProcessPasteClick();
  // The selected bin rows back into the table, or out of the bin.
  void RestoreFromRecycleBin(int Top, int Bottom);
  void DeleteFromRecycleBinRows(int Top, int Bottom);
  // Down on the last row: an empty row at the end.
  void AppendRowBelowLast();
  // The depth of a pointed tool into CZ2 of the current row, asked as
  // "z d a l"; the last input is offered again.
  void Formel_ZClick();
  std::string FormelInput;
  // Sets or removes the sequence mark of the current row.
  void RowsIndexClick();
  // "<>": row selection mode on or off.
  void SpeedButtonProcessClick();
  // The contour numbers selected in the main window into the LABEL cell of
  // the current row, when its TOOL cell is not empty.
  void PutSelectedLabels(std::span<const std::int32_t> Selection);
  // "Геометрия" ("Geometry"): the current row's contour numbers go to the main window's
  // geometry panel.
  void ActionParameterGeomExecute();
  // "E": the tool-centre path of a freshly interpreted program.
  void SpeedButtonRadiusClick();
  // The save button saves the project through the main window.
  void SpeedButtonSaveClick();

  // The program panel's handlers that read the table and the other windows
  // (program_panel_grid.cpp).
  // The generators the panel runs; a test may put recorders in.
  nc::GeneratorSet Generators = nc::StandardGenerators();
  // The main window's project file name, for the proposed program name; the
  // main window sets it.
  std::function<std::string()> ProjectFileNameOf;
  // Regenerates the program text after a successful interpreter run.
  void GenerateProgram();
  // Everything the generators read, from the table and the other windows.
  nc::GeneratorInput ProgramInput() const;
  // The TOOL cells the tool list covers: the selected rows in row selection
  // mode, else every data row.
  std::vector<std::string> ToolListCells() const;
  // A post-processor item: checks it alone and regenerates.
  void PostProcessorClick(nc::PostProcessor Control);
  // A click on an output or format option: regenerates, except while
  // "Включить все" ("Enable all") sets the format options.
  void ProgramOptionClick();
  // "Зона" ("Zone"): the holes' return plane changes the tool path as well
  // as the program, so the interpreter runs again before the program is
  // made, and the view follows.
  void CheckBoxPlanClick();
  void CheckBoxAllClick();
  void ButtonModivActivClick();
  void ButtonProgramSaveClick();
  // "Программа" ("Program"): opens the panel after a run of the interpreter, or closes it.
  void PProgramClick();
  // The six post-processor items.
  void FanucClick();
  void Siemens_840_CClick();
  void Siemens_840_DClick();
  void Tnc410Click();
  void Tnc426Click();
  void Tnc530Click();

  // Templates (process_templates_grid.cpp). Saves the selected rows as a
  // template (row selection mode only) and opens it with the shell.
  void ProcessesSaveClick();
  // The open dialog, the height question (milling) and the insertion with
  // the tool numbering; false when nothing was inserted.
  bool LoadTemplateFile();
  // The replacement panel's lines from the template folder's txt files;
  // false when there are none.
  bool FillReplacementPanel();
  void ButtonLangAllClick();
  void PopupMenuPopup();
  void ProcessesTranslClick();
  // "Шаблоны" ("Processes"): a template into the table.
  void PMusterClick();
  // "Редактировать" ("Edit"): shows or hides the replacement panel.
  void ProcessesEditClick();

  // Tools (tool_library_grid.cpp).
  void RunAssignToolNumbers();
  void SpeedButtonIndexClick();
  // The library section of the project type into ToolLines and the list;
  // false without a tool file.
  bool LoadToolList();
  void ListBoxToolLoadDblClick();
  void POpenClick();
  void FillToolSummary();
  void StringGridToolSetEditText();
  void StringGridToolExit();
  // "Инструмент" ("Tools"): shows or hides the library list.
  void ActionParameterToolExecute();
  // "Инструменты" ("Tools"): shows or hides the tool summary.
  void PToolClick();

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;

private:
  int Width(const std::string& Text) const;
  void ToggleColumns();
};
