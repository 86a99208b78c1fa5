#pragma once
// The STEP reader's tables: a list of records per entity kind, filled for
// the length of one load and emptied at its end.
#include <cstdint>

#include "step/step_records.h"
#include "step/step_table.h"
#include "ui/form.h"

class StepTablesForm : public ui::Form, public StepRecords {
public:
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

protected:
  StepTablesForm();
};
