#pragma once
// Any bytes read by each STL reader, and as the model window opens an STL
// file: its header and count, or its size, choose one reader, which reads
// the bytes once; then boxed, centred and copied as the finishing step does.
// Invariants: every value in the mesh facets and their twins is storable,
// the counts and the twins keep their bounds, the progress bar is out of
// sight afterwards, a text of blanks alone is read as nothing, a binary
// file's records are its facets or counted as left out, the ones it lacks
// are told, the open reads no byte twice, and the box after the centring is
// the box of the centred model.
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
  const std::size_t wholePiece = model.StlPieceSize, longestLine = model.StlLongestLine;
  model.StlPieceSize = 1 + size % 7;
  // A line limit the inputs reach, for one input in three.
  if (size % 3 == 0) model.StlLongestLine = 256;
  const bool inPieces = model.ReadStlAsciiText(bytes);
  std::vector<ModelArrays::MeshFacetT> pieceFacets(model.MeshFacets.begin(), model.MeshFacets.end());
  model.StlPieceSize = wholePiece;
  model.ClearModel();
  bool loaded = model.ReadStlAsciiText(bytes);
  Check(inPieces == loaded && pieceFacets.size() == model.MeshFacets.size() &&
            std::equal(pieceFacets.begin(), pieceFacets.end(), model.MeshFacets.begin(),
                       [](const auto& a, const auto& b) { return a.Normal == b.Normal && a.Vertices == b.Vertices; }),
        "reading in pieces changed the facets");
  // A text of blanks and line ends alone is neither a model nor binary facets.
  const bool blank = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  Check(!blank || (!loaded && (model.StlPlainText || model.StlFacetLineFound)), "a text of blanks taken for facets");
  model.StlLongestLine = longestLine;
  Check(loaded == (model.MeshFacetCount > 0), "a read's result and the facets differ");
  CheckModel(model);
  // The records the bytes hold as a binary file, if they are one.
  std::int64_t held = 0;
  if (size >= 84) {
    const std::int64_t announced = static_cast<std::uint8_t>(bytes[80]) |
                                   static_cast<std::int64_t>(static_cast<std::uint8_t>(bytes[81])) << 8 |
                                   static_cast<std::int64_t>(static_cast<std::uint8_t>(bytes[82])) << 16 |
                                   static_cast<std::int64_t>(static_cast<std::uint8_t>(bytes[83])) << 24;
    held = std::min<std::int64_t>(announced, static_cast<std::int64_t>((size - 84) / 50));
    model.ClearModel();
    model.LoadReport = {};
    loaded = model.ReadStlBinaryBytes(bytes);
    // Every record the file holds is a facet, left out for its numbers, or
    // missing from the announced count.
    Check(model.MeshFacetCount + model.LoadReport.ValuesSkipped == held, "binary records lost without a word");
    Check(model.LoadReport.FileShort == announced - held, "a short binary file not told");
    Check(loaded == (model.MeshFacetCount > 0), "a read's result and the facets differ");
    CheckModel(model);
  }
  // The open: one reader, every byte read once; a binary file's reader
  // reads its header, its count and the records it holds.
  model.ClearModel();
  model.LoadReport = {};
  loaded = model.ReadStlBytes(bytes);
  Check(model.StlFormat != TFormaModel::StlFormatT::None, "the open chose no reader");
  Check(!blank || model.StlFormat == TFormaModel::StlFormatT::Text, "a text of blanks taken for a binary file");
  Check(model.StlBytesRead ==
            (model.StlFormat == TFormaModel::StlFormatT::Text ? size : static_cast<std::size_t>(84 + 50 * held)),
        "the open read a byte twice or left one of its reader's bytes");
  Check(loaded == (model.MeshFacetCount > 0), "a read's result and the facets differ");
  CheckModel(model);
  model.PlaceLoadedModel();
  if (loaded) {
    // The centring moved the box with the model: the box of the moved model
    // is the one it left.
    const TFormaModel::ModelBoxT centred = model.ModelBox;
    Check(model.ComputeModelBox(), "a loaded model without a box");
    const TFormaModel::ModelBoxT& box = model.ModelBox;
    Check(box.MinX == centred.MinX && box.MaxX == centred.MaxX && box.MinY == centred.MinY &&
              box.MaxY == centred.MaxY && box.MinZ == centred.MinZ && box.MaxZ == centred.MaxZ,
          "the box after the centring is not that of the centred model");
  }
  model.SaveReferenceCopy();
  CheckModel(model);
  return 0;
}

}  // namespace fuzz
