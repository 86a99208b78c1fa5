#include "core/settings_form.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "core/textfile.h"
#include "ui/platform.h"

namespace {

struct StoredColor {
  const char* Key;
  ui::Color TFormaSettings::*Field;
  ui::Color Default;
};

// The stored colours in the order Settings.ini lists them. The key spellings
// are the file's own and must stay as they are.
const StoredColor kStoredColors[] = {
    {"Color_Cursor", &TFormaSettings::ColorCursor, ui::clRed},
    {"Color_Axes_X", &TFormaSettings::ColorAxesX, ui::clBlue},
    {"Color_Axes_Y", &TFormaSettings::ColorAxesY, ui::clGreen},
    {"Color_Axes_Z", &TFormaSettings::ColorAxesZ, ui::clRed},
    {"Color_Brush", &TFormaSettings::ColorBrush, ui::clBlack},
    {"Color_Text_Normal", &TFormaSettings::ColorTextNormal, ui::clAqua},
    {"Color_Text_Cursor", &TFormaSettings::ColorTextCursor, ui::clLime},
    {"Color_Text_Message", &TFormaSettings::ColorTextMessage, ui::clYellow},
    {"Color_Default", &TFormaSettings::ColorDefault, ui::clWhite},
    {"Color_Default_Additionall", &TFormaSettings::ColorDefaultAdditional, ui::clFuchsia},
    {"Color_Select", &TFormaSettings::ColorSelect, ui::clYellow},
    {"Color_Cont_Create", &TFormaSettings::ColorContCreate, ui::clFuchsia},
    {"Color_Enabled", &TFormaSettings::ColorEnabled, ui::clGray},
    {"Color_Tool_Typ_0", &TFormaSettings::ColorToolType0, ui::clWhite},
    {"Color_Tool_Typ_1", &TFormaSettings::ColorToolType1, ui::clOlive},
    {"Color_Tool_Typ_2", &TFormaSettings::ColorToolType2, ui::clLime},
    {"Color_Tool_Max", &TFormaSettings::ColorToolMax, ui::clFuchsia},
    {"Color_Tool_Drill", &TFormaSettings::ColorToolDrill, ui::clAqua},
    {"Color_Tool_Thread", &TFormaSettings::ColorToolThread, ui::clOlive},
    {"Color_Model", &TFormaSettings::ColorModel, 0xF7C9F4},
    {"Color_Model_Brush", &TFormaSettings::ColorModelBrush, 0xC51489},
    {"Color_Model_Additionall", &TFormaSettings::ColorModelAdditional, ui::clPurple},
    {"Color_Model_Transparent", &TFormaSettings::ColorModelTransparent, ui::clBlue},
};

constexpr int kTextSize = 10;

struct FolderKey {
  const char* Key;
  std::string TFormaSettings::*Field;
};

// The folders in the order they are written.
const FolderKey kFolders[] = {
    {"Dxf", &TFormaSettings::PathDxf},         {"Master", &TFormaSettings::PathMaster},
    {"Model", &TFormaSettings::PathModel},     {"Sketch", &TFormaSettings::PathSketch},
    {"Program", &TFormaSettings::PathProgram}, {"Project", &TFormaSettings::PathProject},
    {"Processes", &TFormaSettings::PathProcesses},
};

// A folder name holds no control character: the system calls would see a
// NUL as the name's end and test another folder than the one written back.
bool IsFolder(const std::string& path) {
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F) return false;
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// The project types that the main window offers.
bool IsProjectType(const std::string& name) { return name == "Mill" || name == "Turn"; }

// LanguageIndex of a language name as Settings.ini stores it, or -1.
int LanguageOfName(const std::string& name) {
  if (name == "German") return 0;
  if (name == "English") return 1;
  if (name == "Russian") return 2;
  return -1;
}

// A settings file is a small text; anything larger is not one, and is not
// read (a damaged file of gigabytes would stall the start).
constexpr std::uintmax_t kMaxSettingsFileSize = 1 << 20;
// How many unreadable settings files are kept side by side at most.
constexpr int kKeptSettingsFiles = 1000;

enum class SettingsRead { Missing, Read, Unusable };

// Control characters other than tab and line ends do not occur in a settings
// text; they mark a binary or damaged file.
bool HasBinaryBytes(std::string_view text) {
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) return true;
  return false;
}

// Reads Settings.ini. Folder names are written in the code page of the
// interface language, so the file is decoded with the code page of the
// language it names (which is plain ASCII and found either way). A file that
// begins with a UTF-16 byte-order mark is UTF-16 whatever the language.
SettingsRead ReadSettingsFile(const std::string& path, IniFile& ini) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) return SettingsRead::Missing;
  // A dangling link reads as a missing file: the next save replaces the link.
  if (!fs::exists(path, ec)) return SettingsRead::Missing;
  if (!fs::is_regular_file(path, ec)) return SettingsRead::Unusable;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxSettingsFileSize) return SettingsRead::Unusable;
  std::string bytes;
  if (!textfile::ReadBytes(path, bytes) || bytes.size() > kMaxSettingsFileSize) return SettingsRead::Unusable;

  std::string text;
  if (textfile::HasUtf16Bom(bytes)) {
    std::optional<std::string> utf8 = textfile::DecodeUtf16(bytes);
    if (!utf8) return SettingsRead::Unusable;
    text = std::move(*utf8);
  } else {
    text = textfile::Decode(bytes, textfile::CurrentCodePage());
  }
  if (HasBinaryBytes(text)) return SettingsRead::Unusable;
  ini.Parse(textfile::SplitLines(text));
  if (!textfile::HasUtf16Bom(bytes))
    if (auto name = ini.ReadString("Language", "Language_Name")) {
      int language = LanguageOfName(*name);
      if (language >= 0 && textfile::CodePageForLanguage(language) != textfile::CurrentCodePage())
        ini.Parse(textfile::SplitLines(textfile::Decode(bytes, textfile::CodePageForLanguage(language))));
    }
  // An empty file holds no settings but is no damaged one either; text
  // without a single section is not a settings file.
  if (!ini.HasSections() && !text::Trim(text).empty()) return SettingsRead::Unusable;
  return SettingsRead::Read;
}

}  // namespace

TFormaSettings::TFormaSettings()
    : ui::Form("TFormaSettings"), Timer(200, [this] { TimerTimer(); }), TimerColor(100, [this] { TimerColorTimer(); }) {
  ActionDefaultExecute();
  Language_Russian.Checked = true;
  Language_Russian.Caption = "Russian";
  Language_German.Caption = "German";
  Language_English.Caption = "English";
}

void TFormaSettings::FormCreate() {
  for (const FolderKey& f : kFolders) (this->*f.Field).clear();
  ProjectTypeName.clear();
  ScaleX = 0;
  ActionDefaultExecute();
  CheckLanguageItem(Language_Russian);
  ActionOpen.Hint = FormaDaten->GetSettingsFile();
  OpenDialog.Filter = "*.ini|*.ini|*.*|*.*";
  OpenDialog.DefaultExt = "ini";
  ActionOpenExecute();
  KeepUnusableSettingsFile();
  Timer.armOnce();
}

void TFormaSettings::KeepUnusableSettingsFile() {
  namespace fs = std::filesystem;
  SettingsFileKept.clear();
  if (!SettingsFileUnusable) return;
  // Only a file is put aside; a folder in its place stays where it is, and
  // the settings cannot be written there.
  std::error_code ec;
  const std::string& path = ActionOpen.Hint;
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) return;
  // A file kept at an earlier start stays: this one takes the next free
  // name ("Settings.ini.bad", "Settings.ini.bad2", ...).
  for (int n = 1; n <= kKeptSettingsFiles; ++n) {
    const std::string kept = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
    if (fs::exists(fs::symlink_status(kept, ec))) continue;
    if (!textfile::RenameToFreeName(path, kept)) return;
    SettingsFileKept = kept;
    SettingsFileUnusable = false;
    return;
  }
}

void TFormaSettings::FormDestroy() {
  Timer.stop();
  TimerColor.stop();
  ActionSave.Hint = FormaDaten->GetSettingsFile();
  if (ActionSaveExecute()) return;
  // The texts follow the language; before any language was chosen they are
  // looked up now.
  if (Messages.WriteFailed.empty()) TranslateMessages();
  if (QuietExit) {
    std::fprintf(stderr, "%s %s\n", Messages.WriteFailed.c_str(), ActionSave.Hint.c_str());
    return;
  }
  ui::showMessage(Messages.WriteFailed + "\r\n" + ActionSave.Hint);
}

void TFormaSettings::ActionDefaultExecute() {
  for (const StoredColor& c : kStoredColors) this->*c.Field = c.Default;
  ColorSimulationArea = ui::clAqua;
  TextSize = kTextSize;
}

void TFormaSettings::ActionOpenExecute() {
  IniFile ini;
  const SettingsRead read = ReadSettingsFile(ActionOpen.Hint, ini);
  SettingsFileUnusable = read == SettingsRead::Unusable;
  if (read != SettingsRead::Read) return;

  // A key is taken only when it is present; what it does not give stays.
  for (const StoredColor& c : kStoredColors)
    if (auto value = ini.ReadString("Color", c.Key))
      if (auto color = IniInteger(*value)) this->*c.Field = *color;

  if (auto value = ini.ReadString("Scale", "Scale_X")) ScaleX = IniInteger(*value).value_or(1);

  if (auto value = ini.ReadString("Language", "Language_Name"))
    for (ui::Action* item : {&Language_Russian, &Language_German, &Language_English})
      if (*value == item->Caption) CheckLanguageItem(*item);

  for (const FolderKey& f : kFolders) {
    auto value = ini.ReadString("Path", f.Key);
    if (!value || value->empty()) continue;
    std::string& folder = this->*f.Field;
    folder = *value;
    if (!IsFolder(folder)) folder.clear();
  }

  if (auto value = ini.ReadString("Project", "Project_Typ"); value && !value->empty()) ProjectTypeName = *value;
}

bool TFormaSettings::ActionSaveExecute() {
  // An abandoned start leaves no settings behind, so the next start asks for
  // the language again.
  if (Application.Title == "?") return true;
  if (ActionSave.Hint.empty()) return true;

  IniFile ini;
  for (const StoredColor& c : kStoredColors) ini.WriteInteger("Color", c.Key, this->*c.Field);

  // The main window's project type items set ProjectTypeName when clicked,
  // and the language switch checks the item it names, so the name is what
  // the items show; a name that no item has checks none and is not kept.
  if (IsProjectType(ProjectTypeName)) ini.WriteString("Project", "Project_Typ", ProjectTypeName);

  for (const FolderKey& f : kFolders) {
    const std::string& folder = this->*f.Field;
    if (!folder.empty() && IsFolder(folder)) ini.WriteString("Path", f.Key, folder);
  }

  if (ScaleX != 0) ini.WriteInteger("Scale", "Scale_X", ScaleX);

  if (const ui::Action* item = CheckedLanguageItem()) ini.WriteString("Language", "Language_Name", item->Caption);

  // The whole file goes to a temporary name first and replaces the old one
  // only when it was written completely.
  return ini.Save(ActionSave.Hint);
}

void TFormaSettings::ActionScreenExecute() { TimerColor.armOnce(); }

void TFormaSettings::TimerColorTimer() {
  TimerColor.stop();
  FormaDaten->BroadcastToForms(FormCommand, CmdRefresh);
}

void TFormaSettings::TimerTimer() {
  Timer.stop();
  ActionLanguageExecute();
  ActionScreenExecute();
}

void TFormaSettings::SetLanguage(int Index) {
  if (ui::Action* item = LanguageItem(Index)) {
    CheckLanguageItem(*item);
    ActionLanguage.Caption = item->Caption;
  }
  ActionLanguage.Enabled = true;
  ActionLanguageExecute();
}

int TFormaSettings::GetLanguage() const {
  if (Language_English.Checked) return 1;
  if (Language_German.Checked) return 0;
  if (Language_Russian.Checked) return 2;
  return -1;
}

bool TFormaSettings::CheckLanguage(int LanguageIndex) {
  ui::Action* item = LanguageItem(LanguageIndex);
  if (!item) return false;
  CheckLanguageItem(*item);
  return true;
}

ui::Action* TFormaSettings::LanguageItem(int LanguageIndex) {
  switch (LanguageIndex) {
    case 0: return &Language_German;
    case 1: return &Language_English;
    case 2: return &Language_Russian;
    default: return nullptr;
  }
}

const ui::Action* TFormaSettings::CheckedLanguageItem() const {
  for (const ui::Action* item : {&Language_Russian, &Language_German, &Language_English})
    if (item->Checked) return item;
  return nullptr;
}

void TFormaSettings::CheckLanguageItem(ui::Action& item) {
  for (ui::Action* other : {&Language_Russian, &Language_German, &Language_English}) other->Checked = false;
  item.Checked = true;
}
