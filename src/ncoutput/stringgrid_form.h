#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ncoutput/process_table.h"
#include "ncoutput/process_templates.h"
#include "ncoutput/program_panel.h"
#include "ncoutput/tool_library.h"
#include "ui/controls.h"
#include "ui/form.h"

// The process table window with the NC program panel.
class TFormaStringGrid : public ui::Form,
                         public ProcessTable,
                         public ProgramPanel,
                         public TemplatePanel,
                         public ToolPanel {
public:
  TFormaStringGrid() : ui::Form("TFormaStringGrid") {}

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

  // Empties the table and the recycle bin and builds the columns of the
  // main window's project type, seeding its default settings lines.
  void SetupProcessGrid();

  // Row editing commands of the table; each ends with the main window's
  // RefreshView when it changed the table.
  void InsertRowsClick();
  void ClearRowsClick();
  void ClearColsClick();
  void ActionDeleteRowExecute();
  void DeleteObjRowsAllClick();
  // "Копировать" (Cut false) and "Вырезать" (Cut true).
  void ProcessCopyClick(bool Cut);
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
  // "Геометрия": the current row's contour numbers go to the main window,
  // which shows them in its geometry panel (set by the main window).
  std::function<void(const std::vector<std::int32_t>&)> ShowGeometrySelection;
  void ActionParameterGeomExecute();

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
  // "Включить все" sets the format options.
  void ProgramOptionClick();
  void CheckBoxAllClick();
  void ButtonModivActivClick();
  void ButtonProgramSaveClick();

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

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
  // Lays the controls out again.
  void FormResize();
};
