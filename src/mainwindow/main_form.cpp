#include "mainwindow/main_form.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/info_form.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "dxf/dxf_form.h"
#include "mainwindow/project_settings_form.h"
#include "ncoutput/stringgrid_form.h"
#include "sketch/sketch_form.h"
#include "ui/platform.h"

TForma::TForma()
    : ui::Form("TForma"),
      TimerRepaint(300, [this] { TimerRepaintTimer(); }),
      TimerDrawModus(100, [this] { TimerDrawModusTimer(); }),
      TimerCursor(200, [this] { TimerCursorTimer(); }),
      Timer254(200, nullptr),
      Timer(100, [this] { TimerTimer(); }),
      TimerTurn(100, nullptr),
      TimerThread(200, nullptr),
      TimerSlot(100, nullptr) {
  ProcessTypMill.Caption = "Mill";
  ProcessTypTurn.Caption = "Turn";
  ComboBoxLanguage.Items = {"de", "en", "ru"};
  SpeedButtonTyp0.Caption = "40";
  SpeedButtonTyp1.Caption = "41";
  SpeedButtonTyp2.Caption = "42";
  SpeedButtonTyp3.Caption = "81";
  SpeedButtonTyp1.Tag = 1;
  SpeedButtonTyp2.Tag = 2;
  SpeedButtonTyp3.Tag = 3;
  ScrollBarColor.Max = 255;
}

TForma::~TForma() = default;

namespace {

template <class T>
void ClearList(TForma::ElementList<T>& list) {
  list.Slots.clear();
  list.Slots.resize(1);
  list.Count = 0;
  ++list.Generation;
}

template <class T>
T* Append(TForma::ElementList<T>& list, std::int32_t limit) {
  if (list.Count >= limit) return nullptr;
  list.Slots.push_back(std::make_unique<T>());
  ++list.Count;
  return list.Slots.back().get();
}

}  // namespace

// ---- Construction buffer ----

bool TForma::AddBufferElement() {
  BufferElementT* e = Append(Buffer, BufferLimit);
  if (!e) return false;
  CurrentBufferElement = e;
  ResetIntersectionScan();
  PanelGeomBuf.Visible = true;
  Repaint();
  return true;
}

bool TForma::AddOffsetBufferElement() {
  BufferElementT* e = Append(OffsetBuffer, BufferLimit);
  if (!e) return false;
  CurrentOffsetElement = e;
  return true;
}

void TForma::ClearContourBuffer() {
  ClearList(Buffer);
  CurrentBufferElement = nullptr;
  // A pick or a drag into the freed buffer must not survive it.
  if (Picked.Kind == 110) Picked.Source = {};
  if (RadiusDrag.Kind == 110) ResetRadiusDrag();
  ActionKonturDirect.Enabled = true;
  ActionKonturSave.Enabled = true;
  for (ui::Action* b : {&SpeedButtonTyp0, &SpeedButtonTyp1, &SpeedButtonTyp2, &SpeedButtonTyp3}) b->Enabled = true;
  PanelGeomBuf.Visible = false;
}

void TForma::ClearOffsetBuffer() {
  ClearList(OffsetBuffer);
  CurrentOffsetElement = nullptr;
}

// ---- Life cycle ----

void TForma::FormCreate() {
  SpeedButtonDxf.Visible = true;
  SpeedButtonModel.Visible = true;
  SpeedButtonSketch.Visible = true;
  SpeedButtonEnabledGeom.Visible = true;
  // Reading NC programs for display has no command yet.
  ViewProgram.Visible = false;
  SpeedButtonProcess.Tag = 0;
  Calc.Enabled = !FindCalculator().empty();
  // The right and left panels appear with a project.
  PanelLeft.Visible = false;
  PanelRight.Visible = false;
  // Floating boxes and dialogs start hidden.
  for (ui::Panel* p : {&PanelGeom, &PanelOption, &PanelGeomBuf, &PanelBuf, &PanelCursor, &ProgressBar,
                       &GroupBoxColor, &GroupBoxOption, &GroupBoxEvol, &GroupBoxSlot, &GroupBoxThread,
                       &GroupBoxTurn, &GroupBoxListBox})
    p->Visible = false;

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
  BitmapsCreated = true;
  BitmapWidth = 0;
  BitmapHeight = 0;

  Hide();
  SetCaption(Application.Title);
  Panel0.Visible = false;
  Width = 0;
  Height = 0;
  // The first tick compiles the (still empty) project once.
  TimerRepaint.armOnce();
}

void TForma::FormShow() {
  if (TFormaSettings* settings = FormaSettings.ifCreated()) Color = settings->ColorBrush;
}

void TForma::FormResize() {
  if (!BitmapsCreated) return;
  Application.BusyFlag = 0;
  if (Width < MinWidth || Height < MinHeight) {
    Width = MinWidth;
    Height = MinHeight;
    Left = Width / 4;
    Top = Height / 4;
  }
  BitmapWidth = ClientWidth;
  BitmapHeight = ClientHeight;
  ViewAnchorX = BitmapWidth / 2;
  ViewAnchorY = BitmapHeight / 2;
  ViewScale = 1;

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
  for (ui::Panel* box : {&GroupBoxSlot, &GroupBoxThread, &GroupBoxTurn}) {
    box->Left = PanelLeft.Width + 5;
    box->Top = PanelLeft.Top + 5;
  }
  ProgressBar.Height = 10;
  ProgressBar.Width = StatusBar.Width;
  ProgressBar.Left = ToolBarWindow.Left + 5;
  ProgressBar.Top = StatusBar.Top - ProgressBar.Height;
  PanelGeomBuf.Left = StatusBar.Left + PanelLeft.Width + 5;
  PanelGeomBuf.Top = StatusBar.Top - PanelGeomBuf.Height - 5;
  PanelGeomBuf.Width = StatusBar.Width - PanelLeft.Width - PanelRight.Width - 10;

  if (ActionReferensExecute) ActionReferensExecute();
  Repaint();
}

bool TForma::FormCloseQuery() {
  Application.BusyFlag = 0;
  ButtonStart.Enabled = true;
  PanelOption.Visible = false;
  ProgressBar.Visible = false;
  Timer.stop();
  TimerRepaint.stop();
  TFormaGeom* geom = FormaGeom.ifCreated();
  if (!ProjectModified && !(geom && geom->ContoursModified)) return true;
  const std::string question = FormaSettings ? FormaSettings->Messages.ProjectChangedQuit : std::string();
  return ui::messageBox(question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
}

void TForma::FormClose() {
  if (TFormaSettings* settings = FormaSettings.ifCreated()) settings->Hide();
  // The program ends with its main window, whatever other windows are shown.
  ui::platform().quit(0);
}

void TForma::Close() {
  if (CloseWindow) {
    CloseWindow();
    return;
  }
  if (FormCloseQuery()) {
    FormClose();
    Hide();
  }
}

void TForma::FormDestroy() {
  Timer.stop();
  TimerRepaint.stop();
  if (FreeSimulationBuffer) FreeSimulationBuffer();
  ClearProgram();
  ClearEquidistantElements();
  ClearContourBuffer();
  ClearOffsetBuffer();
  ProjectSettingsList.clear();
  ScratchText.clear();
  BitmapsCreated = false;
  BitmapWidth = 0;
  BitmapHeight = 0;
}

// ---- Repaint chain ----

void TForma::RefreshView(int modified) {
  TimerRepaint.armOnce();
  if (modified == 1) ProjectModified = true;
  EnableSaveCommands();
  Repaint();
}

void TForma::TimerRepaintTimer() {
  TFormaGeom* geom = FormaGeom.ifCreated();
  if (geom && geom->Busy) {
    // Clearing Busy cancels the running compilation; the next tick compiles.
    geom->Busy = 0;
    TimerRepaint.armOnce();
    return;
  }
  // The tick has disarmed the timer already.
  if (GearPairShown()) {
    Repaint();
    return;
  }
  std::string error;
  if (RebuildGeometryFromContourTexts(error) != CompileStatus::Done) return;
  TFormaStringGrid* grid = FormaStringGrid.ifCreated();
  if (grid) grid->SetCaption(error);
  if (!error.empty()) return;
  if (grid) {
    grid->ActionAuto.Enabled = true;
    grid->ActionAutoExecute();
  }
  // The simulation shows the tool list of this run.
  LastToolListText.clear();
  for (const std::string& tool : ComboBoxTool.Items) LastToolListText += tool + "\n";
  if (geom) geom->RefreshContourGrid();
  Repaint();
}

std::vector<std::string> TForma::CollectTransformLines(const std::vector<std::string>& settingsLines) {
  static constexpr std::string_view kPrefixes[] = {"fn", "ft", "fa", "fmx", "fmy", "fs", "frep", "frepl", "frepa"};
  std::vector<std::string> lines;
  for (const std::string& raw : settingsLines) {
    std::string line = text::LowerAscii(text::Trim(raw));
    if (line.starts_with("//")) break;
    if (line.starts_with("/")) continue;
    for (std::string_view prefix : kPrefixes)
      if (line.starts_with(prefix)) {
        lines.push_back(std::move(line));
        break;
      }
  }
  return lines;
}

void TForma::JoinContourTexts(const TFormaGeom& geom, std::vector<std::string>& lines) {
  for (int n = 1; n <= TFormaGeom::SlotCount; ++n) {
    const std::vector<std::string>& text = geom.ContourTexts[static_cast<std::size_t>(n)];
    if (text.empty()) continue;
    lines.push_back("%" + std::to_string(n));
    lines.insert(lines.end(), text.begin(), text.end());
    lines.emplace_back();
  }
}

CompileStatus TForma::RebuildGeometryFromContourTexts(std::string& error) {
  error.clear();
  TFormaGeom* geom = FormaGeom.ifCreated();
  if (!geom || geom->Busy) return CompileStatus::Busy;
  ScratchText.clear();
  geom->TransformLines.clear();
  TFormaProjectSettings* settings = FormaProjectSettings.ifCreated();
  if (settings && settings->SpeedButtonActiv.Checked) geom->TransformLines = CollectTransformLines(ProjectSettingsList);
  JoinContourTexts(*geom, ScratchText);
  const CompileStatus status = geom->CompileContours(ScratchText, error);
  geom->TransformLines.clear();
  ScratchText.clear();
  Repaint();
  return status;
}

void TForma::TimerDrawModusTimer() {
  if (ActionReferensExecute) ActionReferensExecute();
  DrawFrozen = false;
  Repaint();
}

void TForma::TimerCursorTimer() {
  if (Picked.ElementType != 0 && Picked.Kind == 110 && ShowBufferPointMarker) ShowBufferPointMarker();
}

void TForma::TimerTimer() {
  // One auto-zoom step per tick until the zoom buttons stop the timer.
  AutoZoomStep();
  Timer.armOnce();
  Repaint();
}

void TForma::HandleFormCommand(int code) {
  SetCaption(ProjectFileName.empty() ? Application.Title : Application.Title + " | " + ProjectFileName);
  switch (code) {
    case CmdRefresh:
      if (TFormaSettings* settings = FormaSettings.ifCreated()) Color = settings->ColorBrush;
      break;
    case CmdProjectModified: ProjectModified = true; break;
    case CmdRedraw: TimerRepaint.armOnce(); break;
    case CmdOpenProject:
      ActionOpen.Tag = 1;
      if (ActionOpenExecute) ActionOpenExecute();
      break;
    case CmdLanguageChanged:
      if (TFormaSettings* settings = FormaSettings.ifCreated()) ComboBoxLanguage.ItemIndex = settings->GetLanguage();
      EmbedToolWindows();
      break;
    default: break;
  }
  Repaint();
}

void TForma::EmbedToolWindows() {
  if (FormaDxf && SetDxfEmbeddedMode) SetDxfEmbeddedMode();
  if (FormaSketch && SetSketchEmbeddedMode) SetSketchEmbeddedMode();
  if (FormaModel && SetModelEmbeddedMode) SetModelEmbeddedMode();
}

// ---- Resets of small state ----

void TForma::ResetRadiusDrag() { RadiusDrag = {}; }

void TForma::ResetIntersectionScan() { ScanFirstElement = {}; }

void TForma::HideGrid() { Grid.Shown = false; }

void TForma::ResetGrid() {
  Grid.Spacing = 5;
  Grid.X1 = -100;
  Grid.X2 = 100;
  Grid.Y1 = -100;
  Grid.Y2 = 100;
}

void TForma::ResetGearPreview() { GearPair = {}; }

void TForma::ClearExternalSelection() {
  ActionGroupBlockEdge.Enabled = false;
  ActionGroupHoleDelete.Enabled = false;
  ActionGroupHolePath.Enabled = false;
  ActionGroupKontPath.Enabled = false;
  if (FormaDxf && ClearDxfElementMarks) ClearDxfElementMarks();
  if (FormaModel && ClearExtractedElementMarks) ClearExtractedElementMarks();
  if (FormaSketch && ClearSketchElementMarks) ClearSketchElementMarks();
  HoleRadius = 0;
}

void TForma::ResetViewTransform() {
  RotationX = 0;
  RotationZ = 0;
  ViewOriginX = 0;
  ViewOriginY = 0;
  ViewOriginZ = 0;
  ViewScale = 1;
  ViewScaleMin = 0.01;
  ViewScaleMax = 10000;
  ViewAnchorX = 0;
  ViewAnchorY = 0;
}

void TForma::ResetMouseTracking() {
  DragAnchorX = 0;
  DragAnchorY = 0;
  MouseMoved = false;
}

void TForma::ClearZoomWindow() { ZoomWindow = {}; }

void TForma::ClearContourSelection() { Selection.fill(0); }

void TForma::ClearCircleAid() {
  CirclePreviewRadius[0] = 0;
  KeptElement = {};
}

void TForma::ResetReferencePoint() {
  ReferenceX = 65535;
  ReferenceY = 65535;
}

void TForma::ClearPoleAndGearModule() {
  Picked.PoleX = 0;
  Picked.PoleY = 0;
  Picked.PoleZ = 0;
  GearPair.Module = 0;
}

void TForma::ClearPickedElement() {
  const double poleX = Picked.PoleX, poleY = Picked.PoleY, poleZ = Picked.PoleZ;
  Picked = {};
  Picked.PoleX = poleX;
  Picked.PoleY = poleY;
  Picked.PoleZ = poleZ;
}

// ---- Commands ----

static void ChooseProjectType(ui::Action& chosen, ui::Action& other) {
  chosen.Tag = 1;
  chosen.Checked = true;
  other.Tag = 0;
  other.Checked = false;
  FormaSettings->ProjectTypeName = chosen.Caption;
}

void TForma::ProcessTypMillClick() {
  ChooseProjectType(ProcessTypMill, ProcessTypTurn);
  ActionNewExecute();
}

void TForma::ProcessTypTurnClick() {
  ChooseProjectType(ProcessTypTurn, ProcessTypMill);
  ActionNewExecute();
}

void TForma::ComboBoxLanguageChange() { FormaSettings->SetLanguage(ComboBoxLanguage.ItemIndex); }

void TForma::HelpAboutClick() {
  FormaInfo->SetCaption(Application.Title);
  ui::runModal(*FormaInfo);
}

void TForma::HelpPdfClick() {
  const std::string folder = FormaDaten->GetInfoFolder();
  if (!folder.empty()) FormaDaten->OpenFolderInShell(folder);
}

std::string TForma::FindCalculator() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  for (const char* name : {"gnome-calculator", "kcalc", "galculator"}) {
    std::string_view rest = path;
    while (true) {
      const std::size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      if (!dir.empty()) {
        std::error_code ec;
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        const auto status = std::filesystem::status(candidate, ec);
        if (!ec && std::filesystem::is_regular_file(status) &&
            (status.permissions() & std::filesystem::perms::others_exec) != std::filesystem::perms::none)
          return candidate.string();
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return {};
}

void TForma::CalcClick() {
  const std::string calculator = FindCalculator();
  if (!calculator.empty()) ui::platform().startProgram(calculator, {});
}

void TForma::SpeedButtonProcessClick() {
  TFormaStringGrid& grid = *FormaStringGrid;
  if (grid.Visible()) {
    grid.Hide();
  } else {
    grid.Show();
    grid.SetFocus();
    grid.FormResize();
    grid.StringGridClick();
  }
  Repaint();
}

void TForma::SpeedButtonTableClick() {
  TFormaGeom& geom = *FormaGeom;
  if (geom.Visible()) {
    geom.Hide();
  } else {
    geom.Show();
    geom.SetFocus();
  }
  Repaint();
}

void TForma::SpeedButtonSketchClick() {
  FormaSettings->Hide();
  FormaSketch->SetFocus();
  ui::runModal(*FormaSketch);
}

void TForma::SpeedButtonDxfClick() {
  FormaSettings->Hide();
  FormaDxf->SetFocus();
  ui::runModal(*FormaDxf);
}

void TForma::SpeedButtonFormClick() { Repaint(); }

void TForma::SpeedButtonEnabledProcessClick() { Repaint(); }

void TForma::ActionDiametrExecute() { Repaint(); }

void TForma::ButtonStringGridAbortClick() {
  ClearContourSelection();
  PanelGeom.Visible = false;
  FormaStringGrid->Show();
  Repaint();
}

void TForma::EditContourSelection(const std::vector<std::int32_t>& Numbers) {
  ClearContourSelection();
  for (std::size_t i = 0; i < Numbers.size() && i + 1 < Selection.size(); ++i) Selection[i + 1] = Numbers[i];
  PanelGeom.Visible = true;
  Repaint();
}

void TForma::ButtonStringGridSaveClick() {
  FormaStringGrid->PutSelectedLabels(Selection);
  ButtonStringGridAbortClick();
}

void TForma::FilesExitClick() { Close(); }

const std::vector<std::pair<const char*, TForma::Handler>>& TForma::Handlers() {
  static const std::vector<std::pair<const char*, Handler>> handlers = {
      {"ProcessTypMill", &TForma::ProcessTypMillClick},
      {"ProcessTypTurn", &TForma::ProcessTypTurnClick},
      {"ComboBoxLanguage", &TForma::ComboBoxLanguageChange},
      {"HelpAbout", &TForma::HelpAboutClick},
      {"HelpPdf", &TForma::HelpPdfClick},
      {"Calc", &TForma::CalcClick},
      {"SpeedButtonProcess", &TForma::SpeedButtonProcessClick},
      {"SpeedButtonTable", &TForma::SpeedButtonTableClick},
      {"SpeedButtonSketch", &TForma::SpeedButtonSketchClick},
      {"SpeedButtonDxf", &TForma::SpeedButtonDxfClick},
      {"SpeedButtonForm", &TForma::SpeedButtonFormClick},
      {"SpeedButtonEnabledProcess", &TForma::SpeedButtonEnabledProcessClick},
      {"ActionDiametr", &TForma::ActionDiametrExecute},
      {"ActionRadius", &TForma::ActionRadiusExecute},
      {"ButtonStringGridAbort", &TForma::ButtonStringGridAbortClick},
      {"ButtonStringGridSave", &TForma::ButtonStringGridSaveClick},
      {"FilesExit", &TForma::FilesExitClick},
      {"SpeedButtonHint", &TForma::SpeedButtonHintClick},
      {"ActionReferens", &TForma::ActionReferensClick},
      {"SpeedButtonNormal", &TForma::SpeedButtonNormalClick},
      {"SpeedButtonZoom", &TForma::SpeedButtonZoomClick},
      {"SpeedButtonScale", &TForma::SpeedButtonScaleClick},
      {"SpeedButtonPolus", &TForma::SpeedButtonPolusClick},
      {"ActionReferensX", &TForma::ActionReferensXExecute},
      {"ActionReferensY", &TForma::ActionReferensYExecute},
      {"ActionReferensXY", &TForma::ActionReferensXYExecute},
      {"ActionReferens0", &TForma::ActionReferens0Execute},
      {"ActionReferensInput", &TForma::ActionReferensInputExecute},
      {"ActionNew", &TForma::ActionNewExecute},
      {"ActionOpen", &TForma::ActionOpenClick},
      {"FilesSave", &TForma::FilesSaveClick},
      {"FilesSaveAs", &TForma::FilesSaveAsClick},
      {"FilesFolderProject", &TForma::FilesFolderProjectClick},
      {"FilesFolderProgram", &TForma::FilesFolderProgramClick},
      {"FilesFolderTemplate", &TForma::FilesFolderTemplateClick},
      {"SpeedButtonSave", &TForma::SpeedButtonSaveClick},
      {"SpeedButtonSettings", &TForma::SpeedButtonSettingsClick},
  };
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
