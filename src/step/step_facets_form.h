#pragma once
// What the STEP reader's face assembly, edges and builders share while one
// face is built: the working state, the placement functions, and the facet
// primitives.
#include <array>
#include <cstdint>
#include <string_view>

#include "model3d/model_store.h"
#include "model3d/placement.h"
#include "step/step_passes_form.h"

class StepFacetsForm : public StepPassesForm {
public:
  // ---- Placement (model3d/placement.h) ----

  static void PlacePoint(double U, double V, double A, double B, double C, double X0, double Y0, double Z0,
                         double& X, double& Y, double& Z) {
    placement::PlacePoint(U, V, A, B, C, X0, Y0, Z0, X, Y, Z);
  }
  static void DirectionToAngles(double X, double Y, double Z, double& A, double& B, double& C) {
    placement::DirectionToAngles(X, Y, Z, A, B, C);
  }
  static void PlacementPlanePoints(double A, double B, double C, double X0, double Y0, double Z0, double& X1,
                                   double& Y1, double& Z1, double& X2, double& Y2, double& Z2, double& X3,
                                   double& Y3, double& Z3) {
    placement::PlacementPlanePoints(A, B, C, X0, Y0, Z0, X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3);
  }

  // ---- The working state of the face assembly ----
  // The values that the face assembly, the edge handlers and the face
  // builders share while one face is built; the assembly resets them when
  // a face starts, except SurfaceAngles and the builders' own cells.
  struct WorkingStateT {
    std::int32_t CurrentFaceId = 0;
    std::int32_t CurrentLoopId = 0;
    std::int32_t CurrentEdgeId = 0;
    std::uint8_t InnerBoundFlag = 0;
    std::uint8_t OuterBoundFlag = 0;
    // The face's boundary points are LoopVertices FaceFirstVertex..FaceLastVertex.
    std::int32_t FaceFirstVertex = 1;
    std::int32_t FaceLastVertex = 1;
    ModelArrays::PointT SurfaceOrigin{};
    ModelArrays::PointT SurfaceAxis = ModelArrays::NoPoint;
    ModelArrays::PointT SurfaceRefDirection{};
    double SurfaceRadius = 0;
    double SurfaceMinorRadius = 0;
    double ConeSemiAngle = 0;
    // DirectionToAngles of the last face whose axis was known.
    std::array<double, 3> SurfaceAngles{};
    ModelArrays::PointT EdgeStart = ModelArrays::NoPoint;
    ModelArrays::PointT EdgeEnd = ModelArrays::NoPoint;

    // The builders' own: the segment count last chosen, and the corners of
    // the next facet (a fourth corner with X = NoValue is none).
    std::int32_t SegmentCount = 0;
    std::array<ModelArrays::PointT, 4> FacetCorners{};
  };
  WorkingStateT WorkingState;

  // ---- Facet primitives (step_facets.cpp) ----

  // SegmentCount := |Angle| × 60 / π rounded half to even, at least 6: one
  // segment per 3 degrees.
  void ArcSegmentCount(double Angle);
  // The stretch of the axis through the surface's origin that the current
  // face's boundary points span: End1 at the level of the point farthest
  // toward the axis's negative end, End2 toward its positive end. False,
  // with the ends written only where a point improved them, when a side
  // was not found or the ends lie within 0.001.
  bool FindAxisEnds(double OX, double OY, double OZ, double AX, double AY, double AZ, double A, double B,
                    double& End1X, double& End1Y, double& End1Z, double& End2X, double& End2Y, double& End2Z);
  // One mesh facet of the current face from FacetCorners: a quadrilateral,
  // or the triangle of the distinct corners when a side is shorter than
  // 0.001. False when the corners make no facet or the array is full.
  bool AddFacetFromCorners();
  // A model array that refused an element: told once per load.
  void NoteStoreFull(std::string_view Array);
};
