#include "core/folders.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/text.h"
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

// A name with a control character is no folder: the system calls would see
// a NUL as the name's end and test another folder than the one named.
bool IsFolder(const std::string& path) {
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F) return false;
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Creates a file that does not exist yet with the bytes given; an existing
// file is left alone (and counts as done). A file that could not be written
// whole is removed again.
bool CreateMissingFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST;
  bool ok = true;
  while (ok && !bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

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

std::string CompleteFolder(const std::string& folder, std::span<const HomeDefault> defaults) {
  if (folder.empty()) return folder;
  const std::string base = WithSeparator(folder);
  std::error_code ec;
  fs::create_directories(base, ec);
  if (!IsFolder(base) || ::access(base.c_str(), W_OK | X_OK) != 0) return base;
  for (const HomeDefault& d : defaults) {
    const std::string path = base + std::string(d.Path);
    if (!d.Path.empty() && d.Path.back() == '/') {
      // A folder: made when nothing is there; a file of that name stays.
      if (!fs::exists(fs::symlink_status(path, ec))) fs::create_directory(path, ec);
      if (!IsFolder(path)) return path;
    } else if (!fs::exists(fs::symlink_status(path, ec)) && !CreateMissingFile(path, d.Bytes)) {
      return path;
    }
  }
  return {};
}

std::string FolderServices::CompleteProgramFolder() const { return CompleteFolder(GetProgramFolder(), HomeDefaults()); }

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

namespace {

// The walk of FindFilesRecursive. Every Batch entries (Batch > 0) AfterBatch
// runs; when it returns false the walk stops and gives false.
struct FileWalk {
  const std::string& upperExtension;
  std::vector<std::string>& list;
  int batch = 0;
  const std::function<bool()>* afterBatch = nullptr;
  int seen = 0;

  bool walk(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
      if (batch > 0 && ++seen > batch) {
        seen = 1;
        if (!(*afterBatch)()) return false;
      }
      const fs::path& path = entry.path();
      if (entry.is_directory(ec)) {
        const std::string name = path.filename().string();
        if (!name.empty() && name[0] != '.' && !entry.is_symlink(ec) && !walk(path)) return false;
        continue;
      }
      if (!entry.is_regular_file(ec)) continue;
      const std::string extension = text::UpperAscii(path.extension().string());
      if (extension.size() < 2) continue;
      if (upperExtension.empty() || (extension.size() == upperExtension.size() + 1 &&
                                     extension.compare(1, std::string::npos, upperExtension) == 0))
        list.push_back(path.string());
    }
    return true;
  }
};

}  // namespace

bool FolderServices::FindFilesRecursive(const std::string& Folder, const std::string& Extension,
                                        std::vector<std::string>& List) {
  if (Folder.size() <= 2) return false;
  const std::string extension = text::UpperAscii(text::Trim(Extension));
  FileWalk{extension, List}.walk(fs::path(Folder));
  return !List.empty();
}

bool FolderServices::FindFilesRecursive(const std::string& Folder, const std::string& Extension,
                                        std::vector<std::string>& List, int Batch,
                                        const std::function<bool()>& AfterBatch) {
  if (Folder.size() <= 2) return false;
  const std::string extension = text::UpperAscii(text::Trim(Extension));
  FileWalk walk{extension, List, AfterBatch ? Batch : 0, &AfterBatch};
  return walk.walk(fs::path(Folder)) && !List.empty();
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
  // As the shell's copy does, the folders on the way to Dest are made; the
  // translated process folders are made this way on demand.
  if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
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
