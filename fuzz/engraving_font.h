#pragma once
// Any text as the engraving font, then a text engraved with it. Invariant:
// glyphs and engraved elements hold storable values only.
#include "checks.h"
#include "core/forms.h"

namespace fuzz {

// One input; -1 when the input is out of the target's range.
inline int EngravingFont(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return -1;
  TFormaGeom& geom = *FormaGeom;
  geom.FreeElements();
  geom.FontLines = textfile::SplitLines(fuzz::InputText(data, size));
  geom.ReadEngravingFont();
  for (const auto& g : geom.GlyphElements)
    for (double v : g.Geometry) fuzz::Check(fuzz::Storable(v), "glyph value not storable");
  geom.EngraveText("AB 1", 1, 0, 0, 0, 0, 5, 1);
  fuzz::CheckStore(geom);
  geom.EngraveText("AB 1", 1, 10, 10, 30, 200, 5, 1);
  fuzz::CheckStore(geom);
  geom.FreeElements();
  geom.FontLines.clear();
  geom.ClearEngravingFont();
  return 0;
}

}  // namespace fuzz
