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
// spends most of a saving target's time renaming over the old file.
inline void MakeProgramFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string tmpl = (base / "zarno-fuzz-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) Broken("no temporary program folder");
  fs::copy(ZARNO_RESOURCE_HOME, tmpl, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  setenv("ZARNO_HOME", (tmpl + "/").c_str(), 1);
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
