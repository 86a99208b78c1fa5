#pragma once
// A geometry text file loaded (and so compiled) and saved. Invariants: the
// store holds storable values only, and the text saved loads again into the
// same text.
#include "checks.h"

namespace fuzz {

// One input; -1 when the input is out of the target's range.
inline int GeometryText(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return -1;
  TFormaGeom& geom = *FormaGeom;
  geom.TransformLines.clear();
  const std::string path = fuzz::ScratchFile("fuzz-geometry.txt");
  textfile::WriteBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
  geom.LoadGeometryFile(path);
  fuzz::CheckStore(geom);
  std::vector<std::string> saved;
  geom.AppendGeometryText(saved);
  textfile::WriteLines(path, saved);
  geom.LoadGeometryFile(path);
  fuzz::CheckStore(geom);
  std::vector<std::string> again;
  geom.AppendGeometryText(again);
  fuzz::Check(again == saved, "a saved geometry text loads as another text");
  return 0;
}

}  // namespace fuzz
