#pragma once
// The program state the fuzz targets run in, made once per process.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "checks.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/textfile.h"

namespace fuzz {

// The folder that holds the processes' program folders: the run's own
// folder when fuzz.sh made one (it removes it, whatever ended the run), else
// in memory where the system offers it, since a file system on disk spends
// most of a saving target's time renaming over the old file.
inline std::filesystem::path ProgramFolderBase() {
  std::error_code ec;
  const char* run = getenv("ZARNO_FUZZ_FOLDER");
  if (run && std::filesystem::is_directory(run, ec)) return run;
  return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                        : std::filesystem::temp_directory_path();
}

// Removes the program folders of processes that ended without removing
// their own (a crash, a kill): each folder's name holds its process id.
inline void RemoveStaleProgramFolders() {
  namespace fs = std::filesystem;
  const std::string prefix = "zarno-fuzz-";
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(ProgramFolderBase(), ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos) continue;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    if (end != name.c_str() + dash || pid <= 0) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;  // still running
    fs::remove_all(entry.path(), ec);
  }
}

// The process's program folder (a copy of the default one) as ZARNO_HOME,
// removed when the process exits; a folder left by a crash goes with the
// next process's start.
inline std::string MakeProgramFolder() {
  namespace fs = std::filesystem;
  RemoveStaleProgramFolders();
  std::string tmpl = (ProgramFolderBase() / ("zarno-fuzz-" + std::to_string(getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) Broken("no temporary program folder");
  static std::string made;
  made = tmpl;
  static const bool removedAtExit = [] {
    return std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    }) == 0;
  }();
  (void)removedAtExit;
  fs::copy(ZARNO_RESOURCE_HOME, tmpl, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  setenv("ZARNO_HOME", (tmpl + "/").c_str(), 1);
  textfile::SetCurrentCodePage(textfile::CodePage::Windows1252);
  return tmpl;
}

// The program folder, and the data window and the contour table created as
// the program creates them. Done once: the targets reuse the forms from
// input to input.
inline void StartProgram() {
  static bool started = [] {
    MakeProgramFolder();
    CreateForm<TFormaDaten>();
    CreateForm<TFormaGeom>();
    return true;
  }();
  (void)started;
}

}  // namespace fuzz
