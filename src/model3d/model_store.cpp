#include "model3d/model_store.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/forms.h"
#include "model3d/model_form.h"

namespace {

// An array about to grow into a mapped block takes room for its limit at
// once: the pages cost nothing until written, so the array is never copied
// again and its pages are touched once, where growing by doubling copies it
// at every step and touches about twice its memory. Where the system will
// not map so much, it grows as before.
template <class Items>
void ReserveLimitWhenMapped(Items& items, std::size_t used) {
  if constexpr (requires { items.capacity(); }) {
    if (!model::kLargeBlocksMapped || used < items.capacity()) return;
    if (2 * (used + 1) * sizeof(typename Items::value_type) < model::kLargeBlock) return;
    try {
      items.reserve(static_cast<std::size_t>(ModelArrays::ArrayLimit) + 1);
    } catch (const std::bad_alloc&) {
    }
  }
}

// Element [count + 1] with its defaults, and its twin; slot 0 comes with the
// first element.
template <class Items, class Twins>
bool Append(Items& items, Twins& twins, std::int32_t& count) {
  if (count >= ModelArrays::ArrayLimit) return false;
  const std::size_t used = static_cast<std::size_t>(std::max(count, 0)) + 1;
  ReserveLimitWhenMapped(items, used);
  ReserveLimitWhenMapped(twins, used);
  items.resize(used);
  twins.resize(used);
  items.emplace_back();
  twins.emplace_back();
  count = static_cast<std::int32_t>(used);
  return true;
}

// The elements go, their memory stays: the next load of a model of the same
// size then writes into memory the system has handed out already, which
// costs a large load less than reading its file.
template <class Items, class Twins>
void Clear(Items& items, Twins& twins, std::int32_t& count, std::uint64_t& generation) {
  count = 0;
  items.clear();
  twins.clear();
  ++generation;
}

}  // namespace

bool ModelArrays::AppendLoopVertex() { return Append(LoopVertices, GeometryCopies.LoopVertices, LoopVertexCount); }
bool ModelArrays::AppendCircleEdge() { return Append(CircleEdges, GeometryCopies.CircleEdges, CircleEdgeCount); }
bool ModelArrays::AppendFace() { return Append(Faces, GeometryCopies.Faces, FaceCount); }
bool ModelArrays::AppendFaceTriangle() {
  return Append(FaceTriangles, GeometryCopies.FaceTriangles, FaceTriangleCount);
}
bool ModelArrays::AppendLineEdge() { return Append(LineEdges, GeometryCopies.LineEdges, LineEdgeCount); }
bool ModelArrays::AppendMeshFacet() {
  // A new facet's twin holds the defaults, not the facet.
  KeepMeshFacetReference();
  return Append(MeshFacets, GeometryCopies.MeshFacets, MeshFacetCount);
}
void ModelArrays::TruncateMeshFacets(std::int32_t Count) {
  if (Count < 0 || Count >= MeshFacetCount) return;
  KeepMeshFacetReference();
  const std::size_t size = Count == 0 ? 0 : static_cast<std::size_t>(Count) + 1;
  MeshFacets.resize(size);
  GeometryCopies.MeshFacets.resize(size);
  MeshFacetCount = Count;
}

void ModelArrays::ClearLoopVertices() {
  Clear(LoopVertices, GeometryCopies.LoopVertices, LoopVertexCount, LoopVertexGeneration);
}
void ModelArrays::ClearCircleEdges() {
  Clear(CircleEdges, GeometryCopies.CircleEdges, CircleEdgeCount, CircleEdgeGeneration);
}
void ModelArrays::ClearFaces() { Clear(Faces, GeometryCopies.Faces, FaceCount, FaceGeneration); }
void ModelArrays::ClearFaceTriangles() {
  Clear(FaceTriangles, GeometryCopies.FaceTriangles, FaceTriangleCount, FaceTriangleGeneration);
}
void ModelArrays::ClearLineEdges() { Clear(LineEdges, GeometryCopies.LineEdges, LineEdgeCount, LineEdgeGeneration); }
void ModelArrays::ClearMeshFacets() {
  Clear(MeshFacets, GeometryCopies.MeshFacets, MeshFacetCount, MeshFacetGeneration);
  MeshReferenceIsFacets = false;
}

void ModelArrays::KeepMeshFacetReference() const {
  if (!MeshReferenceIsFacets) return;
  MeshReferenceIsFacets = false;
  MeshFacetTwinsT& twins = GeometryCopies.MeshFacets;
  for (std::size_t i = 1; i < MeshFacets.size() && i < twins.size(); ++i) {
    MeshFacetTT& twin = twins[i];
    twin.Normal = MeshFacets[i].Normal;
    twin.Vertices = MeshFacets[i].Vertices;
  }
}

void ModelArrays::ClearAllArrays() {
  ClearLoopVertices();
  ClearCircleEdges();
  ClearLineEdges();
  ClearFaces();
  ClearFaceTriangles();
  ClearMeshFacets();
}

void ModelArrays::SwapArrays(ModelArrays& Other) noexcept {
  const auto swap = [](auto& items, auto& otherItems, auto& twins, auto& otherTwins, std::int32_t& count,
                             std::int32_t& otherCount, std::uint64_t& generation, std::uint64_t& otherGeneration) {
    items.swap(otherItems);
    twins.swap(otherTwins);
    std::swap(count, otherCount);
    generation = otherGeneration = std::max(generation, otherGeneration) + 1;
  };
  GeometryCopiesT& mine = GeometryCopies;
  GeometryCopiesT& theirs = Other.GeometryCopies;
  swap(LoopVertices, Other.LoopVertices, mine.LoopVertices, theirs.LoopVertices, LoopVertexCount,
       Other.LoopVertexCount, LoopVertexGeneration, Other.LoopVertexGeneration);
  swap(CircleEdges, Other.CircleEdges, mine.CircleEdges, theirs.CircleEdges, CircleEdgeCount, Other.CircleEdgeCount,
       CircleEdgeGeneration, Other.CircleEdgeGeneration);
  swap(Faces, Other.Faces, mine.Faces, theirs.Faces, FaceCount, Other.FaceCount, FaceGeneration, Other.FaceGeneration);
  swap(FaceTriangles, Other.FaceTriangles, mine.FaceTriangles, theirs.FaceTriangles, FaceTriangleCount,
       Other.FaceTriangleCount, FaceTriangleGeneration, Other.FaceTriangleGeneration);
  swap(LineEdges, Other.LineEdges, mine.LineEdges, theirs.LineEdges, LineEdgeCount, Other.LineEdgeCount,
       LineEdgeGeneration, Other.LineEdgeGeneration);
  swap(MeshFacets, Other.MeshFacets, mine.MeshFacets, theirs.MeshFacets, MeshFacetCount, Other.MeshFacetCount,
       MeshFacetGeneration, Other.MeshFacetGeneration);
  std::swap(MeshReferenceIsFacets, Other.MeshReferenceIsFacets);
}

void ModelArrays::ReserveMeshFacets(std::int32_t Count) {
  const std::int64_t total = std::min<std::int64_t>(std::int64_t{MeshFacetCount} + std::max(Count, 0), ArrayLimit);
  MeshFacets.reserve(static_cast<std::size_t>(total) + 1);
}

void TFormaModel::ClearModel() {
  // 1. No long operation goes on; the view shows nothing.
  Application.BusyFlag = 0;
  if (ClearViewBuffers) ClearViewBuffers();

  // 2.
  ActionClear.Enabled = false;
  SetCaption(Application.Title);

  // 3. The lists, boxes and menu items that follow the model.
  CheckListBoxClosed.Clear();
  CheckListBoxClosed.Visible = false;
  CheckBoxAxes.Checked = false;
  CheckBoxAxes.Enabled = false;
  CheckListBoxDrill.Clear();
  SetFaceKindBoxes(true);
  for (ui::Action* item : {&Draht, &Line, &SelectLine, &SelectIdent, &SelectPlan, &SelectSpline})
    item->Checked = false;
  SelectRot.Enabled = false;

  // 4. The store, in the order the arrays refer to each other.
  ResetBlank();
  ClearInfoLine();
  FreeExtractedElements();
  ClearAllArrays();
  HideToolBoxes();

  // 5.
  ResetTrackPoints();
  ResetPickAndBox();
  ResetPickState();
  ResetFixedPlane();
  ResetHoleAxis();
  ResetSectionButtons();
  ResetPolyPoints();
  ResetSectionBars();
  ResetPole();
  DeleteDisplayLists();
  ResetRotationButtons();
  ClearSlotGeometry();
  ResetZoomAndPan();
  ResetViewAngles();
  ResetFixedViewAngles();

  // 6.
  ComboBoxBlock.ItemIndex = -1;
  ResetCurrentAngles();
  ResetAllSlots();
  SelectedSlot = -1;
  ActiveSlot = -1;
  UpdateSlotButtons();

  // 7.
  Edit.Enabled = false;
  Edit.Text.clear();
  DisableFaceKindControls();
  LoadErrors.clear();

  // 8.
  GroupBoxPlan.Enabled = false;
  GroupBoxRot.Enabled = false;
  GroupBoxView.Enabled = false;
  ListBoxDrill.Clear();
  ListBoxFace.Clear();
  PanelFace.Visible = false;
  PanelFace.Width = PanelFaceNarrow;

  // 9.
  for (ui::Action* item : {&PEnabled, &Plan, &PVisible, &PPVisible, &PVisibleAll, &PScenePol}) item->Enabled = false;
  PVisible.Tag = 0;  // the face remembered for "Скрыть" ("Hide")
  SpeedButtonError.Caption.clear();
  SpeedButtonError.Enabled = false;
  SpeedButtonError.ShowHint = false;
  for (ui::Action* button : {&SpeedButtonEffect, &SpeedButtonPolus, &SpeedButtonRotFix, &SpeedButtonRotFixAbort,
                             &SpeedButtonSelect, &SpeedButtonSelectFace, &SpeedButtonTransRefer, &SpeedButtonView})
    button->Enabled = false;

  // 10.
  decltype(StlText)().swap(StlText);
  TopFaceZ = 0;
  Drawing = 0;
  PickedConeAngle = 0;
  PickedRadius = 0;
  DownX = DownY = LastX = LastY = 0;
  CentreOnLoad = 1;
  LoadReport = {};
}

bool ModelExtractForm::AppendExtractedElement() {
  if (ExtractedElementCount >= ExtractedElementLimit) return false;
  const std::size_t used = static_cast<std::size_t>(std::max(ExtractedElementCount, 0)) + 1;
  ExtractedElements.resize(used);
  ExtractedElements.push_back(std::make_unique<ExtractedElementT>());
  ExtractedElementCount = static_cast<std::int32_t>(used);
  CurrentExtractedElement = ExtractedElements.back().get();
  ++ExtractedElementGeneration;
  return true;
}

void ModelExtractForm::FreeExtractedElements() {
  ListBoxDrill.Clear();
  ExtractedElements.clear();
  ExtractedElementCount = 0;
  CurrentExtractedElement = nullptr;
  ++ExtractedElementGeneration;
}

void ModelExtractForm::ClearExtractedElementMarks() {
  for (const auto& element : ExtractedElements)
    if (element) element->Mark = 0;
}
