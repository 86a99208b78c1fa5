#include "support/world.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "core/textfile.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string tmpl = (fs::temp_directory_path() / "zarno-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = tmpl + "/";
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string ResourceHome() { return ZARNO_RESOURCE_HOME "/"; }

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string UnreadableFile(const TempFolder& folder) {
  if (geteuid() == 0) return "/proc/self/mem";
  const std::string file = folder.path("unreadable");
  WriteFile(file, "G0 X0 Y0 Z0\r\n");
  chmod(file.c_str(), 0);
  return file;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// What a program folder holds: each entry's path inside it, whether it is a
// folder, its permissions and a file's bytes.
struct Entry {
  std::string path;
  bool folder = false;
  fs::perms perms = fs::perms::none;
  std::string bytes;
  bool operator==(const Entry&) const = default;
};
bool ByPath(const Entry& a, const Entry& b) { return a.path < b.path; }

std::vector<Entry> Contents(const std::string& home) {
  std::vector<Entry> entries;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    Entry e{it->path().string().substr(home.size()), status.type() == fs::file_type::directory,
            status.permissions(), {}};
    if (status.type() == fs::file_type::regular) e.bytes = FileBytes(it->path().string());
    else if (!e.folder) e.bytes = "<not a file>";
    entries.push_back(std::move(e));
  }
  if (ec) entries.push_back({"<unreadable>", false, fs::perms::none, ec.message()});
  std::sort(entries.begin(), entries.end(), ByPath);
  return entries;
}

// Puts back into a program folder what a test changed in it (entries added,
// changed or removed): true when it then holds Contents exactly.
bool Restored(const std::string& home, const std::vector<Entry>& contents) {
  std::error_code ec;
  const std::vector<Entry> now = Contents(home);
  for (const Entry& e : now)
    if (!std::binary_search(contents.begin(), contents.end(), e, ByPath)) fs::remove_all(home + e.path, ec);
  for (const Entry& e : contents) {
    const auto found = std::lower_bound(now.begin(), now.end(), e, ByPath);
    if (found != now.end() && *found == e) continue;
    const bool there = found != now.end() && found->path == e.path;
    if (there && !(found->folder && e.folder)) fs::remove_all(home + e.path, ec);
    if (e.folder) fs::create_directory(home + e.path, ec);
    else WriteFile(home + e.path, e.bytes);
    fs::permissions(home + e.path, e.perms, ec);
  }
  return Contents(home) == contents;
}

// The program folder of a World that left it as it found it, kept for the
// next World: copying the default files for every World, and deleting them
// after, is most of what a table of a thousand generated programs costs,
// and the more so on a loaded machine. What a test changed is put back
// first (a settings file written, say); a folder that still differs in any
// entry, permission or byte is deleted instead. A forked child never takes
// or keeps its parent's.
struct KeptHome {
  pid_t owner = getpid();
  std::string home;
  std::vector<Entry> contents;
  ~KeptHome() {
    std::error_code ec;
    if (!home.empty() && owner == getpid()) fs::remove_all(home, ec);
  }
};
KeptHome kept;

}  // namespace

World::World() {
  ResetGlobals();
  if (!kept.home.empty() && kept.owner == getpid()) {
    home_ = std::exchange(kept.home, {});
  } else {
    std::string tmpl = (fs::temp_directory_path() / "zarno-home-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary program folder");
    home_ = tmpl + "/";
    fs::copy(ZARNO_RESOURCE_HOME, home_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (kept.contents.empty() && kept.owner == getpid()) kept.contents = Contents(home_);
  }
  setenv("ZARNO_HOME", home_.c_str(), 1);
  textfile::SetCurrentCodePage(textfile::CodePage::Windows1252);
}

World::~World() {
  while (!forms_.empty()) {
    forms_.back()();
    forms_.pop_back();
  }
  ResetGlobals();
  textfile::SetCurrentCodePage(textfile::CodePage::Windows1252);
  unsetenv("ZARNO_HOME");
  if (kept.home.empty() && kept.owner == getpid() && Restored(home_, kept.contents)) {
    kept.home = home_;
    return;
  }
  std::error_code ec;
  fs::remove_all(home_, ec);
}
