#pragma once
// The program panel of the process table window as data: the state of its
// controls with their start states and item lists, the format options box,
// the post-processor items as one radio group, the tool designation table,
// and the handlers that need nothing of the table or the other windows. The
// process table form derives from it and adds what reads the table.
#include <array>
#include <string>
#include <vector>

#include "ncoutput/panel_regeneration.h"
#include "ui/controls.h"

class ProgramPanel {
public:
  ProgramPanel();
  virtual ~ProgramPanel() = default;

  ui::Panel PanelCnc;  // hidden until "Программа" ("Program")
  ui::CheckBox CheckBoxM8;
  ui::CheckBox CheckBoxDepart;
  ui::CheckBox CheckBoxM0;
  ui::CheckBox CheckBoxPlan;
  ui::Action SpeedButtonOption;  // down (Checked) while the options box shows
  ui::Panel PanelPlan;           // Caption "!" for a milling row with CZ0 <> 0
  ui::ComboBox ComboBoxLen;
  ui::ComboBox ComboBoxDepart;
  ui::ComboBox ComboBoxRapid;
  ui::Memo MemoCnc;
  // The point size of the program text; Ctrl with the wheel changes it.
  int MemoCncFontSize = 10;
  ui::Action ButtonProgramCreate;
  ui::Action ButtonProgramSave;
  ui::Edit EditProgramName;
  ui::ComboBox ComboBoxExt;
  // The first line of a TNC program as the panel named it after the program
  // name ("0 BEGIN PGM <name> MM"); empty when the panel named none or the
  // program has been saved since.
  std::string PanelNamedLine;
  // What the program shown left out (PanelProgramT::Refusals): a
  // recalculation of the table does not make the program again, so the
  // caption keeps saying it while the panel is shown.
  std::string ShownRefusals;
  // How many rows the program shown left out (PanelProgramT::RowsLeftOut).
  std::size_t ShownRowsLeftOut = 0;
  // What the panel says of the post-processor it took in place of the one
  // checked ("TNC 530 → Fanuc"), while the program shown is of that one;
  // empty when the operator's choice stands.
  std::string PostProcessorTaken;

  // The format options box.
  ui::Panel GroupBoxOption;
  ui::CheckBox CheckBoxIndex;
  ui::CheckBox CheckBoxInfo;
  ui::CheckBox CheckBoxBlock;
  ui::CheckBox CheckBoxDate;
  ui::CheckBox CheckBoxListe;
  ui::CheckBox CheckBoxGroup;
  ui::CheckBox CheckBoxTool;
  ui::CheckBox CheckBoxProcess;
  ui::CheckBox CheckBoxAll;
  ui::CheckBox CheckBoxReg;
  ui::Action SpeedButtonG33;  // a toggle: Checked while down
  // Column 0 the table's tool designations, column 1 what to write instead;
  // filled while Tag is 1.
  ui::StringGrid StringGridModif;
  ui::Action ButtonModivActiv;
  ui::Action ButtonOptionClose;

  // The "Постпроцессор" ("Postprocessor") menu and its six radio items.
  ui::Action Postprocessor;
  ui::Action Fanuc;
  ui::Action Siemens_840_C;
  ui::Action Siemens_840_D;
  ui::Action Tnc410;
  ui::Action Tnc426;
  ui::Action Tnc530;
  // True while "Включить все" ("Enable all") sets the other check boxes, whose clicks must
  // then not regenerate.
  bool CheckBoxAllBusy = false;

  // The items in menu order with the control each one selects.
  struct PostProcessorItem {
    ui::Action ProgramPanel::*Item;
    nc::PostProcessor Control;
    const char* Name;
    const char* Caption;  // as the menu shows it
  };
  static const std::array<PostProcessorItem, 6> PostProcessorItems;

  // The options as the controls show them.
  nc::OptionsT PanelOptions() const;
  // The checked post-processor item, None when no item is checked.
  nc::PostProcessor CheckedPostProcessor() const;
  // Checks Control's item and unchecks the others (a radio group).
  void CheckPostProcessor(nc::PostProcessor Control);
  // After PreparePanel: a checked item the project type does not offer (TNC
  // in a turning project), or none checked, gives way to the first item it
  // offers. The text "checked → taken" when a checked item gave way, else
  // empty.
  std::string CheckOfferedPostProcessor();

  // What opening the panel sets before the first generation: the options of
  // the project type (2 turning, 3 milling) enabled, the post-processor items
  // of that type enabled and the menu shown, the program name, and "!" in
  // PanelPlan from the milling rows' CZ0 cells.
  void PreparePanel(int ProjectType, const std::string& ProgramName, const std::vector<std::string>& Cz0Cells);
  // The text and the buttons after a regeneration.
  void ShowProgram(nc::PanelProgramT&& Program);
  // "Сохранить" ("Save") follows the text: enabled exactly while it has lines.
  void ProgramTextChanged();

  // "Включить все" ("Enable all") sets the eight format check boxes to its own state, with
  // the busy mark up; the caller regenerates once afterwards.
  void SetAllFormatOptions();

  // The tool designation table: empties it when it was filled, otherwise
  // fills it with the distinct TOOL cells. Nothing but the filled mark
  // changes when the table has no TOOL column.
  void ToggleDesignations(bool HasToolColumn, const std::vector<std::string>& ToolCells);
  bool DesignationsFilled() const { return StringGridModif.Tag == 1; }
  std::vector<std::array<std::string, 2>> DesignationRows() const;

  // The options box: shown or hidden by "Формат" ("Format"), hidden by "Закрыть" ("Cancel"),
  // centred in the panel, moved by dragging with the left button.
  void SpeedButtonOptionClick();
  void ButtonOptionCloseClick();
  void CenterOptionBox(int PanelWidth, int PanelHeight);
  void DragOptionBox(int Dx, int Dy, int PanelWidth, int PanelHeight);

  // The bottom bar: "Создать" ("New") and "Сохранить" ("Save") a quarter of its width each,
  // the name field the rest before the extension box.
  struct BottomBarT {
    int CreateLeft, CreateWidth, SaveLeft, SaveWidth, NameLeft, NameWidth, ExtLeft, ExtWidth;
  };
  static BottomBarT LayOutBottomBar(int Width, int ExtWidth);

  // Ctrl with the wheel over the program text: each notch forward makes the
  // font 2 points smaller, each notch backward 2 larger, within 10..30.
  void WheelFontSize(int NotchesForward);
  static constexpr int MinFontSize = 10;
  static constexpr int MaxFontSize = 30;
};
