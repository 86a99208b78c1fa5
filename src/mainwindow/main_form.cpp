/*
 * Sets up and tears down the main window, reacts to commands from the other windows, and serves
 * the Tools and Info menus. The constructor creates the DXF, sketch and model geometry helpers and
 * ties Timer254 to the memo check. FormCreate hides the panels, empties every buffer and pending
 * state, then arms one repaint; FormResize later sizes the view pictures and places the floating
 * panels. FormDestroy stops both timers before it empties the same state. Handlers builds one
 * static table of click handlers by control name, joined from this form's own entries and the
 * tables of each concern.
 */
#include "mainwindow/main_form.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/info_form.h"
#include "mainwindow/sketch_geometry.h"
#include "sketch/sketch_form.h"
#include "core/settings_form.h"
#include "dxf/dxf_form.h"
#include "model3d/model_form.h"
#include "mainwindow/dxf_geometry.h"
#include "mainwindow/model_geometry.h"
#include "ui/platform.h"

TForma::TForma() {
  // The item order is the index: ComboBoxLanguageChange passes ItemIndex to SetLanguage, and
  // CmdLanguageChanged puts GetLanguage back into ItemIndex.
  ComboBoxLanguage.Items = {"de", "en", "ru"};
  DxfGeometry = MakeDxfGeometry();
  SketchGeometry = MakeSketchGeometry();
  ModelGeometry = MakeModelGeometry();
  // Timer254 ticks only after CmdMemoChanged arms it, so the memo is checked on the timer's tick
  // and not on each change.
  Timer254.OnTick = [this] { Timer254Timer(); };
}

TForma::~TForma() = default;

// ---- Life cycle ----

void TForma::FormCreate() {
  SpeedButtonDxf.Visible = true;
  SpeedButtonModel.Visible = true;
  SpeedButtonSketch.Visible = true;
  SpeedButtonEnabledGeom.Visible = true;
  SpeedButtonProcess.Tag = 0;
  // Calc is enabled by a single PATH search at creation; CalcClick searches PATH again and does
  // nothing if the calculator is gone.
  Calc.Enabled = !FindCalculator().empty();
  // The right and left panels appear with a project.
  PanelLeft.Visible = false;
  PanelRight.Visible = false;
  // Floating boxes and dialogs start hidden.
  for (ui::Panel* p : {&PanelGeom, &PanelOption, &PanelGeomBuf, &PanelBuf, &ProgressBar,
                       &GroupBoxColor, &GroupBoxOption, &GroupBoxEvol, &GroupBoxSlot, &GroupBoxThread,
                       &GroupBoxTurn, &GroupBoxListBox, &PanelParam, &Panel254})
    p->Visible = false;

  // Every interaction, buffer and view state starts empty, so the first paint shows nothing that
  // is left over.
  ResetRadiusDrag();
  ResetGearPreview();
  ClearProgram();
  ClearContourBuffer();
  ClearOffsetBuffer();
  ClearEquidistantElements();
  HideGrid();
  ResetGrid();
  ClearPickedElement();
  ClearCircleAid();
  ResetMouseTracking();
  ResetViewTransform();
  ClearZoomWindow();
  ResetModalState();
  ScratchText.clear();
  ProjectSettingsList.clear();
  SetUpProjectDialogs();
  // FormResize returns early until this flag is set. The zero size makes the first resize differ
  // from any real client size, so that resize frees the simulation buffer.
  BitmapsCreated = true;
  BitmapWidth = 0;
  BitmapHeight = 0;

  Hide();
  SetCaption(Application.Title);
  Panel0.Visible = false;
  // A zero size falls below the minimum, so the first FormResize sets the window to MinWidth x
  // MinHeight.
  Width = 0;
  Height = 0;
  // The first tick compiles the (still empty) project once.
  TimerRepaint.armOnce();
}

void TForma::FormShow() {
  // ifCreated only reads the settings window if it already exists; showing the main window never
  // creates it.
  if (TFormaSettings* settings = FormaSettings.ifCreated()) Color = settings->ColorBrush;
}

void TForma::FormResize() {
  if (!BitmapsCreated) return;
  Application.BusyFlag = 0;
  if (Width < MinWidth || Height < MinHeight) {
    Width = MinWidth;
    Height = MinHeight;
    // The window is moved to a quarter of its own minimum size: a minimum of 800 x 600 would put
    // its corner at 200, 150.
    Left = Width / 4;
    Top = Height / 4;
  }
  // The buffer keeps the pixels of the old pictures: a new size drops it.
  if (BitmapWidth != ClientWidth || BitmapHeight != ClientHeight) FreeSimulationBuffer();
  BitmapWidth = ClientWidth;
  BitmapHeight = ClientHeight;
  // Each resize recentres the view anchor and resets the scale to 1, which drops any earlier zoom.
  ViewAnchorX = BitmapWidth / 2;
  ViewAnchorY = BitmapHeight / 2;
  ViewScale = 1;

  // The drawing area's left edge lies right of the tool bar and the left panel.
  const int left = ToolBarWindow.Left + PanelLeft.Width;
  PanelGeom.Left = left + 5;
  PanelGeom.Top = ToolBarWindow.Top + ToolBarWindow.Height + 10;
  PanelOption.Left = left + 5;
  PanelOption.Top = StatusBar.Top - PanelOption.Height - 10;
  for (ui::Panel* box : {&GroupBoxColor, &GroupBoxOption}) {
    box->Left = (ClientWidth - box->Width) / 2;
    box->Top = (ClientHeight - box->Height) / 2;
  }
  GroupBoxEvol.Left = left + 10;
  GroupBoxEvol.Top = PanelSelect.Top + PanelSelect.Height + 10;
  // Below the caption that says why an input is refused, never over it.
  for (ui::Panel* box : {&GroupBoxSlot, &GroupBoxThread, &GroupBoxTurn}) {
    box->Left = PanelLeft.Width + 5;
    box->Top = std::max(PanelLeft.Top + 5, PanelSelect.Top + PanelSelect.Height + 5);
  }
  ProgressBar.Height = 10;
  ProgressBar.Width = StatusBar.Width;
  ProgressBar.Left = ToolBarWindow.Left + 5;
  // The progress bar sits just above the status bar and is as wide as the status bar.
  ProgressBar.Top = StatusBar.Top - ProgressBar.Height;
  PanelGeomBuf.Left = StatusBar.Left + PanelLeft.Width + 5;
  PanelGeomBuf.Top = StatusBar.Top - PanelGeomBuf.Height - 5;
  // The buffer panel spans the gap between the left and right panels, with 5 px left free on each
  // side.
  PanelGeomBuf.Width = StatusBar.Width - PanelLeft.Width - PanelRight.Width - 10;
  // The preview's stepping bar stands above the buffer's panel.
  Panel254.Width = 300;
  Panel254.Height = 26;
  Panel254.Left = PanelGeomBuf.Left;
  Panel254.Top = PanelGeomBuf.Top - Panel254.Height - 5;

  ActionReferensExecute();
  Repaint();
}

void TForma::FormDestroy() {
  // The timers stop first so that no tick runs on the buffers that are cleared below.
  Timer.stop();
  TimerRepaint.stop();
  ClearProgram();
  ClearEquidistantElements();
  ClearContourBuffer();
  ClearOffsetBuffer();
  ProjectSettingsList.clear();
  ScratchText.clear();
  FreeSimulationBuffer();
  // With the flag cleared, any later FormResize returns at once.
  BitmapsCreated = false;
  BitmapWidth = 0;
  BitmapHeight = 0;
}

void TForma::HandleFormCommand(int code) {
  // The caption is refreshed for every code, including unknown ones: the title alone, or "title |
  // file" when a project file is named.
  SetCaption(ProjectFileName.empty() ? Application.Title : Application.Title + " | " + ProjectFileName);
  switch (code) {
    case CmdRefresh:
      if (TFormaSettings* settings = FormaSettings.ifCreated()) Color = settings->ColorBrush;
      break;
    case CmdProjectModified: ProjectModified = true; break;
    case CmdRedraw: TimerRepaint.armOnce(); break;
    case CmdOpenProject:
      ActionOpen.Tag = 1;
      ActionOpenExecute();
      break;
    case CmdLanguageChanged:
      // This index matches the item order set in the constructor.
      if (TFormaSettings* settings = FormaSettings.ifCreated()) ComboBoxLanguage.ItemIndex = settings->GetLanguage();
      EmbedToolWindows();
      break;
    case CmdMemoChanged: Timer254.armOnce(); break;
    case CmdMemoSaved: StoreMemoText(); break;
    default: break;
  }
  // Every command ends with a repaint, whether its code was handled or not.
  Repaint();
}

// ---- Commands ----

void TForma::EmbedToolWindows() {
  // Windows that are not yet created are not created here; only the existing ones switch to
  // embedded mode.
  if (!EmbedsToolWindows) return;
  if (TFormaDxf* dxf = FormaDxf.ifCreated()) dxf->SetDxfEmbeddedMode();
  if (TFormaSketch* sketch = FormaSketch.ifCreated()) sketch->SetSketchEmbeddedMode();
  if (TFormaModel* model = FormaModel.ifCreated()) model->SetModelEmbeddedMode();
}

void TForma::ComboBoxLanguageChange() { FormaSettings->SetLanguage(ComboBoxLanguage.ItemIndex); }

void TForma::HelpAboutClick() {
  FormaInfo->SetCaption(Application.Title);
  ui::runModal(*FormaInfo);
}

void TForma::HelpPdfClick() {
  const std::string folder = FormaDaten->GetInfoFolder();
  // An empty folder opens nothing.
  if (!folder.empty()) FormaDaten->OpenFolderInShell(folder);
}

std::string TForma::FindCalculator() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  // The names are tried in order, and each name checks all of PATH before the next: if kcalc is in
  // the first directory and gnome-calculator in the last, the result is gnome-calculator.
  for (const char* name : {"gnome-calculator", "kcalc", "galculator"}) {
    std::string_view rest = path;
    while (true) {
      const std::size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      // Empty entries, as in "a::b" or after a trailing colon, are skipped and are not read as the
      // current directory.
      if (!dir.empty()) {
        std::error_code ec;
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        // The error_code overload reports a missing or unreadable path through ec instead of
        // throwing; status follows symlinks to their target.
        const auto status = std::filesystem::status(candidate, ec);
        // The match must be a regular file with the others-execute bit set; a file that only its
        // owner may execute is skipped.
        if (!ec && std::filesystem::is_regular_file(status) &&
            (status.permissions() & std::filesystem::perms::others_exec) != std::filesystem::perms::none)
          return candidate.string();
      }
      // The last entry has no colon: substr with npos has already taken the rest of the string, so
      // the loop ends here.
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return {};
}

void TForma::CalcClick() {
  const std::string calculator = FindCalculator();
  // If no calculator is found, the click starts nothing.
  if (!calculator.empty()) ui::platform().startProgram(calculator, {});
}

const ui::HandlerTable<TForma>& TForma::Handlers() {
  // The lambda runs once, at the first call. Later calls return the same table, which holds the
  // form's own entries followed by each concern's table in the order listed.
  static const ui::HandlerTable<TForma> handlers = [] {
    ui::HandlerTable<TForma> all = {
        {"ComboBoxLanguage", &TForma::ComboBoxLanguageChange},
        {"HelpAbout", &TForma::HelpAboutClick},
        {"HelpPdf", &TForma::HelpPdfClick},
        {"Calc", &TForma::CalcClick},
        {"ActionBuferClear", &TForma::ActionBuferClearExecute},
        {"ActionKonturSave", &TForma::ActionKonturSaveExecute},
        {"PanelParam", &TForma::PanelParamClick},
        {"SpeedButtonKonturCircular", &TForma::TemplateButtonClick<TemplateButton::Circular>},
        {"SpeedButtonKonturRectangular", &TForma::TemplateButtonClick<TemplateButton::Rectangular>},
        {"SpeedButtonKonturEngraving", &TForma::TemplateButtonClick<TemplateButton::Engraving>},
        {"SpeedButtonTemp", &TForma::TemplateButtonClick<TemplateButton::Empty>},
        {"SpeedButtonBufPlan", &TForma::TemplateButtonClick<TemplateButton::FaceTurn>},
        {"SpeedButtonBufPart", &TForma::TemplateButtonClick<TemplateButton::PartOff>},
        {"SpeedButtonBufDrill", &TForma::TemplateButtonClick<TemplateButton::Drilling>},
        {"SpeedButtonBufTapp", &TForma::TemplateButtonClick<TemplateButton::Tapping>},
        {"SpeedButtonKonturDrill", &TForma::SpeedButtonKonturDrillClick},
    };
    ui::JoinHandlers(all, GearHandlers());
    ui::JoinHandlers(all, ViewHandlers());
    ui::JoinHandlers(all, BufferHandlers());
    ui::JoinHandlers(all, SimulationHandlers());
    ui::JoinHandlers(all, TurnDialogHandlers());
    ui::JoinHandlers(all, PanelsHandlers());
    ui::JoinHandlers(all, ExternalGroupHandlers());
    ui::JoinHandlers(all, HoleGroupHandlers());
    ui::JoinHandlers(all, ProjectHandlers());
    return all;
  }();
  return handlers;
}

void TForma::LanguageChanged(const ui::LanguageChange& change) {
  switch (change.Step) {
    case ui::LanguageStep::Texts:
      // The involute panel is titled as the menu item that opens it.
      Texts["GroupBoxEvol"].Caption = Texts["PEvolw"].Caption;
      break;
    case ui::LanguageStep::Settings:
      // The settings hold the project type; the items only show it.
      ProcessTypMill.Checked = ProcessTypMill.Caption == change.ProjectTypeName;
      ProcessTypTurn.Checked = ProcessTypTurn.Caption == change.ProjectTypeName;
      break;
    case ui::LanguageStep::Dialogs:
      // The caption keeps the project's name: it comes from the project, not
      // the dialog.
      OpenDialog.StartIn(change.Folders.Project);
      SaveDialog.StartIn(change.Folders.Project);
      OpenDialogISO.StartIn(change.Folders.Programs);
      break;
    default: break;
  }
}
