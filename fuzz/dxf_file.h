#pragma once
// Any bytes read as a DXF drawing. Invariants: no empty entry, no line
// without length, no arc without radius, arc angles in [0, 2π), every
// stored value finite and below 1e15, the counts within their limits,
// every text, layer and block name valid UTF-8, and no read left running.
#include <numbers>

#include "checks.h"
#include "core/text.h"
#include "dxf/dxf_form.h"

namespace fuzz {

inline void CheckName(const std::string& s, const char* what) { Check(text::IsValidUtf8(s), what); }

// One input; -1 when the input is out of the target's range.
inline int DxfFile(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return -1;
  static TFormaDxf& dxf = *new TFormaDxf;
  dxf.ClearDrawing();
  dxf.ReadDxfBytes(std::string(reinterpret_cast<const char*>(data), size));
  Check(dxf.Loading == 0 && !dxf.ProgressBar.Visible, "a read left running");
  Check(dxf.BlockCount == 0 && dxf.InsertCount == 0 && dxf.ViewportCount == 0 && dxf.FileLines.empty(),
        "a read's own lists left after it");
  Check(dxf.ElementCount >= 0 && dxf.ElementCount <= TFormaDxf::MaxElements, "element count beyond the limit");
  Check(dxf.TextCount >= 0 && dxf.TextCount <= TFormaDxf::MaxTexts, "text count beyond the limit");
  for (std::int32_t i = 1; i <= dxf.ElementCount; ++i) {
    const TFormaDxf::GeomT* e = dxf.Elements.at(i);
    Check(e != nullptr, "empty element entry after a read");
    if (!e) continue;
    const auto& g = e->Geometry;
    if (e->ElementType == 1) Check(g[0] != g[2] || g[1] != g[3], "line without length");
    if (e->ElementType == 2) {
      Check(g[2] != 0, "arc without radius");
      Check(g[3] >= 0 && g[3] < 2 * std::numbers::pi && g[4] >= 0 && g[4] < 2 * std::numbers::pi,
            "arc angle outside one turn");
    }
    for (double v : e->Geometry) Check(Storable(v), "element value not storable");
    Check(Storable(e->EllipseRatio) && Storable(e->EllipseAngle), "ellipse value not storable");
    Check(e->ElementType == 1 || e->ElementType == 2, "element neither line nor arc");
    CheckName(e->Layer, "element layer not UTF-8");
    CheckName(e->BlockName, "element block not UTF-8");
  }
  for (std::int32_t i = 1; i <= dxf.TextCount; ++i) {
    const TFormaDxf::GeomTextT* t = dxf.Texts.at(i);
    Check(t != nullptr, "empty text entry after a read");
    if (!t) continue;
    for (double v : {t->X, t->Y, t->Height, t->Rotation, t->WidthFactor, t->StackHeight, t->UpperX, t->UpperY,
                     t->LowerX, t->LowerY})
      Check(Storable(v), "text value not storable");
    CheckName(t->Text, "text not UTF-8");
    CheckName(t->UpperText + t->LowerText, "fraction not UTF-8");
    CheckName(t->Layer, "text layer not UTF-8");
    CheckName(t->BlockName, "text block not UTF-8");
  }
  return 0;
}

}  // namespace fuzz
