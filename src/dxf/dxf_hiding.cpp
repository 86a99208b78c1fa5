// Switching the drawing's elements and texts off and on: one by one, by
// likeness, by rectangle and by layer. What is switched off here is hidden
// in the main window too.
#include <algorithm>
#include <cmath>

#include "core/geometry_kernel.h"
#include "core/text.h"
#include "dxf/dxf_form.h"

// Tag is set only for the length of this one snap and reset to 0 before anything else reads it. A
// non-empty Picked.Text means a text was picked and Picked.Index counts 1-based in Texts;
// otherwise it counts in Elements. An index out of range or an empty slot toggles nothing, but the
// measure is still cleared and the view repainted.
void DxfSearchForm::ActionEnabledElementExecute() {
  if (Loading) return;
  // Every element and text is a candidate, switched off or not.
  ActionEnabledElement.Tag = 1;
  SnapToNearestDxfElement();
  ActionEnabledElement.Tag = 0;
  if (Picked.Text.empty()) {
    if (ElementCount > 0 && Picked.Index >= 1 && Picked.Index <= ElementCount)
      if (GeomT* e = Elements.at(Picked.Index)) e->Enabled = e->Enabled ? 0 : 1;
  } else if (TextCount > 0 && Picked.Index >= 1 && Picked.Index <= TextCount) {
    if (GeomTextT* t = Texts.at(Picked.Index)) t->Enabled = t->Enabled ? 0 : 1;
  }
  ClearDxfMeasure();
  Repaint();
}

// Switches off everything like the picked item among those the ForEachVisible walkers hand over;
// the picked item matches itself, so it goes off too. Texts match on their trimmed, upper-cased
// text, so " m6 " and "M6" count as alike. An out-of-range or empty pick changes nothing.
void DxfSearchForm::ActionEnabledMusterExecute() {
  if (Loading) return;
  if (!Picked.Text.empty()) {
    if (Picked.Index >= 1 && Picked.Index <= TextCount && Texts.at(Picked.Index)) {
      // Normalised once, outside the loop; each text is normalised the same way before comparing.
      const std::string picked = text::UpperText(text::Trim(Picked.Text));
      ForEachVisibleText([&](GeomTextT& t, std::int32_t) {
        if (text::UpperText(text::Trim(t.Text)) == picked) t.Enabled = 0;
      });
    }
  } else if (ElementCount > 0 && Picked.Index >= 1 && Picked.Index <= ElementCount && Elements.at(Picked.Index)) {
    // Switching one off does not change the likeness of the others: each
    // is compared with the picked values.
    ForEachVisibleElement([this](GeomT& e, std::int32_t) {
      if (IsSimilarToPicked(e)) e.Enabled = 0;
    });
  }
  ClearDxfMeasure();
  Repaint();
}

// Every element and text is switched on, whatever hid it: one by one, by likeness, by rectangle or
// by layer.
void DxfSearchForm::ActionEnabledViewAllExecute() {
  if (Loading) return;
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (GeomT* e = Elements.at(i)) e->Enabled = 1;
  for (std::int32_t i = 1; i <= TextCount; ++i)
    if (GeomTextT* t = Texts.at(i)) t->Enabled = 1;
  EndDxfSearchResult(false);
  EditFocus.Focused = true;
  Repaint();
}

// The three area actions share this handler, and it changes no Enabled flag; the rectangle itself
// is applied by ApplyDxfArea.
void DxfSearchForm::ActionEnabledAreaExecute() {
  EditFocus.Focused = true;
  Repaint();
}

// Enable is written to every hit. With Enable 1 and SwitchOthersOff, each item is first switched
// off, so afterwards only the hits are on. With no elements nothing happens, texts included. A
// rectangle with zero width or height changes nothing, but the search result is still ended.
void DxfSearchForm::ApplyDxfArea(int Enable, bool SwitchOthersOff) {
  if (Loading || ElementCount == 0) return;
  const double minX = std::min(AreaCorner1.x, AreaCorner2.x), maxX = std::max(AreaCorner1.x, AreaCorner2.x);
  const double minY = std::min(AreaCorner1.y, AreaCorner2.y), maxY = std::max(AreaCorner1.y, AreaCorner2.y);
  if (minX < maxX && minY < maxY) {
    // Strict comparisons: a point on the border counts as outside.
    auto inside = [&](double x, double y) { return minX < x && x < maxX && minY < y && y < maxY; };
    const auto value = static_cast<std::uint8_t>(Enable);
    for (std::int32_t i = 1; i <= ElementCount; ++i) {
      GeomT* e = Elements.at(i);
      if (!e) continue;
      if (Enable == 1 && SwitchOthersOff) e->Enabled = 0;
      const auto& g = e->Geometry;
      bool hit = false;
      if (e->ElementType == kLineType) {
        // A line is hit by either end or its midpoint. In the rectangle 0..10 by 0..10, the line
        // (-5,5) to (15,5) is hit through its midpoint (5,5), but (-5,5) to (25,5) is not, because
        // its midpoint (10,5) lies on the border.
        hit = inside(g[0], g[1]) || inside(g[2], g[3]) || inside((g[0] + g[2]) / 2, (g[1] + g[3]) / 2);
      } else if (e->ElementType == kArcType) {
        // An arc is hit by its start point, its end point or its centre. Any element type other
        // than line and arc is never hit, and so it keeps whatever the switch-off step above left
        // it with.
        const double r = std::fabs(g[2]);
        hit = inside(g[0] + r * std::cos(g[3]), g[1] + r * std::sin(g[3])) ||
              inside(g[0] + r * std::cos(g[4]), g[1] + r * std::sin(g[4])) || inside(g[0], g[1]);
      }
      if (hit) e->Enabled = value;
    }
    for (std::int32_t i = 1; i <= TextCount; ++i) {
      GeomTextT* t = Texts.at(i);
      if (!t) continue;
      if (Enable == 1 && SwitchOthersOff) t->Enabled = 0;
      // A text is tested by its insertion point only.
      if (inside(t->X, t->Y)) t->Enabled = value;
    }
  }
  EndDxfSearchResult(false);
}

// The chosen item when the index is valid, otherwise whatever is typed in the box.
std::string DxfSearchForm::LayerSelectorText() const {
  const int i = ComboBoxLayer.ItemIndex;
  return i >= 0 && i < static_cast<int>(ComboBoxLayer.Items.size()) ? ComboBoxLayer.Items[static_cast<std::size_t>(i)]
                                                                     : ComboBoxLayer.Text;
}

void DxfSearchForm::ComboBoxLayerSelect() {
  // A non-zero Tag makes a selection do nothing.
  if (Loading || ComboBoxLayer.Tag != 0) return;
  // The old marks go first, so afterwards only this layer's items carry Mark 200, which the
  // painter draws thick in the select colour.
  ResetDxfMarks();
  ClearDxfHitPath();
  ClearDxfMeasure();
  const std::string layer = LayerSelectorText();
  if (!layer.empty()) {
    for (std::int32_t i = 1; i <= ElementCount; ++i)
      if (GeomT* e = Elements.at(i); e && e->Layer == layer) e->Mark = 200;
    for (std::int32_t i = 1; i <= TextCount; ++i)
      if (GeomTextT* t = Texts.at(i); t && t->Layer == layer) t->Mark = 200;
  }
  SpeedButtonAbort.Enabled = true;
  Repaint();
}

void DxfSearchForm::SpeedButtonLayerClick() {
  // With no layer chosen there is nothing to show alone.
  const std::string layer = LayerSelectorText();
  if (Loading || layer.empty()) return;
  // The layer names are compared exactly, so the match is case-sensitive.
  for (std::int32_t i = 1; i <= ElementCount; ++i)
    if (GeomT* e = Elements.at(i)) e->Enabled = e->Layer == layer ? 1 : 0;
  for (std::int32_t i = 1; i <= TextCount; ++i)
    if (GeomTextT* t = Texts.at(i)) t->Enabled = t->Layer == layer ? 1 : 0;
  SpeedButtonAbort.Enabled = true;
  Repaint();
}

// Built once on first use. ActionEnabledFalse, ActionEnabledTrue and ActionEnabledView all share
// one handler.
const ui::HandlerTable<DxfSearchForm>& DxfSearchForm::HidingHandlers() {
  static const ui::HandlerTable<DxfSearchForm> table = {
      {"ActionEnabledElement", &DxfSearchForm::ActionEnabledElementExecute},
      {"ActionEnabledMuster", &DxfSearchForm::ActionEnabledMusterExecute},
      {"ActionEnabledViewAll", &DxfSearchForm::ActionEnabledViewAllExecute},
      {"ActionEnabledFalse", &DxfSearchForm::ActionEnabledAreaExecute},
      {"ActionEnabledTrue", &DxfSearchForm::ActionEnabledAreaExecute},
      {"ActionEnabledView", &DxfSearchForm::ActionEnabledAreaExecute},
      {"ComboBoxLayer", &DxfSearchForm::ComboBoxLayerSelect},
      {"SpeedButtonLayer", &DxfSearchForm::SpeedButtonLayerClick},
  };
  return table;
}
