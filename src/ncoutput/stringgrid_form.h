#pragma once
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

// The process table window with the NC program panel.
class TFormaStringGrid : public ui::Form {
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
  void ActionAutoExecute();

  void HandleFormCommand(int code) override;
  void LanguageChanged(const ui::LanguageChange& change) override;
  // Lays the controls out again.
  void FormResize();
};
