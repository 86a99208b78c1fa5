#pragma once
// Any bytes read as the model window reads an STL file: as text first, and
// as binary when the text held no facet line; then boxed, centred and copied
// as the finishing step does. Invariants: every value in the mesh facets and
// their twins is storable, the counts and the twins keep their bounds, and
// the progress bar is out of sight afterwards.
#include <algorithm>
#include <vector>

#include "checks.h"
#include "core/forms.h"
#include "model3d/model_form.h"

namespace fuzz {

inline void CheckModel(const TFormaModel& model) {
  Check(model.MeshFacetCount >= 0 && model.MeshFacetCount <= ModelArrays::ArrayLimit, "facet count out of bounds");
  const std::size_t slots = model.MeshFacetCount == 0 ? model.MeshFacets.size() : model.MeshFacetCount + 1u;
  Check(model.MeshFacets.size() == slots, "the facet array and its count differ");
  Check(model.ReferenceCopies().MeshFacets.size() == model.MeshFacets.size(), "a twin array differs in length");
  for (std::int32_t i = 1; i <= model.MeshFacetCount; ++i) {
    const auto& facet = model.MeshFacets[static_cast<std::size_t>(i)];
    const auto& twin = model.ReferenceCopies().MeshFacets[static_cast<std::size_t>(i)];
    for (const auto* p : {&facet.Normal, &twin.Normal, &facet.Vertices[0], &facet.Vertices[1], &facet.Vertices[2],
                          &facet.Vertices[3], &twin.Vertices[0], &twin.Vertices[1], &twin.Vertices[2]})
      Check(Storable(p->X) && Storable(p->Y) && Storable(p->Z), "a facet value not storable");
  }
  Check(model.LoopVertexCount == 0 && model.CircleEdgeCount == 0 && model.LineEdgeCount == 0 &&
            model.FaceCount == 0 && model.FaceTriangleCount == 0,
        "an STL file filled more than mesh facets");
  Check(!model.PanelProgress.Visible, "the progress bar stayed in sight");
  Check(model.StlText.empty(), "the work text was kept");
}

// One input; -1 when the input is out of the target's range.
inline int StlFile(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return -1;
  TFormaModel& model = *FormaModel;
  model.ClearModel();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The text read in pieces of a few bytes first: every piece end must leave
  // the same facets as one read of the whole text.
  const std::size_t wholePiece = model.StlPieceSize;
  model.StlPieceSize = 1 + size % 7;
  const bool inPieces = model.ReadStlAsciiText(bytes);
  std::vector<ModelArrays::MeshFacetT> pieceFacets(model.MeshFacets.begin(), model.MeshFacets.end());
  model.StlPieceSize = wholePiece;
  model.ClearModel();
  bool loaded = model.ReadStlAsciiText(bytes);
  Check(inPieces == loaded && pieceFacets.size() == model.MeshFacets.size() &&
            std::equal(pieceFacets.begin(), pieceFacets.end(), model.MeshFacets.begin(),
                       [](const auto& a, const auto& b) { return a.Normal == b.Normal && a.Vertices == b.Vertices; }),
        "reading in pieces changed the facets");
  if (!loaded && !model.StlFacetLineFound) loaded = model.ReadStlBinaryBytes(bytes);
  Check(loaded == (model.MeshFacetCount > 0), "a read's result and the facets differ");
  CheckModel(model);
  model.PlaceLoadedModel();
  model.SaveReferenceCopy();
  CheckModel(model);
  return 0;
}

}  // namespace fuzz
