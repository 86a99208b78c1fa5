#include "core/manager_form.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/settings_form.h"
#include "core/text.h"
#include "core/textfile.h"
#include "core/translation.h"
#include "ui/keys.h"
#include "ui/platform.h"

namespace fs = std::filesystem;

namespace {

bool IsExistingFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(fs::path(path), ec);
}

// The parts of a filter text: upper case, "*" appended, "**" reduced, split
// at "*"; the first five parts that are not empty.
std::vector<std::string> FilterParts(const std::string& Text) {
  std::string t = text::UpperText(Text) + "*";
  for (std::size_t at; (at = t.find("**")) != std::string::npos;) t.erase(at, 1);
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t star; parts.size() < 5 && (star = t.find('*', start)) != std::string::npos; start = star + 1)
    if (star > start) parts.push_back(t.substr(start, star - start));
  return parts;
}

// The file's folder: its path, trimmed, without the trailing separator.
std::string FolderOf(const std::string& FileName) {
  const std::size_t slash = FileName.find_last_of('/');
  if (slash == std::string::npos) return {};
  return std::string(text::Trim(std::string_view(FileName).substr(0, slash)));
}

}  // namespace

TFormaManager::TFormaManager() : ui::Form("TFormaManager") {
  ComboBoxExt.Items = {"", "dxf", "pdf", "zo", "step", "stl", "stp", "txt"};
}

void TFormaManager::HandleFormCommand(int code) { SetCaption(Application.Title); }

void TFormaManager::LanguageChanged(const ui::LanguageChange& change) {
  if (change.Step == ui::LanguageStep::Texts && change.Lookup) writeFailed_ = change.Lookup("900001");
}

// ---- Services ----

void TFormaManager::PresetExtension(const std::string& Extension) {
  const std::string wanted = text::UpperAscii(text::Trim(Extension));
  for (std::size_t i = 0; i < ComboBoxExt.Items.size(); ++i) {
    if (text::UpperAscii(ComboBoxExt.Items[i]) != wanted) continue;
    ComboBoxExt.Tag = 1;
    ComboBoxExt.ItemIndex = static_cast<int>(i);
    ComboBoxExt.Text = ComboBoxExt.Items[i];
    ComboBoxExtChange();
    ComboBoxExt.Tag = 0;
    Repaint();
    return;
  }
}

bool TFormaManager::CancelScan() {
  ProgressBar.Tag = 0;
  const bool running = !Panel.Enabled;
  Panel.Enabled = true;
  return running;
}

bool TFormaManager::IsFolderInHistory(const std::string& Folder) const {
  const std::string_view wanted = text::Trim(Folder);
  return std::any_of(ComboBoxDirctory.Items.begin(), ComboBoxDirctory.Items.end(), [&](const std::string& entry) {
    return text::EqualsIgnoreCaseAscii(text::UpperText(text::Trim(entry)), text::UpperText(wanted));
  });
}

// ---- The history ----

void TFormaManager::FormCreate() {
  HistoryFile = FolderServices().GetPathFile();
  ComboBoxDirctory.Items.clear();
  std::vector<std::string> lines;
  if (!HistoryFile.empty() && textfile::ReadLines(HistoryFile, lines))
    for (const std::string& line : lines)
      if (const std::string folder(text::Trim(line)); !folder.empty() && IsExistingFolder(folder))
        ComboBoxDirctory.Items.push_back(folder);
}

void TFormaManager::FormDestroy() {
  if (HistoryFile.empty()) return;
  if (textfile::WriteLines(HistoryFile, ComboBoxDirctory.Items)) return;
  std::string message = writeFailed_;
  if (TFormaSettings* settings = FormaSettings.ifCreated(); settings && message.empty())
    message = settings->Messages.WriteFailed;
  if (message.empty()) message = LookupTranslation("900001", "Russian");
  ui::showMessage(message + "\r\n" + HistoryFile, Application.Title);
}

void TFormaManager::ClientAddClick() {
  if (ProgressBar.Tag == 1) {
    ProgressBar.Tag = 0;
    return;
  }
  ProgressBar.Tag = 1;
  ProgressBar.Min = 0;
  ProgressBar.Max = static_cast<int>(ListBox.Items.size());
  ProgressBar.Position = 0;
  ProgressBar.Visible = true;
  ComboBoxDirctory.Items.clear();
  Repaint();
  std::string last;
  // The list may change while events are processed: the names are a copy.
  const std::vector<std::string> files = ListBox.Items;
  for (std::size_t i = 0; i < files.size(); ++i) {
    ui::pumpEvents();
    if (ProgressBar.Tag != 1) break;
    const std::string folder = FolderOf(files[i]);
    if (!folder.empty() && folder != last && !IsFolderInHistory(folder)) {
      ComboBoxDirctory.Items.push_back(folder);
      last = folder;
    }
    ProgressBar.Position = static_cast<int>(i);
    Repaint();
  }
  ProgressBar.Tag = 0;
  ComboBoxDirctory.ItemIndex = -1;
  ComboBoxDirctory.Text.clear();
  ProgressBar.Visible = false;
  Repaint();
}

void TFormaManager::ClientClearClick() {
  ComboBoxDirctory.Items.clear();
  ComboBoxDirctory.ItemIndex = -1;
  ComboBoxDirctory.Text.clear();
  Repaint();
}

void TFormaManager::ComboBoxDirctoryDropDown() {
  ListBox.Visible = false;
  Repaint();
}

void TFormaManager::ComboBoxDirctoryCloseUp() {
  ListBox.Visible = true;
  ListFocusRequest = true;
  Repaint();
}

// ---- Scanning ----

void TFormaManager::ButtonDirectoryClick() { ScanFolder(ScanStart::Dialog); }

void TFormaManager::ComboBoxDirctorySelect() {
  ScanFolder(ScanStart::History);
  ComboBoxDirctory.ItemIndex = -1;
  ComboBoxDirctory.Text.clear();
  ListFocusRequest = true;
  Repaint();
}

void TFormaManager::ComboBoxExtChange() {
  if (ComboBoxExt.Tag == 1) return;
  if (!ListBox.Items.empty()) ScanFolder(ScanStart::Rescan);
}

void TFormaManager::ScanFolder(ScanStart Start) {
  // A scan started from its own pump would empty the list the running walk
  // fills.
  if (!Panel.Enabled) return;
  if (Start == ScanStart::Dialog) {
    const std::string chosen = ui::platform().chooseFolder(CurrentFolder);
    if (text::CharCount(chosen) < 3) return;
    CurrentFolder = chosen;
  } else if (Start == ScanStart::History) {
    const int index = ComboBoxDirctory.ItemIndex;
    if (index < 0 || index >= static_cast<int>(ComboBoxDirctory.Items.size())) return;
    const std::string& entry = ComboBoxDirctory.Items[static_cast<std::size_t>(index)];
    if (text::CharCount(entry) <= 3 || !IsExistingFolder(entry)) return;
    CurrentFolder = entry;
  }
  const std::string extension =
      ComboBoxExt.Enabled && ComboBoxExt.ItemIndex >= 0 &&
              ComboBoxExt.ItemIndex < static_cast<int>(ComboBoxExt.Items.size())
          ? ComboBoxExt.Items[static_cast<std::size_t>(ComboBoxExt.ItemIndex)]
          : std::string();
  Hourglass = true;
  DirectFiles.Enabled = false;
  Panel.Enabled = false;
  LabelEditCount.Text.clear();
  LabelEditFalse.Text.clear();
  LabelEditTrue.Text.clear();
  ListBox.Clear();
  FoundFiles.clear();
  Repaint();

  std::size_t shown = 0;
  FolderServices::FindFilesRecursive(CurrentFolder, extension, FoundFiles, ScanBatch, [this, &shown] {
    ui::pumpEvents();
    if (Panel.Enabled) return false;
    if (FoundFiles.size() != shown) {
      shown = FoundFiles.size();
      LabelEditCount.Text = std::to_string(shown);
      Repaint();
    }
    return true;
  });
  ListBox.Items = FoundFiles;
  ListBox.ItemIndex = ListBox.Items.empty() ? -1 : 0;
  ActionSelectExecute();
  if (!ListBox.Items.empty() &&
      std::find(ComboBoxDirctory.Items.begin(), ComboBoxDirctory.Items.end(), CurrentFolder) ==
          ComboBoxDirctory.Items.end()) {
    ComboBoxDirctory.Items.push_back(CurrentFolder);
    if (ComboBoxDirctory.Items.size() > HistoryLimit) ComboBoxDirctory.Items.erase(ComboBoxDirctory.Items.begin());
  }
  Hourglass = false;
  Panel.Enabled = true;
  Repaint();
}

// ---- The filter ----

void TFormaManager::ActionSelectExecute() {
  ListBox.Clear();
  LabelEditCount.Text.clear();
  const std::vector<std::string> include = FilterParts(LabelEditTrue.Text);
  const std::vector<std::string> exclude = FilterParts(LabelEditFalse.Text);
  for (const std::string& name : FoundFiles) {
    const std::string upper = text::UpperText(name);
    const auto holds = [&upper](const std::string& part) { return upper.find(part) != std::string::npos; };
    if (std::all_of(include.begin(), include.end(), holds) && std::none_of(exclude.begin(), exclude.end(), holds))
      ListBox.Items.push_back(name);
  }
  LabelEditCount.Text = std::to_string(ListBox.Items.size());
  ListBox.ItemIndex = ListBox.Items.empty() ? -1 : 0;
  Repaint();
}

// ---- Opening ----

void TFormaManager::ListBoxDblClick() {
  if (CancelScan()) {
    Repaint();
    return;
  }
  ActionAutoExecute();
}

void TFormaManager::ActionAutoExecute() {
  if (ListBox.ItemIndex < 0 || ListBox.ItemIndex >= static_cast<int>(ListBox.Items.size())) return;
  const std::string file = ListBox.Items[static_cast<std::size_t>(ListBox.ItemIndex)];
  if (!textfile::FileExists(file)) return;
  if (const int code = FormCommandForExtension(file)) {
    Application.HintText = file;
    FormaDaten->BroadcastToForms(FormCommand, code);
    Application.HintText.clear();
  } else {
    ui::platform().openInShell(file);
  }
}

void TFormaManager::DirectFilesClick() {
  if (ListBox.Items.empty() || ListBox.ItemIndex < 0 || ListBox.ItemIndex >= static_cast<int>(ListBox.Items.size()))
    return;
  const std::string& file = ListBox.Items[static_cast<std::size_t>(ListBox.ItemIndex)];
  if (!textfile::FileExists(file)) return;
  ui::platform().openInShell(fs::path(file).parent_path().string());
}

// ---- Other events ----

void TFormaManager::PopupMenuPopup() {
  ClientAdd.Enabled = !ListBox.Items.empty();
  ClientClear.Enabled = !ComboBoxDirctory.Items.empty();
  DirectFiles.Enabled = ListBox.ItemIndex >= 0 && ListBox.ItemIndex < static_cast<int>(ListBox.Items.size());
  Repaint();
}

void TFormaManager::ListBoxMouseDown() {
  Panel.Enabled = true;
  Repaint();
}

void TFormaManager::FormMouseMove() {
  if (ListBox.Visible) return;
  ListBox.Visible = true;
  Repaint();
}

void TFormaManager::FormKeyDown(int& Key) {
  if (Key != ui::VK_ESCAPE) return;
  Panel.Enabled = true;
  Repaint();
}

void TFormaManager::FormClose() {
  CancelScan();
  Repaint();
}

void TFormaManager::ListBoxMouseWheel(bool Ctrl, bool Forward) {
  if (!Ctrl) return;
  ListBoxFontSize = std::clamp(ListBoxFontSize + (Forward ? -2 : 2), 10, 30);
  Repaint();
}

const ui::HandlerTable<TFormaManager>& TFormaManager::Handlers() {
  static const ui::HandlerTable<TFormaManager> handlers = {
      {"ButtonDirectory", &TFormaManager::ButtonDirectoryClick},
      {"ComboBoxDirctory", &TFormaManager::ComboBoxDirctorySelect},
      {"ComboBoxExt", &TFormaManager::ComboBoxExtChange},
      {"LabelEditTrue", &TFormaManager::ActionSelectExecute},
      {"LabelEditFalse", &TFormaManager::ActionSelectExecute},
      {"FileOpen", &TFormaManager::ActionAutoExecute},
      {"DirectFiles", &TFormaManager::DirectFilesClick},
      {"ClientAdd", &TFormaManager::ClientAddClick},
      {"ClientClear", &TFormaManager::ClientClearClick},
  };
  return handlers;
}
