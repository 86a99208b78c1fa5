// Loads one DXF drawing and ends: the process whose peak memory the DXF read
// benchmark measures with /usr/bin/time -v (its "Maximum resident set size").
//   zarno_dxf_load_peak zarno FILE    ReadDxfFile into the DXF store
//   zarno_dxf_load_peak dxflib FILE   dxflib, keeping every entity it reports
// Prints the number of entities kept.
#include <cstdio>
#include <cstring>
#include <string>

#include "dxflib_keeper.h"
#include "dxf/dxf_form.h"
#include "ui/platform.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s zarno|dxflib FILE\n", argv[0]);
    return 2;
  }
  const std::string path = argv[2];
  if (std::strcmp(argv[1], "dxflib") == 0) {
    DxflibKeeper keeper;
    DL_Dxf().in(path, &keeper);
    std::printf("%zu\n", keeper.Count());
    return 0;
  }
  ui::setPlatform(nullptr);
  static TFormaDxf dxf;
  dxf.ReadDxfFile(path);
  std::printf("%d\n", dxf.ElementCount + dxf.TextCount);
  return 0;
}
