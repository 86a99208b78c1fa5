#pragma once
// The STEP reader: a window that is never shown. For the length of one load
// it keeps a table per entity kind it understands; the entity passes fill
// them from the file's instance lines and link each reference to the record
// of that instance, and the face assembly walks those links from each face
// down to its points into the model arrays. Every load ends with the tables
// empty. Qt-free.
// Each concern is a base of its own (step_records.h says in which order);
// the form itself keeps the face assembly and the builders of curved faces.
#include "step/step_edges_form.h"

class TFormaStep : public StepEdgesForm {
public:
  TFormaStep();

  void FormCreate() override;
  void FormDestroy() override;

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
  // their middle lies inside the boundary. A sphere's face is covered over
  // the part of the sphere its loops bound, its cells cut along the
  // boundary (step_sphere_cover.h). False when the surface cannot be
  // evaluated or the boundary gives no parameter box; nothing is appended
  // then.
  bool TessellateOnParameters();
};
