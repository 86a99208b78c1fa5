#pragma once
// The records of the STEP entity kinds the reader understands, one type a
// kind, linked to each other as the file's instances refer to each other.
//
// The STEP form is a chain of concerns, each built on the ones it uses:
// records < tables < lines < passes < facets < edges < TFormaStep. The
// tables hold the records, the lines and the passes fill the tables, the
// facets, the edges and the form's face assembly and builders turn them
// into the model.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct StepRecords {
  // ---- The records (step_tables.cpp) ----
  // Every record starts with its instance number Id and its Kind text; a
  // link is nullptr when the instance gave no reference or no record of
  // that instance number was read before it.

  struct Cartesian_PointT {
    std::int32_t Id = 0;
    std::string_view Kind;
    double X = 0, Y = 0, Z = 0;
  };
  struct DirectionT {
    std::int32_t Id = 0;
    std::string_view Kind;
    // The unit vector of the direction ratios as written; (0, 0, 0) when
    // they have no length.
    double X = 0, Y = 0, Z = 0;
  };
  struct Axis2_Placement_3DT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Cartesian_PointT* Location = nullptr;
    DirectionT* Axis = nullptr;
    DirectionT* RefDirection = nullptr;  // none for an AXIS1_PLACEMENT
  };
  struct VectorT {
    std::int32_t Id = 0;
    std::string_view Kind;
    DirectionT* Direction = nullptr;
    double Magnitude = 1;
  };
  struct Vertex_PointT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Cartesian_PointT* Point = nullptr;
  };
  // An edge on a line runs straight between its two vertices.
  struct LineT {
    std::int32_t Id = 0;
    std::string_view Kind;
    // Where it passes and which way: what a surface swept along it needs.
    Cartesian_PointT* Point = nullptr;
    VectorT* Direction = nullptr;
  };
  struct CircleT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Axis2_Placement_3DT* Placement = nullptr;
    double Radius = 0;
  };
  struct EllipseT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Axis2_Placement_3DT* Placement = nullptr;
    double SemiAxis1 = 0, SemiAxis2 = 0;
    std::uint8_t FaultTold = 0;  // the load error of its placement was added
  };
  // Any B-spline curve or surface; of a surface, the first row of its grid.
  struct B_Spline_Curve_With_KnotsT {
    std::int32_t Id = 0;
    std::string_view Kind;
    // Indexed 0..ControlPointHigh.
    std::vector<Cartesian_PointT*> ControlPoints;
    std::int32_t ControlPointHigh = -1;
    std::uint8_t Closed = 0;  // 1 when the line holds ",.T.,"
    // The whole definition, for evaluation: degrees (DegreeV 0 for a
    // curve), every control point (of a surface row by row, Columns a row),
    // the knots with their multiplicities spelled out, and the weights when
    // rational (else empty). Fault names what makes it unusable (a degree
    // out of 1..24, knots not ascending, multiplicities that do not add up,
    // a weight not above 0, a control point missing); empty when usable.
    std::int32_t Degree = 0, DegreeV = 0;
    std::int32_t Columns = 0;
    std::vector<Cartesian_PointT*> Grid;
    std::vector<double> Knots, KnotsV, Weights;
    std::string_view Fault = "no definition";
    std::uint8_t FaultTold = 0;  // the load error of its fault was added
  };
  // A SURFACE_CURVE or SEAM_CURVE: what an edge curve needs of it.
  struct Surface_CurveT {
    std::int32_t Id = 0;
    std::string_view Kind;
    double Curve3DId = 0;  // the instance number of its 3D curve
  };
  struct Edge_CurveT {
    std::int32_t Id = 0;
    std::string_view Kind;
    CircleT* CircleGeometry = nullptr;
    EllipseT* EllipseGeometry = nullptr;
    LineT* LineGeometry = nullptr;
    B_Spline_Curve_With_KnotsT* BSplineGeometry = nullptr;
    Vertex_PointT* StartVertex = nullptr;
    Vertex_PointT* EndVertex = nullptr;
    std::string SameSense;  // "T", "F" or empty
  };
  struct Oriented_EdgeT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Edge_CurveT* EdgeCurve = nullptr;
    std::string Orientation = "*";  // "T", "F", or "*" when neither was found
  };
  struct Edge_LoopT {
    std::int32_t Id = 0;
    std::string_view Kind;
    // Indexed 1..EdgeCount.
    std::vector<Oriented_EdgeT*> Edges = std::vector<Oriented_EdgeT*>(1);
    std::int32_t EdgeCount = 0;
  };
  struct Vertex_LoopT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Vertex_PointT* VertexPoint = nullptr;
  };
  struct Face_BoundT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Edge_LoopT* EdgeLoop = nullptr;
    Vertex_LoopT* VertexLoop = nullptr;
    std::string Orientation = "*";
  };
  struct Face_Outer_BoundT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Edge_LoopT* EdgeLoop = nullptr;
    Vertex_LoopT* VertexLoop = nullptr;
    std::string Orientation = "*";
  };
  struct PlaneT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Axis2_Placement_3DT* Placement = nullptr;
  };
  struct Conical_SurfaceT {
    std::int32_t Id = 0;
    std::string_view Kind;
    double Radius = 0;
    double SemiAngle = 0;  // as written, taken as radians
    Axis2_Placement_3DT* Placement = nullptr;
  };
  struct Cylindrical_SurfaceT {
    std::int32_t Id = 0;
    std::string_view Kind;
    double Radius = 0;
    Axis2_Placement_3DT* Placement = nullptr;
  };
  struct Toroidal_SurfaceT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Axis2_Placement_3DT* Placement = nullptr;
    double MajorRadius = 0, MinorRadius = 0;
  };
  struct Spherical_SurfaceT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Axis2_Placement_3DT* Placement = nullptr;
    double Radius = 0;
  };
  struct Degenerate_Toroidal_SurfaceT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Axis2_Placement_3DT* Placement = nullptr;
    double MajorRadius = 0, MinorRadius = 0;
  };
  // The curve a surface sweeps: one of its kinds, or none.
  struct SweptCurveT {
    LineT* Line = nullptr;
    CircleT* Circle = nullptr;
    EllipseT* Ellipse = nullptr;
    B_Spline_Curve_With_KnotsT* BSpline = nullptr;
  };
  struct Revolution_SurfaceT {
    std::int32_t Id = 0;
    std::string_view Kind;
    Axis2_Placement_3DT* AxisPlacement = nullptr;  // the surface's AXIS1_PLACEMENT
    SweptCurveT Generatrix;
  };
  struct Surface_of_Linear_ExtrusionT {
    std::int32_t Id = 0;
    std::string_view Kind;
    EllipseT* SweptCurve = nullptr;
    VectorT* ExtrusionVector = nullptr;
    SweptCurveT Profile;
  };
  struct Advanced_FaceT {
    std::int32_t Id = 0;
    std::string SameSense;  // "T", "F" or empty
    std::string_view Kind;
    // The face's first bound; the face assembly moves it along the bounds.
    Face_BoundT* FirstBound = nullptr;
    // Indexed 1..BoundCount.
    std::vector<Face_BoundT*> Bounds = std::vector<Face_BoundT*>(1);
    std::int32_t BoundCount = 0;
    B_Spline_Curve_With_KnotsT* BSplineSurface = nullptr;
    Conical_SurfaceT* ConeSurface = nullptr;
    Cylindrical_SurfaceT* CylinderSurface = nullptr;
    Face_Outer_BoundT* FirstOuterBound = nullptr;
    // Indexed 1..OuterBoundCount.
    std::vector<Face_Outer_BoundT*> OuterBounds = std::vector<Face_Outer_BoundT*>(1);
    std::int32_t OuterBoundCount = 0;
    PlaneT* PlaneSurface = nullptr;
    Revolution_SurfaceT* RevolutionSurface = nullptr;
    Surface_of_Linear_ExtrusionT* ExtrusionSurface = nullptr;
    Toroidal_SurfaceT* TorusSurface = nullptr;
    Degenerate_Toroidal_SurfaceT* DegenerateTorusSurface = nullptr;
    Spherical_SurfaceT* SphereSurface = nullptr;
    // The instance number of a surface of a kind the reader does not read;
    // 0 when the face's surface is one it reads, or none is named.
    double UnreadSurface = 0;
    // Values 1..10 (index 0 unused), written by the face builders.
    std::array<double, 11> SurfaceValues{};
  };
  struct Closed_ShellT {
    std::int32_t Id = 0;
    std::string_view Kind;
    // The instance numbers of its faces, indexed 1..FaceIdCount.
    std::vector<double> FaceIds = std::vector<double>(1);
    std::int32_t FaceIdCount = 0;
  };
};
