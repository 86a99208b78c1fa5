// The project file (.zo) and the project commands of the main window: New,
// Open, Save, Save As, the default folders and the project reset.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/folders.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "mainwindow/project_form.h"
#include "mainwindow/project_settings_form.h"
#include "ncoutput/stringgrid_form.h"
#include "ui/platform.h"

namespace {

constexpr std::string_view kProductMarker = "{Zarno}";
// What the settings part holds when the project has no non-blank setting.
constexpr std::string_view kNoSettings = "...";

std::string Prepared(std::string_view line) { return text::UpperAscii(text::Trim(line)); }


const TFormaSettings::MessageInfoT* Messages() {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  return settings ? &settings->Messages : nullptr;
}

std::string Message(std::string TFormaSettings::MessageInfoT::*member) {
  const TFormaSettings::MessageInfoT* m = Messages();
  return m ? m->*member : std::string();
}

// True when the name names anything at all, a folder as well as a file.
bool PathExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

bool AskYes(const std::string& question) {
  return ui::messageBox(question, Application.Title, ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
}

}  // namespace

// ---- Writing ----

std::vector<std::string> MainProjectForm::ProjectFileLines() {
  std::vector<std::string> lines;
  lines.emplace_back(kProductMarker);
  lines.emplace_back("{Settings}");
  const std::size_t firstSetting = lines.size();
  for (const std::string& line : ProjectSettingsList)
    if (!text::Trim(line).empty()) lines.push_back(line);
  // A settings part without a line would make the file unreadable.
  if (lines.size() == firstSetting) lines.emplace_back(kNoSettings);
  lines.emplace_back("{Processing}");
  lines.emplace_back(ProjectType == 2 ? "{Processing_Turn}" : "{Processing_Mill}");

  if (const TFormaStringGrid* grid = FormaStringGrid.ifCreated()) {
    const ui::StringGrid& g = grid->StringGrid;
    int columnN = -1;
    grid->FindColumn("N", columnN);
    for (int row = 1; row < g.RowCount; ++row) {
      // Rows are told apart by their "N=" line: a row whose N cell is still
      // empty gets its row number, or its cells would join the row before.
      std::vector<std::string> cells;
      for (int col = 0; col < g.ColCount; ++col) {
        if (col == columnN) continue;
        const std::string_view header = text::Trim(grid->Cell(col, 0));
        const std::string_view cell = text::Trim(grid->Cell(col, row));
        if (header.empty() || cell.empty()) continue;
        cells.push_back(std::string(header) + "=" + std::string(cell));
      }
      const std::string_view number = columnN >= 0 ? text::Trim(grid->Cell(columnN, row)) : std::string_view();
      if (!number.empty())
        lines.push_back(std::string(text::Trim(grid->Cell(columnN, 0))) + "=" + std::string(number));
      else if (!cells.empty())
        lines.push_back("N=" + std::to_string(row));
      lines.insert(lines.end(), std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    }
  }

  lines.emplace_back("{Geometry}");
  if (TFormaGeom* geom = FormaGeom.ifCreated()) geom->AppendGeometryText(lines);
  std::erase_if(lines, [](const std::string& line) { return text::Trim(line).empty(); });
  return lines;
}

bool MainProjectForm::WriteProjectFile(const std::string& FileName) {
  if (ProjectType == 0) return false;
  if (!textfile::WriteLines(FileName, ProjectFileLines())) {
    ui::showMessage(Message(&TFormaSettings::MessageInfoT::WriteFailed) + "\r\n" + FileName, Application.Title);
    return false;
  }
  ProjectModified = false;
  if (TFormaGeom* geom = FormaGeom.ifCreated()) geom->ContoursModified = 0;
  return true;
}

// ---- Reading ----

namespace {

// Markers are whole lines: a settings line or a cell that merely mentions
// one stays what it is.
bool IsMarker(std::string_view prepared) {
  return prepared == "{PROCESSING}" || prepared == "{PROCESSING_MILL}" || prepared == "{PROCESSING_TURN}" ||
         prepared == "{GEOMETRY}";
}

// The index of the line after the processing marker: "{Processing}", or in a
// file without one the first "{Processing_Mill}" or "{Processing_Turn}";
// the lines' count when there is none. A marker line after "{Geometry}" is a
// line of a contour text, unless no processing marker comes before it.
std::size_t ProcessingPartStart(const std::vector<std::string>& lines) {
  std::vector<std::string> prepared;
  prepared.reserve(lines.size());
  for (const std::string& line : lines) prepared.push_back(Prepared(line));
  const auto geometry = std::find(prepared.begin(), prepared.end(), "{GEOMETRY}");
  for (const auto end : {geometry, prepared.end()}) {
    const auto plain = std::find(prepared.begin(), end, "{PROCESSING}");
    if (plain != end) return static_cast<std::size_t>(plain - prepared.begin()) + 1;
    const auto typed = std::find_if(prepared.begin(), end, [](const std::string& u) {
      return u == "{PROCESSING_MILL}" || u == "{PROCESSING_TURN}";
    });
    if (typed != end) return static_cast<std::size_t>(typed - prepared.begin()) + 1;
  }
  return lines.size();
}

}  // namespace

bool MainProjectForm::ReadProjectSettingsLines(const std::vector<std::string>& Lines) {
  if (Lines.empty() || !Lines.front().starts_with(kProductMarker)) return false;
  ProjectSettingsList.clear();
  // Markers stand alone on their lines: a setting that only mentions one
  // ("see {Processing} below") is a setting like any other.
  bool inPart = false;
  for (const std::string& raw : Lines) {
    const std::string_view line = text::Trim(raw);
    const std::string upper = text::UpperAscii(line);
    if (upper == "{SETTINGS}") {
      inPart = true;
      continue;
    }
    if (!inPart) continue;
    // The part ends at the first of the other markers: "N=" lines after a
    // "{Processing_Mill}" are rows, never settings.
    if (IsMarker(upper)) break;
    ProjectSettingsList.emplace_back(line);
  }
  const bool found = !ProjectSettingsList.empty();
  // The text as a whole loses its leading and trailing empty lines.
  while (!ProjectSettingsList.empty() && ProjectSettingsList.back().empty()) ProjectSettingsList.pop_back();
  std::size_t first = 0;
  while (first < ProjectSettingsList.size() && ProjectSettingsList[first].empty()) ++first;
  ProjectSettingsList.erase(ProjectSettingsList.begin(),
                            ProjectSettingsList.begin() + static_cast<std::ptrdiff_t>(first));
  return found;
}

bool MainProjectForm::ReadProjectSettings(const std::string& FileName) {
  std::vector<std::string> lines;
  if (!textfile::ReadLines(FileName, lines)) return false;
  return ReadProjectSettingsLines(lines);
}

void MainProjectForm::ReadProjectProcessingLines(const std::vector<std::string>& Lines) {
  if (Lines.empty()) return;
  ProjectType = 0;
  bool geometry = false, settings = false, processing = false;
  int type = 0;
  for (const std::string& line : Lines) {
    const std::string u = Prepared(line);
    if (u == "{GEOMETRY}") geometry = true;
    else if (u == "{SETTINGS}") settings = true;
    else if (u == "{PROCESSING}" || u == "{PROCESSING_MILL}") processing = true, type = 3;
    else if (u == "{PROCESSING_TURN}") processing = true, type = 2;
    if (geometry && settings && processing) break;
  }
  if (!(geometry && settings && processing)) return;
  ProjectType = type;

  TFormaStringGrid* grid = FormaStringGrid.ifCreated();
  if (!grid) return;
  grid->SetupProcessGrid();
  ui::StringGrid& g = grid->StringGrid;
  // Rows are read once, from the processing part only: an "N=" line of the
  // settings or of a contour text is no row.
  bool started = false;
  for (std::size_t i = ProcessingPartStart(Lines); i < Lines.size(); ++i) {
    const std::string_view t = text::Trim(Lines[i]);
    const std::string u = text::UpperAscii(t);
    if (u == "{SETTINGS}" || u == "{GEOMETRY}") break;
    if (u.starts_with("N=")) {
      if (!(g.RowCount == 2 && grid->RowEmpty(1))) {
        g.SetSize(g.ColCount, g.RowCount + 1);
        for (int col = 0; col < g.ColCount; ++col) grid->SetCell(col, g.RowCount - 1, {});
      }
      started = true;
    }
    if (!started) continue;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) continue;
    int col = 0;
    if (grid->FindColumn(t.substr(0, eq), col)) grid->SetCell(col, g.RowCount - 1, std::string(text::Trim(t.substr(eq + 1))));
  }
  while (g.RowCount >= 3 && grid->RowEmpty(g.RowCount - 1)) g.SetSize(g.ColCount, g.RowCount - 1);
}

void MainProjectForm::ReadProjectProcessing(const std::string& FileName) {
  std::vector<std::string> lines;
  if (!textfile::ReadLines(FileName, lines)) return;
  ReadProjectProcessingLines(lines);
}

// ---- Opening ----

bool MainProjectForm::ProjectFileReadable(const std::string& FileName) {
  std::vector<std::string> lines;
  if (!textfile::ReadLines(FileName, lines)) {
    ui::showMessage(Message(&TFormaSettings::MessageInfoT::ReadFailed) + "\r\n" + FileName, Application.Title);
    return false;
  }
  if (lines.empty() || !lines.front().starts_with(kProductMarker)) {
    ui::showMessage(Message(&TFormaSettings::MessageInfoT::InvalidFormat), Application.Title);
    return false;
  }
  return true;
}

bool MainProjectForm::OpenProjectFile(const std::string& FileName) {
  // A missing or refused file never stays the project's file: a later Save
  // would overwrite it.
  auto refuse = [this] {
    ProjectFileName.clear();
    SetCaption(Application.Title);
    return false;
  };
  if (!textfile::FileExists(FileName)) return refuse();
  std::vector<std::string> lines;
  if (!textfile::ReadLines(FileName, lines)) {
    ui::showMessage(Message(&TFormaSettings::MessageInfoT::ReadFailed) + "\r\n" + FileName, Application.Title);
    return refuse();
  }
  if (!ReadProjectSettingsLines(lines)) {
    ui::showMessage(Message(&TFormaSettings::MessageInfoT::InvalidFormat), Application.Title);
    return refuse();
  }
  DrawFrozen = true;
  if (TFormaGeom* geom = FormaGeom.ifCreated()) {
    if (geom->LoadProjectGeometry(lines) == TFormaGeom::GeometryLoad::PreviewNotLoaded)
      ui::showMessage(Message(&TFormaSettings::MessageInfoT::ContourNotLoaded), Application.Title);
    geom->RefreshContourGrid();
  }
  std::string error;
  RebuildGeometryFromContourTexts(error);
  ReadProjectProcessingLines(lines);
  if (TFormaStringGrid* grid = FormaStringGrid.ifCreated()) {
    if (grid->StringGrid.RowCount > 1) grid->StringGrid.Row = 1;
    grid->TimerResize.armOnce();
    grid->ActionAuto.Enabled = true;
    if (error.empty()) {
      grid->ActionAutoExecute();
    } else {
      // As in the repaint chain: a contour that does not compile shows its
      // error and no tool path is built from the contours that did.
      grid->SetCaption(error);
      grid->LastRunSucceeded = false;
    }
    grid->FormResize();
  }
  ProjectModified = false;
  if (TFormaGeom* geom = FormaGeom.ifCreated()) geom->ContoursModified = 0;
  TimerDrawModus.armOnce();
  return true;
}

// ---- Reset ----

void MainProjectForm::ResetProject() {
  ActionDiametr.Checked = false;
  SetCaption(Application.Title);
  FreeSimulationBuffer();
  ClearMarkerPoints();
  ClearStatusBar();
  ResetGearPreview();
  ClearExternalSelection();
  ClearProgram();
  ClearContourBuffer();
  ClearEquidistantElements();
  HideGrid();
  ClearContourSelection();
  ResetReferencePoint();
  ResetModalState();
  ResetViewTransform();
  ResetMouseTracking();
  ForgetPointedLines();
  ClearCircleAid();
  ClearZoomWindow();
  DrawFrozen = false;
  PanelGeomBuf.Visible = false;
  FilesSave.Enabled = false;
  FilesSaveAs.Enabled = false;
  PEnabledBlockRad.Checked = false;
  if (TFormaGeom* geom = FormaGeom.ifCreated()) {
    geom->FreeElements();
    geom->ShowAllContours();
    geom->ClearAllContours();
    geom->ListBox.Items.clear();
    geom->ListBox.ItemIndex = -1;
    geom->ListBox.Visible = false;
    geom->DisableBinCommands();
    geom->ContoursModified = 0;
  }
  if (TFormaProjectSettings* settings = FormaProjectSettings.ifCreated()) {
    settings->Hide();
    settings->SpeedButtonActiv.Checked = false;
  }
  ProjectSettingsList.clear();
  for (ui::Panel* p : {&GroupBoxEvol, &GroupBoxListBox, &GroupBoxOption, &PanelOption, &ProgressBar})
    p->Visible = false;
  ProjectModified = false;
  ProjectType = 0;
  for (ui::Action* b : {&SpeedButtonCenter, &SpeedButtonEnabledKontur, &SpeedButtonEnabledProcess, &SpeedButtonForm,
                        &SpeedButtonRefer, &SpeedButtonScale})
    b->Checked = false;
  // Every program element is shown again.
  for (ui::Action* b : {&SpeedButtonF, &SpeedButtonG40, &SpeedButtonG41, &SpeedButtonG42, &SpeedButtong81,
                        &SpeedButtonMax})
    b->Checked = true;
  SpeedButtonSettings.Enabled = false;
  ScratchText.clear();
  Timer.stop();
  TimerRepaint.stop();
  ActionReferensExecute();
}

// ---- The window after a type change ----

void MainProjectForm::EnableUiForProcessType() {
  ActionDiametr.Checked = false;
  ActionGeomView.Enabled = false;
  ActionKonturCreate.Enabled = false;
  TFormaStringGrid* grid = FormaStringGrid.ifCreated();
  if (grid) grid->ShowProcessGrid();
  ui::Action* const buttons[] = {&SpeedButtonScan,  &SpeedButtonCenter,  &SpeedButtonCursor, &SpeedButtonDxf,
                                 &SpeedButtonGrid,  &SpeedButtonModel,   &SpeedButtonProcess, &SpeedButtonSketch,
                                 &SpeedButtonTable, &SpeedButtonSettings};
  PEvolw.Enabled = false;
  for (ui::Action* b : buttons) b->Enabled = false;

  const bool project = ProjectType == 2 || ProjectType == 3;
  for (ui::Action* a : {&PEvolw, &ActionBuferRadius, &ActionGroupBlock, &ActionGroupBlockEdge, &ActionGroupHole,
                        &ActionGroupHolePath, &ActionGroupHoleDelete, &ActionGroupEnabled, &ActionGroupEnabledAbort,
                        &ActionGroupList, &ActionKonturCreate})
    a->Enabled = project;
  for (ui::Action* b : buttons) b->Enabled = project;
  PanelLeft.Visible = project;
  PanelRight.Visible = project;
  if (!project) return;
  if (grid) {
    grid->FormResize();
    grid->StringGridClick();
    // The tool designation table starts empty with each project.
    ui::StringGrid& modif = grid->StringGridModif;
    modif.Tag = 0;
    for (auto& column : modif.Cells)
      for (std::string& cell : column) cell.clear();
    modif.SetSize(modif.ColCount, 1);
  }
  PanelTurn.Visible = ProjectType == 2;
  PanelRefer.Visible = ProjectType == 2;
  PKonturAppart.Visible = ProjectType == 3;
  PKonturApprox.Visible = ProjectType == 3;
  PanelMill.Visible = ProjectType == 3;
}

bool MainProjectForm::ProjectUnsaved() const {
  const TFormaGeom* geom = FormaGeom.ifCreated();
  return ProjectModified || (geom && geom->ContoursModified);
}

void MainProjectForm::EnableSaveCommands() {
  const TFormaGeom* geom = FormaGeom.ifCreated();
  const bool project = ProjectType == 2 || ProjectType == 3;
  const bool save = (geom && geom->ContoursModified) || (project && ProjectModified);
  FilesSave.Enabled = save;
  SpeedButtonSave.Enabled = save;
  if (TFormaStringGrid* grid = FormaStringGrid.ifCreated()) grid->SpeedButtonSave.Enabled = save;
  FilesSaveAs.Enabled = project;
}

// ---- Commands ----

void MainProjectForm::SetUpProjectDialogs() {
  for (ui::FileDialog* d : {&OpenDialog, &SaveDialog}) {
    d->DefaultExt = "zo";
    d->Filter = "*.zo|*.zo|*.*|*.*";
  }
  OpenDialogISO.Filter = "*.*|*.*|*.txt|*.txt";
}

void MainProjectForm::ViewProgramClick() {
  if (!ui::platform().openFileDialog(OpenDialogISO)) return;
  if (!ReadProgramInProject(OpenDialogISO.FileName)) return;
  ActionReferensExecute();
  // A drawing, not RefreshView: its repaint tick would run the process table
  // and replace the program just read.
  DrawScene();
}

bool MainProjectForm::ProjectForChaining() {
  if (ProjectType != 0) return true;
  const int answer = ui::messageBox(Message(&TFormaSettings::MessageInfoT::ChainingNeedsProject), Application.Title,
                                    ui::Buttons::YesNoCancel, ui::MessageKind::Question);
  if (answer != ui::idYes && answer != ui::idNo) return false;
  // A new project fits the view afresh and forgets the pick; the chaining
  // picks again under the pointer, so the drawing stays where the user
  // pointed at it.
  const MessenT picked = Picked;
  const SavedViewT view{RotationX, RotationZ, ViewOriginX, ViewOriginY, ViewScale, ViewAnchorX, ViewAnchorY};
  const double scaleMin = ViewScaleMin, scaleMax = ViewScaleMax, originZ = ViewOriginZ;
  if (answer == ui::idYes)
    ProcessTypMillClick();
  else
    ProcessTypTurnClick();
  Picked = picked;
  RotationX = view.RotationX;
  RotationZ = view.RotationZ;
  ViewOriginX = view.ViewOriginX;
  ViewOriginY = view.ViewOriginY;
  ViewOriginZ = originZ;
  ViewScale = view.ViewScale;
  ViewScaleMin = scaleMin;
  ViewScaleMax = scaleMax;
  ViewAnchorX = view.ViewAnchorX;
  ViewAnchorY = view.ViewAnchorY;
  return ProjectType != 0;
}

void MainProjectForm::ActionNewExecute() {
  Application.BusyFlag = 0;
  if (ProjectUnsaved() && !AskYes(Message(&TFormaSettings::MessageInfoT::ProjectChangedNew))) return;
  ResetProject();
  SetCaption(Application.Title);
  ProjectFileName.clear();
  SaveDialog.FileName.clear();
  StartProject(ProcessTypTurn.Tag == 1 ? 2 : ProcessTypMill.Tag == 1 ? 3 : 0);
  ActionReferensExecute();
  Repaint();
}

void MainProjectForm::StartProject(int type) {
  ProjectType = type;
  ProjectSettingsList.clear();
  if (TFormaStringGrid* grid = FormaStringGrid.ifCreated()) {
    grid->SetupProcessGrid();
    EnableUiForProcessType();
    grid->ActionAuto.Enabled = true;
    grid->ActionAutoExecute();
  } else {
    EnableUiForProcessType();
  }
  EnableSaveCommands();
}

void MainProjectForm::ActionOpenExecute() {
  // The file manager's file is taken at once: a No below must not leave the
  // tag set for the next File, Open.
  const bool fromHint = ActionOpen.Tag != 0;
  std::string file = fromHint ? Application.HintText : std::string();
  ActionOpen.Tag = 0;
  if (ProjectUnsaved() && !AskYes(Message(&TFormaSettings::MessageInfoT::ProjectChangedOpen))) return;
  if (!fromHint) {
    if (!ui::platform().openFileDialog(OpenDialog)) return;
    file = OpenDialog.FileName;
  }
  // Whatever is there under the name but is no project (a folder named like
  // one among them) is told, and the project stays as it was: its contents,
  // its caption and the file Save writes. Only a name that names nothing
  // resets the window.
  if (PathExists(file) && !ProjectFileReadable(file)) return;
  ResetProject();
  ProjectFileName = file;
  SetCaption(Application.Title + " | " + file);
  TFormaStringGrid* grid = FormaStringGrid.ifCreated();
  // The grid stays out of its layout while the rows are read.
  if (grid) grid->StringGrid.Width = 0;
  OpenProjectFile(file);
  // Closing the table's overlays empties its caption; the error of the
  // opened project stays in view.
  const std::string error = grid ? grid->Caption : std::string();
  EnableUiForProcessType();
  if (grid) {
    grid->SetCaption(error);
    grid->StringGridClick();
    grid->FormResize();
  }
  EnableSaveCommands();
  Repaint();
}

namespace {

// Asks for a project file to save to; false on cancel or when an existing
// file is not to be replaced.
bool AskSaveFile(ui::FileDialog& dialog, std::string& file) {
  if (!ui::platform().saveFileDialog(dialog)) return false;
  file = dialog.FileName;
  if (file.empty()) return false;
  if (textfile::FileExists(file) && !AskYes(file + "\r\n" + Message(&TFormaSettings::MessageInfoT::ReplaceFileQuestion)))
    return false;
  return true;
}

}  // namespace

void MainProjectForm::FilesSaveClick() {
  Application.BusyFlag = 0;
  // Without a project there is nothing to save, and nothing may look saved.
  if (ProjectType == 0) return;
  std::string file = ProjectFileName;
  if (!textfile::FileExists(file) && !AskSaveFile(SaveDialog, file)) return;
  // The chosen file becomes the project's only once it holds the project.
  if (WriteProjectFile(file)) {
    if (file != ProjectFileName) {
      ProjectFileName = file;
      SetCaption(Application.Title + " | " + file);
    }
    FilesSave.Enabled = false;
    SpeedButtonSave.Enabled = false;
  }
  Repaint();
}

void MainProjectForm::FilesSaveAsClick() {
  Application.BusyFlag = 0;
  if (ProjectType == 0) return;
  std::string file;
  if (!AskSaveFile(SaveDialog, file)) return;
  // A refused write leaves the project with its file: the next Save goes there.
  if (WriteProjectFile(file)) {
    ProjectFileName = file;
    SetCaption(Application.Title + " | " + file);
    FilesSaveAs.Enabled = false;
  }
  Repaint();
}

void MainProjectForm::FilesFolderProjectClick() {
  TFormaSettings& settings = *FormaSettings;
  OpenDialog.FileName.clear();
  SaveDialog.FileName.clear();
  // A cancelled choice gives "" and so clears the stored folder.
  const std::string chosen = FormaDaten->ChooseFolder(settings.PathProject);
  if (chosen == settings.PathProject) return;
  settings.PathProject = chosen;
  OpenDialog.InitialDir = chosen;
  SaveDialog.InitialDir = chosen;
}

void MainProjectForm::FilesFolderProgramClick() {
  TFormaSettings& settings = *FormaSettings;
  OpenDialogISO.FileName.clear();
  const std::string chosen = FormaDaten->ChooseFolder(settings.PathProgram);
  if (chosen.empty()) return;
  settings.PathProgram = chosen;
  OpenDialogISO.InitialDir = chosen;
}

void MainProjectForm::FilesFolderTemplateClick() {
  TFormaSettings& settings = *FormaSettings;
  const std::string chosen = FormaDaten->ChooseFolder(settings.PathProcesses);
  settings.PathProcesses = chosen.empty() ? FormaDaten->GetProcessesFolder() : chosen;
}

void MainProjectForm::SpeedButtonSettingsClick() {
  TFormaProjectSettings& settings = *FormaProjectSettings;
  settings.SetFocus();
  settings.Show();
  std::vector<std::string> lines = ProjectSettingsList;
  while (!lines.empty() && text::Trim(lines.back()).empty()) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && text::Trim(lines[first]).empty()) ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
  if (!lines.empty()) {
    lines.front() = std::string(text::TrimLeft(lines.front()));
    lines.back() = std::string(text::TrimRight(lines.back()));
  }
  if (settings.MemoParam.Lines != ProjectSettingsList) settings.MemoParam.Lines = std::move(lines);
  settings.Repaint();
}

// ---- Recovery on a signal exit ----

namespace {

// The list of recovery copies not yet told, in the program folder.
std::string RecoveryListFile() {
  const std::string folder = FolderServices().GetProgramFolder();
  return folder.empty() ? std::string() : folder + "Recovery.txt";
}

// "-YYYYMMDD-HHMMSS" of the local time now.
std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  return "-" + std::to_string(local.tm_year + 1900) + two(local.tm_mon + 1) + two(local.tm_mday) + "-" +
         two(local.tm_hour) + two(local.tm_min) + two(local.tm_sec);
}

// How many copies of one second are tried before the write counts as failed.
constexpr int kCopiesPerSecond = 100;

}  // namespace

bool MainProjectForm::WriteRecoveryCopy() {
  if (ProjectType == 0 || !ProjectUnsaved()) return false;
  std::string stem;
  if (!ProjectFileName.empty()) {
    std::filesystem::path p(ProjectFileName);
    p.replace_extension();
    stem = p.string() + ".recovery";
  } else if (const TFormaDaten* daten = FormaDaten.ifCreated()) {
    stem = daten->GetProjectFolder() + "recovery";
  }
  if (stem.empty()) return false;
  // The project's own state stays unsaved: this copy is no Save.
  const std::vector<std::string> lines = ProjectFileLines();
  stem += TimeStamp();
  std::string copy;
  for (int n = 1; n <= kCopiesPerSecond; ++n) {
    copy = stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".zo";
    if (textfile::WriteNewLines(copy, lines)) {
      std::vector<std::string> noted;
      const std::string list = RecoveryListFile();
      textfile::ReadLines(list, noted, textfile::CodePage::Utf8);
      noted.push_back(copy);
      textfile::WriteLines(list, noted, textfile::CodePage::Utf8);
      return true;
    }
    // An earlier copy of the same second keeps its name.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(copy, ec))) break;
  }
  // Nobody is there to answer a message at a signal exit.
  TFormaSettings* settings = FormaSettings.ifCreated();
  if (settings && settings->Messages.WriteFailed.empty()) settings->TranslateMessages();
  std::fprintf(stderr, "%s %s\n", settings ? settings->Messages.WriteFailed.c_str() : "", copy.c_str());
  return false;
}

std::vector<std::string> MainProjectForm::TakeRecoveryCopies() {
  const std::string list = RecoveryListFile();
  std::vector<std::string> noted, copies;
  if (!textfile::ReadLines(list, noted, textfile::CodePage::Utf8)) return copies;
  std::remove(list.c_str());
  for (const std::string& copy : noted)
    if (textfile::FileExists(copy) && std::find(copies.begin(), copies.end(), copy) == copies.end())
      copies.push_back(copy);
  return copies;
}
