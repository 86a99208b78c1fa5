#include <cmath>

#include "dxf/dxf_form.h"

namespace {

// A point read as a zero-length line, or an arc that failed, lives only
// until the next element takes its place.
bool IsDegenerate(const TFormaDxf::GeomT& e) {
  const auto& g = e.Geometry;
  if (e.ElementType == 1) return g[0] == g[2] && g[1] == g[3];
  if (e.ElementType == 2) return g[2] == 0 || std::fabs(g[2]) > TFormaDxf::MaxArcRadius;
  return false;
}

}  // namespace

bool TFormaDxf::AppendDxfElement() {
  if (ElementCount >= MaxElements) return false;
  GeomT* last = Elements.at(ElementCount);
  if (last && IsDegenerate(*last)) {
    *last = GeomT{};
    CurrentElement = last;
    return true;
  }
  return Elements.Append();
}

bool TFormaDxf::AppendDxfText() { return Texts.Append(); }

void TFormaDxf::ClearDrawing() {
  if (PTest.Checked) {
    PTest.Checked = false;
    return;
  }
  Elements.Clear();
  Texts.Clear();
  Picked.PoleX = 0;
  Picked.PoleY = 0;
}
