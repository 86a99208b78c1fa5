// The sketch's contours as ISO subprograms ("Формат ISO", "Format ISO"), shown in the memo
// window.
#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/memo_form.h"
#include "sketch/contour_store_aside.h"
#include "sketch/sketch_form.h"

void TFormaSketch::G17Click(const ui::Action& Item) {
  SnapToElementCurves();
  // Only over a contour member, also for "Все" ("All").
  if (SnapContour <= 0) return;
  TFormaGeom* geom = FormaGeom.ifCreated();
  TFormaDaten* daten = FormaDaten.ifCreated();
  TFormaMemo* memo = FormaMemo.ifCreated();
  if (!geom || !daten || !memo) return;
  // The export writes through an element list of its own: the compiled
  // contours and the cycle records stay as they are.
  const sketch::ContourStoreAside aside(*geom, *daten);
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    const ElementT* e = Elements.at(i);
    if (!e) continue;
    if (!geom->NewElement()) {
      geom->FreeElements();
      break;
    }
    TFormaGeom::GeomT& g = *geom->CurrentElement;
    g.Contour = e->Contour;
    g.ElementType = e->ElementType;
    g.Geometry = e->Geometry;
  }
  memo->Memo.Lines.clear();
  for (int n = 1; n <= MaxContour; ++n) {
    if (!geom->ContourExists(n) || !(PFormatIsoAll.Checked || n == SnapContour)) continue;
    if (!geom->ContourToGCode(FileLines, n, Item.Tag)) continue;
    memo->Memo.Lines.insert(memo->Memo.Lines.end(), FileLines.begin(), FileLines.end());
    memo->Memo.Lines.emplace_back();
  }
  FileLines.clear();
  memo->Panel.Visible = false;
  memo->Show();
}
