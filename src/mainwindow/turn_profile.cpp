// What the turning box takes from the profile it works on, beyond its
// elements: the side of the compensation the profile carries, and the blank
// of a new turning project, which starts as the profile's extent.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "contours/geom_form.h"
#include "core/daten_form.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/text.h"
#include "machining/turn_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/project_settings_form.h"
#include "ncoutput/process_table.h"
#include "ncoutput/stringgrid_form.h"

namespace {

// The keys of the blank lines in the order a new project writes them.
constexpr std::array<const char*, 3> kBlankKeys = {"v1=", "v2=", "w="};

// A settings line gives the blank when the interpreter reads a blank key in
// it; a path transformation ("trans w5") gives none.
bool GivesBlank(const std::string& line) {
  const std::string upper = text::UpperAscii(" " + line + " ");
  if (upper.find(" TRANS") != std::string::npos || upper.find(" ROTATE") != std::string::npos) return false;
  return upper.find(" V1=") != std::string::npos || upper.find(" V2=") != std::string::npos ||
         upper.find(" W") != std::string::npos;
}

// Where Settings hold a new turning project's blank lines as New wrote them
// and no other line gives a blank, the index of each (in kBlankKeys' order);
// else nothing: the blank is the operator's.
std::vector<std::size_t> StartingBlankLines(const std::vector<std::string>& Settings) {
  std::vector<std::string> starting;
  for (const std::string& line : ProcessTable::StartingSettings(2))
    if (GivesBlank(line)) starting.push_back(line);
  std::vector<std::size_t> at(starting.size(), Settings.size());
  for (std::size_t i = 0; i < Settings.size(); ++i) {
    const std::string line(text::Trim(Settings[i]));
    const auto known = std::find(starting.begin(), starting.end(), line);
    if (known != starting.end() && at[static_cast<std::size_t>(known - starting.begin())] == Settings.size())
      at[static_cast<std::size_t>(known - starting.begin())] = i;
    else if (GivesBlank(line))
      return {};
  }
  if (at.size() != kBlankKeys.size() || std::count(at.begin(), at.end(), Settings.size()) > 0) return {};
  return at;
}

// The profile's extent: least and greatest X along the axis, largest
// radius. An arc reaches beyond its ends where it passes a quarter.
struct ExtentT {
  double minX = 0, maxX = 0, maxY = 0;
  bool any = false;
  void Take(kernel::Point p) {
    minX = any ? std::min(minX, p.x) : p.x;
    maxX = any ? std::max(maxX, p.x) : p.x;
    maxY = any ? std::max(maxY, p.y) : p.y;
    any = true;
  }
};

ExtentT ExtentOf(const TFormaTurn::ElementList& Input) {
  ExtentT extent;
  for (std::int32_t i = 1; i <= Input.Count; ++i) {
    const TFormaTurn::ElementT* e = Input.Element(i);
    if (!e || (e->ElementType != kLineType && e->ElementType != kArcType)) continue;
    extent.Take(turn::StartOf(*e));
    extent.Take(turn::EndOf(*e));
    if (e->ElementType != kArcType) continue;
    const auto& g = e->Geometry;
    const kernel::Point centre{g[0], g[1]};
    for (int quarter = 0; quarter < 4; ++quarter) {
      const double a = quarter * std::numbers::pi / 2;
      const kernel::Point p{g[0] + std::fabs(g[2]) * std::cos(a), g[1] + std::fabs(g[2]) * std::sin(a)};
      if (kernel::PointOnArc(centre, g[2], g[3], g[4], p)) extent.Take(p);
    }
  }
  return extent;
}

}  // namespace

int MainSimulationForm::ProfileCompensation() const {
  int side = 0;
  for (std::int32_t i = 1; i <= 5 && i <= Buffer.Count; ++i) {
    const BufferElementT* b = Buffer.at(i);
    if (b && (b->Compensation == 1 || b->Compensation == 2)) side = b->Compensation;
  }
  if (side != 0 || Selection[1] == 0) return side;
  // A saved contour carries its side in its elements' kind.
  const int kind = FormaGeom->ContourKind(Selection[1]);
  return kind == 1 || kind == 2 ? kind : 0;
}

std::string MainSimulationForm::TakeBlankFromProfile(const TFormaTurn& Turn) {
  if (ProjectType != 2) return {};
  const std::vector<std::size_t> at = StartingBlankLines(ProjectSettingsList);
  if (at.empty()) return {};
  const ExtentT extent = ExtentOf(Turn.InputElements);
  if (!extent.any || !(extent.maxY > 0) || !(extent.minX < extent.maxX)) return {};
  // The blank is the profile's box: a bar of the largest diameter from the
  // face to the chuck's end, which roughing takes from the profile's start
  // without an approach line; stock beyond it is the operator's to add.
  const double values[] = {extent.minX, extent.maxX, 2 * extent.maxY};
  std::string written;
  for (std::size_t k = 0; k < kBlankKeys.size(); ++k) {
    ProjectSettingsList[at[k]] = kBlankKeys[k] + DataTextServices::FormatNumber(3, values[k]);
    written += (written.empty() ? "" : " ") + ProjectSettingsList[at[k]];
  }
  // The settings window shows the lines written, and the table runs again
  // at once so that the box, the view and the program share the new blank.
  if (TFormaProjectSettings* settings = FormaProjectSettings.ifCreated(); settings && settings->Visible()) {
    settings->MemoParam.Lines = ProjectSettingsList;
    settings->Repaint();
  }
  if (TFormaStringGrid* grid = FormaStringGrid.ifCreated()) {
    grid->ActionAuto.Enabled = true;
    grid->ActionAutoExecute();
  }
  Main().RefreshView(1);
  return written;
}
