// Loads one STL file and ends: the process whose time and peak memory
// /usr/bin/time -v measures for a first read, as the operator's first open
// of a file costs ("Maximum resident set size", user and system time).
//   zarno_stl_load_peak ascii FILE    the model window's ASCII reader
//   zarno_stl_load_peak binary FILE   the model window's binary reader
//   zarno_stl_load_peak admesh FILE   admesh's stl_open (where it is built)
//   zarno_stl_load_peak open FILE     the model window's open code 400, which
//                                     chooses the reader by the file's header
// Prints the number of facets read.
#include <cstdio>
#include <cstring>
#include <string>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/form_commands.h"
#include "core/forms.h"
#include "model3d/model_form.h"
#include "ui/platform.h"

#ifdef ZARNO_WITH_ADMESH
#include <admesh/stl.h>
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ascii|binary|admesh|open FILE\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[1], path = argv[2];
  if (kind == "admesh") {
#ifdef ZARNO_WITH_ADMESH
    stl_file stl{};
    stl_open(&stl, const_cast<char*>(path.c_str()));
    std::printf("%d\n", stl_get_error(&stl) ? -1 : stl.stats.number_of_facets);
    stl_close(&stl);
    return 0;
#else
    std::fprintf(stderr, "built without admesh\n");
    return 2;
#endif
  }
  ui::setPlatform(nullptr);
  CreateForm<TFormaDaten>();
  CreateForm<TFormaGeom>();
  CreateForm<TFormaModel>();
  TFormaModel& model = *FormaModel;
  bool read = false;
  if (kind == "open") {
    model.Show();
    Application.HintText = path;
    model.HandleFormCommand(CmdOpenStl);
    read = model.MeshFacetCount > 0;
  } else {
    read = kind == "ascii" ? model.ReadStlAscii(path) : model.ReadStlBinary(path);
  }
  std::printf("%d\n", read ? model.MeshFacetCount : -1);
  return 0;
}
