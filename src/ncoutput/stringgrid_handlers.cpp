// The process table window's controls that run a handler of the form without
// arguments, by object name. A control missing here has no behaviour yet.
#include "ncoutput/stringgrid_form.h"

const std::vector<std::pair<const char*, TFormaStringGrid::Handler>>& TFormaStringGrid::Handlers() {
  static const std::vector<std::pair<const char*, Handler>> handlers = {
      {"PAbort", &TFormaStringGrid::ShowProcessGrid},
      {"InsertRows", &TFormaStringGrid::InsertRowsClick},
      {"ClearRows", &TFormaStringGrid::ClearRowsClick},
      {"ClearCols", &TFormaStringGrid::ClearColsClick},
      {"ActionDeleteRow", &TFormaStringGrid::ActionDeleteRowExecute},
      {"DeleteObjRowsAll", &TFormaStringGrid::DeleteObjRowsAllClick},
      {"DeleteObjRowsAbort", &TFormaStringGrid::DeleteObjRowsAbortClick},
      {"ProcessCopy", &TFormaStringGrid::ProcessCopyClick},
      {"ProcessCopyDelete", &TFormaStringGrid::ProcessCopyDeleteClick},
      {"ProcessPaste", &TFormaStringGrid::ProcessPasteClick},
      {"RowsIndex", &TFormaStringGrid::RowsIndexClick},
      {"Formel_Z", &TFormaStringGrid::Formel_ZClick},
      {"ActionParameterGeom", &TFormaStringGrid::ActionParameterGeomExecute},
      {"PAuto", &TFormaStringGrid::PAutoClick},
      {"SpeedButtonSave", &TFormaStringGrid::SpeedButtonSaveClick},
      {"SpeedButtonProcess", &TFormaStringGrid::SpeedButtonProcessClick},
      {"SpeedButtonRadius", &TFormaStringGrid::SpeedButtonRadiusClick},
      {"SpeedButtonEnabledObject", &TFormaStringGrid::SpeedButtonEnabledObjectClick},
      {"SpeedButtonEnabledName", &TFormaStringGrid::SpeedButtonEnabledNameClick},
      {"SpeedButtonEnabledGeom", &TFormaStringGrid::SpeedButtonEnabledGeomClick},
      {"SpeedButtonEnabledTool", &TFormaStringGrid::SpeedButtonEnabledToolClick},
      {"SpeedButtonEnabledCycle", &TFormaStringGrid::SpeedButtonEnabledCycleClick},
      {"SpeedButtonInfo", &TFormaStringGrid::SpeedButtonInfoClick},
      {"PanelInfo", &TFormaStringGrid::PanelInfoClick},
  };
  return handlers;
}
