#pragma once
// A geometry text file loaded (and so compiled) and saved. Invariants: the
// store holds storable values only; the saved text loads into the same
// elements; and a saved text, loaded and saved again, stays as it is (the
// first save may differ from the file read: it trims lines and keeps a slot
// of blank lines as an empty block, which the next load leaves empty).
#include "checks.h"
#include "core/forms.h"

namespace fuzz {

namespace geometrytext {

struct Element {
  double type;
  std::array<double, 5> geometry;
  std::int32_t contour;
  bool operator==(const Element&) const = default;
};

inline std::vector<Element> Elements(const TFormaGeom& geom) {
  std::vector<Element> out;
  for (std::int32_t i = 1; i <= geom.ElementCount; ++i)
    if (const auto* e = geom.Element(i)) out.push_back({e->ElementType, e->Geometry, e->Contour});
  return out;
}

inline std::vector<std::string> SaveAndLoad(TFormaGeom& geom, const std::string& path) {
  std::vector<std::string> saved;
  geom.AppendGeometryText(saved);
  textfile::WriteLines(path, saved);
  geom.LoadGeometryFile(path);
  CheckStore(geom);
  return saved;
}

}  // namespace geometrytext

// One input; -1 when the input is out of the target's range.
inline int GeometryText(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return -1;
  TFormaGeom& geom = *FormaGeom;
  geom.TransformLines.clear();
  const std::string path = ScratchFile("fuzz-geometry.txt");
  textfile::WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
  geom.LoadGeometryFile(path);
  CheckStore(geom);
  const auto loaded = geometrytext::Elements(geom);
  geometrytext::SaveAndLoad(geom, path);
  Check(geometrytext::Elements(geom) == loaded, "a saved geometry text loads into other elements");
  const auto second = geometrytext::SaveAndLoad(geom, path);
  std::vector<std::string> third;
  geom.AppendGeometryText(third);
  Check(third == second, "a saved geometry text saves as another text");
  return 0;
}

}  // namespace fuzz
