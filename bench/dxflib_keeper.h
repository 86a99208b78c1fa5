#pragma once
// dxflib's reading with storing: what it reports, kept in vectors as it gives
// it, as a reader that stores would. Both the timed read and the peak-memory
// process use it, so that they measure the same work.
#include <cstddef>
#include <vector>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

class DxflibKeeper : public DL_CreationAdapter {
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
