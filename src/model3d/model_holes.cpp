// The hole lists of the model: the diameters of the full circles among the
// extracted 2D elements, which the main window offers as drill diameters.
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/data_text.h"
#include "model3d/model_form.h"

void TFormaModel::FillModelHoleList() {
  if (ExtractedElementCount == 0) return;
  ListBoxDrill.Clear();
  std::unordered_set<std::string> listed;
  for (const auto& element : ExtractedElements) {
    if (!element || element->ElementType != 2 || element->Geometry[2] == 0) continue;
    const auto& g = element->Geometry;
    const double r = std::fabs(g[2]);
    if (std::hypot(r * std::cos(g[3]) - r * std::cos(g[4]), r * std::sin(g[3]) - r * std::sin(g[4])) > 0.001) continue;
    std::string diameter = DataTextServices::FormatNumber(3, 2 * r);
    if (listed.insert(diameter).second) ListBoxDrill.Items.push_back(std::move(diameter));
  }
  std::vector<std::string> work;
  DataTextServices::SortLargestFirst(ListBoxDrill.Items, work);
}
