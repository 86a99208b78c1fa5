#include "support/world.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

World::World() {
  ResetGlobals();
  std::string tmpl = (fs::temp_directory_path() / "zarno-home-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary program folder");
  home_ = tmpl + "/";
  fs::copy(ZARNO_RESOURCE_HOME, home_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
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
  std::error_code ec;
  fs::remove_all(home_, ec);
}
