// The reader's tables: append, clear, and the window's creation.
#include "step/step_form.h"

TFormaStep::TFormaStep() : ui::Form("TFormaStep") {
  AssembleFaces = [this] { return AssembleStepFaces(); };
}

bool TFormaStep::NewAdvancedFace() { return AdvancedFaces.Append(); }
bool TFormaStep::NewAxis2Placement() { return Axis2Placements.Append(); }
bool TFormaStep::NewBSpline() { return BSplines.Append(); }
bool TFormaStep::NewCartesianPoint() { return CartesianPoints.Append(); }
bool TFormaStep::NewCircle() { return Circles.Append(); }
bool TFormaStep::NewClosedShell() { return ClosedShells.Append(); }
bool TFormaStep::NewConicalSurface() { return ConicalSurfaces.Append(); }
bool TFormaStep::NewCylindricalSurface() { return CylindricalSurfaces.Append(); }
bool TFormaStep::NewDegenerateToroidalSurface() { return DegenerateToroidalSurfaces.Append(); }
bool TFormaStep::NewDirection() { return Directions.Append(); }
bool TFormaStep::NewEdgeCurve() { return EdgeCurves.Append(); }
bool TFormaStep::NewEdgeLoop() { return EdgeLoops.Append(); }
bool TFormaStep::NewEllipse() { return Ellipses.Append(); }
bool TFormaStep::NewFaceBound() { return FaceBounds.Append(); }
bool TFormaStep::NewFaceOuterBound() { return FaceOuterBounds.Append(); }
bool TFormaStep::NewLine() { return Lines.Append(); }
bool TFormaStep::NewOrientedEdge() { return OrientedEdges.Append(); }
bool TFormaStep::NewPlane() { return Planes.Append(); }
bool TFormaStep::NewRevolutionSurface() { return RevolutionSurfaces.Append(); }
bool TFormaStep::NewSphericalSurface() { return SphericalSurfaces.Append(); }
bool TFormaStep::NewSurfaceCurve() { return SurfaceCurves.Append(); }
bool TFormaStep::NewExtrusion() { return Extrusions.Append(); }
bool TFormaStep::NewToroidalSurface() { return ToroidalSurfaces.Append(); }
bool TFormaStep::NewVector() { return Vectors.Append(); }
bool TFormaStep::NewVertexLoop() { return VertexLoops.Append(); }
bool TFormaStep::NewVertexPoint() { return VertexPoints.Append(); }

void TFormaStep::ClearAdvancedFaces() { AdvancedFaces.Clear(); }
void TFormaStep::ClearAxis2Placements() { Axis2Placements.Clear(); }
void TFormaStep::ClearBSplines() { BSplines.Clear(); }
void TFormaStep::ClearCartesianPoints() { CartesianPoints.Clear(); }
void TFormaStep::ClearCircles() { Circles.Clear(); }
void TFormaStep::ClearClosedShells() { ClosedShells.Clear(); }
void TFormaStep::ClearConicalSurfaces() { ConicalSurfaces.Clear(); }
void TFormaStep::ClearCylindricalSurfaces() { CylindricalSurfaces.Clear(); }
void TFormaStep::ClearDegenerateToroidalSurfaces() { DegenerateToroidalSurfaces.Clear(); }
void TFormaStep::ClearDirections() { Directions.Clear(); }
void TFormaStep::ClearEdgeCurves() { EdgeCurves.Clear(); }
void TFormaStep::ClearEdgeLoops() { EdgeLoops.Clear(); }
void TFormaStep::ClearEllipses() { Ellipses.Clear(); }
void TFormaStep::ClearFaceBounds() { FaceBounds.Clear(); }
void TFormaStep::ClearFaceOuterBounds() { FaceOuterBounds.Clear(); }
void TFormaStep::ClearLines() { Lines.Clear(); }
void TFormaStep::ClearOrientedEdges() { OrientedEdges.Clear(); }
void TFormaStep::ClearPlanes() { Planes.Clear(); }
void TFormaStep::ClearRevolutionSurfaces() { RevolutionSurfaces.Clear(); }
void TFormaStep::ClearSphericalSurfaces() { SphericalSurfaces.Clear(); }
void TFormaStep::ClearSurfaceCurves() { SurfaceCurves.Clear(); }
void TFormaStep::ClearExtrusions() { Extrusions.Clear(); }
void TFormaStep::ClearToroidalSurfaces() { ToroidalSurfaces.Clear(); }
void TFormaStep::ClearVectors() { Vectors.Clear(); }
void TFormaStep::ClearVertexLoops() { VertexLoops.Clear(); }
void TFormaStep::ClearVertexPoints() { VertexPoints.Clear(); }

void TFormaStep::ClearStepTables() {
  ClearAdvancedFaces();
  ClearAxis2Placements();
  ClearBSplines();
  ClearCartesianPoints();
  ClearCircles();
  ClearClosedShells();
  ClearConicalSurfaces();
  ClearCylindricalSurfaces();
  ClearDegenerateToroidalSurfaces();
  ClearDirections();
  ClearEdgeCurves();
  ClearEdgeLoops();
  ClearEllipses();
  ClearFaceBounds();
  ClearFaceOuterBounds();
  ClearLines();
  ClearOrientedEdges();
  ClearPlanes();
  ClearRevolutionSurfaces();
  ClearSphericalSurfaces();
  ClearSurfaceCurves();
  ClearExtrusions();
  ClearToroidalSurfaces();
  ClearVectors();
  ClearVertexLoops();
  ClearVertexPoints();
}

void TFormaStep::FormCreate() {
  ClearStepTables();
  TextLines.clear();
}

void TFormaStep::FormDestroy() {
  ClearStepTables();
  std::vector<std::string>().swap(TextLines);
}
