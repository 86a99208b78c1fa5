#include "core/folders.h"

#include <fnmatch.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "ui/form.h"
#include "ui/platform.h"

namespace fs = std::filesystem;

namespace {

std::string WithSeparator(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string WithoutSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

fs::path ProgramFile() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

std::string FolderServices::GetProgramFolder() const {
  if (const char* home = std::getenv("ZARNO_HOME"); home && *home) return WithSeparator(home);
  return WithSeparator(ProgramFile().parent_path().string());
}

std::string FolderServices::Place(const char* name) const {
  std::error_code ec;
  fs::path exe = ProgramFile();
  if (exe.empty() || !fs::exists(exe, ec)) return {};
  return GetProgramFolder() + name;
}

std::string FolderServices::GetPathFile() const { return Place("Path.txt"); }
std::string FolderServices::GetListBoxFolder() const { return Place("ListBox/"); }
std::string FolderServices::GetProgramSubfolder() const { return Place("Program/"); }
std::string FolderServices::GetProjectFolder() const { return Place("Project/"); }
std::string FolderServices::GetProcessesFolder() const { return Place("Processes/"); }
std::string FolderServices::GetProcessesEnFolder() const { return Place("Processes_en/"); }
std::string FolderServices::GetProcessesRuFolder() const { return Place("Processes_ru/"); }
std::string FolderServices::GetSettingsFile() const { return Place("Settings.ini"); }

std::string FolderServices::GetInfoFolder() const {
  std::string info = Place("Info/");
  return IsFolder(info) ? info : std::string();
}

void FolderServices::LocateToolFile() {
  ToolFile.clear();
  std::string folder = GetListBoxFolder();
  if (!IsFolder(folder)) return;
  std::error_code ec;
  std::string file = folder + "Tool.txt";
  if (fs::is_regular_file(file, ec)) ToolFile = file;
}

std::string FolderServices::ChooseFolder(const std::string& StartFolder) {
  std::string start = IsFolder(StartFolder) ? StartFolder : GetProjectFolder();
  std::string chosen = ui::platform().chooseFolder(start);
  return chosen.empty() ? std::string() : WithSeparator(chosen);
}

bool FolderServices::CopyFolder(const std::string& Source, const std::string& Dest) {
  if (Source.empty() || Dest.empty() || !IsFolder(Source)) return false;
  fs::path from = WithoutSeparator(Source);
  std::string base = WithoutSeparator(Dest);
  std::error_code ec;
  fs::path to = base;
  for (int n = 2; fs::exists(to, ec) || fs::is_symlink(to, ec); ++n) to = base + " (" + std::to_string(n) + ")";
  // A folder copied into itself would never end.
  fs::path a = fs::weakly_canonical(from, ec), b = fs::weakly_canonical(to, ec);
  auto rel = b.lexically_relative(a);
  if (!rel.empty() && *rel.begin() != "..") return false;
  fs::copy(from, to, fs::copy_options::recursive, ec);
  return !ec;
}

bool FolderServices::DeleteFiles(const std::string& Path) {
  if (Path.empty()) return false;
  std::error_code ec;
  fs::path path = WithoutSeparator(Path);
  std::string name = path.filename().string();
  if (!HasWildcard(name)) {
    if (!fs::exists(fs::symlink_status(path, ec))) return false;
    return fs::remove_all(path, ec) > 0 && !ec;
  }
  // "*.*" names every file, as the shell reads it.
  if (name == "*.*") name = "*";
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::vector<fs::path> matches;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string entryName = entry.path().filename().string();
    if (fnmatch(name.c_str(), entryName.c_str(), FNM_PERIOD) == 0) matches.push_back(entry.path());
  }
  if (ec || matches.empty()) return false;
  bool ok = true;
  for (const auto& m : matches) {
    std::error_code rm;
    fs::remove_all(m, rm);
    if (rm) ok = false;
  }
  return ok;
}

bool FolderServices::OpenFolderInShell(const std::string& Folder) {
  if (!IsFolder(Folder)) return false;
  return ui::platform().openInShell(Folder);
}

void FolderServices::SetCursorToFormPoint(ui::Form& Form, int X, int Y) {
  if (Form.View) Form.View->moveCursorTo(X, Y);
}
