#pragma once
// The program state the fuzz targets run in, made once per process.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "checks.h"
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/textfile.h"

namespace fuzz {

// The process's program folder (a copy of the default one) as ZARNO_HOME, in
// memory where the system offers a folder there: a file system on disk
// spends most of a saving target's time renaming over the old file. It goes
// when the process ends; fuzz.sh makes the folders of a run in a folder of
// its own (ZARNO_FUZZ_FOLDER), which it removes, so that a process that
// ends by a crash or a timeout leaves nothing behind either.
inline void MakeProgramFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const char* run = getenv("ZARNO_FUZZ_FOLDER");
  const fs::path base = run && fs::is_directory(run, ec)  ? fs::path(run)
                        : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                           : fs::temp_directory_path();
  static std::string folder = (base / "zarno-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) Broken("no temporary program folder");
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  });
  fs::copy(ZARNO_RESOURCE_HOME, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  setenv("ZARNO_HOME", (folder + "/").c_str(), 1);
  textfile::SetCurrentCodePage(textfile::CodePage::Windows1252);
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
