// The reader's tables: append, clear, and the window's creation.
#include "step/step_form.h"

// The base form is given the name "TFormaStep". The 26 tables are built by their own member
// initializers, each with its kind text and its limit, before this body runs.
StepTablesForm::StepTablesForm() : ui::Form("TFormaStep") {}

TFormaStep::TFormaStep() {
  // The callback captures this form, so each call runs AssembleStepFaces on this object. It holds
  // a pointer to the form and is valid only as long as the form lives.
  AssembleFaces = [this] { return AssembleStepFaces(); };
}

// Each New function forwards to its table's Append. It returns false at the table's limit (100,001
// or 100,000 records) or when a new block of 256 records cannot be allocated. On success the
// record sits in slot Count as the table's Current, with Kind set and Id still 0. Write Id before
// that table's next Find, because the index reads each record's Id at that search.
bool StepTablesForm::NewAdvancedFace() { return AdvancedFaces.Append(); }
bool StepTablesForm::NewAxis2Placement() { return Axis2Placements.Append(); }
bool StepTablesForm::NewBSpline() { return BSplines.Append(); }
bool StepTablesForm::NewCartesianPoint() { return CartesianPoints.Append(); }
bool StepTablesForm::NewCircle() { return Circles.Append(); }
bool StepTablesForm::NewClosedShell() { return ClosedShells.Append(); }
bool StepTablesForm::NewConicalSurface() { return ConicalSurfaces.Append(); }
bool StepTablesForm::NewCylindricalSurface() { return CylindricalSurfaces.Append(); }
bool StepTablesForm::NewDegenerateToroidalSurface() { return DegenerateToroidalSurfaces.Append(); }
bool StepTablesForm::NewDirection() { return Directions.Append(); }
bool StepTablesForm::NewEdgeCurve() { return EdgeCurves.Append(); }
bool StepTablesForm::NewEdgeLoop() { return EdgeLoops.Append(); }
bool StepTablesForm::NewEllipse() { return Ellipses.Append(); }
bool StepTablesForm::NewFaceBound() { return FaceBounds.Append(); }
bool StepTablesForm::NewFaceOuterBound() { return FaceOuterBounds.Append(); }
bool StepTablesForm::NewLine() { return Lines.Append(); }
bool StepTablesForm::NewOrientedEdge() { return OrientedEdges.Append(); }
bool StepTablesForm::NewPlane() { return Planes.Append(); }
bool StepTablesForm::NewRevolutionSurface() { return RevolutionSurfaces.Append(); }
bool StepTablesForm::NewSphericalSurface() { return SphericalSurfaces.Append(); }
bool StepTablesForm::NewSurfaceCurve() { return SurfaceCurves.Append(); }
bool StepTablesForm::NewExtrusion() { return Extrusions.Append(); }
bool StepTablesForm::NewToroidalSurface() { return ToroidalSurfaces.Append(); }
bool StepTablesForm::NewVector() { return Vectors.Append(); }
bool StepTablesForm::NewVertexLoop() { return VertexLoops.Append(); }
bool StepTablesForm::NewVertexPoint() { return VertexPoints.Append(); }

// Each Clear function empties one table. Its records end, their blocks are freed, its index is
// dropped, Count returns to 0 and Current to nullptr, and Generation rises by one. Pointers into
// the old records are dangling afterwards, and a changed Generation is how holders can tell.
void StepTablesForm::ClearAdvancedFaces() { AdvancedFaces.Clear(); }
void StepTablesForm::ClearAxis2Placements() { Axis2Placements.Clear(); }
void StepTablesForm::ClearBSplines() { BSplines.Clear(); }
void StepTablesForm::ClearCartesianPoints() { CartesianPoints.Clear(); }
void StepTablesForm::ClearCircles() { Circles.Clear(); }
void StepTablesForm::ClearClosedShells() { ClosedShells.Clear(); }
void StepTablesForm::ClearConicalSurfaces() { ConicalSurfaces.Clear(); }
void StepTablesForm::ClearCylindricalSurfaces() { CylindricalSurfaces.Clear(); }
void StepTablesForm::ClearDegenerateToroidalSurfaces() { DegenerateToroidalSurfaces.Clear(); }
void StepTablesForm::ClearDirections() { Directions.Clear(); }
void StepTablesForm::ClearEdgeCurves() { EdgeCurves.Clear(); }
void StepTablesForm::ClearEdgeLoops() { EdgeLoops.Clear(); }
void StepTablesForm::ClearEllipses() { Ellipses.Clear(); }
void StepTablesForm::ClearFaceBounds() { FaceBounds.Clear(); }
void StepTablesForm::ClearFaceOuterBounds() { FaceOuterBounds.Clear(); }
void StepTablesForm::ClearLines() { Lines.Clear(); }
void StepTablesForm::ClearOrientedEdges() { OrientedEdges.Clear(); }
void StepTablesForm::ClearPlanes() { Planes.Clear(); }
void StepTablesForm::ClearRevolutionSurfaces() { RevolutionSurfaces.Clear(); }
void StepTablesForm::ClearSphericalSurfaces() { SphericalSurfaces.Clear(); }
void StepTablesForm::ClearSurfaceCurves() { SurfaceCurves.Clear(); }
void StepTablesForm::ClearExtrusions() { Extrusions.Clear(); }
void StepTablesForm::ClearToroidalSurfaces() { ToroidalSurfaces.Clear(); }
void StepTablesForm::ClearVectors() { Vectors.Clear(); }
void StepTablesForm::ClearVertexLoops() { VertexLoops.Clear(); }
void StepTablesForm::ClearVertexPoints() { VertexPoints.Clear(); }

// Every table's Generation rises here, even for a table that was already empty.
void StepTablesForm::ClearStepTables() {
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
  // Emptying the tables first means the form starts with no records even if it held some before
  // creation.
  ClearStepTables();
  // clear keeps the text's capacity for the lines about to be read.
  TextLines.clear();
}

void TFormaStep::FormDestroy() {
  // The records are ended and their blocks freed here rather than left to the members'
  // destructors.
  ClearStepTables();
  // Swapping with an empty vector releases the text's memory, which clear alone would keep.
  std::vector<std::string>().swap(TextLines);
}
