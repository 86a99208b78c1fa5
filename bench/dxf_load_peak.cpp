// Loads one DXF drawing and ends: the process whose peak memory the DXF read
// benchmark measures with /usr/bin/time -v (its "Maximum resident set size").
//   zarno_dxf_load_peak zarno FILE    ReadDxfFile into the DXF store
//   zarno_dxf_load_peak dxflib FILE   dxflib, keeping every entity it reports
// Prints the number of entities kept.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "dxf/dxf_form.h"
#include "ui/platform.h"

namespace {

// dxflib's reading with storing: what it reports, kept as it gives it.
class Keeper : public DL_CreationAdapter {
public:
  std::vector<DL_LineData> lines;
  std::vector<DL_ArcData> arcs;
  std::vector<DL_CircleData> circles;
  std::vector<DL_VertexData> vertices;
  std::vector<DL_TextData> texts;
  std::vector<DL_MTextData> mtexts;
  void addLine(const DL_LineData& d) override { lines.push_back(d); }
  void addArc(const DL_ArcData& d) override { arcs.push_back(d); }
  void addCircle(const DL_CircleData& d) override { circles.push_back(d); }
  void addVertex(const DL_VertexData& d) override { vertices.push_back(d); }
  void addText(const DL_TextData& d) override { texts.push_back(d); }
  void addMText(const DL_MTextData& d) override { mtexts.push_back(d); }
  std::size_t Count() const {
    return lines.size() + arcs.size() + circles.size() + vertices.size() + texts.size() + mtexts.size();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s zarno|dxflib FILE\n", argv[0]);
    return 2;
  }
  const std::string path = argv[2];
  if (std::strcmp(argv[1], "dxflib") == 0) {
    Keeper keeper;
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
