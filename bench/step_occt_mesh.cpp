/*
 * Reads a STEP file with OpenCascade, meshes the shape, and returns the calling thread's processor
 * time for each stage along with the triangle count summed over the faces.
 */
#include "step_occt_mesh.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

OcctMeshed ReadAndMeshOpenCascade(const std::string& file) {
  OcctMeshed made;
  auto t0 = ThreadClock::now();
  STEPControl_Reader reader;
  // A failed read returns with Read false, both times zero and no triangles.
  if (reader.ReadFile(file.c_str()) != IFSelect_RetDone) return made;
  reader.TransferRoots();
  const TopoDS_Shape shape = reader.OneShape();
  made.ReadTime = ThreadClock::now() - t0;
  t0 = ThreadClock::now();
  // In parallel the thread's processor time would miss the other threads.
  BRepMesh_IncrementalMesh mesh(shape, 0.1, false, 0.5, false);
  made.MeshTime = ThreadClock::now() - t0;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangles = BRep_Tool::Triangulation(TopoDS::Face(e.Current()), location);
    // Faces the mesher left without a triangulation add nothing to the count.
    if (!triangles.IsNull()) made.Triangles += triangles->NbTriangles();
  }
  // Read stays false when the file was read but the transfer produced no shape.
  made.Read = !shape.IsNull();
  return made;
}
