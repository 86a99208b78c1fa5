// The template commands of the process table window: saving selected rows as
// a template, loading one, the replacement panel's write-back and the
// translation of the template folder.
#include <filesystem>

#include "core/daten_form.h"
#include "core/forms.h"
#include "core/input_form.h"
#include "core/settings_form.h"
#include "core/textfile.h"
#include "machining/program_form.h"
#include "ncoutput/stringgrid_form.h"
#include "ui/platform.h"

namespace fs = std::filesystem;

namespace {

const TFormaSettings::MessageInfoT* Messages() {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  return settings ? &settings->Messages : nullptr;
}

void TellWriteFailed(const std::string& path) {
  const auto* messages = Messages();
  ui::messageBox((messages ? messages->WriteFailed : std::string()) + " " + path, "", ui::Buttons::Ok,
                 ui::MessageKind::Error);
}

bool AskYesNo(const std::string& question) {
  return ui::messageBox(question, "", ui::Buttons::YesNo, ui::MessageKind::Question) == ui::idYes;
}

// The translated folder of the interface language, or empty for German.
std::string TranslationTarget(const TFormaDaten& daten, int language, templates::Language& to) {
  if (language == 2) {
    to = templates::Language::Russian;
    return daten.GetProcessesRuFolder();
  }
  if (language == 1) {
    to = templates::Language::English;
    return daten.GetProcessesEnFolder();
  }
  return {};
}

int InterfaceLanguage() {
  const TFormaSettings* settings = FormaSettings.ifCreated();
  return settings ? settings->GetLanguage() : 0;
}

}  // namespace

void TFormaStringGrid::ProcessesSaveClick() {
  if (!RowSelectMode) return;
  SaveDialogProcesses.Filter = "*.txt|*.txt";
  SaveDialogProcesses.DefaultExt = "txt";
  if (const TFormaSettings* settings = FormaSettings.ifCreated())
    SaveDialogProcesses.InitialDir = settings->PathProcesses;
  if (!ui::platform().saveFileDialog(SaveDialogProcesses)) return;
  const std::string file = SaveDialogProcesses.FileName;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    const auto* messages = Messages();
    if (!AskYesNo(file + "\r\n" + (messages ? messages->ReplaceFileQuestion : std::string()))) return;
  }
  if (!textfile::WriteLines(file, templates::TemplateLines(*this, SelectedTop(), SelectedBottom()))) {
    TellWriteFailed(file);
    return;
  }
  ui::platform().openInShell(file);
}

bool TFormaStringGrid::LoadTemplateFile() {
  OpenDialogProcesses.Filter = "*.txt|*.txt";
  if (const TFormaSettings* settings = FormaSettings.ifCreated())
    OpenDialogProcesses.InitialDir = settings->PathProcesses;
  if (!ui::platform().openFileDialog(OpenDialogProcesses)) return false;
  std::vector<std::string> lines;
  if (!textfile::ReadLines(OpenDialogProcesses.FileName, lines)) return false;
  double z1 = 0, z2 = 0;
  const TFormaProgram* program = FormaProgram.ifCreated();
  if (program && program->ProjectType == 3) {
    TFormaInput* input = FormaInput.ifCreated();
    if (!input) return false;
    // The box asks for two heights, so its first answer is two: the plane
    // and the depth both at 0, taken as offered.
    std::string answer = TempMusterInput.empty() ? std::string(templates::kNoHeights) : TempMusterInput;
    const auto caption = Texts.find("PMuster");
    const std::string question = caption == Texts.end() ? std::string() : caption->second.Hint;
    do {
      if (!input->InputText(question, "z1..z2", answer)) return false;
    } while (!templates::ReadHeights(answer, z1, z2));
    TempMusterInput = answer;
  }
  templates::InsertTemplate(*this, lines, z1, z2);
  RunAssignToolNumbers();
  return true;
}

bool TFormaStringGrid::FillReplacementPanel() {
  TemplateFiles.clear();
  FileLines.clear();
  SetReplacementRows({});
  const TFormaSettings* settings = FormaSettings.ifCreated();
  const std::string folder = settings ? settings->PathProcesses : std::string();
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return false;
  if (!FolderServices::FindFilesRecursive(folder, "txt", TemplateFiles)) return false;
  std::vector<std::vector<std::string>> contents;
  for (const std::string& file : TemplateFiles) {
    std::vector<std::string> lines;
    textfile::ReadLines(file, lines);
    contents.push_back(std::move(lines));
  }
  SetReplacementRows(templates::ReplacementLines(contents));
  ButtonLangAll.Enabled = false;
  return true;
}

void TFormaStringGrid::ButtonLangAllClick() {
  const auto* messages = Messages();
  if (!AskYesNo(messages ? messages->ChangeQuestion : std::string())) return;
  const std::vector<templates::Replacement> rows = ReplacementRows();
  for (const std::string& file : TemplateFiles) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;  // gone since the panel was filled
    if (!textfile::ReadLines(file, FileLines)) continue;
    if (templates::ChangeTemplateLines(FileLines, rows) && !textfile::WriteLines(file, FileLines))
      TellWriteFailed(file);
  }
  FileLines.clear();
  EditLang1.Text.clear();
  EditLang2.Text.clear();
  ButtonLangAll.Enabled = false;
  Repaint();
}

void TFormaStringGrid::PopupMenuPopup() {
  ProcessesTransl.Visible = false;
  if (const TFormaDaten* daten = FormaDaten.ifCreated()) {
    templates::Language to{};
    const std::string target = TranslationTarget(*daten, InterfaceLanguage(), to);
    std::error_code ec;
    ProcessesTransl.Visible = !target.empty() && !fs::exists(target, ec);
  }
  ProcessesSave.Enabled = RowSelectMode;
}

void TFormaStringGrid::ProcessesTranslClick() {
  TFormaDaten* daten = FormaDaten.ifCreated();
  TFormaSettings* settings = FormaSettings.ifCreated();
  if (!daten || !settings) return;
  const std::string source = daten->GetProcessesFolder();
  std::error_code ec;
  if (source.empty() || !fs::is_directory(source, ec)) return;
  templates::Language to{};
  const std::string target = TranslationTarget(*daten, settings->GetLanguage(), to);
  if (target.empty()) return;
  if (fs::exists(target, ec)) {
    if (!AskYesNo(settings->Messages.ChangeQuestion)) return;
    daten->DeleteFiles(target);
    if (fs::exists(target, ec)) return;
  }
  const templates::TranslationResult result = templates::TranslateTemplateFolder(*daten, source, target, to);
  if (!result.Done) return;
  for (const std::string& failed : result.Failed) TellWriteFailed(failed);
  TemplateFiles.clear();
  FileLines.clear();
  settings->PathProcesses = target;
  OpenDialogProcesses.StartIn(target);
  SaveDialogProcesses.StartIn(target);
}

void TFormaStringGrid::PMusterClick() {
  ShowProcessGrid();
  if (!LoadTemplateFile()) return;
  if (Visible()) SetFocus();
  StringGridClick();
  FormResize();
  Repaint();
}

void TFormaStringGrid::ProcessesEditClick() {
  if (PanelLang.Visible) {
    ShowProcessGrid();
    return;
  }
  ShowProcessGrid();
  if (!FillReplacementPanel()) return;
  PanelLang.Visible = true;
  PAbort.Enabled = true;
  Repaint();
}
