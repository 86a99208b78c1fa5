// The hole list: the diameters of the drawing's shown full circles, largest
// first, which the main window also offers as drill diameters.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/data_text.h"
#include "dxf/dxf_form.h"

namespace {

// Start and end of an arc of radius |r| about the origin lie within 0.001.
bool Closes(const TFormaDxf::GeomT& e) {
  const double r = std::fabs(e.Geometry[2]), a1 = e.Geometry[3], a2 = e.Geometry[4];
  return std::hypot(r * std::cos(a1) - r * std::cos(a2), r * std::sin(a1) - r * std::sin(a2)) <= 0.001;
}

}  // namespace

bool TFormaDxf::IsDxfElementVisible() const {
  const GeomT* e = CurrentElement;
  if (Loading || ElementCount == 0 || !e || e->Enabled == 0) return false;
  if (ActionEnabledSolid.Checked && e->LineType != 0) return false;
  const auto& g = e->Geometry;
  // An ellipse is no circle, whatever its ends.
  if (ActionSearchCircle.Checked &&
      !(e->ElementType == 2 && g[2] != 0 && (e->EllipseRatio == 0 || e->EllipseRatio == 1) && std::fabs(std::cos(g[3]) - std::cos(g[4])) <= 0.001 &&
        std::fabs(std::sin(g[3]) - std::sin(g[4])) <= 0.001))
    return false;
  if (ActionEnabledDimension.Checked && e->Additional == 1) return false;
  if (ActionEnabledHiden.Checked && e->LineType == 2) return false;
  if (ActionEnabledVisuel.Checked && e->LineType != 2) return false;
  if (e->ElementType != 1 && e->ElementType != 2) return false;
  if (e->ElementType == 1) return !ActionEnabledLine.Checked;
  const double r = std::fabs(g[2]);
  const bool open = std::fabs(r * std::cos(g[3]) - r * std::cos(g[4])) > 0.001 ||
                    std::fabs(r * std::sin(g[3]) - r * std::sin(g[4])) > 0.001;
  if (ActionEnabledArc.Checked && open) return false;
  const bool closed = std::fabs(r * std::cos(g[3]) - r * std::cos(g[4])) < 0.001 &&
                      std::fabs(r * std::sin(g[3]) - r * std::sin(g[4])) < 0.001;
  return !(ActionEnabledCircle.Checked && closed);
}

void TFormaDxf::FillDxfHoleList() {
  if (ElementCount == 0) return;
  ListBox.Items.clear();
  std::unordered_set<std::string> listed;
  GeomT* const current = CurrentElement;
  for (std::int32_t i = 1; i <= ElementCount; ++i) {
    CurrentElement = Elements.at(i);
    if (!CurrentElement || !IsDxfElementVisible()) continue;
    const GeomT& e = *CurrentElement;
    // An ellipse is no hole, whatever its ends.
    if (e.ElementType != 2 || e.Geometry[2] == 0 || (e.EllipseRatio != 0 && e.EllipseRatio != 1) || !Closes(e))
      continue;
    std::string diameter = DataTextServices::FormatNumber(3, 2 * std::fabs(e.Geometry[2]));
    if (listed.insert(diameter).second) ListBox.Items.push_back(std::move(diameter));
  }
  CurrentElement = current;
  SortDxfHoleList();
  ActionSearchDiam.Enabled = !ListBox.Items.empty();
}

void TFormaDxf::SortDxfHoleList() {
  // Largest first; of equal values the later entry first. An entry that
  // reads as no value is dropped.
  DataTextServices reader;
  struct Entry {
    double value;
    std::size_t index;
  };
  std::vector<Entry> entries;
  entries.reserve(ListBox.Items.size());
  for (std::size_t i = 0; i < ListBox.Items.size(); ++i) {
    const double v = reader.GetKeywordValue(ListBox.Items[i], "");
    if (v != NoValue) entries.push_back({v, i});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.value != b.value ? a.value > b.value : a.index > b.index;
  });
  SortedHoles.clear();
  for (const Entry& e : entries) SortedHoles.push_back(std::move(ListBox.Items[e.index]));
  ListBox.Items = std::move(SortedHoles);
  SortedHoles.clear();
}
