#pragma once
// The STEP reader: a window that is never shown. For the length of one load
// it keeps a table per entity kind it understands; the entity passes fill
// them from the file's instance lines and link each reference to the record
// of that instance, and the face assembly walks those links from each face
// down to its points into the model arrays. Every load ends with the tables
// empty. Qt-free.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/novalue.h"
#include "model3d/model_store.h"
#include "model3d/placement.h"
#include "step/step_table.h"
#include "ui/form.h"

class TFormaStep : public ui::Form {
public:
  TFormaStep();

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

  // ---- The tables: list, count and current record of each ----
  // AdvancedFaces.Count and AdvancedFaces.Current are the face table's count
  // and current record, and so on for every table.

  static constexpr std::int32_t kWideLimit = 100'001;
  static constexpr std::int32_t kNarrowLimit = 100'000;

  StepTable<Advanced_FaceT> AdvancedFaces{"Advanced_Face", kWideLimit};
  StepTable<Axis2_Placement_3DT> Axis2Placements{"Axis2_Placement_3D", kWideLimit};
  StepTable<B_Spline_Curve_With_KnotsT> BSplines{"B_Spline_Curve_With_Knots", kNarrowLimit};
  StepTable<Cartesian_PointT> CartesianPoints{"Cartesian_Point", kWideLimit};
  StepTable<CircleT> Circles{"Circle", kWideLimit};
  StepTable<Closed_ShellT> ClosedShells{"Closed_Shell", kWideLimit};
  StepTable<Conical_SurfaceT> ConicalSurfaces{"Conical_Surface", kWideLimit};
  StepTable<Cylindrical_SurfaceT> CylindricalSurfaces{"Cylindrical_Surface", kWideLimit};
  StepTable<Degenerate_Toroidal_SurfaceT> DegenerateToroidalSurfaces{"Degenerate_Toroidal_Surface", kWideLimit};
  StepTable<DirectionT> Directions{"Direction", kWideLimit};
  StepTable<Edge_CurveT> EdgeCurves{"Edge_Curve", kNarrowLimit};
  StepTable<Edge_LoopT> EdgeLoops{"Edge_Loop", kNarrowLimit};
  StepTable<EllipseT> Ellipses{"Ellipse", kNarrowLimit};
  StepTable<Face_BoundT> FaceBounds{"Face_Bound", kWideLimit};
  StepTable<Face_Outer_BoundT> FaceOuterBounds{"Face_Outer_Bound", kWideLimit};
  StepTable<LineT> Lines{"Line", kNarrowLimit};
  StepTable<Oriented_EdgeT> OrientedEdges{"Oriented_Edge", kWideLimit};
  StepTable<PlaneT> Planes{"Plane", kWideLimit};
  StepTable<Revolution_SurfaceT> RevolutionSurfaces{"Revolution_Surface", kWideLimit};
  StepTable<Spherical_SurfaceT> SphericalSurfaces{"Spherical_Surface", kWideLimit};
  StepTable<Surface_CurveT> SurfaceCurves{"Surface_Curve", kWideLimit};
  StepTable<Surface_of_Linear_ExtrusionT> Extrusions{"Surface_of_Linear_Extrusion", kWideLimit};
  StepTable<Toroidal_SurfaceT> ToroidalSurfaces{"Toroidal_Surface", kWideLimit};
  StepTable<VectorT> Vectors{"Vector", kWideLimit};
  StepTable<Vertex_LoopT> VertexLoops{"Vertex_Loop", kNarrowLimit};
  StepTable<Vertex_PointT> VertexPoints{"Vertex_Point", kNarrowLimit};

  // Append a record to a table; false, changing nothing, when it is full.
  // The new record is the table's current and last one; its caller writes
  // Id and the fields it read.
  bool NewAdvancedFace();
  bool NewAxis2Placement();
  bool NewBSpline();
  bool NewCartesianPoint();
  bool NewCircle();
  bool NewClosedShell();
  bool NewConicalSurface();
  bool NewCylindricalSurface();
  bool NewDegenerateToroidalSurface();
  bool NewDirection();
  bool NewEdgeCurve();
  bool NewEdgeLoop();
  bool NewEllipse();
  bool NewFaceBound();
  bool NewFaceOuterBound();
  bool NewLine();
  bool NewOrientedEdge();
  bool NewPlane();
  bool NewRevolutionSurface();
  bool NewSphericalSurface();
  bool NewSurfaceCurve();
  bool NewExtrusion();
  bool NewToroidalSurface();
  bool NewVector();
  bool NewVertexLoop();
  bool NewVertexPoint();

  void ClearAdvancedFaces();
  void ClearAxis2Placements();
  void ClearBSplines();
  void ClearCartesianPoints();
  void ClearCircles();
  void ClearClosedShells();
  void ClearConicalSurfaces();
  void ClearCylindricalSurfaces();
  void ClearDegenerateToroidalSurfaces();
  void ClearDirections();
  void ClearEdgeCurves();
  void ClearEdgeLoops();
  void ClearEllipses();
  void ClearFaceBounds();
  void ClearFaceOuterBounds();
  void ClearLines();
  void ClearOrientedEdges();
  void ClearPlanes();
  void ClearRevolutionSurfaces();
  void ClearSphericalSurfaces();
  void ClearSurfaceCurves();
  void ClearExtrusions();
  void ClearToroidalSurfaces();
  void ClearVectors();
  void ClearVertexLoops();
  void ClearVertexPoints();
  // Every table empty.
  void ClearStepTables();

  // Visit(table) for each of the 26 tables, in the order of their names.
  template <class Visit>
  void ForEachTable(Visit&& visit) {
    visit(AdvancedFaces), visit(Axis2Placements), visit(BSplines), visit(CartesianPoints), visit(Circles);
    visit(ClosedShells), visit(ConicalSurfaces), visit(CylindricalSurfaces), visit(DegenerateToroidalSurfaces);
    visit(Directions), visit(EdgeCurves), visit(EdgeLoops), visit(Ellipses), visit(FaceBounds);
    visit(FaceOuterBounds), visit(Lines), visit(OrientedEdges), visit(Planes), visit(RevolutionSurfaces);
    visit(SphericalSurfaces), visit(SurfaceCurves), visit(Extrusions), visit(ToroidalSurfaces), visit(Vectors), visit(VertexLoops);
    visit(VertexPoints);
  }

  void FormCreate() override;
  void FormDestroy() override;

  // ---- The instance lines (step_lines.cpp) ----

  // One instance per entry once prepared; a pass empties the entries it
  // takes, so that no later pass sees them.
  std::vector<std::string> TextLines;
  // StepProgressTick's calls since it last pumped events, 0..99.
  std::int32_t TickCounter = 0;

  // The file's text into TextLines: split into lines, upper-cased (ASCII
  // letters only), each instance gathered on the line where it begins and
  // several instances of one line given an entry each. False when the load
  // was cancelled meanwhile.
  // False, with LongLine the number (from 1) of the file's line, when a
  // line or an instance gathered from several is longer than
  // kLongestLine: the load refuses the file at once.
  bool PrepareTextLines(std::string_view Text);
  static constexpr std::size_t kLongestLine = std::size_t{64} << 20;
  std::int64_t LongLine = 0;
  // True when Line is an instance of exactly the entity Keyword whose
  // numbers could be read; they are then the row, RowValue(1..RowLength()):
  // the instance number first, then every number in the order written,
  // references included, up to the first the reader could not read.
  bool ParseEntityLine(std::string_view Keyword, std::string_view Line);
  std::size_t RowLength() const { return lastRowLength_; }
  double RowValue(std::size_t k) const { return k >= 1 && k <= lastRowLength_ ? rowValues_[k] : NoValue; }
  // Counts; every hundredth call pumps the window's events and answers
  // whether the load may go on (the model window's progress bar is still in
  // sight).
  bool StepProgressTick();

  // ---- The load (step_passes.cpp) ----

  // Reads the STEP file into the model arrays. True once a Cartesian point
  // was read, also when the load was cancelled or stopped at a full table
  // after that; false for a missing file, a file without points, or while
  // another load runs. The tables are empty afterwards, whatever happened.
  bool LoadStepFile(const std::string& FileName);
  // The same on a file's text in memory.
  bool LoadStepText(std::string_view Text);

  // The face assembly and shell stamping: from the filled tables into the
  // model (AssembleStepFaces); false ends the load. Empty: the load ends
  // after the passes.
  std::function<bool()> AssembleFaces;
  // Called on every way out of a load, with the tables as the load left
  // them, right before they are emptied. For tests; must not throw.
  std::function<void()> BeforeTablesCleared;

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

  // ---- The face assembly (step_faces.cpp) ----

  // Every face of the tables into the model: its surface set up, its
  // bounds walked into boundary points and edge records, its builder run
  // and its FaceT written; then the shells stamped on what their faces
  // made. False when the load ends (cancel, or the face array full).
  bool AssembleStepFaces();
  // The shell numbers on the faces each closed shell lists, and on their
  // points, edges and facets; false when the load was cancelled.
  bool StampShells();

  // The builders of curved faces: true when they covered the current face;
  // false, and the face gets a load error, when they cannot.
  // A B-spline face whose boundary lies in a plane: one polygon of its
  // boundary points; the face takes the plane's first point and normal as
  // its origin and normal.
  bool TessellateBSplineFaceFlat();
  // Another B-spline face: its boundary cut across its first straight edge
  // into two rails, resampled to about 60 points each and stitched.
  bool TessellateBSplineFace();
  // An extrusion face: its boundary cut by the plane half way along the
  // axis into two rails, ordered from the face's last straight edge and
  // stitched.
  bool TessellateExtrusion();
  // A cylinder or cone face from its boundary points: probed by a meridian
  // every degree about the axis and stitched strip by strip into facets and
  // bridging polygons; the face's length, end radii and axis ends go into
  // its SurfaceValues. False when the axis stretch or the radii are not
  // found; true otherwise, also when nothing could be made.
  bool TessellateConeOrCylinder();
  // For tests: the meridian probes visit every boundary segment instead of
  // passing over those that cannot meet the meridian.
  bool PlainMeridianLoop = false;
  // A torus or revolution face: rings of the shape of its end ring placed
  // along its meridian (its boundary points between the end planes, or
  // the tube circle's arc) and stitched; the face's end radii and axis
  // ends go into its SurfaceValues. False when the ends, their radii or
  // a meridian are not found.
  bool TessellateRevolvedFace();
  // A torus, surface of revolution, extrusion or B-spline surface face on
  // its surface's own parameters: a grid over the parameter box of its
  // boundary, fine enough for 3 degrees a segment, its cells kept where
  // their middle lies inside the boundary. False when the surface cannot be
  // evaluated or the boundary gives no parameter box; nothing is appended
  // then.
  bool TessellateOnParameters();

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

  // ---- Edges (step_edges.cpp) ----
  // They work on the current face, bound flags, loop and oriented edge of
  // the walk and append the face's boundary points and edge records.

  // EdgeStart, EdgeEnd := the points of the edge curve's start and end
  // vertex; false, both unchanged, when a link on the way is missing.
  bool GetEdgeVertices();
  // Swaps EdgeStart and EdgeEnd for an oriented edge of orientation "F".
  void OrientEdgeVertices();
  // (orientation "F") xor (the edge curve's same sense "F").
  bool IsEdgeReversed() const;
  // Whether a point differs from the face's last stored boundary point.
  bool IsNewPoint(double X, double Y, double Z) const;
  // Appends one boundary point of the given kind, unless it repeats the
  // edge's last point or continues a nearly straight run on a plane face.
  void AddEdgePoint(double X, double Y, double Z, double Kind);
  void AddLineRecord(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
  // The circle record of an arc, or two half records of a full circle.
  // Start or End with X = NoValue: both are the point at StartAngle.
  void RecordArc(std::uint8_t FromSpline, ModelArrays::PointT Start, ModelArrays::PointT End,
                 ModelArrays::PointT Center, double Radius, double StartAngle, double Sweep,
                 ModelArrays::PointT Axis);
  // Samples an arc into boundary points, then records it.
  bool AddCirclePoints(ModelArrays::PointT Start, ModelArrays::PointT End, ModelArrays::PointT Center,
                       double Radius, double StartAngle, double Sweep, ModelArrays::PointT Axis);
  // Samples an elliptic arc into boundary points, in the ellipse's own
  // placement: its first semi-axis along RefDirection made square to Axis.
  bool AddEllipsePoints(ModelArrays::PointT Start, ModelArrays::PointT End, ModelArrays::PointT Location,
                        double SemiAxis1, double Ratio, ModelArrays::PointT Axis, ModelArrays::PointT RefDirection);
  // The four handlers: true when the current edge was of their kind.
  bool HandleLineEdge();
  bool HandleCircleEdge();
  bool HandleEllipseEdge();
  bool HandleBSplineCurveEdge();

private:
  // What ended the number row of the last ParseEntityLine.
  enum class RowEnd {
    Text,       // the end of the text, or a word that is no number
    Refused,    // a number the reader does not take (beyond ±999,999)
    Unstorable  // a number that is not finite or reaches 1e15
  };
  RowEnd LastRowEnd = RowEnd::Text;
  // What ended the numbers read from Text, given the index of the first
  // value missing.
  static RowEnd RowEndOf(std::string_view Text, std::size_t FirstMissing);
  // Records left out of this load, or cut short, for their numbers.
  std::int64_t ValuesSkipped = 0;
  // The lines whose rows were cut at the last value a pass takes, each
  // counted once however many passes read it.
  std::vector<bool> rowCut_;
  // ParseEntityLine's work texts, kept to spare allocations.
  std::string work_, numbers_;

  // The values the last ParseEntityLine read, 1..lastRowLength_ (index 0
  // unused). A value is given when the reader read a number for it: the
  // number 65535 (an instance number like any other in a large file) is no
  // end of the row.
  std::vector<double> rowValues_ = std::vector<double>(1);
  std::size_t lastRowLength_ = 0;
  // The row of the instance a pass took, whole: a copy, since a pumped event
  // may read another line while the references are resolved.
  std::vector<double> row_ = std::vector<double>(1);
  std::size_t rowLength_ = 0;
  void TakeRow();
  bool Given(std::size_t k) const { return k >= 1 && k <= rowLength_; }
  // Value k of the row; NoValue when the row is shorter.
  double Value(std::size_t k) const { return Given(k) ? row_[k] : NoValue; }

  // What a pass did with an instance.
  enum class Taken { Leave, Consume, Keep, End };
  // Per line of TextLines, a bit for each word of the passes it holds; and
  // the lines not yet taken, in order. Made before the first pass.
  std::vector<std::uint32_t> lineWords_;
  std::vector<std::size_t> liveLines_;
  void MarkLines();
  // One pass over the lines not yet taken: each line that holds an instance
  // of KeywordOf(its words) (an empty keyword: none) goes to Take(line).
  // False when the load ends.
  template <class KeywordOf, class Take>
  bool PassWith(KeywordOf&& keywordOf, Take&& take);
  template <class Take>
  bool Pass(std::string_view Keyword, Take&& take);
  // Links the first record of Table whose Id is value k of the row, when
  // the row has that value; false when the load ends.
  template <class T>
  bool Resolve(StepTable<T>& Table, std::size_t k, T*& Link);
  // A full table ends the load; the report names it.
  Taken TableFull(std::string_view Kind);

  bool LoadPrepared(std::string_view Text);
  // The passes in their order; false when the load ends. PointsRead tells
  // whether the Cartesian points were read, with one at least.
  bool RunPasses(bool& PointsRead);
  bool BSplinePass();
  // The curve of value k of the row, of whichever kind it is.
  bool SweptCurve(std::size_t k, SweptCurveT& Curve);
  bool EdgeCurvePass();
  bool AdvancedFacePass();
  // Step 9 of every load.
  void EndLoad();
  friend struct LoadEnd;
};
