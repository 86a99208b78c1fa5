// The hole lists of the model: the diameters of the full circles among the
// extracted 2D elements, which the main window offers as drill diameters; the
// hole finder, which lists and marks the complete circles of one axis; and
// the blanks around the model.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/daten_form.h"
#include "core/data_text.h"
#include "core/forms.h"
#include "core/geometry_kernel.h"
#include "core/grid_cell.h"
#include "core/text.h"
#include "model3d/model_form.h"
#include "model3d/placement.h"

void ModelExtractForm::FillModelHoleList() {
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

namespace {

using PointT = TFormaModel::PointT;

// An arc counts as a whole circle from this share of a turn on.
constexpr double kWholeCircleSweep = 0.995 * 2 * std::numbers::pi;
// Radii, centres and positions agree within this.
constexpr double kHoleTolerance = 0.001;
// Axis components this far apart are opposite: (0, 0, -1) is the axis (0, 0, 1).
constexpr double kOppositeComponent = 1.99;

kernel::Point3 P3(const PointT& p) { return {p.X, p.Y, p.Z}; }

// The circle edges by the cell of their centre. Cells are twice the tolerance
// wide: a centre within the tolerance of another lies in its cell or in the
// neighbour on the side of the cell's middle that the other lies on.
class CentreGrid {
public:
  explicit CentreGrid(std::size_t Edges) { cells_.reserve(Edges); }
  void Add(const PointT& Centre, std::int32_t Edge) { cells_[CellOf(Centre)].push_back(Edge); }
  // The edges after Edge whose centre may lie within the tolerance of
  // Centre, in the order of the edges.
  void Later(const PointT& Centre, std::int32_t Edge, std::vector<std::int32_t>& Out) const {
    Out.clear();
    const Cell c = CellOf(Centre);
    // Per axis the cell and the neighbour towards the centre's side; both
    // neighbours when it stands at the middle, lest rounding pick the wrong one.
    std::array<std::array<std::int64_t, 3>, 3> steps{};
    std::array<int, 3> stepCount{};
    const std::array<double, 3> at{Centre.X / kCell, Centre.Y / kCell, Centre.Z / kCell};
    for (int k = 0; k < 3; ++k) {
      const double inCell = at[k] - static_cast<double>(c[k]);
      int& n = stepCount[k];
      steps[k][n++] = 0;
      if (inCell < 0.5 + 1e-6) steps[k][n++] = -1;
      if (inCell > 0.5 - 1e-6) steps[k][n++] = 1;
    }
    for (int x = 0; x < stepCount[0]; ++x)
      for (int y = 0; y < stepCount[1]; ++y)
        for (int z = 0; z < stepCount[2]; ++z) {
          const auto found = cells_.find({c[0] + steps[0][x], c[1] + steps[1][y], c[2] + steps[2][z]});
          if (found == cells_.end()) continue;
          for (std::int32_t j : found->second)
            if (j > Edge) Out.push_back(j);
        }
    std::ranges::sort(Out);
  }

private:
  static constexpr double kCell = 2 * kHoleTolerance;
  using Cell = std::array<std::int64_t, 3>;
  struct CellHash {
    std::size_t operator()(const Cell& c) const {
      std::size_t h = 0;
      for (std::int64_t v : c) h = h * 0x9E3779B97F4A7C15ULL + std::hash<std::int64_t>()(v);
      return h;
    }
  };
  static Cell CellOf(const PointT& p) {
    return {kernel::GridCell(p.X, kCell), kernel::GridCell(p.Y, kCell), kernel::GridCell(p.Z, kCell)};
  }
  std::unordered_map<Cell, std::vector<std::int32_t>, CellHash> cells_;
};

}  // namespace

bool ModelSectionForm::MatchesHoleAxis(const PointT& Axis) const {
  for (const auto& [a, h] : {std::pair{Axis.X, HoleAxis.X}, {Axis.Y, HoleAxis.Y}, {Axis.Z, HoleAxis.Z}}) {
    const double d = std::fabs(a - h);
    if (d > kHoleTolerance && d < kOppositeComponent) return false;
  }
  return true;
}

void ModelSectionForm::PDrillClick(const ui::Action* Sender) {
  if (Sender != nullptr)
    ListHoleDiameters();
  else
    MarkTickedHoles();
}

void ModelSectionForm::ListHoleDiameters() {
  if (CircleEdgeCount == 0) return;
  // 1.
  ClearHoleMarks();
  ResetHoleAxis();
  EditDrill.Text.clear();
  CheckBoxDrill.Checked = false;
  CheckListBoxDrill.Clear();
  // 2. A picked plane wins over a picked circle.
  if (PickedCircleEdge >= 1 && PickedCircleEdge <= CircleEdgeCount)
    HoleAxis = CircleEdges[static_cast<std::size_t>(PickedCircleEdge)].Axis;
  if (PickedFace >= 1 && PickedFace <= FaceCount && Faces[static_cast<std::size_t>(PickedFace)].Planar == 1)
    HoleAxis = Faces[static_cast<std::size_t>(PickedFace)].Normal;
  // 3.
  if (HoleAxis == PointT{}) return Repaint();
  // 4. A circle in pieces is whole when the later pieces of its centre and
  // radius complete the turn. A model keeps its circles in halves, so nearly
  // every edge asks for its pieces: they are looked up by their centre, not
  // among all later edges.
  const int decimals = FormaDaten->TextDecimals;
  auto counts = [this](const CircleEdgeT& e) { return e.FromSpline == 0 && MatchesHoleAxis(e.Axis); };
  CentreGrid pieces(static_cast<std::size_t>(CircleEdgeCount));
  for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) {
    const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(i)];
    if (counts(e)) pieces.Add(e.Center, i);
  }
  std::vector<std::int32_t> later;
  std::unordered_set<std::string> listed;
  for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) {
    const CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(i)];
    if (!counts(e)) continue;
    double sweep = e.Sweep;
    if (std::fabs(sweep) < kWholeCircleSweep) {
      pieces.Later(e.Center, i, later);
      for (std::int32_t j : later) {
        const CircleEdgeT& piece = CircleEdges[static_cast<std::size_t>(j)];
        if (std::fabs(piece.Radius - e.Radius) <= kHoleTolerance &&
            kernel::Distance3D(P3(piece.Center), P3(e.Center)) <= kHoleTolerance)
          sweep += piece.Sweep;
      }
      if (std::fabs(sweep) < kWholeCircleSweep) continue;
    }
    std::string diameter = TFormaDaten::FormatNumber(decimals, 2 * e.Radius);
    if (listed.insert(diameter).second) CheckListBoxDrill.Add(diameter, false);
  }
  // 5.
  GroupBoxSelectDrill.Visible = !CheckListBoxDrill.Items.empty();
  if (GroupBoxSelectDrill.Visible) BoxToFront = &GroupBoxSelectDrill;
  Repaint();
}

void ModelSectionForm::MarkTickedHoles() {
  ClearHoleMarks();
  TFormaDaten& reader = *FormaDaten;
  const std::string position = text::UpperAscii(EditDrill.Text);
  const double x = position.empty() ? NoValue : reader.GetKeywordValue(position, "X");
  const double y = position.empty() ? NoValue : reader.GetKeywordValue(position, "Y");
  const double z = position.empty() ? NoValue : reader.GetKeywordValue(position, "Z");
  auto outside = [](double given, double coordinate) {
    return given != NoValue && std::fabs(coordinate - given) > kHoleTolerance;
  };
  for (std::size_t k = 0; k < CheckListBoxDrill.Items.size(); ++k) {
    if (k >= CheckListBoxDrill.Checked.size() || !CheckListBoxDrill.Checked[k]) continue;
    const double d = reader.GetKeywordValue(CheckListBoxDrill.Items[k], "");
    if (d == NoValue) continue;
    // Pieces of a hole are marked too: no sweep is asked for here.
    for (std::int32_t i = 1; i <= CircleEdgeCount; ++i) {
      CircleEdgeT& e = CircleEdges[static_cast<std::size_t>(i)];
      if (e.FromSpline != 0 || std::fabs(e.Radius - d / 2) > kHoleTolerance) continue;
      if (outside(x, e.Center.X) || outside(y, e.Center.Y) || outside(z, e.Center.Z)) continue;
      if (MatchesHoleAxis(e.Axis)) e.HoleMark = 1;
    }
  }
  Repaint();
}

void ModelSectionForm::CheckListBoxDrillClick() { PDrillClick(nullptr); }

void ModelSectionForm::CheckBoxDrillClick() {
  CheckListBoxDrill.Checked.assign(CheckListBoxDrill.Items.size(), CheckBoxDrill.Checked);
  PDrillClick(nullptr);
}

void ModelSectionForm::ButtonSelectDrillCloseClick() {
  GroupBoxSelectDrill.Visible = false;
  ClearHoleMarks();
  Repaint();
}

void ModelSectionForm::ComboBoxBlockClick() {
  // A load writes the arrays the blank is measured from.
  if (PanelProgress.Visible) return;
  switch (ComboBoxBlock.ItemIndex) {
    case 0: CreateBlankFromModel(); break;
    case 1: CreateBlankBox(); break;
    case 2:
      ResetBlank();
      ComboBoxBlock.ItemIndex = -1;
      break;
    default: break;
  }
  Repaint();
}

void ModelSectionForm::CreateBlankFromModel() {
  // 1., 2. The model's X axis, and the plane through the origin across it.
  ResetBlank();
  const PointT direction{1, 0, 0}, origin{0, 0, 0};
  double a = 0, b = 0, c = 0;
  placement::DirectionToAngles(direction.X, direction.Y, direction.Z, a, b, c);
  std::array<kernel::Point3, 3> plane;
  placement::PlacementPlanePoints(a, b, c, origin.X, origin.Y, origin.Z, plane[0].x, plane[0].y, plane[0].z,
                                  plane[1].x, plane[1].y, plane[1].z, plane[2].x, plane[2].y, plane[2].z);
  const kernel::Point3 axisFrom{origin.X - 1000 * direction.X, origin.Y - 1000 * direction.Y,
                                origin.Z - 1000 * direction.Z};
  const kernel::Point3 axisTo{origin.X + 1000 * direction.X, origin.Y + 1000 * direction.Y,
                              origin.Z + 1000 * direction.Z};
  // 3.
  double low = NoValue, high = -NoValue, radius = 0;
  for (std::int32_t i = 1; i <= LoopVertexCount; ++i) {
    const LoopVertexT& v = LoopVertices[static_cast<std::size_t>(i)];
    const kernel::Point3 p{v.X, v.Y, v.Z};
    const double along = kernel::PointPlaneDistance(plane[0], plane[1], plane[2], p);
    if (along == NoValue) continue;
    low = std::min(low, along);
    high = std::max(high, along);
    radius = std::max(radius, kernel::PointLineDistance3D(axisFrom, axisTo, p));
  }
  // 4. A mesh has no loop vertices.
  if (radius == 0) return;
  // 5., 6. The body reaches from the lowest to the highest vertex, wherever
  // the model lies along its axis.
  const double allowance = BlankAllowance;
  BlankRadius = radius + allowance;
  BlankLength = (high - low) + 2 * allowance;
  BlankAxis = direction;
  BlankStart = {origin.X + direction.X * (low - allowance), origin.Y + direction.Y * (low - allowance),
                origin.Z + direction.Z * (low - allowance)};
}

void ModelSectionForm::CreateBlankBox() {
  ResetBlank();
  const ModelBoxT& box = ModelBox;
  if (box.MaxX == -NoValue || box.MaxY == -NoValue || box.MaxZ == -NoValue || box.MinX == NoValue ||
      box.MinY == NoValue || box.MinZ == NoValue)
    return;
  const double allowance = BlankAllowance;
  BlankBox = {box.MinX - allowance, box.MinY - allowance, box.MinZ - allowance,
              box.MaxX + allowance, box.MaxY + allowance, box.MaxZ + allowance};
}
