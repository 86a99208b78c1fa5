#pragma once
// The model arrays: everything known about the loaded 3D model, in six arrays
// of records held by value. The STEP reader, the STL readers and the box
// builder append to them; drawing, picking, the transformations and the
// extraction read them by index. Qt-free.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/novalue.h"
#include "model3d/large_allocator.h"

class ModelArrays {
public:
  // No array holds more elements than this.
  static constexpr std::int32_t ArrayLimit = 1'000'000;

  // A point, or a direction, in the model's own units.
  struct PointT {
    double X = 0, Y = 0, Z = 0;
    friend bool operator==(const PointT&, const PointT&) = default;
  };
  static constexpr PointT NoPoint{NoValue, NoValue, NoValue};

  // One point of a face boundary loop.
  struct LoopVertexT {
    double X = 0, Y = 0, Z = 0;
    // 1 end of a line edge, 2 point of a circle edge, 3 point of an ellipse or
    // spline edge or a closing point, 4 point of a vertex loop.
    double PointKind = 0;
    std::uint8_t Visible = 1;  // the face's flag, copied
    std::uint8_t InnerBound = 0;
    std::uint8_t Conical = 0;
    std::uint8_t Cylindrical = 0;
    std::uint8_t Planar = 0;
    std::uint8_t OuterBound = 0;
    std::uint8_t Spherical = 0;
    std::uint8_t Toroidal = 0;
    // The segment ending here runs along its cylinder's or cone's axis.
    std::uint8_t Generatrix = 0;
    std::int32_t Shell = 0;
    std::int32_t OrientedEdge = 0;
    std::int32_t Face = 0;  // the face's FaceId
    // A change of value between neighbours starts a new loop.
    std::int32_t Loop = 0;
    std::int32_t CircleEdgeIndex = 0;  // kind 2: its edge in CircleEdges
    std::int32_t LineEdgeIndex = 0;    // kind 1: its edge in LineEdges
  };

  // One circle or arc edge.
  struct CircleEdgeT {
    // Signed, radians; a full circle from 0.995 × 2π on.
    double Sweep = 0;
    double StartAngle = 0;  // in the circle's own plane
    std::uint8_t Visible = 1;
    // Made from a B-spline curve: the extraction and the hole finder skip it.
    std::uint8_t FromSpline = 0;
    PointT Axis;  // unit direction
    std::int32_t Shell = 0;
    std::int32_t OrientedEdge = 0;
    std::int32_t Face = 0;
    std::int32_t Loop = 0;
    PointT Center;
    double Radius = 0;
    std::uint8_t HoleMark = 0;  // chosen by the hole finder
    PointT Start;
    PointT End;
    PointT Middle = NoPoint;  // the arc's middle, once its writer sets it
  };

  // One straight edge.
  struct LineEdgeT {
    std::uint8_t Visible = 1;
    std::int32_t Shell = 0;
    std::int32_t OrientedEdge = 0;
    std::int32_t Face = 0;
    std::int32_t Loop = 0;
    PointT Start;
    PointT End;
    PointT Middle = NoPoint;  // (Start + End) / 2, once written
  };

  // One face of a STEP solid.
  struct FaceT {
    std::int32_t FaceId = 0;
    std::vector<PointT> ControlPoints;  // of a B-spline face
    std::int32_t ControlPointHigh = -1;  // the last control point's index
    std::uint8_t Visible = 1;
    std::uint8_t BSpline = 0;
    double SemiAngle = 0;
    // The surface kind: at most one is 1.
    std::uint8_t Conical = 0;
    std::uint8_t Cylindrical = 0;
    std::uint8_t Planar = 0;
    std::uint8_t Revolution = 0;
    std::uint8_t Spherical = 0;
    std::uint8_t Extrusion = 0;
    std::uint8_t Toroidal = 0;
    std::uint8_t DegenerateToroidal = 0;
    std::string SameSense;  // "T", "F" or empty
    // Values 1..10 (index 0 unused). Cylinders and cones: 1 the axis stretch,
    // 3 and 4 the end radii, 5-7 and 8-10 the two end points on the axis;
    // tori and surfaces of revolution: 2 the tube radius, 5-7 and 8-10 again
    // the end points on the axis.
    std::array<double, 11> SurfaceValues{};
    PointT Normal;  // unit axis of the face's placement
    std::int32_t Shell = 0;
    std::int32_t FaceNumber = 0;  // the face id again, as the drawing reads it
    PointT Origin;
    double MinorRadius = 0;
    double ConeAngle = 0;
    double Radius = 0;
    // Three boundary points of a plane face, 0.001 apart at least.
    std::array<PointT, 3> PlanePoints{NoPoint, NoPoint, NoPoint};
  };

  // One polygon covering a face or part of one.
  struct FaceTriangleT {
    // The face in Faces; its builders write FaceCount + 1, as the face is
    // appended after its polygons.
    std::int32_t FaceIndex = 0;
    std::vector<PointT> Points;
    std::int32_t PointHigh = -1;  // the last point's index
    PointT Normal;  // already multiplied by the face's sense
  };

  // One triangle or quadrilateral of a mesh.
  struct MeshFacetT {
    std::uint8_t Visible = 1;
    std::uint8_t Quad = 0;  // 1: four vertices
    PointT Normal;
    std::int32_t Shell = 0;
    std::int32_t OrientedEdge = 0;
    std::int32_t Face = 0;  // 0 for STL facets and boxes
    std::int32_t Loop = 0;
    std::array<PointT, 4> Vertices{};
  };

  // The reference twins: per element, its position-bearing fields in the
  // placement right after loading and centring.
  struct LoopVertexTT {
    double X = 0, Y = 0, Z = 0;
  };
  struct CircleEdgeTT {
    double Sweep = 0;
    double StartAngle = 0;
    PointT Axis, Center, Start, End, Middle;
  };
  struct FaceTT {
    std::vector<PointT> ControlPoints;
    std::int32_t ControlPointHigh = -1;
    PointT Normal, Origin;
    std::array<double, 6> SurfaceValues{};  // values 5..10
    std::array<PointT, 3> PlanePoints{};
  };
  struct FaceTriangleTT {
    std::vector<PointT> Points;
    std::int32_t PointHigh = -1;
    PointT Normal;
  };
  struct LineEdgeTT {
    PointT Start, End, Middle;
  };
  struct MeshFacetTT {
    PointT Normal;
    std::array<PointT, 4> Vertices{};
  };
  // The mesh facets' twins, as many as the facets, held in memory only once
  // one of them differs from its defaults: a read appends a million facets
  // without touching their twins' 120 MB.
  class MeshFacetTwinsT {
  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const MeshFacetTT& operator[](std::size_t I) const { return items_.empty() ? Defaults() : items_[I]; }
    // To write: every twin is held from here on.
    MeshFacetTT& operator[](std::size_t I) {
      if (items_.size() != size_) items_.assign(size_, MeshFacetTT{});
      return items_[I];
    }
    void resize(std::size_t N) {
      if (!items_.empty()) items_.resize(N);
      size_ = N;
    }
    void emplace_back() { resize(size_ + 1); }
    // None left, and their memory given back.
    void clear() {
      size_ = 0;
      model::LargeVector<MeshFacetTT>().swap(items_);
    }
    void swap(MeshFacetTwinsT& Other) noexcept {
      std::swap(size_, Other.size_);
      items_.swap(Other.items_);
    }
    // Whether the twins take memory.
    bool Held() const { return !items_.empty(); }
    // The memory they take, none while not held; room for N when held.
    const MeshFacetTT* data() const { return items_.data(); }
    void reserve(std::size_t N) {
      if (!items_.empty()) items_.reserve(N);
    }
    // Every twin, to write: held from here on.
    MeshFacetTT* begin() { return size_ == 0 ? nullptr : &(*this)[0]; }
    MeshFacetTT* end() { return begin() + size_; }

  private:
    static const MeshFacetTT& Defaults() {
      static const MeshFacetTT defaults{};
      return defaults;
    }
    std::size_t size_ = 0;
    model::LargeVector<MeshFacetTT> items_;  // empty, or size_ twins
  };
  struct GeometryCopiesT {
    model::LargeVector<LoopVertexTT> LoopVertices;
    model::LargeVector<CircleEdgeTT> CircleEdges;
    model::LargeVector<FaceTT> Faces;
    model::LargeVector<FaceTriangleTT> FaceTriangles;
    model::LargeVector<LineEdgeTT> LineEdges;
    MeshFacetTwinsT MeshFacets;
  };

  // The arrays, used from index 1 to their count (slot 0 exists once the
  // array holds an element and is never used). Elements move when an array
  // grows: keep an index, never a pointer, and drop it when the array's
  // generation, raised by every clear, has changed.
  model::LargeVector<LoopVertexT> LoopVertices;
  std::int32_t LoopVertexCount = 0;
  std::uint64_t LoopVertexGeneration = 0;
  model::LargeVector<CircleEdgeT> CircleEdges;
  std::int32_t CircleEdgeCount = 0;
  std::uint64_t CircleEdgeGeneration = 0;
  model::LargeVector<FaceT> Faces;
  std::int32_t FaceCount = 0;
  std::uint64_t FaceGeneration = 0;
  model::LargeVector<FaceTriangleT> FaceTriangles;
  std::int32_t FaceTriangleCount = 0;
  std::uint64_t FaceTriangleGeneration = 0;
  model::LargeVector<LineEdgeT> LineEdges;
  std::int32_t LineEdgeCount = 0;
  std::uint64_t LineEdgeGeneration = 0;
  model::LargeVector<MeshFacetT> MeshFacets;
  std::int32_t MeshFacetCount = 0;
  std::uint64_t MeshFacetGeneration = 0;

  // Each appends one element with its defaults (it becomes element [count])
  // and grows the array's twin; false, and nothing changed, when the array
  // already holds ArrayLimit elements.
  bool AppendLoopVertex();
  bool AppendCircleEdge();
  bool AppendFace();
  bool AppendFaceTriangle();
  bool AppendLineEdge();
  bool AppendMeshFacet();
  // Keeps the first Count mesh facets (Count at most MeshFacetCount).
  void TruncateMeshFacets(std::int32_t Count);

  // Each sets the count to 0 and empties the array with its twin; their
  // memory stays for the next load.
  void ClearLoopVertices();
  void ClearCircleEdges();
  void ClearFaces();
  void ClearFaceTriangles();
  void ClearLineEdges();
  void ClearMeshFacets();
  // The six clears, loop vertices, circle edges, line edges, faces, face
  // polygons, mesh facets.
  void ClearAllArrays();

  // The six arrays, their twins and counts exchanged with Other's: their
  // buffers change hands, nothing is copied. An index kept into either
  // store is dropped, as after a clear.
  void SwapArrays(ModelArrays& Other) noexcept;

  // Room for Count more mesh facets without a move, for a reader that knows
  // how many come (beyond the limit, none is reserved).
  void ReserveMeshFacets(std::int32_t Count);

  // Whether the mesh facets' twins take memory.
  bool MeshFacetTwinsHeld() const { return GeometryCopies.MeshFacets.Held(); }
  // The twins as they stand (the mesh facets' ones written out, where the
  // reference copy is the facets themselves).
  const GeometryCopiesT& ReferenceCopies() const {
    KeepMeshFacetReference();
    return GeometryCopies;
  }

protected:
  // Private to the model window: only the reference copy reads and writes them.
  mutable GeometryCopiesT GeometryCopies;
  // The mesh facets' reference copy is the facets themselves, as a copy
  // taken right after a load is until the model moves: their twins are not
  // written out until a facet is about to change (KeepMeshFacetReference),
  // and a million facets that are only looked at cost their 144 MB alone.
  mutable bool MeshReferenceIsFacets = false;
  // Writes the twins out when the reference copy was the facets themselves;
  // called before any facet's position or direction changes.
  void KeepMeshFacetReference() const;
};
