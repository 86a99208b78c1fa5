#include "sketch/sketch_form.h"

#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"

namespace {

// The colour roles of the colour panel, in the order of ComboBoxColor; the
// messages have no colour of their own for Esc.
constexpr ColorEditor::ColorRoleT kColorRoles[] = {
    {&TFormaSettings::ColorCursor, ui::clRed},
    {&TFormaSettings::ColorBrush, ui::clBlack},
    {&TFormaSettings::ColorDefault, ui::clWhite},
    {&TFormaSettings::ColorDefaultAdditional, ui::clYellow},
    {&TFormaSettings::ColorSelect, ui::clFuchsia},
    {&TFormaSettings::ColorContCreate, ui::clGray},
    {&TFormaSettings::ColorEnabled, ui::clYellow},
    {&TFormaSettings::ColorTextMessage, ui::clBlack, false},
};

}  // namespace

TFormaSketch::TFormaSketch() : ColorEditor(kColorRoles) {
  StringGrid.FixedCols = 0;
  StringGrid.FixedRows = 1;
  StringGrid.DefaultColWidth = 80;
  StringGrid.SetSize(6, 2);
  StringGrid.Col = 0;
  StringGrid.Row = 1;
  SpeedButtonParent.Checked = true;
  SpeedButtonParent.Visible = false;
  SpeedButtonAbort.Enabled = false;
  SpeedButtonPolus.Enabled = false;
  SpeedButtonCursor.Enabled = false;
  GroupBoxScan.Visible = false;
  ComboBoxLanguage.Items = {"de", "en", "ru"};
  ComboBoxIndex.Items = {"1.1   Точка",
                         "1.2   Прямая",
                         "1.3   Окружность с центром",
                         "1.4   Окружность по 3 точкам",
                         "1.5   Дуга с центром",
                         "1.6   Дуга без центра",
                         "",
                         "2.1   Точка на элементе",
                         "2.2   Пересечение элементов",
                         "2.3   Соединить концы двух элементов",
                         "2.4   Сопряжение 2 элементов",
                         "2.5   Сопряжение 3 элементов",
                         "2.6   Скругление углов",
                         "2.7   Фаска между прямыми",
                         "",
                         "3.1   Перенос в точку",
                         "3.2   Перенос от точки",
                         "3.3   Параллельный элемент",
                         "3.4   Поворот относительно точки"};
  for (ui::Action* a : {&PCreateBlockCircle, &PCreateBlockDirect, &PCreateBlockSave, &PCreateBlockCopy})
    a->Enabled = false;
  PFormatIsoG17.Tag = 17;
  PFormatIsoG18.Tag = 18;
  PFormatIsoG19.Tag = 19;
  OpenDialog.Filter = "*.ske|*.ske|*.geo|*.geo";
  OpenDialog.DefaultExt = "ske";
  SaveDialog.Filter = "*.ske|*.ske";
  SaveDialog.DefaultExt = "ske";
}

void TFormaSketch::FormCreate() {
  ClearConstructionBox();
  ClearSketchElements();
  ClearNewContourElements();
  ClearWorkElements();
  ClearTraceElements();
  ResetSnapState();
  ActionReferensExecute();
}

void TFormaSketch::HandleFormCommand(int code) {
  if (code == CmdRefresh) return;
  if (code == CmdLanguageChanged) ComboBoxLanguage.ItemIndex = FormaSettings->GetLanguage();
  Repaint();
}

void TFormaSketch::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step != ui::LanguageStep::Dialogs) return;
  const std::string& folder = change.OrProject(change.Folders.Sketch);
  OpenDialog.StartIn(folder);
  SaveDialog.StartIn(folder);
}

const ui::HandlerTable<TFormaSketch>& TFormaSketch::Handlers() {
  static const ui::HandlerTable<TFormaSketch> handlers = [] {
    ui::HandlerTable<TFormaSketch> all = {
        {"ActionClear", &TFormaSketch::ActionClearExecute},
        {"ActionAbort", &TFormaSketch::ActionAbortExecute},
        {"ActionClearAll", &TFormaSketch::ActionClearAllExecute},
        {"PNew", &TFormaSketch::PNewClick},
        {"POpen", &TFormaSketch::POpenClick},
        {"PSave", &TFormaSketch::PSaveClick},
        {"PSaveAs", &TFormaSketch::PSaveAsClick},
        {"FilesFolder", &TFormaSketch::FilesFolderClick},
        {"PCreateBlockPoint", &TFormaSketch::PCreateBlockPointClick},
        {"PCreateBlockCircle", &TFormaSketch::PCreateBlockCircleClick},
        {"PCreateBlockDirect", &TFormaSketch::PCreateBlockDirectClick},
        {"PCreateBlockSave", &TFormaSketch::PCreateBlockSaveClick},
        {"PCreateBlockCopy", &TFormaSketch::PCreateBlockCopyClick},
        {"PEdit", &TFormaSketch::PEditClick},
        {"PEditCopy", &TFormaSketch::PEditCopyClick},
        {"PFormatIsoG17", &TFormaSketch::IsoItemClick<&TFormaSketch::PFormatIsoG17>},
        {"PFormatIsoG18", &TFormaSketch::IsoItemClick<&TFormaSketch::PFormatIsoG18>},
        {"PFormatIsoG19", &TFormaSketch::IsoItemClick<&TFormaSketch::PFormatIsoG19>},
        {"PClose", &TFormaSketch::PCloseClick},
        {"HelpAbout", &TFormaSketch::HelpAboutClick},
        {"HelpPdf", &TFormaSketch::HelpPdfClick},
        {"ComboBoxLanguage", &TFormaSketch::ComboBoxLanguageChange},
        {"ViewPoint", &TFormaSketch::ViewItemClick<&TFormaSketch::ViewPoint>},
        {"ViewLine", &TFormaSketch::ViewItemClick<&TFormaSketch::ViewLine>},
        {"ViewCircle", &TFormaSketch::ViewItemClick<&TFormaSketch::ViewCircle>},
        {"ViewBlock", &TFormaSketch::ViewItemClick<&TFormaSketch::ViewBlock>},
        {"EnabledPoint", &TFormaSketch::EnabledItemClick<&TFormaSketch::EnabledPoint>},
        {"EnabledLine", &TFormaSketch::EnabledItemClick<&TFormaSketch::EnabledLine>},
        {"EnabledCircle", &TFormaSketch::EnabledItemClick<&TFormaSketch::EnabledCircle>},
        {"EnabledBlock", &TFormaSketch::EnabledItemClick<&TFormaSketch::EnabledBlock>},
        {"SpeedButtonColor", &TFormaSketch::SpeedButtonColorClick},
        {"SpeedButtonColorClose", &TFormaSketch::SpeedButtonColorCloseClick},
        {"ComboBoxColor", &TFormaSketch::ComboBoxColorSelect},
        {"ScrollBarColorR", &TFormaSketch::ScrollBarColorRScroll},
        {"ScrollBarColorG", &TFormaSketch::ScrollBarColorRScroll},
        {"ScrollBarColorB", &TFormaSketch::ScrollBarColorRScroll},
        {"Default", &TFormaSketch::DefaultClick},
    };
    ui::JoinHandlers(all, ViewHandlers());
    ui::JoinHandlers(all, TraceHandlers());
    ui::JoinHandlers(all, CommandHandlers());
    ui::JoinHandlers(all, ConstructionHandlers());
    return all;
  }();
  return handlers;
}
