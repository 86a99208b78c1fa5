// The project's repaint chain, the project type items and closing the window.
#include "mainwindow/project_form.h"

#include <string_view>

#include "contours/geom_form.h"
#include "core/forms.h"
#include "core/manager_form.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "dxf/dxf_form.h"
#include "model3d/model_form.h"
#include "mainwindow/project_settings_form.h"
#include "sketch/sketch_form.h"
#include "ncoutput/stringgrid_form.h"
#include "sketch/sketch_form.h"
#include "ui/platform.h"

MainProjectForm::MainProjectForm()
    : TimerRepaint(300, [this] { TimerRepaintTimer(); }), TimerDrawModus(100, [this] { TimerDrawModusTimer(); }) {
  ProcessTypMill.Caption = "Mill";
  ProcessTypTurn.Caption = "Turn";
}

// ---- Repaint chain ----

void MainProjectForm::RefreshView(int modified) {
  ++SceneChanges;
  TimerRepaint.armOnce();
  if (modified == 1) ProjectModified = true;
  EnableSaveCommands();
  Repaint();
}

void MainProjectForm::TimerRepaintTimer() {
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
  if (const CompileStatus status = RebuildGeometryFromContourTexts(error); status != CompileStatus::Done) {
    // A compilation that something else cancelled left part of the store:
    // it is compiled again at the next tick.
    if (status == CompileStatus::Cancelled) TimerRepaint.armOnce();
    return;
  }
  TFormaStringGrid* grid = FormaStringGrid.ifCreated();
  if (grid) grid->SetCaption(error);
  if (!error.empty()) return;
  if (grid) {
    grid->ActionAuto.Enabled = true;
    grid->ActionAutoExecute();
  }
  // The program's run adds its own elements to the compiled contours.
  if (geom && CompiledGeneration != 0) CompiledGeneration = geom->Generation;
  // The simulation panel's picture shows the blank it was made with: an
  // edited blank closes the panel as its "Close" does, so that the view
  // shows the new blank at once. A run still on ends at its next poll (the
  // program was rebuilt), and the next tick closes the panel.
  if (SimulationBlankOutdated()) {
    ButtonAbortClick();
    if (PanelOption.Visible) TimerRepaint.armOnce();
  }
  // The simulation shows the tool list of this run.
  LastToolListText.clear();
  for (const std::string& tool : ComboBoxTool.Items) LastToolListText += tool + "\n";
  if (geom) geom->RefreshContourGrid();
  Repaint();
}

std::vector<std::string> MainProjectForm::CollectTransformLines(const std::vector<std::string>& settingsLines) {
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

void MainProjectForm::JoinContourTexts(const TFormaGeom& geom, std::vector<std::string>& lines) {
  for (int n = 1; n <= TFormaGeom::SlotCount; ++n) {
    const std::vector<std::string>& text = geom.ContourTexts[static_cast<std::size_t>(n)];
    if (text.empty()) continue;
    lines.push_back("%" + std::to_string(n));
    lines.insert(lines.end(), text.begin(), text.end());
    lines.emplace_back();
  }
}

CompileStatus MainProjectForm::RebuildGeometryFromContourTexts(std::string& error) {
  error.clear();
  TFormaGeom* geom = FormaGeom.ifCreated();
  if (!geom || geom->Busy) return CompileStatus::Busy;
  ScratchText.clear();
  geom->TransformLines.clear();
  TFormaProjectSettings* settings = FormaProjectSettings.ifCreated();
  if (settings && settings->SpeedButtonActiv.Checked) geom->TransformLines = CollectTransformLines(ProjectSettingsList);
  JoinContourTexts(*geom, ScratchText);
  const CompileStatus status = geom->CompileContours(ScratchText, error);
  CompiledGeneration = status == CompileStatus::Done ? geom->Generation : 0;
  geom->TransformLines.clear();
  ScratchText.clear();
  Repaint();
  return status;
}

bool MainProjectForm::ContoursCompiled() const {
  const TFormaGeom* geom = FormaGeom.ifCreated();
  return geom && !geom->Busy && CompiledGeneration != 0 && geom->Generation == CompiledGeneration;
}

void MainProjectForm::TimerDrawModusTimer() {
  ActionReferensExecute();
  DrawFrozen = false;
  Repaint();
}

// ---- Project type ----

static void ChooseProjectType(ui::Action& chosen, ui::Action& other) {
  chosen.Tag = 1;
  chosen.Checked = true;
  other.Tag = 0;
  other.Checked = false;
  FormaSettings->ProjectTypeName = chosen.Caption;
}

void MainProjectForm::ProcessTypMillClick() {
  ChooseProjectType(ProcessTypMill, ProcessTypTurn);
  ActionNewExecute();
}

void MainProjectForm::ProcessTypTurnClick() {
  ChooseProjectType(ProcessTypTurn, ProcessTypMill);
  ActionNewExecute();
}

// ---- Closing ----

bool MainProjectForm::FormCloseQuery() {
  Application.BusyFlag = 0;
  ButtonStart.Enabled = true;
  PanelOption.Visible = false;
  ProgressBar.Visible = false;
  Timer.stop();
  TimerRepaint.stop();
  TFormaGeom* geom = FormaGeom.ifCreated();
  const TFormaSketch* sketch = FormaSketch.ifCreated();
  // One question for the project, the contours and the sketch.
  if (!ProjectModified && !(geom && geom->ContoursModified) && !(sketch && sketch->Modified)) return true;
  const std::string question = FormaSettings ? FormaSettings->Messages.ProjectChangedQuit : std::string();
  return ui::messageBox(question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
}

void MainProjectForm::FormClose() {
  if (TFormaSettings* settings = FormaSettings.ifCreated()) settings->Hide();
  // A text the sketch is tracing is given up before the windows go.
  if (TFormaSketch* sketch = FormaSketch.ifCreated()) sketch->Painting = false;
  // The program ends with its main window, whatever other windows are shown.
  ui::platform().quit(0);
}

void MainProjectForm::Close() {
  if (CloseWindow) {
    CloseWindow();
    return;
  }
  if (FormCloseQuery()) {
    FormClose();
    Hide();
  }
}

void MainProjectForm::FilesExitClick() { Close(); }

// ---- The project's other windows ----

// A shown window that another of the program's windows lies over is brought
// to the front by its button; only the front one is hidden by it.
bool MainProjectForm::ShownInFront(const ui::Form& form) const {
  if (!form.Visible()) return false;
  return !List || List->front(this) == &form;
}

void MainProjectForm::SpeedButtonProcessClick() {
  TFormaStringGrid& grid = *FormaStringGrid;
  if (grid.Visible() && !ShownInFront(grid)) {
    grid.Show();
    grid.SetFocus();
  } else if (grid.Visible()) {
    grid.Hide();
  } else {
    grid.Show();
    grid.SetFocus();
    grid.FormResize();
    grid.StringGridClick();
  }
  Repaint();
}

void MainProjectForm::SpeedButtonTableClick() {
  TFormaGeom& geom = *FormaGeom;
  if (geom.Visible() && !ShownInFront(geom)) {
    geom.Show();
    geom.SetFocus();
  } else if (geom.Visible()) {
    geom.Hide();
  } else {
    geom.Show();
    geom.SetFocus();
  }
  Repaint();
}

void MainProjectForm::SpeedButtonSketchClick() {
  FormaSettings->Hide();
  FormaSketch->SetFocus();
  ui::runModal(*FormaSketch);
}

void MainProjectForm::SpeedButtonDxfClick() {
  FormaSettings->Hide();
  FormaDxf->SetFocus();
  ui::runModal(*FormaDxf);
}

void MainProjectForm::SpeedButtonModelClick() {
  FormaSettings->Hide();
  FormaGeom->FreeElements();
  FormaModel->FreeExtractedElements();
  // The model window shows itself maximised, without its help menu.
  FormaModel->Info.Tag = 1;
  ui::runModal(*FormaModel);
  RefreshView(0);
}

void MainProjectForm::ActionManagerExecute() {
  FormaManager->PresetExtension("zo");
  FormaManager->Show();
  FormaManager->SetFocus();
}

const ui::HandlerTable<MainProjectForm>& MainProjectForm::ProjectHandlers() {
  static const ui::HandlerTable<MainProjectForm> handlers = {
      {"ProcessTypMill", &MainProjectForm::ProcessTypMillClick},
      {"ProcessTypTurn", &MainProjectForm::ProcessTypTurnClick},
      {"FilesExit", &MainProjectForm::FilesExitClick},
      {"ActionNew", &MainProjectForm::ActionNewExecute},
      {"ActionOpen", &MainProjectForm::ActionOpenExecute},
      {"FilesSave", &MainProjectForm::FilesSaveClick},
      {"FilesSaveAs", &MainProjectForm::FilesSaveAsClick},
      {"ActionManager", &MainProjectForm::ActionManagerExecute},
      {"FilesFolderProject", &MainProjectForm::FilesFolderProjectClick},
      {"FilesFolderProgram", &MainProjectForm::FilesFolderProgramClick},
      {"FilesFolderTemplate", &MainProjectForm::FilesFolderTemplateClick},
      {"ViewProgram", &MainProjectForm::ViewProgramClick},
      {"SpeedButtonSave", &MainProjectForm::SpeedButtonSaveClick},
      {"SpeedButtonSettings", &MainProjectForm::SpeedButtonSettingsClick},
      {"SpeedButtonProcess", &MainProjectForm::SpeedButtonProcessClick},
      {"SpeedButtonTable", &MainProjectForm::SpeedButtonTableClick},
      {"SpeedButtonSketch", &MainProjectForm::SpeedButtonSketchClick},
      {"SpeedButtonDxf", &MainProjectForm::SpeedButtonDxfClick},
      {"SpeedButtonModel", &MainProjectForm::SpeedButtonModelClick},
  };
  return handlers;
}
